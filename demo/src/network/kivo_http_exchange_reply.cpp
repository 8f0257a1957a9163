/*
 * Runs one request as a chain of socket signals. start() takes a kept socket from the pool or
 * opens a new one, send() writes the request, and onReadyRead() feeds the parser until it reports
 * Done or Failed. An attempt ends in complete(), in fail(), or in one new start() on a fresh
 * connection. Both endings give up the socket first, then mark the reply finished, then emit
 * through announce(). A null m_socket or a finished reply tells the socket handlers that a signal
 * came too late.
 */
#include "network/kivo_http_exchange_reply.h"

#include <sys/socket.h>

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

#include "network/kivo_http_connection_pool.h"

namespace {

bool isSecure(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

int portOf(const QUrl& url) {
    return url.port(isSecure(url) ? 443 : 80);
}

// The reply's error for an HTTP status, as Qt's own replies give it.
QNetworkReply::NetworkError statusError(int status) {
    switch (status) {
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        // The codes without a case of their own: 502 becomes UnknownServerError, 422
        // UnknownContentError, and 302 NoError, so a redirect ends as a plain success here.
        if (status >= 500)
            return QNetworkReply::UnknownServerError;
        return status >= 400 ? QNetworkReply::UnknownContentError : QNetworkReply::NoError;
    }
}

QNetworkReply::NetworkError socketError(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
        return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyConnectionRefusedError:
        return QNetworkReply::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyNotFoundError:
        return QNetworkReply::ProxyNotFoundError;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

}  // namespace

KivoHttpExchangeReply::KivoHttpExchangeReply(QNetworkAccessManager::Operation operation,
                                             const QByteArray& method,
                                             const QNetworkRequest& request,
                                             const QByteArray& body,
                                             KivoHttpConnectionPool* pool, QObject* parent)
    : QNetworkReply(parent),
      m_method(method),
      m_body(body),
      m_pool(pool),
      m_origin(originOf(request.url())) {
    setOperation(operation);
    setRequest(request);
    setUrl(request.url());
    // Unbuffered, because the body already lies in m_content and readData() serves it from there;
    // QIODevice needs no second buffer.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // The request leaves now; what it comes to is signalled only once the
    // caller, who gets this object back, can have connected.
    m_constructing = true;
    start(true);
    m_constructing = false;
}

KivoHttpExchangeReply::~KivoHttpExchangeReply() {
    // Deleting the reply in mid-request drops its connection, since the rest of the answer could
    // still arrive on it. After complete() or fail() there is no socket left and this does
    // nothing.
    releaseSocket(false);
}

QString KivoHttpExchangeReply::originOf(const QUrl& url) {
    return url.scheme().toLower() + QLatin1String("://") + url.host().toLower() +
           QLatin1Char(':') + QString::number(portOf(url));
}

QByteArray KivoHttpExchangeReply::requestBytes(const QByteArray& method,
                                               const QNetworkRequest& request,
                                               const QByteArray& body) {
    const QUrl url = request.url();
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority |
                                      QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    // QUrl gives an IPv6 host without its brackets. They are put back so that the colons in
    // "[::1]:8080" can't be taken for the port's.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() != -1 && url.port() != (isSecure(url) ? 443 : 80))
        host += ':' + QByteArray::number(url.port());

    QByteArray bytes;
    bytes.reserve(256 + target.size() + body.size());
    bytes.append(method).append(' ').append(target).append(" HTTP/1.1\r\nHost: ").append(host);
    for (const QByteArray& name : request.rawHeaderList()) {
        // Both fields are worked out here from the URL and the body; passing on the caller's too
        // could send them twice with different values.
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
            name.compare("Host", Qt::CaseInsensitive) == 0)
            continue;
        bytes.append("\r\n").append(name).append(": ").append(request.rawHeader(name));
    }
    // An empty POST or PUT still states "Content-Length: 0", which tells the server that no body
    // follows. An empty GET carries no such field.
    if (!body.isEmpty() || method == "POST" || method == "PUT")
        bytes.append("\r\nContent-Length: ").append(QByteArray::number(body.size()));
    return bytes.append("\r\n\r\n").append(body);
}

void KivoHttpExchangeReply::start(bool allowKept) {
    if (isFinished())
        return;
    // Each attempt gets a fresh parser. It is told about HEAD because such an answer may state a
    // length and yet has no body.
    m_parser = std::make_unique<KivoHttpResponseParser>(m_method == "HEAD");
    m_socket = allowKept && m_pool ? m_pool->take(m_origin) : nullptr;
    // Read by canRetry(): a fresh connection that fails is not tried again.
    m_socketWasKept = m_socket != nullptr;
    if (!m_socket) {
        openConnection();
        return;
    }
    // Watched before sending: a write to a connection the server has reset
    // fails at once, and that failure moves the request to a new one.
    watchSocket();
    // A kept socket is connected already, and encrypted if it is TLS, so neither signal that
    // otherwise triggers send() will come.
    send();
}

void KivoHttpExchangeReply::watchSocket() {
    connect(m_socket, &QAbstractSocket::readyRead, this, &KivoHttpExchangeReply::onReadyRead);
    connect(m_socket, &QAbstractSocket::disconnected, this,
            &KivoHttpExchangeReply::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this,
            &KivoHttpExchangeReply::onSocketError);
}

QObject* KivoHttpExchangeReply::socketParent() {
    // The pool's from the start: handing a connection over moves no object.
    return m_pool ? static_cast<QObject*>(m_pool.data()) : this;
}

void KivoHttpExchangeReply::openConnection() {
    const QUrl target = url();
    const quint16 port = static_cast<quint16>(portOf(target));
    if (isSecure(target)) {
        auto* socket = new QSslSocket(socketParent());
        socket->setSslConfiguration(request().sslConfiguration());
        // Over TLS the request waits for the handshake; onConnected() then sets the socket option
        // and sends nothing.
        connect(socket, &QSslSocket::encrypted, this, &KivoHttpExchangeReply::send);
        m_socket = socket;
    } else {
        m_socket = new QTcpSocket(socketParent());
    }
    connect(m_socket, &QAbstractSocket::connected, this, &KivoHttpExchangeReply::onConnected);
    // Before connecting, so that an early failure finds its handler in place.
    watchSocket();
    if (auto* secure = qobject_cast<QSslSocket*>(m_socket))
        secure->connectToHostEncrypted(target.host(), port);
    else
        m_socket->connectToHost(target.host(), port);
}

void KivoHttpExchangeReply::onConnected() {
    // Set once connected: an unconnected socket forgets it.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!qobject_cast<QSslSocket*>(m_socket))
        send();
}

void KivoHttpExchangeReply::send() {
    const QByteArray bytes = requestBytes(m_method, request(), m_body);
    qint64 sent = 0;
    // TLS bytes have to pass through QSslSocket to be encrypted, and bytes still queued in the
    // socket must not be overtaken by a direct write.
    if (!qobject_cast<QSslSocket*>(m_socket) && m_socket->bytesToWrite() == 0) {
        // Straight to the kernel: the socket's own buffer would first arm
        // its write notifier and leave the bytes for a later turn.
        sent = ::send(static_cast<int>(m_socket->socketDescriptor()), bytes.constData(),
                      static_cast<size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        // An error such as a full kernel buffer returns -1 and counts as nothing sent, so the
        // whole request goes to write() below. After a partial send of 3000 out of 5000 bytes,
        // write() gets the last 2000.
        sent = qMax<qint64>(sent, 0);
    }
    if (sent < bytes.size()) {
        m_socket->write(bytes.constData() + sent, bytes.size() - sent);
        m_socket->flush();
    }
}

void KivoHttpExchangeReply::onReadyRead() {
    if (!m_socket || isFinished())
        return;
    // In any other state the answer is still incomplete and the next readyRead continues it.
    const KivoHttpResponseParser::State state = m_parser->feed(m_socket->readAll());
    if (state == KivoHttpResponseParser::State::Done)
        complete();
    else if (state == KivoHttpResponseParser::State::Failed)
        fail(QNetworkReply::ProtocolFailure, tr("Error reading the server's answer"));
}

// Once the parser has started on an answer, a second attempt is ruled out. m_retried limits the
// reply to one.
bool KivoHttpExchangeReply::canRetry() const {
    return m_socketWasKept && !m_retried && !m_parser->started();
}

void KivoHttpExchangeReply::onDisconnected() {
    if (!m_socket || isFinished())
        return;
    // The last bytes may have arrived together with the close. Reading them can finish the reply,
    // hence the second check below.
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
    if (isFinished())
        return;
    if (canRetry()) {
        m_retried = true;
        // Before start(), which overwrites m_socket: the old socket has to be detached and deleted
        // while it is still known.
        releaseSocket(false);
        start(false);
        return;
    }
    // An answer that states no length ends when the connection closes, so a close can be its
    // regular end. The parser decides which it was.
    if (m_parser->finishAtClose() == KivoHttpResponseParser::State::Done)
        complete();
    else
        fail(QNetworkReply::RemoteHostClosedError, tr("Connection closed"));
}

void KivoHttpExchangeReply::onSocketError(QAbstractSocket::SocketError error) {
    if (!m_socket || isFinished())
        return;
    // The server's close is reported as an error as well as by disconnected. Both take the same
    // path, so unread bytes and an answer ended by the close are handled either way.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected();
        return;
    }
    if (canRetry()) {
        m_retried = true;
        releaseSocket(false);
        start(false);
        return;
    }
    fail(socketError(error), m_socket->errorString());
}

void KivoHttpExchangeReply::complete() {
    const KivoHttpResponseParser& answer = *m_parser;
    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, answer.status());
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromUtf8(answer.reason()));
    for (const auto& field : answer.headers())
        setRawHeader(field.first, field.second);
    m_content = answer.body();
    m_readOffset = 0;
    // Unasked bytes after the answer make the connection unfit to keep.
    releaseSocket(answer.keepAlive() && answer.leftover().isEmpty());
    const NetworkError code = statusError(answer.status());
    if (code != NoError) {
        setError(code, tr("Error transferring %1 - server replied: %2")
                           .arg(url().toString(), QString::fromUtf8(answer.reason())));
    }
    // Set before emitting: slots see isFinished() as true, and reading past the body gives -1. An
    // HTTP error status keeps its body readable too.
    setFinished(true);
    announce([this, code] {
        emit metaDataChanged();
        emit downloadProgress(m_content.size(), m_content.size());
        if (code != NoError)
            emit errorOccurred(code);
        if (!m_content.isEmpty())
            emit readyRead();
        emit finished();
    });
}

void KivoHttpExchangeReply::announce(const std::function<void()>& emitAll) {
    // A kept connection can fail while the constructor is still sending. The timer has the reply
    // as its context, so deleting the reply first cancels the signals.
    if (m_constructing)
        QTimer::singleShot(0, this, emitAll);
    else
        emitAll();
}

void KivoHttpExchangeReply::fail(QNetworkReply::NetworkError code, const QString& text) {
    // The connection is not kept, as unread parts of an answer could reach the next request.
    releaseSocket(false);
    setError(code, text);
    setFinished(true);
    announce([this, code] {
        emit errorOccurred(code);
        emit finished();
    });
}

void KivoHttpExchangeReply::abort() {
    // Also covers a reply whose signals are still waiting in announce(), so error and finished are
    // not emitted a second time.
    if (isFinished())
        return;
    fail(OperationCanceledError, tr("Operation canceled"));
}

void KivoHttpExchangeReply::releaseSocket(bool keep) {
    if (!m_socket)
        return;
    QAbstractSocket* socket = m_socket;
    // Cleared and disconnected before abort(), which can emit disconnected at once; otherwise that
    // would come back as the failure of a request already settled.
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    if (keep && m_pool) {
        m_pool->put(m_origin, socket);
        return;
    }
    socket->abort();
    // Not a plain delete, because this may run inside one of the socket's own signals.
    socket->deleteLater();
}

qint64 KivoHttpExchangeReply::bytesAvailable() const {
    // m_content is filled in complete(), so this part is 0 until then. With 400 of 1000 bytes read
    // it is 600, plus what QIODevice itself holds.
    return m_content.size() - m_readOffset + QIODevice::bytesAvailable();
}

qint64 KivoHttpExchangeReply::readData(char* data, qint64 maxSize) {
    const qint64 count = qMin(maxSize, m_content.size() - m_readOffset);
    // Tells "nothing yet" (0) from "end of body" (-1). With 1000 bytes, offset 900 and maxSize
    // 512, this call copies 100 and the next returns -1.
    if (count <= 0)
        return isFinished() ? -1 : 0;
    memcpy(data, m_content.constData() + m_readOffset, static_cast<size_t>(count));
    m_readOffset += count;
    return count;
}
