#include "runtime/kivo_qcef_page.h"

#include <QWebEngineCertificateError>

namespace {

// Catches the first navigation of a window the page asked for, then goes away.
class PopupCatcher : public QWebEnginePage {
  public:
    PopupCatcher(QWebEngineProfile* profile, KivoQCefPage* opener)
        : QWebEnginePage(profile, opener), opener_(opener) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (!done_) {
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

bool KivoQCefPage::certificateError(const QWebEngineCertificateError& error) {
    emit certificateRefused(error.url(), static_cast<int>(error.error()));
    return false;
}
