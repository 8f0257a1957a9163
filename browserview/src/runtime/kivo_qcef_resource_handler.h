// Serving a scheme's requests the runtime's way: a factory makes one
// resource handler per request, which is opened, asked for its response
// headers once and read to the end. Reference counted; the runtime calls them
// on the Qt main thread, one request's calls in sequence.
#pragma once

#include <QString>
#include <cstdint>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"

class KivoQCefBrowser;

struct KivoQCefRequest {
    QString method;
    QString url;
    QString GetMethod() const { return method; }
    QString GetURL() const { return url; }
};

struct KivoQCefResponse {
    QString mimeType;
    int status = 0;
    void SetMimeType(const QString& type) { mimeType = type; }
    void SetStatus(int code) { status = code; }
};

// Data is always at hand here: the callbacks of the runtime's asynchronous
// paths are never needed and are passed as null.
class KIVO_QCEF_API KivoQCefCallback : public KivoQCefRefCounted {
  public:
    virtual void Continue() {}
    virtual void Cancel() {}
};

class KIVO_QCEF_API KivoQCefResourceHandler : public KivoQCefRefCounted {
  public:
    // `handleRequest` true with a true result: answer now. A false result
    // (or false `handleRequest` without a callback to continue) fails the request.
    virtual bool Open(const KivoQCefRequest& request,
                      bool& handleRequest,
                      KivoQCefRefPtr<KivoQCefCallback> callback) = 0;
    virtual void GetResponseHeaders(KivoQCefResponse& response,
                                    int64_t& responseLength,
                                    QString& redirectUrl) = 0;
    // False with `bytesRead` 0: the response is complete.
    virtual bool Read(void* dataOut,
                      int bytesToRead,
                      int& bytesRead,
                      KivoQCefRefPtr<KivoQCefCallback> callback) = 0;
    virtual void Cancel() = 0;
};

class KIVO_QCEF_API KivoQCefSchemeHandlerFactory : public KivoQCefRefCounted {
  public:
    virtual KivoQCefRefPtr<KivoQCefResourceHandler> Create(KivoQCefBrowser* browser,
                                                           const QString& schemeName,
                                                           const KivoQCefRequest& request) = 0;
};

// Declares a scheme of our own to the runtime; before the QApplication exists.
KIVO_QCEF_API void KivoQCefDeclareScheme(const QString& schemeName);

// Serves `schemeName` (for every domain when `domainName` is empty) with the
// factory's handlers on the runtime's profile. False when the runtime is not
// running or keeps the scheme for its own handler.
KIVO_QCEF_API bool KivoQCefRegisterSchemeHandlerFactory(
    const QString& schemeName,
    const QString& domainName,
    KivoQCefRefPtr<KivoQCefSchemeHandlerFactory> factory);
