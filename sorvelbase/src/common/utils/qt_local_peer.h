// One message from a later process of an application to its first one.
//
// The first process to call isClient() on its peer takes the lock file and
// listens on a local socket, both named after the application and user and
// kept in the user's runtime folder (the temporary folder without one); the
// socket is reachable by this user only. A later process sends one text
// (a 32-bit big-endian length and its UTF-8 bytes) and waits for "ack".
//
// The peer lives on the thread that owns it and its waits block that thread:
// sendMessage up to about twice the time-out plus 250 ms, the receipt of one
// message at most its deadline (5 s). A message longer than 1 MiB, or one
// that does not arrive in time, is dropped without "ack".
#pragma once

#include <QObject>
#include <QString>

#include "common/utils/qt_locked_file.h"

class QLocalServer;

class QtLocalPeer : public QObject {
    Q_OBJECT

  public:
    static const char* const ack;
    static constexpr quint32 kMaxMessageBytes = 1024 * 1024;

    // An empty ID stands for the application's executable path.
    QtLocalPeer(QObject* parent = nullptr, const QString& applicationId = QString());

    bool isClient();
    bool sendMessage(const QString& message, int timeout);

    QString socketName() const { return m_socketName; }
    // The folder of the socket and the lock file.
    static QString peerFolder();
    // Tests: the deadline of one received message.
    void setReceiveDeadline(int milliseconds) { m_receiveDeadline = milliseconds; }

  public slots:
    void receiveConnection();

  signals:
    void messageReceived(const QString& message);

  private:
    QString m_id;
    QString m_socketName;
    QString m_socketPath;
    QLocalServer* m_server;
    QtLP_Private::QtLockedFile m_lockFile;
    int m_receiveDeadline = 5000;
};
