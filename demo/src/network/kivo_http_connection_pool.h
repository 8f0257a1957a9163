// Keeps the connections whose last answer ended cleanly, by origin
// ("scheme://host:port"), so that the next request to that origin skips the
// connect and the TLS handshake. An idle connection that the server has
// closed, or that carries unasked bytes, is dropped when next asked for;
// at most kMaxIdlePerOrigin are kept. Main thread.
#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class KivoHttpConnectionPool : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxIdlePerOrigin = 6;

    explicit KivoHttpConnectionPool(QObject* parent = nullptr) : QObject(parent) {}

    // A connected idle socket to `origin`, for the caller to use until it
    // puts it back or deletes it (it stays the pool's child); nullptr when
    // none is kept.
    QAbstractSocket* take(const QString& origin);
    // Keeps `socket` for a later take(); the pool's child from now on.
    void put(const QString& origin, QAbstractSocket* socket);
    int idleCount(const QString& origin) const;

  private:
    QMap<QString, QList<QPointer<QAbstractSocket>>> m_idle;
};
