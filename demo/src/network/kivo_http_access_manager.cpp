/*
 * Sorts each request by verb, URL and body: createRequest() either passes it to the base class
 * unchanged or builds a KivoCurlReply for it. The replies share one KivoCurlMulti, made with the
 * manager as its parent. The checks come before the body is read, so Qt's manager gets an
 * untouched device when it takes over.
 */
#include "network/kivo_http_access_manager.h"

#include <QBuffer>
#include <QList>
#include <QSslError>

#include "network/kivo_curl_multi.h"
#include "network/kivo_curl_reply.h"

namespace {

QByteArray methodOf(QNetworkAccessManager::Operation operation, const QNetworkRequest& request) {
    switch (operation) {
    case QNetworkAccessManager::GetOperation:
        return "GET";
    case QNetworkAccessManager::PostOperation:
        return "POST";
    case QNetworkAccessManager::PutOperation:
        return "PUT";
    case QNetworkAccessManager::DeleteOperation:
        return "DELETE";
    case QNetworkAccessManager::HeadOperation:
        return "HEAD";
    case QNetworkAccessManager::CustomOperation:
        // Without the attribute this is empty, which createRequest() takes as a request for Qt's
        // own manager, as it does for the default case.
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    default:
        return QByteArray();
    }
}

bool isHttp(const QUrl& url) {
    const QString scheme = url.scheme();
    return (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
            scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) &&
           !url.host().isEmpty();
}

// post() connects every reply's sslErrors(QList<QSslError>) by its name,
// four type look-ups a request. A name not registered is compared with every
// registered type; one registered before most others is found in a few.
void registerSslErrorList() {
    qRegisterMetaType<QList<QSslError>>();
}
// Runs during static initialization, so the type is registered before this manager can be used.
Q_CONSTRUCTOR_FUNCTION(registerSslErrorList)

}  // namespace

KivoHttpAccessManager::KivoHttpAccessManager(QObject* parent)
    : QNetworkAccessManager(parent), m_transfers(new KivoCurlMulti(this)) {}

QNetworkReply* KivoHttpAccessManager::createRequest(Operation operation,
                                                    const QNetworkRequest& request,
                                                    QIODevice* outgoingData) {
    const QByteArray method = methodOf(operation, request);
    // No device at all counts as an empty body at hand. A sequential device may still be waiting
    // for bytes, so readAll() could return just a part of it.
    const bool bodyAtHand = !outgoingData || !outgoingData->isSequential();
    if (method.isEmpty() || !isHttp(request.url()) || !bodyAtHand)
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    // A buffer's bytes are shared, not copied.
    auto* buffer = qobject_cast<QBuffer*>(outgoingData);
    // A buffer that has been partly read goes through readAll() instead, so the body starts at its
    // current position, not at its first byte.
    const QByteArray body = buffer && buffer->pos() == 0 ? buffer->data()
                            : outgoingData             ? outgoingData->readAll()
                                                       : QByteArray();
    return new KivoCurlReply(operation, method, request, body, m_transfers, this);
}
