/*
 * Ties an off-screen browser to a Qt widget. The constructor runs setUp(), which makes the render
 * handler, then the viewport, then the event translator, and connects them; createBrowser() later
 * makes the browser with that handler. Frames and caret bounds flow from the handler to the
 * viewport, while the handler asks back for positions and scale through registered functions. What
 * the viewport went through before the browser existed is passed on when browserCreated arrives.
 * Calls to the browser's host go through host(), which may be null.
 */
#include "view/kivo_qcef_osr_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QOpenGLContext>
#include <QScreen>
#include <QVBoxLayout>
#include <QtDebug>
#include <algorithm>

#include "runtime/kivo_qcef_browser.h"
#include "view/kivo_qcef_osr_event_translator.h"
#include "view/kivo_qcef_osr_opengl_view.h"
#include "runtime/kivo_qcef_share_context.h"
#include "view/kivo_qcef_osr_raster_view.h"
#include "view/kivo_qcef_osr_view_p.h"

namespace {

// Whether this process can make an OpenGL context at all (not on the offscreen platform).
bool openGLAvailable() {
    // Worked out once per process, so the first call must come after the share context is made. A
    // shared context that appears later does not change the answer.
    static const bool available = [] {
        const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        if (shared && shared->isValid())
            return true;
        QOpenGLContext probe;
        return probe.create();
    }();
    return available;
}

// Null when the viewport is already gone or does not declare the interface, so callers test the
// result.
IKivoQCefOsrViewport* viewportInterface(QWidget* viewport) {
    return viewport ? qobject_cast<IKivoQCefOsrViewport*>(viewport) : nullptr;
}

}  // namespace

// Any flag other than kSoftwareRender becomes kOpenGLRender, so createViewport() has two cases to
// tell apart.
KivoQCefOsrViewPrivate::KivoQCefOsrViewPrivate(KivoQCefOsrView::ViewRenderFlag flag)
    : renderFlag(flag == KivoQCefOsrView::kSoftwareRender ? flag : KivoQCefOsrView::kOpenGLRender) {}

KivoQCefOsrViewPrivate::~KivoQCefOsrViewPrivate() {
    // These functions hold a bare this and have to be cleared by hand. The signal connections need
    // no such step: this is their context or receiver, or the viewport is, and Qt drops them with
    // it.
    if (KivoQCefRefPtr<KivoQCefOsrHandler> h = osrCefHandler()) {
        h->registerGetScreenPosFunc(nullptr);
        h->registerGetRootScreenFunc(nullptr);
        h->registerGetScreenInfoFunc(nullptr);
        h->registerGetMenuGlobalPosFunc(nullptr);
    }
}

KivoQCefOsrViewPrivate* KivoQCefOsrViewPrivate::get(KivoQCefOsrView* view) {
    return view->d_func();
}

KivoQCefRefPtr<KivoQCefOsrHandler> KivoQCefOsrViewPrivate::osrCefHandler() const {
    // The cast is unchecked: it relies on setUp() giving setCefHandler() a KivoQCefOsrHandler.
    return KivoQCefRefPtr<KivoQCefOsrHandler>(static_cast<KivoQCefOsrHandler*>(handler.get()));
}

// Null before the browser exists and again once it is closing. Ask anew on each use, as the
// callers here do, and do not keep the pointer.
KivoQCefBrowserHost* KivoQCefOsrViewPrivate::host() const {
    if (!hasBrower())
        return nullptr;
    KivoQCefBrowser* browser = handler->browser();
    return browser->isClosing() ? nullptr : browser->GetHost();
}

QWidget* KivoQCefOsrViewPrivate::createViewport(KivoQCefOsrView* view) {
    if (renderFlag == KivoQCefOsrView::kOpenGLRender) {
        // Its context shares with the pages' one, which must be made first.
        KivoQCefShareContext::make();
        if (openGLAvailable()) {
            auto* gl = new KivoQCefOsrOpenGLView(view);
            // Queued, so the browser is invalidated from the event loop and not in the middle of
            // the viewport's own emit.
            connect(gl, &KivoQCefOsrOpenGLView::forceUpdate, this,
                    &KivoQCefOsrViewPrivate::onForceUpdate, Qt::QueuedConnection);
            return gl;
        }
        qWarning() << "no OpenGL context can be made: the view paints with the raster viewport";
    }
    // renderFlag is left as it was, so after a fallback renderFlag() still reports kOpenGLRender
    // while the viewport is the raster one.
    return new KivoQCefOsrRasterView(view);
}

// The order matters: the viewport needs the handler to connect to, the translator needs the
// viewport, and registerScreenFunctions() fetches the handler set here.
void KivoQCefOsrViewPrivate::setUp(KivoQCefOsrView* view) {
    view->resize(400, 300);
    view->setFocusPolicy(Qt::StrongFocus);
    KivoQCefRefPtr<KivoQCefOsrHandler> osrHandler(new KivoQCefOsrHandler());
    // Registered before the viewport is made, hence the test; without a viewport the point comes
    // back unmapped.
    osrHandler->registerGetMenuGlobalPosFunc([this](const QPoint& p) {
        return viewport ? viewport->mapToGlobal(p) : p;
    });
    setCefHandler(osrHandler);

    viewport = createViewport(view);
    viewport->setAttribute(Qt::WA_InputMethodEnabled);
    translator = new KivoQCefOsrEventTranslator(this, viewport);
    viewport->installEventFilter(translator);
    viewport->setFocusPolicy(Qt::StrongFocus);
    viewport->setAttribute(Qt::WA_MouseTracking);

    // The viewport's class is chosen at run time and its interface is no QObject, so these
    // connections go by name. The signatures must match the slots' declarations: a mismatch
    // compiles and only shows as a warning when connecting.
    QObject* surface = viewport;
    connect(osrHandler.get(), SIGNAL(cefViewPaintUpdate(QImage, QVector<QRect>)), surface,
            SLOT(onCefViewPaintUpdate(QImage, QVector<QRect>)));
    connect(osrHandler.get(), SIGNAL(cefPopupPaintUpdate(QImage, int, int, QRect)), surface,
            SLOT(onCefPopupPaintUpdate(QImage, int, int, QRect)));
    connect(osrHandler.get(), &KivoQCefOsrHandler::cefCursorChanged, this,
            &KivoQCefOsrViewPrivate::onCefCursorChanged);
    connect(osrHandler.get(), &KivoQCefOsrHandler::ImeCompositionRangeChanged, this,
            [this](const KivoQCefRange&, const KivoQCefRectList& bounds) { onImeBounds(bounds); });
    // By now the viewport may have been shown, resized or focused with host() still null, so its
    // present state is sent in one go.
    connect(osrHandler.get(), &KivoQCefHandler::browserCreated, this, [this] {
        KivoQCefBrowserHost* h = host();
        if (!h)
            return;
        h->WasHidden(!viewport || !viewport->isVisible());
        // A size the viewport took before the browser existed reached no
        // renderer: the page would keep the size it was made with.
        h->WasResized();
        // A viewport focused before the browser existed passed its focus to nobody.
        if (viewport && viewport->hasFocus()) {
            h->SetFocus(true);
            h->SendFocusEvent(true);
        }
    });

    view->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(viewport);

    registerScreenFunctions();
    watchScreens();
}

void KivoQCefOsrViewPrivate::watchScreens() {
    auto notify = [this] {
        if (KivoQCefBrowserHost* h = host())
            h->NotifyScreenInfoChanged();
    };
    auto watch = [this, notify](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, notify, Qt::QueuedConnection);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen plugged in later must be watched too, or its geometry changes would go unnoticed.
    connect(qApp, &QGuiApplication::screenAdded, this, [watch, notify](QScreen* screen) {
        watch(screen);
        notify();
    }, Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::screenRemoved, this, notify, Qt::QueuedConnection);
}

void KivoQCefOsrViewPrivate::registerScreenFunctions() {
    KivoQCefRefPtr<KivoQCefOsrHandler> h = osrCefHandler();
    // Gives the viewport's own area in global coordinates, not the monitor's. Like the two
    // functions below, it returns false and leaves its output untouched once the viewport is gone.
    h->registerGetRootScreenFunc([this](KivoQCefRect& rect) {
        if (!viewport)
            return false;
        const QPoint topLeft = viewport->mapToGlobal(QPoint(0, 0));
        rect = KivoQCefRect(topLeft.x(), topLeft.y(), viewport->width(), viewport->height());
        return true;
    });
    h->registerGetScreenInfoFunc([this](KivoQCefScreenInfo& info) {
        if (!viewport)
            return false;
        // Only the scale is filled in; the other fields stay as the caller passed them.
        info.device_scale_factor = static_cast<float>(viewport->devicePixelRatioF());
        return true;
    });
    h->registerGetScreenPosFunc([this](int viewX, int viewY, int& screenX, int& screenY) {
        if (!viewport)
            return false;
        const QPoint g = viewport->mapToGlobal(QPoint(viewX, viewY));
        screenX = g.x();
#ifdef Q_OS_MACOS
        // The runtime counts screen rows from the bottom there.
        QDesktopWidget* desktop = QApplication::desktop();
        int screen = desktop->screenNumber(viewport->window()->geometry().center());
        // The window's centre can lie on no screen, which gives -1; the primary screen then stands
        // in.
        if (screen < 0)
            screen = desktop->primaryScreen();
        const QRect geometry = desktop->screenGeometry(screen);
        // QRect::bottom() is top + height - 1, hence the + 1. On a screen 1080 high with its top
        // at 0, row 100 gives 1079 - 100 + 1 = 980.
        screenY = geometry.bottom() - (geometry.top() + g.y()) + 1;
#else
        screenY = g.y();
#endif
        return true;
    });
}

void KivoQCefOsrViewPrivate::onImeBounds(const KivoQCefRectList& bounds) {
    // With no bounds the viewport keeps its last caret rectangle. Otherwise the first rectangle
    // alone places the caret.
    if (bounds.empty())
        return;
    const KivoQCefRect& first = bounds.front();
    if (IKivoQCefOsrViewport* surface = viewportInterface(viewport))
        surface->onInputMetodRectChanged(QRect(first.x, first.y, first.width, first.height));
}

void KivoQCefOsrViewPrivate::onForceUpdate() {
    if (KivoQCefBrowserHost* h = host()) {
        // The page and the popup are separate paint elements, so each is asked for again.
        h->Invalidate(KivoQCefRenderHandler::PET_VIEW);
        h->Invalidate(KivoQCefRenderHandler::PET_POPUP);
    }
}

Qt::CursorShape KivoQCefOsrViewPrivate::cursorShapeFor(KivoQCefCursorType type) {
    switch (type) {
        case CT_CROSS:
            return Qt::CrossCursor;
        case CT_HAND:
            return Qt::PointingHandCursor;
        case CT_IBEAM:
            return Qt::IBeamCursor;
        case CT_WAIT:
            return Qt::WaitCursor;
        // SizeBDiagCursor is the diagonal through the top right corner, SizeFDiagCursor the one
        // through the top left. Types with no case here get the arrow.
        case CT_NORTHEASTRESIZE:
            return Qt::SizeBDiagCursor;
        case CT_NORTHWESTRESIZE:
            return Qt::SizeFDiagCursor;
        case CT_NORTHSOUTHRESIZE:
            return Qt::SizeVerCursor;
        case CT_EASTWESTRESIZE:
            return Qt::SizeHorCursor;
        case CT_COLUMNRESIZE:
        case CT_ROWRESIZE:
            return Qt::SplitVCursor;
        case CT_MOVE:
            return Qt::SizeAllCursor;
        case CT_PROGRESS:
            return Qt::BusyCursor;
        case CT_NOTALLOWED:
            return Qt::ForbiddenCursor;
        case CT_GRAB:
            return Qt::OpenHandCursor;
        case CT_GRABBING:
            return Qt::ClosedHandCursor;
        default:
            return Qt::ArrowCursor;
    }
}

void KivoQCefOsrViewPrivate::onCefCursorChanged(KivoQCefCursorHandle, KivoQCefCursorType type) {
    if (viewport)
        viewport->setCursor(cursorShapeFor(type));
}

int KivoQCefOsrViewPrivate::windowlessFrameRate() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 60;
    // The cast drops the fraction: 144 Hz gives 60, 59.94 gives 59 and 24 gives 30.
    return static_cast<int>(std::clamp(screen->refreshRate(), 30.0, 60.0));
}

// Called from both closeEvent() and the destructor, so it may run twice for one view; with no
// browser it does nothing.
void KivoQCefOsrViewPrivate::closeBrowser() {
    if (hasBrower())
        handler->browser()->CloseBrowser(true);
}

KivoQCefOsrView::KivoQCefOsrView(QWidget* parent) : KivoQCefOsrView(kOpenGLRender, parent) {}

KivoQCefOsrView::KivoQCefOsrView(ViewRenderFlag flag, QWidget* parent)
    : KivoQCefAbstractView(*new KivoQCefOsrViewPrivate(flag), parent) {
    // Waits until the base is built, because setUp() resizes this widget and gives it children and
    // a layout.
    d_func()->setUp(this);
}

KivoQCefOsrView::~KivoQCefOsrView() {
    d_func()->closeBrowser();
}

QWidget* KivoQCefOsrView::viewport() const {
    return d_func()->viewport;
}

void KivoQCefOsrView::enableFullUpdate(bool on) {
    Q_D(KivoQCefOsrView);
    // Kept here as well, so fullUpdate() answers without the viewport. The OpenGL viewport ignores
    // the call, yet the flag still reads back as set.
    d->fullUpdate = on;
    if (IKivoQCefOsrViewport* surface = viewportInterface(d->viewport))
        surface->enableFullUpdate(on);
}

bool KivoQCefOsrView::fullUpdate() const {
    return d_func()->fullUpdate;
}

void KivoQCefOsrView::setAcceptLanguageList(const QString& list) {
    d_func()->acceptLanguageList = list;
}

KivoQCefOsrView::ViewRenderFlag KivoQCefOsrView::renderFlag() const {
    return d_func()->renderFlag;
}

bool KivoQCefOsrView::event(QEvent* event) {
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
    KivoQCefBrowserSettings settings;
    // Read once, here: watchScreens() reports later screen changes to the browser but does not set
    // a new rate.
    settings.windowless_frame_rate = KivoQCefOsrViewPrivate::windowlessFrameRate();
    settings.accept_language_list = d->acceptLanguageList;
    // Transparent only where the embedder asked for it on the surface.
    const bool translucent = d->viewport && d->viewport->testAttribute(Qt::WA_TranslucentBackground);
    settings.background_color = translucent ? 0x00000000u : 0xFFFFFFFFu;
    return KivoQCefBrowser::CreateBrowser(info, d->handler, QString(), settings);
}
