/*
 * Turns the web engine's page hooks into signals for whoever owns the page. A new-window request
 * gets a throwaway page that refuses its navigations and hands the first URL back through the
 * opener. Main-frame navigations are announced and then allowed, while a certificate error is
 * either accepted under a configured authority or announced and refused.
 */
#include "runtime/kivo_qcef_page.h"

#include <QWebEngineCertificateError>
#include <QtDebug>

#include "manager/kivo_qcef_manager_p.h"
#include "runtime/kivo_qcef_certificate_trust.h"
#include "runtime/kivo_qcef_origin.h"

namespace {

// Catches the first navigation of a window the page asked for, then goes away.
class PopupCatcher : public QWebEnginePage {
  public:
    PopupCatcher(QWebEngineProfile* profile, KivoQCefPage* opener)
        : QWebEnginePage(profile, opener), opener_(opener) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (!done_) {
            // Set before the emit, so that a second navigation arriving before the deferred delete
            // asks for no second popup. The delete is deferred because the web engine is still
            // inside a call on this page.
            done_ = true;
            emit opener_->popupRequested(url);
            deleteLater();
        }
        return false;
    }

  private:
    KivoQCefPage* opener_;
    bool done_ = false;
};

}  // namespace

KivoQCefPage::KivoQCefPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

void KivoQCefPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                            const QString& message,
                                            int lineNumber,
                                            const QString& sourceID) {
    emit consoleMessage(static_cast<int>(level), message, lineNumber, sourceID);
}

QWebEnginePage* KivoQCefPage::createWindow(WebWindowType) {
    return new PopupCatcher(profile(), this);
}

bool KivoQCefPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (isMainFrame)
        emit mainFrameNavigation(url, type == NavigationTypeRedirect);
    return true;
}

// The chain is looked at only when the issuer is unknown; an error such as an expired date goes
// straight to the refusal.
bool KivoQCefPage::certificateError(const QWebEngineCertificateError& error) {
    // The runtime's own trust store knows only the system's authorities.
    if (error.error() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
        KivoQCefCertificateTrust::chainsToAuthority(
            error.certificateChain(), KivoQCefManagerPrivate::get()->trustedAuthorities(),
            error.url().host(QUrl::FullyEncoded))) {
        qInfo().noquote() << "certificate of" << KivoQCefOrigin::forLog(error.url())
                          << "taken: issued under a configured authority";
        return true;
    }
    emit certificateRefused(error.url(), static_cast<int>(error.error()));
    return false;
}
