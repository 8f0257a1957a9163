/*
 * Keeps the capture settings behind one mutex and runs two threads on them: one grabs the target
 * at the set rate and hands frames to the callback, the other renews the pictures of registered
 * windows. The desktop is opened on first need, as the real display or a generated one; a script
 * replaces its lists, while pixels still come from the desktop. Methods ending in Locked expect
 * the mutex to be held. Slow desktop calls and frame callbacks run without it, on a shared_ptr
 * copy that keeps the desktop alive if Uninit drops it meanwhile. Window and thumbnail notices go
 * through NotifyLane; frames and capture errors are delivered on the capture thread.
 */
#include "platform/screen_capture/src/capture_library.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/src/callback_slots.h"
#include "platform/screen_capture/src/letterbox.h"
#include "platform/screen_capture/src/notify_lane.h"
#include "platform/test_pattern/test_pattern.h"

namespace kivo {
namespace capture {

namespace {

// The picker's 16:9 picture area.
constexpr int kThumbnailWidth = 176;
constexpr int kThumbnailHeight = 99;
constexpr auto kThumbnailRefresh = std::chrono::seconds(1);
constexpr int kIconSize = 32;

// Cut at a UTF-8 boundary so that the NUL fits.
void CopyText(const std::string& text, char (&field)[256]) {
    size_t length = std::min(text.size(), sizeof field - 1);
    // While the first byte left out is a continuation byte, the cut would split a character, so it
    // moves back to that character's start. With 300 bytes and a three-byte character starting at
    // 254, length goes from 255 to 254 and the character is dropped whole. Text that fits skips
    // the loop, as there is no byte at text[length] to test.
    while (length > 0 && length < text.size() &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Header and pixels are separate C allocations, released together by FreeImage. The caller owns
// the result.
KivoThumbnailImage* NewImage(int width, int height, std::vector<unsigned char> rgba) {
    auto* image = static_cast<KivoThumbnailImage*>(std::calloc(1, sizeof(KivoThumbnailImage)));
    image->width = width;
    image->height = height;
    image->format = KIVO_THUMBNAIL_FORMAT_RGBA;
    image->length = static_cast<uint32_t>(rgba.size());
    // At least one byte is asked for, because malloc(0) may return null.
    image->bits = static_cast<unsigned char*>(std::malloc(std::max<size_t>(rgba.size(), 1)));
    std::memcpy(image->bits, rgba.data(), rgba.size());
    return image;
}

void FreeImage(KivoThumbnailImage* image) {
    if (image) {
        std::free(image->bits);
        std::free(image);
    }
}

// An icon of one colour: the pattern's hue of the window's title.
std::vector<unsigned char> GeneratedIcon(const std::string& title) {
    strata::TestPattern pattern(title, kIconSize, kIconSize);
    std::vector<unsigned char> rgba = pattern.Paint(0);
    // The pattern is painted in BGRA order and thumbnails are labelled RGBA, so the first and
    // third byte of each pixel change places.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        std::swap(rgba[i], rgba[i + 2]);
    }
    return rgba;
}

// The steady clock has no fixed relation to the time of day; the values serve to measure the
// distance between frames.
uint64_t Microseconds(std::chrono::steady_clock::time_point time) {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count());
}

// A change of the tracked window, to the status callback on the lane.
void ReportWindow(int status, uint32_t window, const Area& area) {
    // Copied into the task by value, since the lane may run it after the caller's area is gone.
    const KivoScreenCaptureRect rect{area.x, area.y, area.x + area.width, area.y + area.height};
    NotifyLane::Get().Post([status, window, rect] {
        CallbackSlots::Get().Run<kivo_screencapture_captured_window_status_change_notify_func>(
            Kind::kWindowStatus,
            [&](kivo_screencapture_captured_window_status_change_notify_func callback, void* user) {
                callback(static_cast<KivoScreenCaptureWindowStatus>(status), window, rect, user);
            });
    });
}

// Runs the callback on the calling thread, unlike ReportWindow. It must be called without the
// library's mutex, or a callback that calls back into the library would lock up.
void ReportError(KivoScreenCaptureCaptureError error) {
    CallbackSlots::Get().Run<kivo_screencapture_capture_error_notify_func>(
        Kind::kError, [&](kivo_screencapture_capture_error_notify_func callback, void* user) {
            callback(error, user);
        });
}

}  // namespace

CaptureLibrary& CaptureLibrary::Get() {
    static CaptureLibrary* library = new CaptureLibrary;  // outlives every thread at exit
    return *library;
}

// Opens the desktop when there is none, so a query after Uninit opens it again. The generated
// desktop is used when the pattern was asked for or no display could be opened. The pattern flag
// is read at this moment alone: changing it while a desktop is open counts after the next Uninit.
std::shared_ptr<Desktop> CaptureLibrary::DesktopLocked() {
    if (!desktop_) {
        if (!pattern_next_init_) {
            desktop_ = OpenDisplayDesktop(&ReportWindow);
        }
        if (!desktop_) {
            desktop_ = OpenGeneratedDesktop();
        }
        // Windows excluded or made private while no desktop was open have so far been kept in the
        // sets only, so a new desktop is told of them here.
        desktop_->SetLeftOut(LeftOutLocked());
    }
    return desktop_;
}

void CaptureLibrary::Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    DesktopLocked();
}

// Both threads are stopped first, because either would open the desktop again through
// DesktopLocked. Settings and registered windows are kept; the refresher starts again with the
// next Register.
void CaptureLibrary::Uninit() {
    Stop();
    StopRefresher();
    std::shared_ptr<Desktop> closing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing.swap(desktop_);
    }
    // Closed without the lock: its event thread may be reporting.
    closing.reset();
}

// Excluded and private windows are treated alike in the picture. They differ in the lists: Windows
// drops the private ones and keeps the excluded ones.
std::set<uint32_t> CaptureLibrary::LeftOutLocked() const {
    std::set<uint32_t> windows = excluded_;
    windows.insert(private_.begin(), private_.end());
    return windows;
}

void CaptureLibrary::LeftOutChangedLocked() {
    if (desktop_) {
        desktop_->SetLeftOut(LeftOutLocked());
    }
}

// Window 0 ends the tracking.
void CaptureLibrary::TrackLocked(uint32_t window) {
    if (desktop_) {
        desktop_->Track(window);
    }
}

void CaptureLibrary::UsePatternNextInit(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    pattern_next_init_ = on;
}

bool CaptureLibrary::HasDisplay() {
    std::lock_guard<std::mutex> lock(mutex_);
    return DesktopLocked()->IsDisplay();
}

bool CaptureLibrary::UsesSharedMemory() {
    std::lock_guard<std::mutex> lock(mutex_);
    return DesktopLocked()->UsesSharedMemory();
}

std::vector<Screen> CaptureLibrary::Screens() {
    std::shared_ptr<Desktop> desktop;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A script answers alone, even with no screens in it; the desktop is then not opened for
        // this.
        if (script_.on) {
            return script_.screens;
        }
        desktop = DesktopLocked();
    }
    return desktop->Screens();
}

std::vector<Window> CaptureLibrary::Windows() {
    std::shared_ptr<Desktop> desktop;
    std::set<uint32_t> hidden;
    std::vector<Window> windows;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hidden = private_;
        if (script_.on) {
            windows = script_.windows;
        } else {
            desktop = DesktopLocked();
        }
    }
    // A null desktop means that the script has already filled the list. Otherwise the desktop is
    // asked here, after the mutex is released.
    if (desktop) {
        windows = desktop->Windows();
    }
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const Window& w) { return hidden.count(w.handle) > 0; }),
                  windows.end());
    return windows;
}

// Screens are searched first, so a screen ID wins over a window with the same number. Private and
// excluded windows are found too: GrabLocked needs their areas to hide them. On false, *area may
// not be relied on.
bool CaptureLibrary::TargetAreaLocked(uint32_t handle, Area* area) {
    const std::vector<Screen> screens = script_.on ? script_.screens : DesktopLocked()->Screens();
    for (const Screen& screen : screens) {
        if (screen.id == handle) {
            *area = screen.area;
            return true;
        }
    }
    if (script_.on) {
        for (const Window& window : script_.windows) {
            if (window.handle == handle) {
                *area = window.area;
                return true;
            }
        }
        return false;
    }
    return handle != 0 && DesktopLocked()->WindowArea(handle, area);
}

bool CaptureLibrary::TargetArea(uint32_t handle, Area* area) {
    std::lock_guard<std::mutex> lock(mutex_);
    return TargetAreaLocked(handle, area);
}

bool CaptureLibrary::Known(uint32_t handle) {
    Area area;
    return TargetArea(handle, &area);
}

void CaptureLibrary::SetExcluded(const uint32_t* windows, uint32_t count, bool add) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a list, add false empties the set and add true changes nothing. With a list, the
    // handles are added to or taken from the present set, which is not replaced; repeated handles
    // make no difference.
    if (!windows) {
        if (!add) {
            excluded_.clear();
            LeftOutChangedLocked();
        }
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (add) {
            excluded_.insert(windows[i]);
        } else {
            excluded_.erase(windows[i]);
        }
    }
    LeftOutChangedLocked();
}

void CaptureLibrary::SetPrivate(uint32_t window, bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (on) {
        private_.insert(window);
    } else {
        private_.erase(window);
    }
    LeftOutChangedLocked();
}

// Only refusals are stored, so a window nobody has set counts as shareable.
void CaptureLibrary::SetShareable(uint32_t window, bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (on) {
        unshareable_.erase(window);
    } else {
        unshareable_.insert(window);
    }
}

// Refusals come first and beat everything else, even for a screen ID. Then 0 and the screens are
// answered, then windows have to exist. A window of the real desktop must also be viewable, which
// is asked after the mutex is released; for a scripted one desktop stays null and the answer is
// true.
bool CaptureLibrary::Shareable(uint32_t window) {
    std::shared_ptr<Desktop> desktop;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (private_.count(window) || unshareable_.count(window)) {
            return false;
        }
        const std::vector<Screen> screens = script_.on ? script_.screens : DesktopLocked()->Screens();
        if (window == 0) {
            return !screens.empty();  // the region entry
        }
        for (const Screen& screen : screens) {
            if (screen.id == window) {
                return true;
            }
        }
        if (!KnownOnDisplayLocked(window, &desktop)) {
            return false;
        }
    }
    return !desktop || desktop->Viewable(window);
}

void CaptureLibrary::SetFps(int fps) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Held within 1 to 60, so 0 becomes 1 and 100 becomes 60. The lower bound also keeps the
    // capture loop, which divides by the rate, from dividing by zero. The loop reads the rate once
    // per tick.
    fps_ = std::max(1, std::min(60, fps));
    wake_.notify_all();
}

int CaptureLibrary::Fps() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fps_;
}

// The ID is not checked, unlike in SetTargetWindow: an unknown one is accepted, and the capture
// loop then reports the target as lost. Tracking ends, as no window is the target any more.
void CaptureLibrary::SetTargetScreen(uint32_t screen) {
    std::lock_guard<std::mutex> lock(mutex_);
    target_ = screen;
    rect_target_ = false;
    TrackLocked(0);
}

bool CaptureLibrary::SetTargetRect(const Area& rect) {
    // A refused rectangle leaves the previous target in force.
    if (rect.Empty() || rect.width > kMaxSide || rect.height > kMaxSide) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    rect_ = rect;
    // This flag outranks target_, which keeps its old value underneath; Target answers 0 as long
    // as the flag is set.
    rect_target_ = true;
    TrackLocked(0);
    return true;
}

bool CaptureLibrary::TargetRect(Area* rect) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rect_target_) {
        *rect = rect_;
    }
    return rect_target_;
}

void CaptureLibrary::SetBlackBar(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    black_bar_ = on;
}

bool CaptureLibrary::BlackBar() {
    std::lock_guard<std::mutex> lock(mutex_);
    return black_bar_;
}

void CaptureLibrary::SetOutputSize(int width, int height) {
    // 0 x 0 removes the set size; a single zero, as in 0 x 720, is refused and the old size stays.
    const bool none = width == 0 && height == 0;
    if (!none && (width < 2 || height < 2 || width > kMaxSide || height > kMaxSide)) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Odd sides are rounded down to even ones, 1279 x 719 to 1278 x 718. The minimum of 2 above
    // means that this cannot produce 0.
    output_width_ = width & ~1;
    output_height_ = height & ~1;
}

void CaptureLibrary::GetOutputSize(int* width, int* height) {
    std::lock_guard<std::mutex> lock(mutex_);
    *width = output_width_;
    *height = output_height_;
}

std::vector<uint32_t> CaptureLibrary::Excluded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<uint32_t>(excluded_.begin(), excluded_.end());
}

std::vector<uint32_t> CaptureLibrary::Private() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::vector<uint32_t>(private_.begin(), private_.end());
}

bool CaptureLibrary::SetTargetWindow(uint32_t window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Area area;
    // An unknown handle changes nothing, so the earlier target goes on. Screen IDs pass this check
    // as well.
    if (!TargetAreaLocked(window, &area)) {
        return false;
    }
    target_ = window;
    rect_target_ = false;
    // Only windows of the display are followed; screens have their own notices.
    TrackLocked(DisplayWindowLocked(window) ? window : 0);
    return true;
}

// Tells by exclusion: not scripted, not 0 and not a screen ID. It does not check that the window
// exists, and LossToldByTrackerLocked relies on that, because a window that has just closed must
// still count as one.
bool CaptureLibrary::DisplayWindowLocked(uint32_t handle) {
    if (script_.on || handle == 0) {
        return false;
    }
    for (const Screen& screen : DesktopLocked()->Screens()) {
        if (screen.id == handle) {
            return false;
        }
    }
    return true;
}

// True once the window can no longer be found. If it still exists and the grab failed for another
// reason, the answer is false and the loop reports a capture error.
bool CaptureLibrary::LossToldByTrackerLocked(uint32_t target) {
    Area area;
    return DisplayWindowLocked(target) && !TargetAreaLocked(target, &area);
}

uint32_t CaptureLibrary::Target() {
    std::lock_guard<std::mutex> lock(mutex_);
    return rect_target_ ? 0 : target_;
}

// Leaves *desktop as it was, null in the callers, when a script is on. They take null to mean that
// there is no real window to ask about.
bool CaptureLibrary::KnownOnDisplayLocked(uint32_t window, std::shared_ptr<Desktop>* desktop) {
    Area area;
    if (!TargetAreaLocked(window, &area)) {
        return false;
    }
    if (!script_.on) {
        *desktop = DesktopLocked();
    }
    return true;
}

bool CaptureLibrary::Raise(uint32_t window) {
    std::shared_ptr<Desktop> desktop;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!KnownOnDisplayLocked(window, &desktop)) {
            return false;
        }
    }
    // A scripted window answers true with nothing raised.
    return !desktop || desktop->Raise(window);
}

void CaptureLibrary::Start() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (capturing_) {
        return;
    }
    if (thread_.joinable()) {  // stopped from its own thread: joined here
        // The old thread needs the mutex to finish its loop, so it is joined with the mutex
        // released. Another caller may start a capture in that gap, hence the second look at
        // capturing_.
        std::thread stopped = std::move(thread_);
        lock.unlock();
        stopped.join();
        lock.lock();
        if (capturing_) {
            return;
        }
    }
    DesktopLocked()->PrepareCapture();
    // Has to be cleared before the thread starts, or its loop would end before the first frame.
    stopping_ = false;
    capturing_ = true;
    delivered_ = 0;
    ticks_ = 0;
    thread_ = std::thread([this] { Loop(); });
}

// Raises the flags under the mutex, so the loop cannot miss the wake between its check and its
// wait. Taking the thread out of thread_ leaves a second caller nothing to join. The join is done
// without the mutex, which the loop needs to end, and waits for a frame callback still running.
void CaptureLibrary::Stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    capturing_ = false;
    stopping_ = true;
    wake_.notify_all();
    // Called from a frame or error callback, it cannot join itself: it returns, the loop ends
    // after the callback does, and the thread object stays behind for a later Start or Stop to
    // join.
    if (!thread_.joinable() || thread_.get_id() == std::this_thread::get_id()) {
        return;
    }
    std::thread running = std::move(thread_);
    lock.unlock();
    running.join();
}

bool CaptureLibrary::Capturing() {
    std::lock_guard<std::mutex> lock(mutex_);
    return capturing_;
}

void CaptureLibrary::Loop() {
    MarkLibraryThread("kivo_capture");
    Picture picture;
    uint32_t sequence = 0;
    bool reported_lost = false;
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // Worked out anew on each tick, so a changed rate is picked up: 15 frames a second give
        // 66666 microseconds.
        const auto period = std::chrono::microseconds(1000000 / fps_);
        // The time the frame was due, not the time the grab finished, so the stamps stay even when
        // grabs take varying time.
        const uint64_t tick_us = Microseconds(next);
        if (GrabLocked(lock, rect_target_ ? 0 : target_, sequence, &picture)) {
            // The callback runs without the mutex, so it can call the library, for instance to
            // change the target or stop.
            lock.unlock();
            reported_lost = false;
            // Rows follow each other without padding: a width of 1280 gives a first stride of 5120
            // bytes.
            const KivoScreenCaptureVideoCaptureFormat format{
                picture.width, picture.height, {picture.width * 4, 0, 0, 0}, 0, KIVO_CAPTURE_PIXEL_BGRA};
            const bool delivered =
                CallbackSlots::Get().Run<kivo_screencapture_captured_frame_available_notify_func>(
                    Kind::kFrame,
                    [&](kivo_screencapture_captured_frame_available_notify_func callback, void* user) {
                        callback(picture.pixels.data(), static_cast<uint32_t>(picture.pixels.size()),
                                 &format, tick_us, sequence, user);
                    });
            // A frame grabbed while the slot is empty counts as a tick but not as delivered.
            if (delivered) {
                ++delivered_;
            }
        } else {
            // A shared window that is gone is told by the tracker, as the
            // window's end: no capture error on top of it.
            const bool told_as_window = LossToldByTrackerLocked(rect_target_ ? 0 : target_);
            lock.unlock();
            // One loss is reported once, however many ticks it lasts; the next successful grab
            // arms the report again.
            if (!reported_lost) {
                reported_lost = true;
                if (!told_as_window) {
                    ReportError(KIVO_CAPTURE_ERROR_TARGET_LOST);
                }
            }
        }
        ++ticks_;
        // Counts failed grabs too, so a receiver sees a gap in the numbers where frames are
        // missing.
        ++sequence;

        // The next tick is set from the planned time and not from now, so the time spent on a
        // frame does not slow the rate.
        next += period;
        const auto now = std::chrono::steady_clock::now();
        // After a late frame the missed ticks are dropped instead of being made up in a burst.
        // With a 66 ms period and a grab of 200 ms, the next one starts at 200 ms and the one
        // after is due at about 266 ms.
        if (next < now) {
            next = now;
        }
        lock.lock();
        // The condition ends the wait early on a stop and sends other wakes back to waiting, so
        // frames do not come ahead of time.
        wake_.wait_until(lock, next, [&] { return stopping_; });
    }
    // After the last frame, so that no grab brings back what this takes away.
    std::shared_ptr<Desktop> desktop = desktop_;
    lock.unlock();
    if (desktop) {
        desktop->EndCapture();
    }
}

// Called and returns with the lock held; grabs without it.
bool CaptureLibrary::GrabLocked(std::unique_lock<std::mutex>& lock, uint32_t target, uint32_t sequence,
                                Picture* picture) {
    Area area;
    // Target 0 means the rectangle as long as one is set. Otherwise the area is looked up anew for
    // each frame, which is how a moved or resized window is followed.
    if (target == 0 && rect_target_) {
        area = rect_;
    } else if (!TargetAreaLocked(target, &area) || area.Empty()) {
        return false;
    }
    std::vector<HiddenWindow> hidden;
    std::set<uint32_t> left_out = excluded_;
    left_out.insert(private_.begin(), private_.end());
    for (uint32_t handle : left_out) {
        HiddenWindow window;
        window.handle = handle;
        // Windows that are gone or lie outside the grabbed area need no hiding; if none is left,
        // the LeaveOut step is skipped.
        if (TargetAreaLocked(handle, &window.area) && !window.area.Intersect(area).Empty()) {
            hidden.push_back(window);
        }
    }
    std::shared_ptr<Desktop> desktop = DesktopLocked();
    const bool own_picture = DisplayWindowLocked(target);  // 0 for the rectangle
    const bool black_bar = black_bar_;
    const int set_width = output_width_;
    const int set_height = output_height_;
    // All that the grab needs has been copied by now, so settings may change while it runs and
    // take effect with the next frame.
    lock.unlock();
    // Letterbox reads one picture and writes another, so the raw grab needs a buffer of its own.
    // Being thread_local, it keeps its memory from frame to frame and is not shared between the
    // capture thread and callers of GrabTarget.
    thread_local Picture whole;
    Picture* grabbed_into = black_bar ? &whole : picture;
    // A window's own picture holds no other window: none lies over it and
    // none has to be left out.
    bool grabbed = own_picture && desktop->GrabOwn(target, area, grabbed_into);
    // When the window's own picture is not to be had, its area is grabbed from the desktop
    // instead. Other windows can lie over it there, so the hidden ones are taken out.
    if (!grabbed) {
        grabbed = desktop->Grab(area, sequence, grabbed_into);
        if (grabbed && !hidden.empty()) {
            desktop->LeaveOut(area, hidden, grabbed_into);
        }
    }
    if (grabbed) {
        // The set output size is applied with black bars on; without them a frame has the size of
        // its target.
        if (black_bar) {
            int width = 0;
            int height = 0;
            OutputSize(set_width, set_height, area.width, area.height, &width, &height);
            Letterbox(whole, width, height, picture);
        }
    }
    // Both callers go on to read shared state and expect the mutex back, whether the grab worked
    // or not.
    lock.lock();
    return grabbed;
}

bool CaptureLibrary::GrabTarget(uint32_t target, uint32_t sequence, Picture* picture) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool grabbed = GrabLocked(lock, target, sequence, picture);
    // With no capture running, no loop will end later and call EndCapture, so it is done here.
    // During a capture it is left out, since the loop is still using what it would take away.
    if (!capturing_) {
        std::shared_ptr<Desktop> desktop = desktop_;
        lock.unlock();
        if (desktop) {
            desktop->EndCapture();
        }
    }
    return grabbed;
}

// May not be called with the mutex held, as it locks it itself. For screens the window is left at
// its default, and the picture then comes from the desktop area. Null means an empty area or a
// failed grab.
KivoThumbnailImage* CaptureLibrary::Thumbnail(const Area& area, uint32_t window) {
    std::shared_ptr<Desktop> desktop;
    bool own_picture = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        desktop = DesktopLocked();
        own_picture = DisplayWindowLocked(window);
    }
    Picture picture;
    if (area.Empty()) {
        return nullptr;
    }
    if (!(own_picture && desktop->GrabOwn(window, area, &picture)) && !desktop->Grab(area, 0, &picture)) {
        return nullptr;
    }
    // The smaller ratio wins, so the picture fits both ways and keeps its shape; 1.0 as the limit
    // keeps small windows from being enlarged. 1280 x 720 gives 0.1375 and so 176 x 99, while 100
    // x 50 stays as it is.
    const double scale = std::min({1.0, static_cast<double>(kThumbnailWidth) / area.width,
                                   static_cast<double>(kThumbnailHeight) / area.height});
    // Very flat or narrow areas would round to nothing: 4000 x 10 scales by 0.044 to a height of
    // 0, which is raised to 1.
    const int width = std::max(1, static_cast<int>(area.width * scale));
    const int height = std::max(1, static_cast<int>(area.height * scale));
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Takes the nearest source pixel without blending. The limit keeps a rounded-up division
        // from reaching past the last row, and the same holds for the columns below.
        const int from_y = std::min(area.height - 1, static_cast<int>(y / scale));
        for (int x = 0; x < width; ++x) {
            const int from_x = std::min(area.width - 1, static_cast<int>(x / scale));
            const unsigned char* from =
                &picture.pixels[(static_cast<size_t>(from_y) * area.width + from_x) * 4];
            unsigned char* to = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // BGRA in, RGBA out, with the alpha forced to opaque whatever the grab left there.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    }
    return NewImage(width, height, std::move(rgba));
}

// The entry must come in zeroed, since an icon or thumbnail that cannot be had is simply not set.
// The pictures made here belong to the entry until FreePictures. Thumbnail takes the mutex, so
// this may not be called with it held.
void CaptureLibrary::FillWindowEntry(const Window& window, bool scripted, Desktop* desktop,
                                     KivoThumbnailWindowInfo* entry) {
    entry->thumbnail_id = window.handle;
    entry->window = window.handle;
    CopyText(window.title, entry->title);
    std::vector<unsigned char> icon;
    // For a scripted window the desktop is not asked and the icon is generated from the title. A
    // real icon has to be kIconSize square in RGBA, because that size is what the image header
    // states.
    if (scripted ? window.has_icon : desktop->Icon(window.handle, &icon)) {
        entry->icon = NewImage(kIconSize, kIconSize, scripted ? GeneratedIcon(window.title) : icon);
    }
    if (window.has_thumbnail) {
        entry->thumbnail = Thumbnail(window.area, window.handle);
    }
}

KivoThumbnailWindowInfo* CaptureLibrary::Thumbnails(uint32_t* count) {
    const std::vector<Screen> screens = Screens();
    const std::vector<Window> windows = Windows();
    // The entry for a region exists only along with a screen. Two screens and three windows give 2
    // + 1 + 3 = 6 entries, in that order.
    const size_t regions = screens.empty() ? 0 : 1;
    const size_t total = screens.size() + regions + windows.size();
    if (count) {
        *count = static_cast<uint32_t>(total);
    }
    if (total == 0) {
        return nullptr;
    }
    bool scripted = false;
    std::shared_ptr<Desktop> desktop;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        scripted = script_.on;
        desktop = DesktopLocked();
    }
    // Zeroed memory matters for the region entry, whose handle stays 0, the number Shareable
    // answers for as the region. It also leaves missing pictures null, which FreePictures accepts.
    auto* list = static_cast<KivoThumbnailWindowInfo*>(std::calloc(total, sizeof(KivoThumbnailWindowInfo)));
    size_t i = 0;
    for (const Screen& screen : screens) {
        KivoThumbnailWindowInfo& entry = list[i++];
        entry.thumbnail_id = screen.id;
        entry.window = screen.id;
        CopyText("desk " + std::to_string(screen.id), entry.title);
        entry.is_screen = true;
        entry.thumbnail = Thumbnail(screen.area);
    }
    if (regions) {
        // A part of the desktop, chosen after the pick: drawn as the
        // primary screen, where the selection starts.
        KivoThumbnailWindowInfo& entry = list[i++];
        entry.thumbnail = Thumbnail(screens.front().area);
    }
    for (const Window& window : windows) {
        FillWindowEntry(window, scripted, desktop.get(), &list[i++]);
    }
    return list;
}

bool CaptureLibrary::Register(uint32_t window) {
    // Known locks the mutex itself and therefore runs before the lock below.
    if (!Known(window)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    registered_.insert(window);
    // The first registration starts the refresher, and so does the first one after StopRefresher,
    // which leaves the thread object empty. Later ones join the running thread's set.
    if (!refresher_.joinable()) {
        refresher_stopping_ = false;
        refresher_ = std::thread([this] { RefreshLoop(); });
    }
    return true;
}

bool CaptureLibrary::Unregister(uint32_t window) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool was = registered_.erase(window) > 0;
    // The remembered title goes too; otherwise a window registered again under a new title would
    // be told as renamed.
    titles_.erase(window);
    return was;
}

void CaptureLibrary::StopRefresher() {
    std::thread running;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        refresher_stopping_ = true;
        refresh_wake_.notify_all();
        // Moved out under the mutex and joined outside it, since the refresher needs the mutex to
        // leave its loop. A second call finds no thread and returns.
        running = std::move(refresher_);
    }
    if (running.joinable()) {
        running.join();
    }
}

// Posts one entry's notification; the entry's pictures go with the task.
void CaptureLibrary::PostThumbnailStatus(int status, const KivoThumbnailWindowInfo& entry) {
    // Takes over the entry's pictures, so the caller must not free them afterwards. They are
    // released when the last copy of the task is gone, even if the slot was empty. The pointer a
    // callback gets is therefore good for the length of that call only.
    auto owned = std::shared_ptr<KivoThumbnailWindowInfo>(
        new KivoThumbnailWindowInfo(entry), [](KivoThumbnailWindowInfo* info) {
            FreePictures(info);
            delete info;
        });
    NotifyLane::Get().Post([status, owned] {
        CallbackSlots::Get().Run<kivo_windowthumbnail_window_status_change_notify_func>(
            Kind::kThumbnailStatus,
            [&](kivo_windowthumbnail_window_status_change_notify_func callback, void* user) {
                callback(static_cast<KivoThumbnailWindowStatus>(status), owned.get(), user);
            });
    });
}

void CaptureLibrary::RefreshLoop() {
    MarkLibraryThread("kivo_thumbnail");
    std::unique_lock<std::mutex> lock(mutex_);
    while (!refresher_stopping_) {
        // Waits before the first pass as well, so the first notice comes about a second after the
        // registration. Stopping ends the wait at once.
        refresh_wake_.wait_for(lock, kThumbnailRefresh, [this] { return refresher_stopping_; });
        if (refresher_stopping_) {
            break;
        }
        const std::set<uint32_t> registered = registered_;
        if (registered.empty()) {
            continue;
        }
        const bool scripted = script_.on;
        std::shared_ptr<Desktop> desktop = DesktopLocked();
        // Windows and FillWindowEntry lock the mutex themselves, and grabbing pictures is slow.
        // The pass therefore works on the copy of the registered set made above.
        lock.unlock();
        std::vector<std::pair<int, KivoThumbnailWindowInfo>> notes;
        for (const Window& window : Windows()) {
            // Goes through the window list, so a registered window that is private or gone gets no
            // notice in this pass.
            if (!registered.count(window.handle)) {
                continue;
            }
            KivoThumbnailWindowInfo entry{};
            FillWindowEntry(window, scripted, desktop.get(), &entry);
            notes.emplace_back(0, entry);
        }
        lock.lock();
        for (auto& note : notes) {
            const uint32_t handle = note.second.window;
            // Unregistered while its pictures were being made: no notice is posted, and the
            // pictures are freed here because no task will do it.
            if (!registered_.count(handle)) {
                FreePictures(&note.second);
                continue;
            }
            const std::string title = note.second.title;
            auto known = titles_.find(handle);
            // The first title seen is merely remembered; a rename is told from the second pass on,
            // if the title differs.
            const bool renamed = known != titles_.end() && known->second != title;
            titles_[handle] = title;
            if (renamed) {
                KivoThumbnailWindowInfo named = note.second;
                // The title notice is a shallow copy of the entry. Without clearing these
                // pointers, its task and the one for the pictures would both free the same images.
                named.icon = nullptr;
                named.thumbnail = nullptr;
                PostThumbnailStatus(KIVO_THUMBNAIL_WINDOW_TITLE_UPDATED, named);
            }
            PostThumbnailStatus(KIVO_THUMBNAIL_WINDOW_PICTURES_UPDATED, note.second);
        }
    }
}

void CaptureLibrary::FreePictures(KivoThumbnailWindowInfo* entry) {
    FreeImage(entry->icon);
    FreeImage(entry->thumbnail);
    // Cleared so that a second call on the same entry frees nothing.
    entry->icon = nullptr;
    entry->thumbnail = nullptr;
}

// Frees the pictures of each entry and then the list itself, which Thumbnails got from calloc. A
// null list, the answer when there was nothing to show, is accepted.
void CaptureLibrary::FreeThumbnails(KivoThumbnailWindowInfo* list, uint32_t count) {
    if (!list) {
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        FreePictures(&list[i]);
    }
    std::free(list);
}

void CaptureLibrary::Script(int screens, const std::vector<Window>& windows) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.on = true;
    script_.screens.clear();
    for (int i = 0; i < screens; ++i) {
        Screen screen;
        // IDs start at 1, because 0 stands for the region entry and for no target.
        screen.id = static_cast<uint32_t>(i + 1);
        screen.primary = i == 0;
        screen.name = i == 0 ? std::string(KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME)
                             : "kivo_screen_" + std::to_string(i + 1);
        // Screens stand side by side from left to right: the second starts at x 1280, the third at
        // 2560.
        screen.area = Area{i * KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH, 0,
                           KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH, KIVO_SCREENCAPTURE_FAKE_SCREEN_HEIGHT};
        script_.screens.push_back(screen);
    }
    script_.windows = windows;
}

void CaptureLibrary::ClearScript() {
    std::lock_guard<std::mutex> lock(mutex_);
    script_ = Scripted();
}

void CaptureLibrary::Reset() {
    // Both threads go first, without the mutex, as they need it to end; otherwise they could work
    // on half-cleared state or post notices for windows being forgotten.
    Stop();
    StopRefresher();
    std::lock_guard<std::mutex> lock(mutex_);
    registered_.clear();
    titles_.clear();
    script_ = Scripted();
    excluded_.clear();
    private_.clear();
    unshareable_.clear();
    // Back to the first screen as target.
    target_ = 1;
    rect_target_ = false;
    rect_ = Area();
    black_bar_ = false;
    output_width_ = output_height_ = 0;
    fps_ = 15;
    delivered_ = 0;
    // The desktop stays open, so it is told last, once the sets are empty: it follows no window
    // and leaves none out.
    TrackLocked(0);
    LeftOutChangedLocked();
}

}  // namespace capture
}  // namespace kivo
