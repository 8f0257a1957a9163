// What the library captures from: the screens and windows of a desktop and
// their pixels. Two kinds: an X display through the library's own
// connection, and the generated screen with the engine stand-in's moving
// pattern. Every call is thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kivo {
namespace capture {

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    Area Intersect(const Area& other) const;
};

struct Screen {
    uint32_t id = 0;  // 1, 2, ...: its place in the list, the primary first
    bool primary = false;
    std::string name;
    Area area;
};

struct Window {
    uint32_t handle = 0;
    std::string title;
    Area area;
    bool has_icon = false;  // scripted windows: a generated icon
    bool has_thumbnail = true;
};

// A window to leave out of a frame, with its area on the desktop.
struct HiddenWindow {
    uint32_t handle = 0;
    Area area;
};

// A BGRA picture, alpha 255, stride 4 x width.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    void Resize(int w, int h);  // all black
    // The size only: the pixels are left for a grab that writes every one.
    void Reshape(int w, int h);
    // `count` pixels, made opaque on the way.
    static void CopyOpaque(unsigned char* to, const unsigned char* from, int count);
    void Blacken(const Area& area);  // in the picture's own coordinates
};

class Desktop {
  public:
    virtual ~Desktop() = default;

    virtual bool IsDisplay() const = 0;
    virtual bool UsesSharedMemory() const = 0;
    virtual std::vector<Screen> Screens() = 0;
    // Front to back.
    virtual std::vector<Window> Windows() = 0;
    virtual bool WindowArea(uint32_t handle, Area* area) = 0;
    // Whether the window is shown now (mapped, with its parents).
    virtual bool Viewable(uint32_t) { return true; }
    // The pixels of a desktop area into `picture` (its size); `sequence`
    // numbers generated frames. False when nothing could be read.
    virtual bool Grab(const Area& area, uint32_t sequence, Picture* picture) = 0;
    // Leaves the windows out of `picture`, the pixels of `area`: where the
    // desktop can tell, what lies below them; elsewhere black (this base:
    // their whole areas black).
    virtual void LeaveOut(const Area& area, const std::vector<HiddenWindow>& windows, Picture* picture);
    // A window's inside (its `area`) as the window draws it, whatever lies
    // over it, into `picture`; false where the desktop cannot tell (then
    // the area is grabbed and other windows may show in it).
    virtual bool GrabOwn(uint32_t, const Area&, Picture*) { return false; }
    // A 32 x 32 RGBA icon of the window, when it has one.
    virtual bool Icon(uint32_t handle, std::vector<unsigned char>* rgba) = 0;
    virtual bool Raise(uint32_t handle) = 0;
    // Before a capture starts.
    virtual void PrepareCapture() {}
    // After a capture (or a single grab) ends: nothing it needed stays on
    // the desktop.
    virtual void EndCapture() {}
    // The target window whose changes are reported (0: none), and the
    // windows left out of frames, which never count as covering it.
    virtual void Track(uint32_t) {}
    virtual void SetLeftOut(const std::set<uint32_t>&) {}
};

// A change of the tracked window: its status (KivoScreenCaptureWindowStatus),
// the window and its area; called on a thread of the desktop's.
using WindowReport = std::function<void(int status, uint32_t window, const Area& area)>;

std::unique_ptr<Desktop> OpenGeneratedDesktop();
// Null when no display can be reached.
std::unique_ptr<Desktop> OpenDisplayDesktop(WindowReport report);

}  // namespace capture
}  // namespace kivo
