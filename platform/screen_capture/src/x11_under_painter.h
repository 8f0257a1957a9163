// Leaves windows out of a frame of an X display. With the Composite
// extension every top-level window is redirected (automatically, so the
// screen looks the same) and keeps its whole picture; a left-out window's
// area is then painted from the root background and the windows that
// remain, bottom to top. The root background comes from a bottom-most
// window whose background is its parent's, made for a capture and gone at
// its end; under a compositing manager, which leaves such a window holding
// the picture of the screen from when it was mapped, from the desktop's
// wallpaper pixmap instead (black without one).
// Without Composite the windows are blacked out inside their X shapes, so a
// shaped full-screen window (the live region overlay: its frame and tool
// bar) does not black out the whole desktop. With Composite it also reads a
// window's own picture from the pixmap the extension names for its
// top-level window, whole whatever lies over it. The background window is
// marked, and marked windows of other processes (another capture, such as
// the local recorder's) are no windows of the desktop. Thread-safe.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/screen_capture/src/desktop.h"
#include "platform/screen_capture/src/x11_image_reader.h"

namespace kivo {
namespace capture {

class X11UnderPainter {
  public:
    X11UnderPainter(xcb_connection_t* connection, xcb_screen_t* screen, int screen_number,
                    bool shared_memory);
    ~X11UnderPainter();

    bool composite() const { return composite_; }
    // Redirects the windows (once) so that their pictures are whole by the
    // time the first frame leaves one out.
    void Prepare();
    void LeaveOut(const Area& area, const std::vector<HiddenWindow>& windows, Picture* picture);
    // The capture that needed the background window is over: it goes.
    void Release();
    // The inside of `window` (its `area` on the desktop) as the window
    // itself draws it; false without Composite, or when the window is not
    // shown or its picture cannot be read.
    bool GrabOwn(xcb_window_t window, const Area& area, Picture* picture);

  private:
    // The windows keep their whole pictures from now on.
    void RedirectLocked();
    // The bottom-most window with the root's background, for LeaveOut.
    void MakeBackgroundLocked();
    void DropBackgroundLocked();
    bool CompositingManagerRuns();
    // The desktop's wallpaper (a pixmap a root property names), 0 without one.
    xcb_pixmap_t Wallpaper();
    xcb_window_t TopLevelOf(xcb_window_t window);
    void Paint(xcb_window_t window, const Area& window_area, const Area& part, const Area& area,
               Picture* picture);
    void BlackOut(const Area& area, const HiddenWindow& window, Picture* picture);

    xcb_connection_t* connection_;
    xcb_screen_t* screen_;
    bool composite_ = false;
    bool shape_ = false;
    std::mutex mutex_;
    bool redirected_ = false;
    xcb_window_t background_ = 0;
    xcb_atom_t under_mark_ = XCB_ATOM_NONE;
    xcb_atom_t manager_selection_ = XCB_ATOM_NONE;
    xcb_atom_t wallpaper_ = XCB_ATOM_NONE;
    X11ImageReader reader_;
};

}  // namespace capture
}  // namespace kivo
