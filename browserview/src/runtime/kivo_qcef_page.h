// The page of one browser: reports console output, main-frame navigations and
// refused certificates (every certificate error is refused but one issued
// under the manager's trusted authorities), and turns every
// request for a new window into a navigation request of its own (the browser
// decides).
#pragma once

#include <QWebEnginePage>

class KivoQCefPage : public QWebEnginePage {
    Q_OBJECT
  public:
    KivoQCefPage(QWebEngineProfile* profile, QObject* parent);

  signals:
    void consoleMessage(int level, const QString& message, int line, const QString& source);
    void popupRequested(const QUrl& url);
    void mainFrameNavigation(const QUrl& url, bool redirect);
    void certificateRefused(const QUrl& url, int errorCode);

  protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                  const QString& message,
                                  int lineNumber,
                                  const QString& sourceID) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    bool certificateError(const QWebEngineCertificateError& error) override;
};
