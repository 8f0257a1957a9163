// TLocalRecordServer: the WebSocket link to the recorder process, on the
// local host, with room for one client.
//
// Only the recorder this application started may use it: a new connection
// is held until the recorder's process ID is known (setRecorderPid), its
// messages kept, not handed on, and it is accepted (the kept messages
// handed on then) only when that process holds the connection's socket
// (recorder_peer_check.h); any other is closed at once with code 1008.
// Among accepted connections the newest wins; the one it replaces is closed
// with code 1000. Incoming messages are at most 64 bytes.
//
// Created without parent and moved to a thread of its own; init, uninit,
// sendData and setRecorderPid run there (queued calls), socketData reaches
// the manager queued. serverPort() may be called from any thread.
#pragma once

#include <atomic>
#include <string>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWebSocket;
class QWebSocketServer;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLocalRecordServer : public QObject {
    Q_OBJECT

  public:
    // `procRoot`: where the process file system is read.
    explicit TLocalRecordServer(const QString& procRoot = QStringLiteral("/proc"),
                                QObject* parent = nullptr);
    ~TLocalRecordServer() override;

    // Listens on 127.0.0.1 with a port the system picks; false on failure.
    bool init();
    // Closes the client, every held connection and the server.
    bool uninit();
    // Always empty: the recorder gets "--ipc=" with no value.
    QString serverName() const;
    // The listening port; 0 while not listening.
    quint16 serverPort() const;

    // Sends the first `len` bytes of `data` (never more than it holds) as one
    // binary message to the client; dropped without one, and audio (longer
    // than a control message) dropped while the client leaves 16 MB unread;
    // a log line tells when drops begin.
    void sendData(std::string data, quint32 len);
    void readData(const QByteArray& message);
    // The recorder's process ID; held connections are checked now.
    void setRecorderPid(qint64 pid);

  signals:
    void socketData(QByteArray msg);
    void connecteClient();
    void disconnectCilent();

  public slots:
    void onConnect();

  private:
    void verify(QWebSocket* socket);
    void accept(QWebSocket* socket);
    void refuse(QWebSocket* socket);

    QString m_name;
    QString m_procRoot;
    QWebSocketServer* m_server = nullptr;
    QPointer<QWebSocket> m_client;
    QList<QPointer<QWebSocket>> m_held;
    QHash<QWebSocket*, QList<QByteArray>> m_heldMessages;
    qint64 m_recorderPid = 0;
    bool m_toldDropped = false;  // since the last message that went
    std::atomic<quint16> m_port{0};
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
