// Follows the capture's target window on an X display and reports what
// happens to it with the library's window statuses: 1 destroyed, 2 resized,
// 8 moved, 3 iconified, 4 restored, 7 unmapped, 6 mapped, 9 fully covered
// by other windows, 10 no longer covered. Windows left out of the capture
// never count as covering (the system's own desktop windows lie over the
// shared one). Events are read on the thread "kivo_capture_x", which starts
// with the first tracked window and ends with the tracker. Thread-safe.
#pragma once

#include <xcb/xcb.h>

#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "platform/screen_capture/src/desktop.h"

namespace kivo {
namespace capture {

class X11WindowTracker {
  public:
    // `report` runs on the tracker's thread with the status, the window and
    // its area (the last known one for a destroyed window).
    using Report = std::function<void(int status, uint32_t window, const Area& area)>;

    X11WindowTracker(xcb_connection_t* connection, xcb_screen_t* screen, Report report);
    ~X11WindowTracker();

    // The window to follow; 0 follows none.
    void Track(uint32_t window);
    void SetLeftOut(const std::set<uint32_t>& windows);

  private:
    struct Tracked {
        xcb_window_t window = 0;
        Area area;
        bool mapped = false;
        bool iconic = false;
        bool covered = false;
    };

    void Loop();
    void Handle(const xcb_generic_event_t* event);
    bool Iconic(xcb_window_t window);
    bool Covered(xcb_window_t window, const Area& area);
    bool MappedNow(xcb_window_t window);
    xcb_atom_t Atom(const char* name);

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    Report report_;
    xcb_window_t wake_ = 0;
    xcb_atom_t wm_state_ = 0;
    xcb_atom_t net_wm_state_ = 0;
    xcb_atom_t hidden_ = 0;
    std::mutex mutex_;
    Tracked tracked_;
    std::set<uint32_t> left_out_;
    std::thread thread_;
};

}  // namespace capture
}  // namespace kivo
