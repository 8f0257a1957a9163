/*
 * Builds and starts GET, POST, PUT and DELETE requests. A sendRequest() call resolves the address
 * with destinationUrl(), gives up with an empty pointer if the URL or manager will not do, and
 * otherwise hands a QNetworkRequest to the manager. GET and DELETE share generateRequest() and
 * carry their parameters in the query, while POST and PUT share jsonRequestFor() and carry a JSON
 * body. Two thread-local caches, each holding one entry, spare repeated parsing and building, and
 * both are keyed by everything their result depends on.
 */
#include "network/kivo_http_request.h"

#include <QSslConfiguration>

#include "network/kivo_http_trace.h"

namespace {

bool sendable(const QUrl& url, const QNetworkAccessManager* manager) {
    return !url.isEmpty() && url.isValid() && manager != nullptr;
}

QNetworkRequest jsonRequestFor(const QUrl& url) {
    // Posts go to the same few addresses: the last one's request is kept,
    // one per thread, and shared by every post to it.
    static thread_local QNetworkRequest last;
    // The isEmpty() test covers the first use: an empty URL would otherwise match the unused entry
    // and get a request without its content type.
    if (last.url().isEmpty() || last.url() != url) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        last = request;
    }
    return last;
}

}  // namespace

KivoHttpRequest::KivoHttpRequest(const QString& address) : m_address(address) {}

KivoHttpRequest::~KivoHttpRequest() = default;

QUrl KivoHttpRequest::destinationUrl() {
    // Requests go to the same few addresses over and over, each from a new
    // request object: the last address's parse is kept, one per thread.
    // (An empty address parses to the empty URL it starts with.)
    struct Parsed {
        QString address;
        int port = 0;
        QUrl url;
    };
    static thread_local Parsed last;
    // The key is the address together with the port, so changing either through its setter causes
    // a new parse. Anything else that comes to shape the URL must join this test.
    if (last.port != m_port || last.address != m_address) {
        QUrl url(m_address, QUrl::TolerantMode);
        if (m_port > 0)
            url.setPort(m_port);
        last = Parsed{m_address, m_port, url};
    }
    return last.url;
}

bool KivoHttpRequest::canSendRequest(QNetworkAccessManager* manager) {
    return sendable(destinationUrl(), manager);
}

KivoHttpGetRequest::KivoHttpGetRequest(const QString& address) : KivoHttpRequest(address) {}

QString KivoHttpGetRequest::parametersString() const {
    return parametersString(m_parameters);
}

QString KivoHttpGetRequest::parametersString(const QMap<QString, QVariant>& parameters) {
    QString text;
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        text += it.key() + QLatin1Char('=') + it.value().toString() + QLatin1Char('&');
    // Each pair was written with a closing '&', so the last one found is the final character: {a:
    // 1, b: 2} gives "a=1&b=2&", cut to "a=1&b=2". An empty map has none and stays empty.
    const int last = text.lastIndexOf(QLatin1Char('&'));
    if (last >= 0)
        text.truncate(last);
    return text;
}

QNetworkRequest KivoHttpGetRequest::generateRequest(QNetworkAccessManager* manager) {
    QNetworkRequest request{QUrl()};
    QUrl url = destinationUrl();
    // The manager is used unchecked here, so callers test it first, as sendRequest() does through
    // canSendRequest().
    if (address().startsWith(QStringLiteral("https")) && port() > 0) {
        // Only warms a connection; its outcome is not watched.
        manager->connectToHostEncrypted(url.host(), static_cast<quint16>(port()),
                                        QSslConfiguration::defaultConfiguration());
    }
    const QString query = parametersString();
    // setQuery() replaces the whole query, so one written in the address survives only when there
    // are no parameters.
    if (!query.isEmpty())
        url.setQuery(query, QUrl::TolerantMode);
    // This is a copy: the protocol choice applies to this request and leaves the process-wide
    // default alone.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::SecureProtocols);
    request.setSslConfiguration(tls);
    request.setUrl(url);
    return request;
}

std::unique_ptr<QNetworkReply> KivoHttpGetRequest::sendRequest(QNetworkAccessManager* manager) {
    if (!canSendRequest(manager))
        return nullptr;
    // The caller owns the reply from here on and must keep it until it finishes, because deleting
    // it early ends the transfer.
    return std::unique_ptr<QNetworkReply>(manager->get(generateRequest(manager)));
}

QString KivoHttpGetRequest::debugString() {
    return QStringLiteral("Get Request:") +
           QStringLiteral("[url]:%1, ").arg(kivoUrlForTrace(destinationUrl())) +
           QStringLiteral("[parameters]:%1").arg(parameters().size());
}

KivoHttpPostRequest::KivoHttpPostRequest(const QString& address) : KivoHttpGetRequest(address) {}

std::unique_ptr<QNetworkReply> KivoHttpPostRequest::sendRequest(QNetworkAccessManager* manager) {
    // Parsed once: a scheduling action sends many of these.
    const QUrl url = destinationUrl();
    // Tests the URL already at hand, where canSendRequest() would resolve it again. An override of
    // canSendRequest() therefore has no say in a POST.
    if (!sendable(url, manager))
        return nullptr;
    const QByteArray body = kivoJsonBody(parameters());
    // The masking runs only when the category is enabled, since qCDebug skips its arguments
    // otherwise.
    qCDebug(kivoHttpTrace) << "sendRequest" << "json data:" << kivoMaskSecrets(body);
    return std::unique_ptr<QNetworkReply>(manager->post(jsonRequestFor(url), body));
}

QString KivoHttpPostRequest::debugString() {
    // The parameters may carry the token and the sign: only their keys.
    return QStringLiteral("Post Request:") +
           QStringLiteral("[url]:%1, ").arg(kivoUrlForTrace(destinationUrl())) +
           QStringLiteral("[parameters]:%1").arg(QStringList(parameters().keys()).join(QLatin1Char(',')));
}

QJsonObject KivoHttpPostRequest::jsonRequest() const {
    QJsonObject object = QJsonObject::fromVariantMap(parameters());
    if (!m_filters.isEmpty()) {
        QJsonObject filters;
        // Filters a and b under the key f add "f": {"a": "true", "b": "true"}, with texts as
        // values, not booleans. Repeated filters collapse into one, and a parameter of the same
        // key is replaced.
        for (const QString& filter : m_filters)
            filters.insert(filter, QStringLiteral("true"));
        object.insert(m_filtersKey, filters);
    }
    return object;
}

KivoHttpPutRequest::KivoHttpPutRequest(const QString& address) : KivoHttpPostRequest(address) {}

// Takes its query from m_query and its body from m_body; the inherited parameters() play no part.
std::unique_ptr<QNetworkReply> KivoHttpPutRequest::sendRequest(QNetworkAccessManager* manager) {
    if (!canSendRequest(manager))
        return nullptr;
    QUrl url = destinationUrl();
    const QString query = parametersString(m_query);
    if (!query.isEmpty())
        url.setQuery(query, QUrl::TolerantMode);
    // The query is part of the URL that jsonRequestFor() compares, so a changed query builds a new
    // request.
    return std::unique_ptr<QNetworkReply>(manager->put(jsonRequestFor(url), kivoJsonBody(m_body)));
}

QString KivoHttpPutRequest::debugString() {
    return QStringLiteral("Put Request:") +
           QStringLiteral("[url]:%1").arg(kivoUrlForTrace(destinationUrl()));
}

KivoHttpDeleteRequest::KivoHttpDeleteRequest(const QString& address)
    : KivoHttpGetRequest(address) {}

std::unique_ptr<QNetworkReply> KivoHttpDeleteRequest::sendRequest(QNetworkAccessManager* manager) {
    if (!canSendRequest(manager))
        return nullptr;
    // The parameters travel in the query, as for GET, and no body is sent.
    return std::unique_ptr<QNetworkReply>(manager->deleteResource(generateRequest(manager)));
}

QString KivoHttpDeleteRequest::debugString() {
    return QStringLiteral("Delete Request:") +
           QStringLiteral("[url]:%1").arg(kivoUrlForTrace(destinationUrl()));
}
