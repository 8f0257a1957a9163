/*
 * Links one WebSocket client on the loopback address to the rest of the program. A new connection
 * is held while the recorder's process ID is unknown, otherwise it goes straight to verify, which
 * passes it to accept or refuse. Only an accepted socket becomes m_client, the one sendData writes
 * to and readData requires before it emits socketData. The client, the held sockets and their
 * stored messages are shared without a lock, so the calls that touch them belong on this object's
 * thread.
 */
#include "managers/in_room/logic/record/local/t_local_record_server.h"

#include <unistd.h>

#include <algorithm>

#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include "common/log/log_stream.h"
#include "managers/in_room/logic/record/local/recorder_peer_check.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// The recorder sends 12-byte control messages only.
constexpr quint64 kMaxIncomingMessage = 64;
constexpr int kRefusedCloseWaitMs = 2000;
// A recorder sends a few control messages before it is checked.
constexpr int kMaxHeldMessages = 16;
// What a recorder that stopped reading has not taken yet, at most (about 80 s
// of audio): audio beyond it is dropped, so that a stalled recorder never
// makes the link hold the rest of the class in memory. Control messages
// always go.
constexpr qint64 kMaxUnsentBytes = 16 * 1024 * 1024;
// The dividing line in sendData: a 12-byte message goes however much is unsent, while one of 13
// bytes counts as audio and may be dropped.
constexpr size_t kControlMessageBytes = 12;

}  // namespace

TLocalRecordServer::TLocalRecordServer(const QString& procRoot, QObject* parent)
    : QObject(parent), m_procRoot(procRoot) {}

TLocalRecordServer::~TLocalRecordServer() {
    uninit();
}

bool TLocalRecordServer::init() {
    HALLA_INFO << "ENTRY";
    if (m_server)
        return true;
    m_server =
        new QWebSocketServer(QStringLiteral("Server"), QWebSocketServer::NonSecureMode, this);
    connect(m_server, &QWebSocketServer::newConnection, this, &TLocalRecordServer::onConnect);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        HALLA_WARNING << "Unable to start the server: " << m_server->errorString();
        m_server->close();
        m_server->deleteLater();
        // With the pointer cleared, a later init tries again; left set, it would report success
        // for a server that never listened.
        m_server = nullptr;
        return false;
    }
    m_port = m_server->serverPort();
    connect(m_server, &QWebSocketServer::acceptError, this, [](QAbstractSocket::SocketError) {});
    connect(m_server, &QWebSocketServer::serverError, this, [](QWebSocketProtocol::CloseCode) {});
    return true;
}

bool TLocalRecordServer::uninit() {
    HALLA_INFO << "ENTRY";
    for (const QPointer<QWebSocket>& held : qAsConst(m_held)) {
        if (held) {
            held->abort();
            held->deleteLater();
        }
    }
    m_held.clear();
    m_heldMessages.clear();
    if (m_client) {
        HALLA_INFO << "close connection";
        m_client->flush();  // the stop message before the close
        m_client->close(QWebSocketProtocol::CloseCodeNormal, QString());
    }
    if (m_server) {
        HALLA_INFO << "close server";
        m_server->close();
        // The server is also a child of this object, so when uninit runs in the destructor it is
        // deleted there without waiting for the event loop.
        m_server->deleteLater();
        m_server = nullptr;
        m_port = 0;
    }
    HALLA_INFO << "EXIT";
    return true;
}

QString TLocalRecordServer::serverName() const {
    return m_name;
}

quint16 TLocalRecordServer::serverPort() const {
    return m_port;
}

// Audio comes about a hundred times a second: each kind of drop is told once
// until a message goes through again.
void TLocalRecordServer::sendData(std::string data, quint32 len) {
    if (!m_client || !m_client->isValid()) {
        if (!m_toldDropped)
            HALLA_INFO << "connection is unvalid";
        m_toldDropped = true;
        return;
    }
    if (m_client->state() != QAbstractSocket::ConnectedState) {
        if (!m_toldDropped)
            HALLA_INFO << "connection state is not valid, state:" << m_client->state();
        m_toldDropped = true;
        return;
    }
    // A `len` beyond the string is cut to what it holds: 20 with a 12-byte string sends 12 bytes.
    const size_t size = std::min<size_t>(len, data.size());
    if (size > kControlMessageBytes && m_client->bytesToWrite() > kMaxUnsentBytes) {
        if (!m_toldDropped)
            HALLA_WARNING << "the recorder takes no data: audio dropped, unsent bytes:"
                          << m_client->bytesToWrite();
        m_toldDropped = true;
        return;
    }
    m_toldDropped = false;
    m_client->sendBinaryMessage(QByteArray(data.data(), int(size)));
}

// Messages arrive here queued, so the client may have gone since they were received; they are then
// dropped.
void TLocalRecordServer::readData(const QByteArray& message) {
    HALLA_INFO << "ENTRY";
    if (m_client && m_client->isValid())
        emit socketData(message);
    else
        HALLA_INFO << "connection is unvalid";
}

void TLocalRecordServer::setRecorderPid(qint64 pid) {
    m_recorderPid = pid;
    // Works on a copy with the member already cleared, because verify can close a socket and its
    // disconnected handler edits m_held.
    const QList<QPointer<QWebSocket>> held = m_held;
    m_held.clear();
    for (const QPointer<QWebSocket>& socket : held) {
        if (socket)
            verify(socket);
    }
}

void TLocalRecordServer::onConnect() {
    HALLA_INFO << "ENTRY";
    if (!m_server)
        return;
    HALLA_INFO << "has pending connection:" << m_server->hasPendingConnections();
    QWebSocket* socket = m_server->nextPendingConnection();
    if (!socket) {
        HALLA_WARNING << "clientConnection is null";
        return;
    }
    // Qt makes the socket a child of the server; taking it over lets it outlive the server that
    // uninit deletes.
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(kMaxIncomingMessage);
    // Clears each place that may still name the socket. Stored messages are keyed by its address,
    // so an entry left behind could pass to a later socket at the same address. A replaced client
    // can disconnect after its successor is set, hence the comparison before m_client is cleared.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        m_held.removeAll(socket);
        m_heldMessages.remove(socket);
        if (m_client == socket) {
            m_client = nullptr;
            HALLA_INFO << "disconnected ";
        }
        socket->deleteLater();
    });
    if (m_recorderPid <= 0) {
        // Checked once the recorder's ID is known; what it sends meanwhile
        // is kept for then, not handed on.
        m_held << socket;
        connect(socket, &QWebSocket::binaryMessageReceived, this,
                [this, socket](const QByteArray& message) {
                    QList<QByteArray>& kept = m_heldMessages[socket];
                    // The first 16 messages are kept and later ones dropped, which with the
                    // 64-byte limit holds at most 1024 bytes per socket.
                    if (kept.size() < kMaxHeldMessages)
                        kept << message;
                });
        return;
    }
    verify(socket);
}

// Ends the holding stage first, so that later messages no longer go to the store. For a socket
// that was never held, the disconnect does nothing and the list is empty.
void TLocalRecordServer::verify(QWebSocket* socket) {
    disconnect(socket, &QWebSocket::binaryMessageReceived, this, nullptr);
    const QList<QByteArray> kept = m_heldMessages.take(socket);
    const recorder_peer_check::Endpoint server{socket->localAddress(), socket->localPort()};
    const recorder_peer_check::Endpoint peer{socket->peerAddress(), socket->peerPort()};
    if (!recorder_peer_check::peerBelongsTo(m_procRoot, server, peer, m_recorderPid, ::getuid())) {
        refuse(socket);
        return;
    }
    accept(socket);
    for (const QByteArray& message : kept) {
        // Posted rather than called, so the kept messages join the same queue as those accept has
        // just connected and stay ahead of anything received later.
        QMetaObject::invokeMethod(
            this, [this, message] { readData(message); }, Qt::QueuedConnection);
    }
}

void TLocalRecordServer::accept(QWebSocket* socket) {
    if (m_client) {
        HALLA_INFO << "had connection, close";
        m_client->close(QWebSocketProtocol::CloseCodeNormal, QString());
    }
    // Set only after the old client is told to close: if that close reports the disconnect at
    // once, the handler clears the old pointer and not the new one.
    m_client = socket;
    connect(socket, &QWebSocket::binaryMessageReceived, this, &TLocalRecordServer::readData,
            Qt::QueuedConnection);
    // Only logs; the clean-up is left to the disconnected handler.
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [socket](QAbstractSocket::SocketError error) {
                HALLA_WARNING << "connect error, error code:" << error
                              << ", error string:" << socket->errorString();
            });
}

void TLocalRecordServer::refuse(QWebSocket* socket) {
    HALLA_WARNING << "refused unverified recorder connection";
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QString());
    // A peer that never answers the close is cut off.
    QTimer::singleShot(kRefusedCloseWaitMs, socket, [socket] { socket->abort(); });
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
