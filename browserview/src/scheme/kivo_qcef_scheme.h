// The "qrc" scheme: qrc:///path serves the Qt resource ":/path" (query and
// fragment ignored, percent escapes decoded, GET only; a missing or empty
// resource fails the request and logs "QResource '%s' not found or is empty";
// the MIME type is Qt's name for the file). One QrcSchemeHandler serves one
// request; the factory makes them.
//
// Qt WebEngine keeps "qrc" for its own handler (which follows the same rules)
// and refuses any other for it: registerSchemeHandlers() then changes nothing
// and says so with its result. The handlers serve any other scheme the
// runtime lets us register. Main thread.
#pragma once

#include <QByteArray>
#include <QString>

#include "kivo_qcef_export.h"
#include "runtime/kivo_qcef_resource_handler.h"

namespace KivoQCefScheme {

KIVO_QCEF_API extern const char kQrcScheme[];

class KIVO_QCEF_API QrcSchemeHandler : public KivoQCefResourceHandler {
  public:
    bool Open(const KivoQCefRequest& request,
              bool& handleRequest,
              KivoQCefRefPtr<KivoQCefCallback> callback) override;
    void GetResponseHeaders(KivoQCefResponse& response,
                            int64_t& responseLength,
                            QString& redirectUrl) override;
    bool Read(void* dataOut,
              int bytesToRead,
              int& bytesRead,
              KivoQCefRefPtr<KivoQCefCallback> callback) override;
    void Cancel() override {}

  private:
    QByteArray content_;
    QString mimeType_;
    int offset_ = 0;
};

class KIVO_QCEF_API SchemeHandlerFactory : public KivoQCefSchemeHandlerFactory {
  public:
    KivoQCefRefPtr<KivoQCefResourceHandler> Create(KivoQCefBrowser* browser,
                                                   const QString& schemeName,
                                                   const KivoQCefRequest& request) override;
};

// Registers a SchemeHandlerFactory for "qrc" and every domain; false when the
// runtime keeps the scheme (Qt WebEngine does).
KIVO_QCEF_API bool registerSchemeHandlers();

}  // namespace KivoQCefScheme
