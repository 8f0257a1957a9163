/*
 * Plays the recorder's side of a WebSocket conversation with a server on the loopback address.
 * Starting opens a socket, and its signals drive the rest: connecting sends what the mode asks
 * for, and messages are either counted as audio frames or taken as control messages. Apart from
 * the crash mode's abort, a run that ends itself does so through finish, which reports the totals
 * and exits the process. The handlers share plain counters and flags, so they must all run on one
 * event loop.
 */
#include "recorder_session.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include "platform/recorder/link/recorder_link.h"
#include "recorder_report.h"

namespace fake_recorder {

namespace {

constexpr int kFinishFileMs = 200;

using recorder_link::controlMessage;

}  // namespace

Mode Mode::parse(const QString& text) {
    Mode mode;
    const int colon = text.indexOf(QLatin1Char(':'));
    mode.name = colon < 0 ? text : text.left(colon);
    // Without a colon, or with text after it that is no number, the number is 0: a bare "exit"
    // ends with code 0.
    if (colon >= 0)
        mode.number = text.mid(colon + 1).toInt();
    return mode;
}

Session::Session(const Mode& mode, quint16 port, const QString& savePath)
    : m_mode(mode), m_port(port), m_savePath(savePath) {}

void Session::start() {
    if (m_mode.name == QLatin1String("noconnect"))
        return;  // runs until it is ended
    connectOnce();
}

QWebSocket* Session::connectOnce() {
    auto* socket = new QWebSocket();
    // Closed sockets stay in the list, which keeps the index in the "closed" report equal to the
    // order of opening.
    m_sockets << socket;
    QObject::connect(socket, &QWebSocket::connected, [this, socket] { onConnected(socket); });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived,
                     [this, socket](const QByteArray& message) { onMessage(socket, message); });
    QObject::connect(socket, &QWebSocket::disconnected, [this, socket] {
        if (m_connections == 0) {
            // Nobody to record for: the link never came up.
            report(QStringLiteral("connect failed"));
            // Does not return, so the code below runs only once some connection has come up.
            finish(65);
        }
        const int index = m_sockets.indexOf(socket) + 1;
        report(QStringLiteral("closed %1 code %2").arg(index).arg(int(socket->closeCode())));
        // In the twice mode one socket may close while the other is open or still connecting, and
        // the run goes on. A stop in progress also blocks this exit, since leaving here would skip
        // writing the file.
        bool anyOpen = false;
        for (QWebSocket* other : m_sockets)
            anyOpen = anyOpen || other->state() != QAbstractSocket::UnconnectedState;
        // The application gone: nothing more will come.
        if (!anyOpen && !m_stopping && m_mode.name != QLatin1String("hang"))
            finish(0);
    });
    socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(m_port)));
    return socket;
}

void Session::onConnected(QWebSocket* socket) {
    ++m_connections;
    report(QStringLiteral("connected %1").arg(m_connections));
    const QString& name = m_mode.name;
    if (name == QLatin1String("exit")) {
        finish(m_mode.number);
        return;
    }
    if (name == QLatin1String("crash")) {
        report(QStringLiteral("abort"));
        std::abort();
    }
    if (name == QLatin1String("error")) {
        socket->sendBinaryMessage(controlMessage(3, m_mode.number));
        return;
    }
    if (name == QLatin1String("short"))
        socket->sendBinaryMessage(QByteArray(5, '\2'));
    socket->sendBinaryMessage(controlMessage(2, name == QLatin1String("state0") ? 0 : 1));
    // This handler runs for the second socket too; the count keeps that one from opening a third.
    if (name == QLatin1String("twice") && m_connections == 1)
        connectOnce();
    if (name == QLatin1String("ends"))
        QTimer::singleShot(m_mode.number, [this] { finish(0); });
}

void Session::onMessage(QWebSocket*, const QByteArray& message) {
    recorder_link::Control control;
    if (!recorder_link::readMessage(message, &control)) {
        // Only kept here and written by finish, so a later error replaces an earlier one.
        m_headerError = QStringLiteral("message of %1 bytes").arg(message.size());
        return;
    }
    if (control.type == recorder_link::kAudioFrame) {
        checkFrame(message);
        return;
    }
    if (message.size() != recorder_link::kControlSize) {
        m_headerError = QStringLiteral("control message of %1 bytes").arg(message.size());
        return;
    }
    report(QStringLiteral("control %1 %2").arg(control.type).arg(control.value));
    if (control.type != recorder_link::kStop)
        return;
    if (m_mode.name == QLatin1String("hang")) {
        report(QStringLiteral("stop ignored"));
        return;
    }
    // Finishing the file takes a moment, as a real recorder's does.
    m_stopping = true;
    // The event loop keeps running during the delay, so frames that arrive in it are still
    // counted.
    QTimer::singleShot(kFinishFileMs, [this] {
        QFile file(m_savePath);
        if (file.open(QIODevice::WriteOnly))
            file.write("fake recording\n");
        finish(0);
    });
}

void Session::checkFrame(const QByteArray& message) {
    recorder_link::AudioFrame frame;
    QString error;
    if (!recorder_link::readAudioFrame(message, &frame, &error)) {
        m_headerError = error;
        return;
    }
    // Sequences must rise but may skip: 9 after 5 passes, 9 after 9 is an error. The offending
    // frame is still counted and becomes the new reference.
    if (m_frames > 0 && frame.sequence <= m_lastSequence)
        m_headerError =
            QStringLiteral("sequence %1 after %2").arg(frame.sequence).arg(m_lastSequence);
    if (m_frames == 0)
        m_firstSequence = frame.sequence;
    m_lastSequence = frame.sequence;
    ++m_frames;
}

void Session::finish(int code) {
    report(QStringLiteral("frames %1 first %2 last %3")
               .arg(m_frames)
               .arg(m_firstSequence)
               .arg(m_lastSequence));
    if (!m_headerError.isEmpty())
        report(QStringLiteral("header error: ") + m_headerError);
    report(QStringLiteral("exit %1").arg(code));
    // Leave at once: a queued quit could let more messages in after the report.
    std::exit(code);
}

}  // namespace fake_recorder
