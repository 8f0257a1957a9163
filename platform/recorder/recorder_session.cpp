/*
 * Drives one recording from the events of a local WebSocket: its first opening starts the capture,
 * its messages and its closing decide when the capture ends. Once the link has been open, the way
 * out is stop(), which completes the file and picks the exit code. The handlers share three flags
 * and m_recording, which is null before the link opens, after a failed start and after stop().
 * Capture errors come from other threads and are queued to the socket's thread, so this state
 * needs no lock.
 */
#include "platform/recorder/recorder_session.h"

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QUrl>

namespace recorder {

RecorderSession::RecorderSession(const recorder_link::Arguments& arguments)
    : m_arguments(arguments) {
    QObject::connect(&m_socket, &QWebSocket::connected, [this] { onConnected(); });
    QObject::connect(&m_socket, &QWebSocket::binaryMessageReceived,
                     [this](const QByteArray& message) { onMessage(message); });
    QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { onDisconnected(); });
}

namespace {

// How the application ends the link on purpose: a stop, a newer link, or a
// refusal. A link closed without a word (the application gone) reads as
// normal too.
bool closedByTheApplication(QWebSocketProtocol::CloseCode code) {
    return code == QWebSocketProtocol::CloseCodeNormal ||
           code == QWebSocketProtocol::CloseCodePolicyViolated;
}

}  // namespace

void RecorderSession::start() {
    connectLink();
}

void RecorderSession::connectLink() {
    m_socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(m_arguments.port)));
}

void RecorderSession::onConnected() {
    // A link taken again finds the capture still running, so nothing is started and no state is
    // sent; a second start here would replace m_recording and its file.
    if (m_relinking) {
        m_relinking = false;
        log(QStringLiteral("link taken again"));
        return;
    }
    // Stays true from here on: onDisconnected() uses it to tell a link that never opened from one
    // that was lost.
    m_connected = true;
    CaptureTarget target;
    // Any mode but 0 means a window, and the handle that does not apply is ignored: mode 0 with a
    // window handle still records screenId.
    target.window = m_arguments.mode != 0;
    target.id = target.window ? m_arguments.windowHandle : m_arguments.screenId;
    m_recording.reset(new CaptureRecording([this](int error) {
        // From the capture library's threads.
        QMetaObject::invokeMethod(
            &m_socket, [this, error] { onRecordingError(error); }, Qt::QueuedConnection);
    }));
    const int error = m_recording->start(target, m_arguments.savePath.toStdString());
    log(QStringLiteral("%1 %2 into %3: %4")
            .arg(target.window ? "window" : "screen")
            .arg(target.id)
            .arg(m_arguments.savePath)
            .arg(error));
    if (error != kErrorNone) {
        // With no recording left, the later stop() has no file to complete and exits with 0; the
        // failure itself is told by the message below.
        m_recording.reset();
        // The application stops and closes the link after an error.
        m_socket.sendBinaryMessage(
            recorder_link::controlMessage(recorder_link::kRecordError, error));
        return;
    }
    m_socket.sendBinaryMessage(recorder_link::controlMessage(recorder_link::kRecordState, 1));
}

void RecorderSession::onMessage(const QByteArray& message) {
    recorder_link::Control control;
    if (!recorder_link::readMessage(message, &control)) {
        log(QStringLiteral("ignored a message of %1 bytes").arg(message.size()));
        return;
    }
    if (control.type == recorder_link::kAudioFrame) {
        recorder_link::AudioFrame frame;
        QString error;
        // Only the count is kept: the samples are not written to the file, and a bad frame is
        // logged without ending the recording.
        if (recorder_link::readAudioFrame(message, &frame, &error))
            ++m_audioFrames;
        else
            log(QStringLiteral("bad audio frame: ") + error);
        return;
    }
    if (control.type == recorder_link::kStop)
        stop();
}

void RecorderSession::onDisconnected() {
    if (!m_connected) {
        log(QStringLiteral("the application's link cannot be reached"));
        std::fflush(stderr);
        QCoreApplication::exit(recorder_link::kExitLinkUnreachable);
        return;
    }
    if (m_stopping)
        return;
    const QWebSocketProtocol::CloseCode code = m_socket.closeCode();
    // One attempt for each loss: if it fails, this handler runs again with m_relinking still true
    // and falls through to stop(). A success clears the flag, so a later loss gets its own
    // attempt.
    if (!m_relinking && m_recording && !closedByTheApplication(code)) {
        log(QStringLiteral("link lost (%1 %2), taking it again")
                .arg(int(code))
                .arg(m_socket.closeReason()));
        m_relinking = true;
        connectLink();
        return;
    }
    // The application went without a stop: the file is still completed.
    stop();
}

void RecorderSession::onRecordingError(int error) {
    // An error queued just before stop() can arrive after it, when the recording is already gone.
    if (m_stopping || !m_recording)
        return;
    log(QStringLiteral("recording ended by error %1").arg(error));
    m_recording->stop();
    m_socket.sendBinaryMessage(recorder_link::controlMessage(recorder_link::kRecordError, error));
}

void RecorderSession::stop() {
    if (m_stopping)
        return;
    m_stopping = true;
    int exitCode = 0;
    if (m_recording) {
        const qint64 frames = m_recording->framesWritten();
        const bool complete = m_recording->stop() == kErrorNone;
        log(QStringLiteral("stopped: %1 video frames, %2 audio frames, file %3")
                .arg(frames)
                .arg(m_audioFrames)
                .arg(complete ? "complete" : "not completed"));
        exitCode = complete ? 0 : kExitNotCompleted;
        m_recording.reset();
    }
    QCoreApplication::exit(exitCode);
}

void log(const QString& line) {
    const QByteArray text = QStringLiteral("recorder: %1\n").arg(line).toUtf8();
    std::fputs(text.constData(), stderr);
    const QString path = qEnvironmentVariable("KIVO_RECORDER_LOG");
    if (path.isEmpty())
        return;
    // Opened and closed for each line, so no handle is kept between calls; if it cannot be opened,
    // the line has still gone to standard error.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(text);
}

}  // namespace recorder
