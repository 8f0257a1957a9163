// One HTTP/1.1 request and its answer, as a QNetworkReply, over a
// connection of our own: the request's head and body leave in one write
// on a socket with Nagle's algorithm off, so no part of it waits for the
// server's delayed acknowledgement, and the connection is kept for the
// next request to the same origin. A kept connection that the server has
// closed meanwhile is replaced once, before any byte of the answer.
//
// Finishes as Qt's own replies do: the status and reason attributes, the
// header fields, the body to read, and for an HTTP error status or a
// network failure error() with its text. abort() ends it at once.
// Main thread.
#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <functional>
#include <memory>

#include "network/kivo_http_response_parser.h"

class KivoHttpConnectionPool;

class KivoHttpExchangeReply : public QNetworkReply {
    Q_OBJECT

  public:
    KivoHttpExchangeReply(QNetworkAccessManager::Operation operation, const QByteArray& method,
                          const QNetworkRequest& request, const QByteArray& body,
                          KivoHttpConnectionPool* pool, QObject* parent);
    ~KivoHttpExchangeReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

    // "scheme://host:port" of a URL: the key of its kept connections.
    static QString originOf(const QUrl& url);
    // The request's bytes as they leave: head, blank line, body.
    static QByteArray requestBytes(const QByteArray& method, const QNetworkRequest& request,
                                   const QByteArray& body);

  protected:
    qint64 readData(char* data, qint64 maxSize) override;

  private:
    void start(bool allowKept);
    QObject* socketParent();
    void openConnection();
    void watchSocket();
    void onConnected();
    void send();
    void onReadyRead();
    void onDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void complete();
    void fail(QNetworkReply::NetworkError code, const QString& text);
    // Emits now, or once the constructor has returned.
    void announce(const std::function<void()>& emitAll);
    void releaseSocket(bool keep);
    bool canRetry() const;

    QByteArray m_method;
    QByteArray m_body;
    QPointer<KivoHttpConnectionPool> m_pool;
    QString m_origin;
    QPointer<QAbstractSocket> m_socket;
    bool m_socketWasKept = false;
    bool m_retried = false;
    bool m_constructing = false;
    std::unique_ptr<KivoHttpResponseParser> m_parser;
    QByteArray m_content;
    qint64 m_readOffset = 0;
};
