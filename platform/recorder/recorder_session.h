// One run of the recorder: connects to the application's link, starts the
// recording once connected and reports its state ({2, 1}) or why it could
// not ({3, error}), and completes the file on the stop message, on the
// application's close of the link or on SIGTERM, then exits: 0 with the file
// complete, kExitNotCompleted when it could not be completed, 65 when the
// link was never reached. A link lost otherwise (a message that stopped
// coming halfway on a loaded machine, where the link gives up after a few
// seconds) is taken again at once and the recording goes on; a link that
// cannot be taken again ends the recording as a close does. Audio frames are
// checked and counted. Main thread.
#pragma once

#include <QByteArray>
#include <QWebSocket>

#include <memory>

#include "platform/recorder/capture_recording.h"
#include "platform/recorder/link/recorder_link.h"

namespace recorder {

constexpr int kExitNotCompleted = 66;

class RecorderSession {
  public:
    explicit RecorderSession(const recorder_link::Arguments& arguments);

    void start();
    // Completes the file and exits; once.
    void stop();

  private:
    void connectLink();
    void onConnected();
    void onMessage(const QByteArray& message);
    void onDisconnected();
    void onRecordingError(int error);

    recorder_link::Arguments m_arguments;
    QWebSocket m_socket;
    std::unique_ptr<CaptureRecording> m_recording;
    bool m_connected = false;
    // Taking the link again after it was lost while recording.
    bool m_relinking = false;
    bool m_stopping = false;
    qint64 m_audioFrames = 0;
};

// "recorder: <line>" to standard error and, when KIVO_RECORDER_LOG names a
// file, appended to it.
void log(const QString& line);

}  // namespace recorder
