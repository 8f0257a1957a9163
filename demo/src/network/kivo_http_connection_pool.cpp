#include "network/kivo_http_connection_pool.h"

QAbstractSocket* KivoHttpConnectionPool::take(const QString& origin) {
    QList<QPointer<QAbstractSocket>>& idle = m_idle[origin];
    while (!idle.isEmpty()) {
        // The most recent first: the least likely to have been closed.
        QAbstractSocket* socket = idle.takeLast().data();
        if (!socket)
            continue;
        // A close or unasked bytes from the server while it sat idle.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
            return socket;
        socket->abort();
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
            oldest->abort();
            oldest->deleteLater();
        }
    }
}

int KivoHttpConnectionPool::idleCount(const QString& origin) const {
    int count = 0;
    for (const QPointer<QAbstractSocket>& socket : m_idle.value(origin))
        count += socket ? 1 : 0;
    return count;
}
