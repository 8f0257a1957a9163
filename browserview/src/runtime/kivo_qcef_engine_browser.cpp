/*
 * Drives one Qt WebEngine page for a client: commands go down to the page or the off-screen
 * renderer, and signals of the page, load tracker and bridge come back as client callbacks.
 * create() builds and tracks the browser, then posts OnAfterCreated and the first load to the
 * event loop. The closing_ flag is the shared gate: once it is set, the signal handlers here no
 * longer call the client. Closing takes two steps, CloseBrowser and then finishClose, or happens
 * at once in destroyNow. Messages and media permissions also depend on an origin check.
 */
#include "runtime/kivo_qcef_engine_browser.h"

#include <cmath>

#include <QApplication>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QtDebug>

#include "manager/kivo_qcef_manager_p.h"
#include "runtime/kivo_qcef_accept_language.h"
#include "runtime/kivo_qcef_load_tracker.h"
#include "runtime/kivo_qcef_origin.h"
#include "runtime/kivo_qcef_osr_renderer.h"
#include "runtime/kivo_qcef_page.h"
#include "runtime/kivo_qcef_page_bridge.h"
#include "runtime/kivo_qcef_web_widget.h"

namespace {

// The first browser gets 1 and numbers are not reused. The counter has no lock, so it relies on
// browsers being created on the main thread.
int nextBrowserId() {
    static int last = 0;
    return ++last;
}

// The runtime's zoom levels grow the size by 20 % a step.
constexpr double kZoomStep = 1.2;

// A normal exit has no status of its own here and is reported as abnormal, like anything else that
// is neither a crash nor a kill.
int toTerminationStatus(QWebEnginePage::RenderProcessTerminationStatus status) {
    switch (status) {
        case QWebEnginePage::CrashedTerminationStatus:
            return TS_PROCESS_CRASHED;
        case QWebEnginePage::KilledTerminationStatus:
            return TS_PROCESS_WAS_KILLED;
        default:
            return TS_ABNORMAL_TERMINATION;
    }
}

// Names the error page's error; empty on any other page.
const char kErrorNameScript[] =
    "(location.href.indexOf('chrome-error:') === 0 && typeof loadTimeData !== 'undefined' &&"
    " loadTimeData.valueExists('errorCode')) ? String(loadTimeData.getString('errorCode')) : ''";

}  // namespace

// Returns false, with nothing created, when there is no client or the runtime or its profile is
// not ready. True means only that the browser exists: the client hears of it and the page starts
// loading later, from the event loop.
bool KivoQCefEngineBrowser::create(const KivoQCefWindowInfo& info,
                                   KivoQCefRefPtr<KivoQCefClient> client,
                                   const QString& url,
                                   const KivoQCefBrowserSettings& settings) {
    KivoQCefManagerPrivate* runtime = KivoQCefManagerPrivate::get();
    if (!client || !runtime->initialized() || !runtime->profile()) {
        return false;
    }
    // Has no parent object: the browser deletes itself, through finishClose or destroyNow.
    auto* browser = new KivoQCefEngineBrowser(info, client, settings);
    runtime->trackBrowser(browser);
    // Queued so that the caller is back from create() before the first callback. The browser is
    // the context object, so the call is dropped if the browser is deleted first.
    QMetaObject::invokeMethod(
        browser,
        [browser, url] {
            if (browser->closing_)
                return;
            // The client may close the browser in this callback; LoadURL then sees closing_ and
            // does nothing.
            browser->client_->OnAfterCreated(browser);
            if (!url.isEmpty())
                browser->LoadURL(url);
        },
        Qt::QueuedConnection);
    return true;
}

// The order matters: the bridge is registered before the page gets the channel, the widget needs
// the page, and connectPage needs the bridge. The renderer comes last because it takes the
// finished widget.
KivoQCefEngineBrowser::KivoQCefEngineBrowser(const KivoQCefWindowInfo& info,
                                             KivoQCefRefPtr<KivoQCefClient> client,
                                             const KivoQCefBrowserSettings& settings)
    : id_(nextBrowserId()), client_(std::move(client)) {
    KivoQCefManagerPrivate* runtime = KivoQCefManagerPrivate::get();
    page_ = new KivoQCefPage(runtime->profile(), this);
    // Only a windowless browser can be transparent. A windowed one given 0x00FFFFFF becomes opaque
    // white, because fromRgb ignores alpha, and given 0 it keeps the page's default background.
    const bool transparent = info.windowless && qAlpha(settings.background_color) == 0;
    if (transparent) {
        page_->setBackgroundColor(Qt::transparent);
    } else if (settings.background_color != 0) {
        page_->setBackgroundColor(QColor::fromRgb(settings.background_color));
    }
    KivoQCefAcceptLanguage::install(page_, settings.accept_language_list);
    channel_ = new QWebChannel(this);
    bridge_ = new KivoQCefPageBridge(this);
    channel_->registerObject(KivoQCefPageBridge::kChannelName, bridge_);
    page_->setWebChannel(channel_);
    page_->scripts().insert(KivoQCefPageBridge::pageScript());
    auto* widget = new KivoQCefWebWidget(this);
    widget->setPage(page_);
    widget_ = widget;
    connectPage();
    connectLoads();
    if (info.windowless) {
        renderer_ = new KivoQCefOsrRenderer(this, widget, settings.windowless_frame_rate,
                                            transparent, this);
    }
}

KivoQCefEngineBrowser::~KivoQCefEngineBrowser() {
    // The renderer lets go while the web widget still exists. The page is a child object and is
    // deleted after this body by the QObject base, so the widget goes before the page it shows.
    if (renderer_) {
        renderer_->detach();
    }
    // The pointer is null if something else, such as a parent widget, has already deleted the
    // widget, which prevents a second delete.
    if (widget_) {
        delete widget_.data();
    }
}

// The tracker sits between the page's load signals and the client: raw signals go in, and started,
// ended or failed come out. It reaches the page only through the two functions set here.
void KivoQCefEngineBrowser::connectLoads() {
    KivoQCefLoadTracker::Page page;
    page.url = [this] { return page_->url(); };
    // The script's answer arrives later, through the callback, not before this function returns.
    page.queryErrorName = [this](std::function<void(const QString&)> answer) {
        page_->runJavaScript(QString::fromLatin1(kErrorNameScript),
                             [answer](const QVariant& v) { answer(v.toString()); });
    };
    loads_ = new KivoQCefLoadTracker(page, this);
    connect(page_, &KivoQCefPage::mainFrameNavigation, loads_,
            &KivoQCefLoadTracker::navigationRequested);
    connect(page_, &KivoQCefPage::certificateRefused, loads_,
            &KivoQCefLoadTracker::certificateRefused);
    // The loadStarted signal carries no address, so the requested one is read from the page at
    // that moment.
    connect(page_, &QWebEnginePage::loadStarted, this,
            [this] { loads_->loadStarted(page_->requestedUrl()); });
    connect(page_, &QWebEnginePage::loadFinished, loads_, &KivoQCefLoadTracker::loadFinished);
    connect(loads_, &KivoQCefLoadTracker::started, this, [this] {
        if (!closing_)
            client_->OnLoadStart(this);
    });
    // The status passed is a constant 200 for each load the tracker reports as ended; it is not
    // read from the response.
    connect(loads_, &KivoQCefLoadTracker::ended, this, [this] {
        if (!closing_)
            client_->OnLoadEnd(this, 200);
    });
    // The client gets the code and the address; the error text is left empty.
    connect(loads_, &KivoQCefLoadTracker::failed, this, [this](int code, const QString& url) {
        if (!closing_)
            client_->OnLoadError(this, code, QString(), url);
    });
}

void KivoQCefEngineBrowser::connectPage() {
    // The page's signal gives the line before the source and the client takes them the other way
    // round, hence the swap.
    connect(page_, &KivoQCefPage::consoleMessage, this,
            [this](int level, const QString& message, int line, const QString& source) {
                if (!closing_)
                    client_->OnConsoleMessage(this, level, message, source, line);
            });
    // The address is loaded in this same page, replacing the current document, unless the client
    // returns true.
    connect(page_, &KivoQCefPage::popupRequested, this, [this](const QUrl& url) {
        if (closing_)
            return;
        if (!client_->OnBeforePopup(this, url.toString())) {
            // Not cancelled: no second window exists here, so the page opens it.
            LoadURL(url.toString());
        }
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (!closing_)
                    client_->OnRenderProcessTerminated(this, toTerminationStatus(status));
            });
    connect(page_, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                answerPermission(origin, feature);
            });
    connect(bridge_, &KivoQCefPageBridge::messageFromPage, this,
            [this](const QString& name, const QJsonArray& args) {
                if (closing_)
                    return;
                // Trust is judged by the page's address at the time the message arrives, so a
                // navigation changes the answer without any reset.
                if (!pageIsTrusted()) {
                    // Our own script announces every document: not worth a line.
                    if (name != QLatin1String(KivoQCefPageBridge::kRenderViewReady)) {
                        // The name comes from the page, so the log takes at most 64 characters of
                        // it.
                        qWarning() << "page message refused from untrusted origin"
                                   << KivoQCefOrigin::forLog(page_->url()) << name.left(64);
                    }
                    return;
                }
                // The bridge's own announcement becomes a separate callback and does not reach the
                // client as a message.
                if (name == QLatin1String(KivoQCefPageBridge::kRenderViewReady)) {
                    client_->OnRenderViewReady(this);
                } else {
                    client_->OnProcessMessageReceived(this, name, args);
                }
            });
    // This signal covers the whole application, so both ends are compared with the web widget. A
    // move between two widgets inside it reports nothing; a move to no widget at all counts as
    // losing focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (closing_ || !widget_)
            return;
        auto inside = [this](QWidget* w) {
            return w && (w == widget_ || widget_->isAncestorOf(w));
        };
        if (inside(now) && !inside(old)) {
            client_->OnGotFocus(this);
        } else if (inside(old) && !inside(now)) {
            // The direction is not known from the signal, so next is always passed as true.
            client_->OnTakeFocus(this, true);
        }
    });
}

QWebEnginePage* KivoQCefEngineBrowser::page() const {
    return page_;
}

void KivoQCefEngineBrowser::CloseBrowser(bool /*forceClose*/) {
    // Page unload handlers are not waited for: every close here is forced.
    if (closing_)
        return;
    // Set before anything else, so that signals raised by detaching or stopping no longer reach
    // the client and a repeated close returns early.
    closing_ = true;
    if (renderer_)
        renderer_->detach();
    page_->triggerAction(QWebEnginePage::Stop);
    // Posted, because the close may be requested from inside a client callback or page signal,
    // whose stack must unwind before the browser goes.
    QMetaObject::invokeMethod(
        this, [this] { finishClose(); }, Qt::QueuedConnection);
}

void KivoQCefEngineBrowser::finishClose() {
    if (closed_)
        return;
    // Set before the callback so that OnBeforeClose is sent once, even if destroyNow runs before
    // the deferred deletion.
    closed_ = true;
    // A local reference keeps the client alive for the whole callback.
    KivoQCefRefPtr<KivoQCefClient> client = client_;
    client->OnBeforeClose(this);
    KivoQCefManagerPrivate::get()->untrackBrowser(this);
    // Deletion waits for the event loop; hiding takes the widget off the screen until then.
    if (widget_) {
        widget_->hide();
    }
    deleteLater();
}

// Does the whole close synchronously. The browser is gone on return, so neither the caller nor
// code further up the stack may touch it; a finishClose still queued is dropped with the object.
void KivoQCefEngineBrowser::destroyNow() {
    closing_ = true;
    if (renderer_)
        renderer_->detach();
    if (!closed_) {
        closed_ = true;
        KivoQCefRefPtr<KivoQCefClient> client = client_;
        client->OnBeforeClose(this);
    }
    KivoQCefManagerPrivate::get()->untrackBrowser(this);
    delete this;
}

// Level 0 is factor 1.0 and level 2 is 1.2 squared, 1.44. The bounds are the zoom range WebEngine
// accepts.
void KivoQCefEngineBrowser::SetZoomLevel(double level) {
    page_->setZoomFactor(qBound(0.25, std::pow(kZoomStep, level), 5.0));
}

// The inverse of SetZoomLevel, taken from the factor in force. A clamped level does not read back
// as set: level 10 would be about 6.19, is held at 5.0 and returns about 8.83.
double KivoQCefEngineBrowser::GetZoomLevel() const {
    return std::log(page_->zoomFactor()) / std::log(kZoomStep);
}

void KivoQCefEngineBrowser::Reload() {
    page_->triggerAction(QWebEnginePage::Reload);
}

void KivoQCefEngineBrowser::ReloadIgnoreCache() {
    page_->triggerAction(QWebEnginePage::ReloadAndBypassCache);
}

void KivoQCefEngineBrowser::StopLoad() {
    // The tracker learns of the request first, so it already knows of it when the stop makes the
    // page report a finished load.
    loads_->stopRequested();
    page_->triggerAction(QWebEnginePage::Stop);
}

void KivoQCefEngineBrowser::GoBack() {
    page_->triggerAction(QWebEnginePage::Back);
}

void KivoQCefEngineBrowser::GoForward() {
    page_->triggerAction(QWebEnginePage::Forward);
}

void KivoQCefEngineBrowser::Print() {
    if (closing_)
        return;
    // Lives until the page has printed on it.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    // Over the embedder's window: the page's own view is never on screen.
    QPrintDialog dialog(printer, QApplication::activeWindow());
    // On cancel no print callback will run, so the printer is freed here.
    if (dialog.exec() != QDialog::Accepted) {
        delete printer;
        return;
    }
    // Printing is asynchronous: the callback owns the printer from here and frees it on success
    // and failure alike.
    page_->print(printer, [printer](bool ok) {
        if (!ok)
            qWarning() << "print failed";
        delete printer;
    });
}

// False for a windowed browser, whose widget gets its events from Qt directly; the size, input and
// focus calls below then do nothing.
bool KivoQCefEngineBrowser::acceptsInput() const {
    return renderer_ && !closing_;
}

void KivoQCefEngineBrowser::WasResized() {
    if (acceptsInput())
        renderer_->wasResized();
}

void KivoQCefEngineBrowser::WasHidden(bool hidden) {
    if (closing_)
        return;
    // Applies to windowed browsers too, so acceptsInput() is not the test here.
    page_->setVisible(!hidden);
    if (renderer_)
        renderer_->wasHidden(hidden);
}

void KivoQCefEngineBrowser::Invalidate(KivoQCefRenderHandler::PaintElementType type) {
    if (acceptsInput())
        renderer_->invalidate(type);
}

void KivoQCefEngineBrowser::NotifyScreenInfoChanged() {
    if (acceptsInput())
        renderer_->notifyScreenInfoChanged();
}

// Key, mouse and IME calls share this order: the input object handles the event, then the renderer
// is told that input was delivered.
void KivoQCefEngineBrowser::SendKeyEvent(const KivoQCefKeyEvent& event) {
    if (!acceptsInput())
        return;
    renderer_->input()->key(event);
    renderer_->inputDelivered();
}

void KivoQCefEngineBrowser::SendMouseClickEvent(const KivoQCefMouseEvent& event,
                                                KivoQCefMouseButtonType type,
                                                bool mouseUp,
                                                int clickCount) {
    if (!acceptsInput())
        return;
    renderer_->input()->mouseClick(event, type, mouseUp, clickCount);
    renderer_->inputDelivered();
}

void KivoQCefEngineBrowser::SendMouseMoveEvent(const KivoQCefMouseEvent& event, bool mouseLeave) {
    if (!acceptsInput())
        return;
    renderer_->input()->mouseMove(event, mouseLeave);
    renderer_->inputDelivered();
}

void KivoQCefEngineBrowser::SendMouseWheelEvent(const KivoQCefMouseEvent& event,
                                                int deltaX,
                                                int deltaY) {
    if (!acceptsInput())
        return;
    renderer_->input()->mouseWheel(event, deltaX, deltaY);
    renderer_->inputDelivered();
}

void KivoQCefEngineBrowser::SendFocusEvent(bool setFocus) {
    if (acceptsInput())
        renderer_->focus(setFocus);
}

void KivoQCefEngineBrowser::SetFocus(bool focus) {
    if (acceptsInput())
        renderer_->focus(focus);
}

void KivoQCefEngineBrowser::ImeCommitText(const QString& text, const KivoQCefRange&, int) {
    if (!acceptsInput())
        return;
    renderer_->input()->imeCommit(text);
    renderer_->inputDelivered();
}

void KivoQCefEngineBrowser::ImeSetComposition(
    const QString& text,
    const std::vector<KivoQCefCompositionUnderline>& underlines,
    const KivoQCefRange&,
    const KivoQCefRange& selectionRange) {
    if (!acceptsInput())
        return;
    renderer_->input()->imeComposition(text, underlines, selectionRange);
    renderer_->inputDelivered();
}

void KivoQCefEngineBrowser::LoadURL(const QString& url) {
    if (closing_)
        return;
    page_->load(QUrl(url));
}

// True means the code was handed to the page, not that it ran without error; its result is not
// collected. The script address and start line are not used.
bool KivoQCefEngineBrowser::ExecuteJavaScript(const QString& code, const QUrl&, int) {
    if (closing_)
        return false;
    page_->runJavaScript(code);
    return true;
}

QUrl KivoQCefEngineBrowser::mainFrameUrl() const {
    return page_->url();
}

void KivoQCefEngineBrowser::runFrameCommand(FrameCommand command) {
    switch (command) {
        case FrameCommand::SelectAll:
            page_->triggerAction(QWebEnginePage::SelectAll);
            break;
        case FrameCommand::Copy:
            page_->triggerAction(QWebEnginePage::Copy);
            break;
        case FrameCommand::Paste:
            page_->triggerAction(QWebEnginePage::Paste);
            break;
        case FrameCommand::Cut:
            page_->triggerAction(QWebEnginePage::Cut);
            break;
        case FrameCommand::Undo:
            page_->triggerAction(QWebEnginePage::Undo);
            break;
        case FrameCommand::Redo:
            page_->triggerAction(QWebEnginePage::Redo);
            break;
        case FrameCommand::Delete:
            // QWebEnginePage has no delete action, so the document's own editing command is run
            // instead.
            page_->runJavaScript(QStringLiteral("document.execCommand('delete')"));
            break;
        case FrameCommand::ViewSource:
            page_->triggerAction(QWebEnginePage::ViewSource);
            break;
    }
}

void KivoQCefEngineBrowser::SendProcessMessage(const QString& name, const QJsonArray& args) {
    // The message is dropped silently when the current page is not trusted; nothing is queued for
    // a later page.
    if (closing_ || !pageIsTrusted())
        return;
    emit bridge_->messageToPage(name, args);
}

// Plugin hosts and owner origin are read on each call, so a change to either applies from the next
// check.
bool KivoQCefEngineBrowser::isTrusted(const QUrl& url) const {
    return KivoQCefOrigin::isTrusted(url, KivoQCefManagerPrivate::get()->pluginHosts(),
                                     ownerOrigin_);
}

bool KivoQCefEngineBrowser::pageIsTrusted() const {
    return isTrusted(page_->url());
}

// Grants audio and video capture to trusted origins and denies everything else, even to a trusted
// origin. The origin judged is the one that asked, which need not be the page's own address.
void KivoQCefEngineBrowser::answerPermission(const QUrl& origin, int feature) {
    const auto asked = static_cast<QWebEnginePage::Feature>(feature);
    const bool media = asked == QWebEnginePage::MediaAudioCapture ||
                       asked == QWebEnginePage::MediaVideoCapture ||
                       asked == QWebEnginePage::MediaAudioVideoCapture;
    const bool granted = media && isTrusted(origin);
    if (!granted) {
        qWarning() << "page permission refused:" << feature << KivoQCefOrigin::forLog(origin);
    }
    // Sent for refusals as well, since the request stays open until it is answered.
    page_->setFeaturePermission(
        origin, asked,
        granted ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
}
