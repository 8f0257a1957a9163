// The library's one state: the open desktop (a display or the generated
// screen), an optional scripted desktop over it, the target (a screen, a
// window or a rectangle), the rate, black bars, the excluded and private
// windows, and the capture thread "kivo_capture" that
// grabs the target at the rate and hands each frame to the frame callback.
// Thread-safe; the capture thread is never joined from itself.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/src/desktop.h"

namespace kivo {
namespace capture {

class CaptureLibrary {
  public:
    static CaptureLibrary& Get();

    void Init();
    void Uninit();
    void UsePatternNextInit(bool on);
    bool HasDisplay();
    bool UsesSharedMemory();

    std::vector<Screen> Screens();
    std::vector<Window> Windows();
    // A screen ID or a window.
    bool TargetArea(uint32_t handle, Area* area);
    bool Known(uint32_t handle);

    void SetExcluded(const uint32_t* windows, uint32_t count, bool add);
    void SetPrivate(uint32_t window, bool on);
    void SetShareable(uint32_t window, bool on);
    bool Shareable(uint32_t window);
    void SetFps(int fps);
    int Fps();
    void SetTargetScreen(uint32_t screen);
    bool SetTargetWindow(uint32_t window);
    bool SetTargetRect(const Area& rect);
    // 0 while a rectangle is the target.
    uint32_t Target();
    bool TargetRect(Area* rect);
    void SetBlackBar(bool on);
    bool BlackBar();
    void SetOutputSize(int width, int height);
    void GetOutputSize(int* width, int* height);
    std::vector<uint32_t> Excluded();
    std::vector<uint32_t> Private();
    bool Raise(uint32_t window);

    void Start();
    void Stop();
    bool Capturing();
    uint32_t FramesDelivered() const { return delivered_.load(); }
    uint32_t Ticks() const { return ticks_.load(); }
    // One frame of the target as the capture thread takes it (excluded and
    // private windows left out, black bars when on); false when the target
    // cannot be read.
    bool GrabTarget(uint32_t target, uint32_t sequence, Picture* picture);

    // The thumbnail list (screens, the region, then windows); its free
    // releases it.
    KivoThumbnailWindowInfo* Thumbnails(uint32_t* count);
    static void FreeThumbnails(KivoThumbnailWindowInfo* list, uint32_t count);
    // Live thumbnails of a window: statuses 4 (a new title) and 5 (new
    // pictures, every second) from the thread "kivo_thumbnail".
    bool Register(uint32_t window);
    bool Unregister(uint32_t window);

    void Script(int screens, const std::vector<Window>& windows);
    void ClearScript();
    void Reset();

  private:
    struct Scripted {
        bool on = false;
        std::vector<Screen> screens;
        std::vector<Window> windows;
    };

    std::shared_ptr<Desktop> DesktopLocked();
    std::set<uint32_t> LeftOutLocked() const;
    void LeftOutChangedLocked();
    void TrackLocked(uint32_t window);
    // Whether `handle` is a window of the display (not a screen, nor scripted).
    bool DisplayWindowLocked(uint32_t handle);
    // A display window the tracker follows, no longer on the display: its
    // destroy notice tells the loss.
    bool LossToldByTrackerLocked(uint32_t target);
    bool TargetAreaLocked(uint32_t handle, Area* area);
    // Whether the window (or screen) is known; `desktop` is set when it is
    // the display's rather than the script's, for the desktop's own answer.
    bool KnownOnDisplayLocked(uint32_t window, std::shared_ptr<Desktop>* desktop);
    bool GrabLocked(std::unique_lock<std::mutex>& lock, uint32_t target, uint32_t sequence, Picture* picture);
    void Loop();
    // `window` (0 for a screen or the region) is read from its own picture
    // where the desktop has one, so that what covers it stays out.
    KivoThumbnailImage* Thumbnail(const Area& area, uint32_t window = 0);
    void FillWindowEntry(const Window& window, bool scripted, Desktop* desktop,
                         KivoThumbnailWindowInfo* entry);
    static void FreePictures(KivoThumbnailWindowInfo* entry);
    static void PostThumbnailStatus(int status, const KivoThumbnailWindowInfo& entry);
    void RefreshLoop();
    void StopRefresher();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Desktop> desktop_;
    bool pattern_next_init_ = false;
    Scripted script_;
    std::set<uint32_t> excluded_;
    std::set<uint32_t> private_;
    std::set<uint32_t> unshareable_;
    uint32_t target_ = 1;
    bool rect_target_ = false;
    Area rect_;
    bool black_bar_ = false;
    int output_width_ = 0;
    int output_height_ = 0;
    int fps_ = 15;
    bool stopping_ = false;
    bool capturing_ = false;
    std::thread thread_;
    std::atomic<uint32_t> delivered_{0};
    std::atomic<uint32_t> ticks_{0};
    std::set<uint32_t> registered_;
    std::map<uint32_t, std::string> titles_;  // registered windows' last titles
    std::condition_variable refresh_wake_;
    bool refresher_stopping_ = false;
    std::thread refresher_;
};

}  // namespace capture
}  // namespace kivo
