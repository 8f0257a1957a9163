/*
 * Joins the page API of a view to its client handler and to a browser that arrives later. load()
 * stores the URL and asks the subclass for a browser; the handler's browserCreated signal then
 * loads whatever URL is stored by that time. The handler's other signals are passed on as the
 * view's own. Calls that need a browser or a handler do nothing, or return a fixed value, while
 * there is none.
 */
#include "view/kivo_qcef_abstract_view.h"

#include "bridge/kivo_meta_object_publisher.h"
#include "runtime/kivo_qcef_browser.h"
#include "view/kivo_qcef_abstract_view_p.h"

KivoQCefAbstractViewPrivate::KivoQCefAbstractViewPrivate() = default;
KivoQCefAbstractViewPrivate::~KivoQCefAbstractViewPrivate() = default;

KivoQCefAbstractViewPrivate* KivoQCefAbstractViewPrivate::get(KivoQCefAbstractView* view) {
    return view->d_func();
}

// A handler alone is not enough: it is installed before its browser arrives.
bool KivoQCefAbstractViewPrivate::hasBrower() const {
    return handler && handler->browser();
}

// The first handler stays for good: null and later ones are ignored, so the signals are not wired
// to a second one.
void KivoQCefAbstractViewPrivate::setCefHandler(KivoQCefRefPtr<KivoQCefHandler> newHandler) {
    if (!newHandler || handler) {
        return;
    }
    handler = newHandler;
    onHandlerCreated();
}

void KivoQCefAbstractViewPrivate::onHandlerCreated() {
    KivoQCefAbstractView* q = q_ptr;
    // An origin set before the handler existed was only stored; the handler learns it here.
    handler->setTrustedOrigin(trustedOrigin);
    publisher->connectToCefHandler();
    // Qt::UniqueConnection does not work with a lambda, so this connection goes without it. Having
    // this as the context ends the connection when the private object dies.
    connect(handler.get(), &KivoQCefHandler::browserCreated, this, [this, q] {
        creatingBrowser = false;
        emit q->browserCreated();
        // Read after the signal, so a directly connected slot that calls load() also changes the
        // URL loaded here.
        if (url.isValid()) {
            handler->load(url);
        }
    });
    connect(handler.get(), &KivoQCefHandler::loadStart, q, &KivoQCefAbstractView::loadStart,
            Qt::UniqueConnection);
    connect(handler.get(), &KivoQCefHandler::loadEnd, q, &KivoQCefAbstractView::loadEnd,
            Qt::UniqueConnection);
    connect(handler.get(), &KivoQCefHandler::registerObjectFinished, q,
            &KivoQCefAbstractView::registerObjectFinished, Qt::UniqueConnection);
    connect(handler.get(), &KivoQCefHandler::loadError, q, &KivoQCefAbstractView::loadError,
            Qt::UniqueConnection);
    connect(handler.get(), &KivoQCefHandler::consoleMessageOutput, q,
            &KivoQCefAbstractView::consoleMessageGenerated, Qt::UniqueConnection);
    connect(handler.get(), &KivoQCefHandler::renderProcessTerminated, this,
            &KivoQCefAbstractViewPrivate::onCefRenderCrashed, Qt::UniqueConnection);
}

// The status passes through by number: 2 becomes TS_PROCESS_CRASHED. The enum's order must
// therefore stay as it is.
void KivoQCefAbstractViewPrivate::onCefRenderCrashed(int status) {
    emit q_ptr->renderProcessTerminated(
        static_cast<KivoQCefAbstractView::cefTerminationStatus>(status));
}

KivoQCefAbstractView::KivoQCefAbstractView(QWidget* parent)
    : KivoQCefAbstractView(*new KivoQCefAbstractViewPrivate(), parent) {}

KivoQCefAbstractView::KivoQCefAbstractView(KivoQCefAbstractViewPrivate& d, QWidget* parent)
    : QFrame(parent, Qt::WindowFlags()), d_ptr(&d) {
    d.q_ptr = this;
    // As a QObject child the private object is deleted by the base destructors, after this class's
    // destructor body has used it.
    d.setParent(this);
    setFocusPolicy(Qt::StrongFocus);
    // Made here, before a subclass constructor can install its handler: onHandlerCreated() uses
    // the publisher without a check, and objects can be registered before a handler exists.
    d.publisher = new KivoMetaObjectPublisher(this);
}

KivoQCefAbstractView::~KivoQCefAbstractView() {
    Q_D(KivoQCefAbstractView);
    // A browser still on its way would otherwise live on with no view.
    if (d->handler) {
        d->handler->abandon();
    }
}

void KivoQCefAbstractView::load(const QUrl& url) {
    Q_D(KivoQCefAbstractView);
    if (!url.isValid()) {
        return;
    }
    // Stored before the browser is looked for. If a.html and then b.html are asked for while the
    // browser is on its way, only b.html is loaded when it arrives. When createBrowser() returns
    // false the flag stays clear, and the next load() asks again.
    d->url = url;
    if (d->hasBrower()) {
        d->handler->load(url);
    } else if (!d->creatingBrowser) {
        // A browser on its way loads the stored URL when it arrives.
        d->creatingBrowser = createBrowser();
    }
}

QUrl KivoQCefAbstractView::url() const {
    return d_func()->url;
}

void KivoQCefAbstractView::reload() {
    Q_D(KivoQCefAbstractView);
    if (d->hasBrower()) {
        d->handler->reload();
    }
}

bool KivoQCefAbstractView::runJavaScript(const QString& script) {
    Q_D(KivoQCefAbstractView);
    // Asks only for a handler, not for a browser; false when there is no handler.
    return d->handler && d->handler->runJavaScriptSource(script);
}

void KivoQCefAbstractView::setTrustedOrigin(const QUrl& origin) {
    Q_D(KivoQCefAbstractView);
    d->trustedOrigin = origin;
    if (d->handler) {
        d->handler->setTrustedOrigin(origin);
    }
}

void KivoQCefAbstractView::registerObject(const QString& name, QObject* object) {
    d_func()->publisher->registerObject(name, object);
}

double KivoQCefAbstractView::zoomLevel() const {
    const KivoQCefAbstractViewPrivate* d = d_func();
    return d->hasBrower() ? d->handler->browser()->GetZoomLevel() : 1.0;
}

// A level set while there is no browser is not kept, and zoomLevel() goes on returning 1.0.
void KivoQCefAbstractView::setZoomLevel(double level) {
    Q_D(KivoQCefAbstractView);
    if (d->hasBrower()) {
        d->handler->browser()->SetZoomLevel(level);
    }
}

void KivoQCefAbstractView::setAutoOutputConsoleMessage(bool on) {
    Q_D(KivoQCefAbstractView);
    if (d->handler)
        d->handler->setAutoOutputConsoleMessage(on);
}

void KivoQCefAbstractView::enableMenu(bool on) {
    Q_D(KivoQCefAbstractView);
    if (d->handler)
        d->handler->setMenuEnabled(on);
}

int KivoQCefAbstractView::borwserId() const {
    const KivoQCefAbstractViewPrivate* d = d_func();
    return d->hasBrower() ? d->handler->browser()->GetIdentifier() : 0;
}
