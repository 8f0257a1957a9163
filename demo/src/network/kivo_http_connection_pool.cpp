#include "network/kivo_http_connection_pool.h"

QAbstractSocket* KivoHttpConnectionPool::take(const QString& origin) {
    QList<QPointer<QAbstractSocket>>& idle = m_idle[origin];
    while (!idle.isEmpty()) {
        // The most recent first: the least likely to have been closed.
        QAbstractSocket* socket = idle.takeLast().data();
        if (!socket)
            continue;
        disconnect(socket, nullptr, this, nullptr);
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) {
            socket->setParent(nullptr);
            return socket;
        }
        socket->deleteLater();
    }
    return nullptr;
}

void KivoHttpConnectionPool::put(const QString& origin, QAbstractSocket* socket) {
    socket->setParent(this);
    QList<QPointer<QAbstractSocket>>& idle = m_idle[origin];
    idle.append(socket);
    while (idle.size() > kMaxIdlePerOrigin) {
        QAbstractSocket* oldest = idle.takeFirst().data();
        if (oldest) {
            disconnect(oldest, nullptr, this, nullptr);
            oldest->deleteLater();
        }
    }
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { drop(socket); });
    connect(socket, &QAbstractSocket::readyRead, this, [this, socket] { drop(socket); });
}

int KivoHttpConnectionPool::idleCount(const QString& origin) const {
    int count = 0;
    for (const QPointer<QAbstractSocket>& socket : m_idle.value(origin))
        count += socket ? 1 : 0;
    return count;
}

void KivoHttpConnectionPool::drop(QAbstractSocket* socket) {
    for (auto& idle : m_idle)
        idle.removeAll(socket);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
