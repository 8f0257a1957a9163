/*
 * Lets processes of one application find each other through a lock file and a local socket whose
 * names they compute alike. isClient decides the role: the process that gets the lock listens, and
 * the others send through sendMessage. receiveConnection reads a length and then the text,
 * answers, and only then emits the message. Both directions wait through waitForBytes, because a
 * local socket may deliver a frame in pieces.
 */
#include "common/utils/qt_local_peer.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

const char* const QtLocalPeer::ack = "ack";

namespace {

// Must equal the length of ack, since it sets both how much is written and how much is read back.
constexpr int kAckBytes = 3;

// Waits until `socket` holds `bytes` bytes or the deadline passes.
bool waitForBytes(QLocalSocket* socket, qint64 bytes, const QDeadlineTimer& deadline) {
    // The count is tested before the connection state, so bytes that arrived before the other side
    // closed still count.
    while (socket->bytesAvailable() < bytes) {
        const qint64 left = deadline.remainingTime();
        if (left == 0 || socket->state() != QLocalSocket::ConnectedState)
            return false;
        // A wait can fail because the sender has closed, so the buffer is counted once more before
        // giving up.
        if (!socket->waitForReadyRead(static_cast<int>(left)))
            return socket->bytesAvailable() >= bytes;
    }
    return true;
}

}  // namespace

// Both processes must get the same answer here, or they would use different lock files and each
// act as the first.
QString QtLocalPeer::peerFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    return QDir::cleanPath(QDir::tempPath());
}

QtLocalPeer::QtLocalPeer(QObject* parent, const QString& applicationId)
    : QObject(parent), m_id(applicationId), m_server(new QLocalServer(this)) {
    QString prefix = m_id;
    if (m_id.isEmpty()) {
        m_id = QCoreApplication::applicationFilePath();
        prefix = m_id.section(QLatin1Char('/'), -1);
    }
    prefix.remove(QRegularExpression(QStringLiteral("[^a-zA-Z]")));
    prefix.truncate(6);
    // The checksum covers the whole ID because the prefix keeps so little: "Demo-App 2" and
    // "Demo-App 3" both shorten to "DemoAp". User 1000 adds "3e8" at the end.
    const QByteArray idBytes = m_id.toUtf8();
    const quint16 checksum = qChecksum(idBytes.constData(), static_cast<uint>(idBytes.size()));
    m_socketName = QStringLiteral("qtsingleapp-") + prefix + QLatin1Char('-') +
                   QString::number(checksum, 16) + QLatin1Char('-') +
                   QString::number(static_cast<qulonglong>(::getuid()), 16);
    m_socketPath = peerFolder() + QLatin1Char('/') + m_socketName;
    // Has to be set before listen, which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_lockFile.setFileName(m_socketPath + QStringLiteral("-lockfile"));
    m_lockFile.open(QIODevice::ReadWrite);
}

// More than a query: the first call may take the lock and start listening. Later calls in that
// process stop at the isLocked test.
bool QtLocalPeer::isClient() {
    if (m_lockFile.isLocked())
        return false;
    // Does not block; failing to get the lock is what marks a later process.
    if (!m_lockFile.lock(QtLP_Private::QtLockedFile::WriteLock, false))
        return true;
    // Holding the lock, a socket left at the path is a dead first process's.
    if (!m_server->listen(m_socketPath) &&
        m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(m_socketPath);
        m_server->listen(m_socketPath);
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtLocalPeer::receiveConnection,
            Qt::UniqueConnection);
    return false;
}

bool QtLocalPeer::sendMessage(const QString& message, int timeout) {
    if (!isClient())
        return false;
    QLocalSocket socket;
    bool connected = false;
    // The first process takes its lock before it listens, so a sender can briefly find no socket.
    // A time-out of 5000 gives two tries of up to 2500 ms with a 250 ms pause between.
    for (int attempt = 0; attempt < 2 && !connected; ++attempt) {
        socket.connectToServer(m_socketPath, QIODevice::ReadWrite);
        connected = socket.waitForConnected(timeout / 2);
        if (!connected && attempt == 0)
            QThread::msleep(250);
    }
    if (!connected)
        return false;
    QByteArray frame;
    QDataStream stream(&frame, QIODevice::WriteOnly);
    const QByteArray text = message.toUtf8();
    // Writes the length before the bytes: "hi" becomes 00 00 00 02 68 69.
    stream.writeBytes(text.constData(), static_cast<uint>(text.size()));
    socket.write(frame);
    const bool written = socket.waitForBytesWritten(timeout);
    const bool answered = written && waitForBytes(&socket, kAckBytes, QDeadlineTimer(timeout));
    return answered && socket.read(kAckBytes) == ack;
}

void QtLocalPeer::receiveConnection() {
    QLocalSocket* socket = m_server->nextPendingConnection();
    if (socket == nullptr)
        return;
    // One deadline for the whole message: a silent or slow sender cannot hold
    // the thread for longer.
    const QDeadlineTimer deadline(m_receiveDeadline);
    QString message;
    bool complete = false;
    if (waitForBytes(socket, sizeof(quint32), deadline)) {
        char header[sizeof(quint32)];
        socket->read(header, sizeof(header));
        const quint32 length = qFromBigEndian<quint32>(header);
        // The limit is tested before any waiting for the body: 1048576 bytes pass, 1048577 do not.
        // Length 0 is a valid, empty message.
        if (length <= kMaxMessageBytes && waitForBytes(socket, length, deadline)) {
            message = QString::fromUtf8(socket->read(length));
            complete = true;
        }
    }
    if (complete) {
        socket->write(ack, kAckBytes);
        socket->waitForBytesWritten(1000);
        // Gives the sender time to read the answer before the socket is deleted.
        socket->waitForDisconnected(1000);
    }
    delete socket;
    // Emitted last, so slots that run long delay neither the answer nor the closing of the socket.
    if (complete)
        emit messageReceived(message);
}
