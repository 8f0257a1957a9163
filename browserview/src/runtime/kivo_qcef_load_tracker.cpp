#include "runtime/kivo_qcef_load_tracker.h"

#include "kivo_qcef_global.h"

namespace {

bool sameUrl(const QUrl& a, const QUrl& b) {
    return a.matches(b, QUrl::StripTrailingSlash | QUrl::RemoveFragment);
}

}  // namespace

KivoQCefLoadTracker::KivoQCefLoadTracker(Page page, QObject* parent)
    : QObject(parent), page_(std::move(page)) {
    queryTimeout_.setSingleShot(true);
    queryTimeout_.setInterval(kErrorPageQueryMs);
    connect(&queryTimeout_, &QTimer::timeout, this,
            [this] { resolvePending(KivoQCef::ERR_FAILED); });
}

void KivoQCefLoadTracker::navigationRequested(const QUrl& url, bool redirect) {
    if (redirect) {
        loadUrl_ = url;
        return;
    }
    // A failure still being named is reported before the next load starts.
    if (pending_)
        resolvePending(KivoQCef::ERR_FAILED);
    if (loading_) {
        // The engine announces no end for the replaced load and no start for this one.
        const QUrl replaced = loadUrl_;
        loadUrl_ = url;
        certificateError_ = 0;
        stopped_ = false;
        emit failed(KivoQCef::ERR_ABORTED, replaced.toString());
        emit started();
        return;
    }
    loadUrl_ = url;
    navigated_ = true;
    certificateError_ = 0;
}

void KivoQCefLoadTracker::loadStarted(const QUrl& requestedUrl) {
    if (loading_)
        return;
    if (pending_)
        resolvePending(KivoQCef::ERR_FAILED);
    loading_ = true;
    stopped_ = false;
    // The navigation's own URL is the better name; the page's may lag.
    if (!navigated_ && !requestedUrl.isEmpty())
        loadUrl_ = requestedUrl;
    navigated_ = false;
    emit started();
}

void KivoQCefLoadTracker::certificateRefused(const QUrl& url, int code) {
    if (sameUrl(url, loadUrl_))
        certificateError_ = code;
}

void KivoQCefLoadTracker::stopRequested() {
    if (loading_)
        stopped_ = true;
}

void KivoQCefLoadTracker::loadFinished(bool ok) {
    if (!loading_)
        return;
    loading_ = false;
    const QUrl url = loadUrl_;
    if (ok) {
        emit ended();
        return;
    }
    if (certificateError_ != 0) {
        const int code = certificateError_;
        certificateError_ = 0;
        emit failed(code, url.toString());
        return;
    }
    // A load that never committed (stopped, a download) leaves the page as it
    // was, an older error page included: there is nothing of its own to name.
    if (stopped_ || (page_.url && !sameUrl(page_.url(), url))) {
        emit failed(KivoQCef::ERR_ABORTED, url.toString());
        return;
    }
    pending_ = true;
    pendingUrl_ = url;
    const int generation = ++generation_;
    queryTimeout_.start();
    if (page_.queryErrorName) {
        QPointer<KivoQCefLoadTracker> self(this);
        page_.queryErrorName([self, generation](const QString& name) {
            if (self && self->pending_ && self->generation_ == generation)
                self->settle(name);
        });
    }
}

void KivoQCefLoadTracker::settle(const QString& errorName) {
    if (!errorName.isEmpty()) {
        resolvePending(KivoQCef::errorCodeForName(errorName));
    } else {
        // No error page: the server's own page is shown.
        pending_ = false;
        queryTimeout_.stop();
        emit ended();
    }
}

void KivoQCefLoadTracker::resolvePending(int errorCode) {
    if (!pending_)
        return;
    pending_ = false;
    queryTimeout_.stop();
    emit failed(errorCode, pendingUrl_.toString());
}
