// The runtime's load reports for one page's main frame, from what the web
// engine tells: every main-frame navigation, load start and finish, and
// refused certificates. A failed load is named by the error page the engine
// shows (its name asked with a script, within kErrorPageQueryMs) and reported
// with the runtime's network error code; a refused certificate gives its own
// code; a load replaced by another, stopped, or never shown (a download)
// gives ERR_ABORTED; a failed load that shows the server's own page (an HTTP
// error page with a body) finished and is reported as an end, as the runtime
// does. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "kivo_qcef_export.h"

class KIVO_QCEF_API KivoQCefLoadTracker : public QObject {
    Q_OBJECT
  public:
    static constexpr int kErrorPageQueryMs = 1000;

    struct Page {
        // The URL the page shows now.
        std::function<QUrl()> url;
        // Asks the page for the error page's name; the answer may never come.
        std::function<void(std::function<void(const QString&)>)> queryErrorName;
    };

    explicit KivoQCefLoadTracker(Page page, QObject* parent = nullptr);

    // From the web engine.
    void navigationRequested(const QUrl& url, bool redirect);
    void loadStarted(const QUrl& requestedUrl);
    void loadFinished(bool ok);
    void certificateRefused(const QUrl& url, int code);
    // The host asked the load to stop.
    void stopRequested();

    bool loading() const { return loading_; }

  signals:
    void started();
    void ended();
    void failed(int errorCode, const QString& failedUrl);

  private:
    void settle(const QString& errorName);
    void resolvePending(int errorCode);

    Page page_;
    bool loading_ = false;
    bool stopped_ = false;
    bool navigated_ = false;  // loadUrl_ came with a navigation not yet started
    QUrl loadUrl_;
    int certificateError_ = 0;
    // A failed load waiting for its error page's name.
    bool pending_ = false;
    QUrl pendingUrl_;
    int generation_ = 0;
    QTimer queryTimeout_;
};
