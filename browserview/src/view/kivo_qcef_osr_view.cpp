#include "view/kivo_qcef_osr_view.h"

#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "modules/handler/kivo_qcef_osr_handler.h"
#include "runtime/kivo_qcef_browser.h"
#include "view/kivo_qcef_abstract_view_p.h"

class KivoQCefOsrViewPrivate : public KivoQCefAbstractViewPrivate {
  public:
    explicit KivoQCefOsrViewPrivate(KivoQCefOsrView::ViewRenderFlag flag)
        : renderFlag(flag == KivoQCefOsrView::kSoftwareRender ? flag
                                                              : KivoQCefOsrView::kOpenGLRender) {}
    ~KivoQCefOsrViewPrivate() override {
        if (KivoQCefOsrHandler* h = osrCefHandler()) {
            h->registerGetMenuGlobalPosFunc(nullptr);
        }
    }

    KivoQCefOsrHandler* osrCefHandler() const {
        return static_cast<KivoQCefOsrHandler*>(handler.get());
    }
    void setUp(KivoQCefOsrView* view);
    void closeBrowser();

    QPointer<QWidget> viewport;  // holds the page's widget once the browser exists
    QVBoxLayout* viewportLayout = nullptr;
    bool fullUpdate = false;
    KivoQCefOsrView::ViewRenderFlag renderFlag;
};

void KivoQCefOsrViewPrivate::setUp(KivoQCefOsrView* view) {
    view->resize(400, 300);
    view->setFocusPolicy(Qt::StrongFocus);
    KivoQCefRefPtr<KivoQCefOsrHandler> osrHandler(new KivoQCefOsrHandler());
    setCefHandler(osrHandler);
    viewport = new QWidget(view);
    osrHandler->registerGetMenuGlobalPosFunc(
        [this](const QPoint& p) { return viewport ? viewport->mapToGlobal(p) : p; });
    viewport->setAttribute(Qt::WA_InputMethodEnabled);
    viewport->setFocusPolicy(Qt::StrongFocus);
    viewport->setMouseTracking(true);
    viewportLayout = new QVBoxLayout(viewport);
    viewportLayout->setContentsMargins(0, 0, 0, 0);
    viewportLayout->setSpacing(0);
    view->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(viewport);
    QObject::connect(handler.get(), &KivoQCefHandler::browserCreated, view, [this, view] {
        KivoQCefBrowser* browser = handler->browser();
        if (!browser || !browser->widget())
            return;
        QWidget* page = browser->widget();
        if (!viewport)
            return;
        page->setAttribute(Qt::WA_DontShowOnScreen, false);
        page->setParent(viewport);
        page->setAttribute(Qt::WA_TranslucentBackground);
        page->setFocusPolicy(Qt::StrongFocus);
        viewport->setFocusProxy(page);
        viewportLayout->addWidget(page);
        page->setVisible(view->isVisible());
        browser->WasHidden(!view->isVisible());
        osrCefHandler()->setCefViewRect(view->contentsRect());
    });
}

void KivoQCefOsrViewPrivate::closeBrowser() {
    if (!hasBrower())
        return;
    KivoQCefBrowser* browser = handler->browser();
    if (viewport)
        viewport->setFocusProxy(nullptr);
    if (browser->widget()) {
        // The widget is the browser's; it ends with the browser, not the view.
        browser->widget()->hide();
        browser->widget()->setParent(nullptr);
    }
    browser->CloseBrowser(true);
}

KivoQCefOsrView::KivoQCefOsrView(QWidget* parent) : KivoQCefOsrView(kOpenGLRender, parent) {}

KivoQCefOsrView::KivoQCefOsrView(ViewRenderFlag flag, QWidget* parent)
    : KivoQCefAbstractView(*new KivoQCefOsrViewPrivate(flag), parent) {
    d_func()->setUp(this);
}

KivoQCefOsrView::~KivoQCefOsrView() {
    d_func()->closeBrowser();
}

QWidget* KivoQCefOsrView::viewport() const {
    return d_func()->viewport;
}

void KivoQCefOsrView::enableFullUpdate(bool on) {
    // The runtime repaints what changed itself; the flag is kept for callers.
    d_func()->fullUpdate = on;
}

bool KivoQCefOsrView::fullUpdate() const {
    return d_func()->fullUpdate;
}

KivoQCefOsrView::ViewRenderFlag KivoQCefOsrView::renderFlag() const {
    return d_func()->renderFlag;
}

bool KivoQCefOsrView::event(QEvent* event) {
    Q_D(KivoQCefOsrView);
    switch (event->type()) {
        case QEvent::Show:
            d->osrCefHandler()->setCefViewRect(contentsRect());
            if (d->hasBrower())
                d->handler->browser()->WasHidden(false);
            break;
        case QEvent::Hide:
            if (d->hasBrower())
                d->handler->browser()->WasHidden(event->type() == QEvent::Hide);
            break;
        case QEvent::Resize:
            d->osrCefHandler()->setCefViewRect(contentsRect());
            break;
        default:
            break;
    }
    return QFrame::event(event);
}

void KivoQCefOsrView::closeEvent(QCloseEvent* event) {
    d_func()->closeBrowser();
    QWidget::closeEvent(event);
}

bool KivoQCefOsrView::nativeEvent(const QByteArray& eventType, void* message, long* result) {
    return QWidget::nativeEvent(eventType, message, result);
}

bool KivoQCefOsrView::createBrowser() {
    Q_D(KivoQCefOsrView);
    KivoQCefWindowInfo info;
    info.windowless = true;
    return KivoQCefBrowser::CreateBrowser(info, d->handler, QString());
}
