/*
 * Serves Qt resources as request responses held in memory. Open() reads the whole resource,
 * GetResponseHeaders() reports its type and length, and Read() copies it out piece by piece from
 * offset_ until nothing is left. All of it happens within the calls themselves, so the callbacks
 * are neither kept nor run.
 */
#include "scheme/kivo_qcef_scheme.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QtDebug>
#include <algorithm>
#include <cstring>

namespace KivoQCefScheme {

const char kQrcScheme[] = "qrc";

bool QrcSchemeHandler::Open(const KivoQCefRequest& request,
                            bool& handleRequest,
                            KivoQCefRefPtr<KivoQCefCallback>) {
    handleRequest = false;
    if (request.GetMethod() != QLatin1String("GET"))
        return false;
    const QString path = QUrl(request.GetURL()).path(QUrl::FullyDecoded);
    QFile file(QLatin1Char(':') + path);
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadOnly)) {
        qWarning("QResource '%s' not found or is empty", path.toUtf8().constData());
        return false;
    }
    content_ = file.readAll();
    mimeType_ = QMimeDatabase().mimeTypeForFile(QFileInfo(file)).name();
    handleRequest = true;
    return true;
}

void QrcSchemeHandler::GetResponseHeaders(KivoQCefResponse& response,
                                          int64_t& responseLength,
                                          QString&) {
    response.SetMimeType(mimeType_);
    response.SetStatus(200);
    responseLength = content_.size();
}

bool QrcSchemeHandler::Read(void* dataOut,
                            int bytesToRead,
                            int& bytesRead,
                            KivoQCefRefPtr<KivoQCefCallback>) {
    bytesRead = 0;
    if (offset_ >= content_.size() || bytesToRead <= 0)
        return false;
    // With 10 bytes of content and room for 4, successive calls give 4, 4 and 2 bytes; the next
    // returns false with bytesRead 0, which ends the body.
    bytesRead = std::min(bytesToRead, content_.size() - offset_);
    std::memcpy(dataOut, content_.constData() + offset_, static_cast<size_t>(bytesRead));
    offset_ += bytesRead;
    return true;
}

// Content and offset belong to one response, so handlers cannot be shared between requests.
KivoQCefRefPtr<KivoQCefResourceHandler> SchemeHandlerFactory::Create(KivoQCefBrowser*,
                                                                     const QString&,
                                                                     const KivoQCefRequest&) {
    return KivoQCefRefPtr<KivoQCefResourceHandler>(new QrcSchemeHandler());
}

bool registerSchemeHandlers() {
    return KivoQCefRegisterSchemeHandlerFactory(
        QString::fromLatin1(kQrcScheme), QString(),
        KivoQCefRefPtr<KivoQCefSchemeHandlerFactory>(new SchemeHandlerFactory()));
}

}  // namespace KivoQCefScheme
