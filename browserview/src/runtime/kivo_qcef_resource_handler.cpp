/*
 * Connects resource handlers to the web engine's custom URL schemes. A scheme is declared first,
 * then a factory is registered for it on the manager's profile through a runner object. For each
 * request the runner creates a handler, opens it, takes its headers and reads the whole body into
 * memory before replying, so a slow handler holds up the calling thread.
 */
#include "runtime/kivo_qcef_resource_handler.h"

#include <QBuffer>
#include <QHash>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include "manager/kivo_qcef_manager_p.h"

namespace {

// The web engine serves these itself and refuses handlers of ours for them.
bool engineKeeps(const QByteArray& scheme) {
    static const QList<QByteArray> kept = {"about", "blob", "data", "javascript", "qrc", "https",
                                           "http",  "file", "ftp",  "wss",        "ws",  "filesystem"};
    // The match is case-sensitive, so callers pass the scheme in lower case.
    return kept.contains(scheme);
}

// Runs one factory's resource handlers for the web engine's request jobs.
class FactoryRunner : public QWebEngineUrlSchemeHandler {
  public:
    FactoryRunner(KivoQCefRefPtr<KivoQCefSchemeHandlerFactory> factory,
                  QString scheme,
                  QString domain,
                  QObject* parent)
        : QWebEngineUrlSchemeHandler(parent),
          factory_(std::move(factory)),
          scheme_(std::move(scheme)),
          domain_(std::move(domain)) {}

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        // compare() gives 0 for equal hosts, so a nonzero result means another domain; an empty
        // domain_ takes every host.
        if (!domain_.isEmpty() && job->requestUrl().host().compare(domain_, Qt::CaseInsensitive)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        KivoQCefRequest request{QString::fromLatin1(job->requestMethod()),
                                job->requestUrl().toString(QUrl::FullyEncoded)};
        KivoQCefRefPtr<KivoQCefResourceHandler> handler =
            factory_->Create(nullptr, scheme_, request);
        // Starts false, so a handler that returns true from Open() without setting it still fails
        // the request.
        bool handle = false;
        if (!handler || !handler->Open(request, handle, nullptr) || !handle) {
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        KivoQCefResponse response;
        int64_t length = -1;
        QString redirect;
        handler->GetResponseHeaders(response, length, redirect);
        // A redirect ends the request here; the handler's Read() is never called.
        if (!redirect.isEmpty()) {
            job->redirect(QUrl(redirect));
            return;
        }
        QByteArray body;
        // The length is only a hint for reserving, capped at 64 MiB: a declared 100 MiB reserves
        // 64 and append() grows the rest. At -1 or 0 nothing is reserved.
        if (length > 0)
            body.reserve(static_cast<int>(qMin<int64_t>(length, 64 << 20)));
        char chunk[64 * 1024];
        int read = 0;
        while (handler->Read(chunk, sizeof(chunk), read, nullptr) && read > 0) {
            body.append(chunk, read);
            // Cleared so that a Read() returning true without setting the count ends the loop
            // instead of appending the old chunk again.
            read = 0;
        }
        // The engine reads the buffer after this function returns, so it lives on the heap and is
        // deleted with the job.
        auto* buffer = new QBuffer(job);
        buffer->setData(body);
        buffer->open(QIODevice::ReadOnly);
        job->reply(response.mimeType.toLatin1(), buffer);
    }

  private:
    KivoQCefRefPtr<KivoQCefSchemeHandlerFactory> factory_;
    QString scheme_;
    QString domain_;
};

}  // namespace

void KivoQCefDeclareScheme(const QString& schemeName) {
    QWebEngineUrlScheme scheme(schemeName.toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool KivoQCefRegisterSchemeHandlerFactory(const QString& schemeName,
                                          const QString& domainName,
                                          KivoQCefRefPtr<KivoQCefSchemeHandlerFactory> factory) {
    QWebEngineProfile* profile = KivoQCefManagerPrivate::get()->profile();
    const QByteArray scheme = schemeName.toLatin1().toLower();
    if (!profile || !factory || scheme.isEmpty() || engineKeeps(scheme))
        return false;
    // A factory registered again replaces the one before; another owner's handler stays.
    static QHash<QByteArray, QPointer<FactoryRunner>> runners;
    // One runner per scheme, whatever the domain: registering for domain a and then b leaves only
    // b served. The pointer turns null when the profile deletes its runner.
    QPointer<FactoryRunner>& runner = runners[scheme];
    if (const QWebEngineUrlSchemeHandler* old = profile->urlSchemeHandler(scheme)) {
        if (old != runner)
            return false;
        // The old handler has to be removed first, since the profile refuses a second one for the
        // same scheme.
        profile->removeUrlScheme(scheme);
        delete runner.data();
    }
    runner = new FactoryRunner(factory, schemeName, domainName, profile);
    profile->installUrlSchemeHandler(scheme, runner);
    // Installing returns no result, so looking the handler up again shows whether the profile took
    // it.
    return profile->urlSchemeHandler(scheme) == runner;
}
