/*
 * Lets the first start of a profile hold it and later starts reach that holder. claim() takes the
 * lock; listen() then opens the socket, and answer() serves each connection with one line each
 * way. A start whose claim() failed calls askRunningToFront() instead. Both processes derive the
 * socket name from the profile path, so they must be given the same one.
 */
#include "app/kivo_single_start.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

constexpr char kProfileFolder[] = "KivoHallaDemo";
constexpr char kLockFile[] = "client.lock";
constexpr char kFrontRequest[] = "front\n";
constexpr char kFrontAnswer[] = "ok\n";
constexpr unsigned long kConnectRetryMs = 100;

// A socket path must stay short, whatever the profile's path: the name is
// a digest of it, in the system's temporary folder.
QString socketNameOf(const QString& profile) {
    // Cleaning the path first makes "/a/b/" and "/a/b" give the same name.
    const QByteArray digest =
        QCryptographicHash::hash(QDir::cleanPath(profile).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("kivo-halla-demo-") + QString::fromLatin1(digest.toHex().left(24));
}

// QLockFile does not create folders, so the profile's must exist before the lock is tried.
QString lockFileIn(const QString& profile) {
    QDir().mkpath(profile);
    return QDir(profile).filePath(QLatin1String(kLockFile));
}

}  // namespace

KivoSingleStart::KivoSingleStart(const QString& profile)
    : m_socketName(socketNameOf(profile)),
      m_lock(lockFileIn(profile)) {
    // Only a dead holder makes a lock stale, however long the client runs.
    m_lock.setStaleLockTime(0);
}

KivoSingleStart::~KivoSingleStart() {
    release();
}

QString KivoSingleStart::defaultProfile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QLatin1String(kProfileFolder));
}

bool KivoSingleStart::claim() {
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return true;
    // After a true given here the lock is not held, so listen() will store its callback but open
    // no socket.
    return m_lock.error() != QLockFile::LockFailedError;
}

void KivoSingleStart::listen(std::function<void()> toFront) {
    m_toFront = std::move(toFront);
    if (m_server != nullptr || !m_lock.isLocked())
        return;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, a socket left under the name is a dead client's.
    QLocalServer::removeServer(m_socketName);
    m_server->listen(m_socketName);
    connect(m_server, &QLocalServer::newConnection, this, &KivoSingleStart::answer);
}

void KivoSingleStart::answer() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A request that arrived in part waits for the next readyRead.
            if (!socket->canReadLine())
                return;
            const bool front = socket->readLine() == kFrontRequest;
            // The callback runs before the answer goes out, so "ok" means it has returned. Any
            // other line gets a bare newline, which the asker takes as a refusal.
            if (front && m_toFront)
                m_toFront();
            socket->write(front ? kFrontAnswer : "\n");
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

bool KivoSingleStart::askRunningToFront(int timeoutMs) {
    // The running client may still be starting, its socket not yet open.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // One deadline covers both connecting and waiting for the answer. A refused connection fails
    // at once, hence the pause between tries.
    for (;;) {
        socket.connectToServer(m_socketName);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kConnectRetryMs);
    }
    socket.write(kFrontRequest);
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    return socket.readLine() == kFrontAnswer;
}

QString KivoSingleStart::socketPath() const {
    return m_server != nullptr ? m_server->fullServerName() : QString();
}

// The socket goes before the lock: once unlocked, a new holder may listen under the same name, and
// a late close would remove its socket.
void KivoSingleStart::release() {
    if (m_server != nullptr) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock.isLocked())
        m_lock.unlock();
}
