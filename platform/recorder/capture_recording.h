// A recording of what the arguments name: a screen of the screen-capture
// library's list or one window, grabbed by that library at a steady rate
// on its capture thread and written there into an H.264 file. Start and
// stop on one thread (the recorder's main thread); the error handler runs
// on the library's notification thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/recorder/h264_file_writer.h"
#include "platform/screen_capture/kivo_screen_capture.h"

namespace recorder {

// The recorder's error values (its messages of type 3). The application
// opens the folder after 100 and 103, which still leave a file.
enum RecordError : int {
    kErrorNone = 0,
    kErrorTargetLost = 100,   // the screen or window went; the file ends there
    kErrorCannotWrite = 101,  // the file could not be made
    kErrorNoEncoder = 102,
    kErrorWriteFailed = 103,  // writing stopped midway; the file ends there
    kErrorNoTarget = 104,     // no such screen or window to record
};

struct CaptureTarget {
    bool window = false;  // else a screen
    uint32_t id = 0;      // the X window, or the screen ID (0: the primary)
};

class CaptureRecording {
  public:
    static constexpr int kFramesPerSecond = 15;

    // `onError` gets a RecordError that ends the recording's frames.
    explicit CaptureRecording(std::function<void(int)> onError);
    ~CaptureRecording();  // stops

    // Opens the capture library and the file and starts grabbing.
    int start(const CaptureTarget& target, const std::string& path);
    // Stops grabbing and completes the file: kErrorNone, or
    // kErrorWriteFailed when the file could not be completed.
    int stop();

    int64_t framesWritten() const;

  private:
    static void onFrame(const unsigned char* data,
                        uint32_t length,
                        const KivoScreenCaptureVideoCaptureFormat* format,
                        uint64_t captureTimeUs,
                        uint32_t sequence,
                        void* self);
    static void onCaptureError(int error, void* self);
    void report(int error);

    std::function<void(int)> m_onError;
    mutable std::mutex m_mutex;  // the writer, between the capture thread and stop
    H264FileWriter m_writer;
    bool m_libraryOpen = false;
    bool m_grabbing = false;
    bool m_reported = false;
};

}  // namespace recorder
