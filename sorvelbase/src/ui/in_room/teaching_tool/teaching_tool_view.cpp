/*
 * Wraps one browser view in a frameless widget and passes most calls straight on to it. load() is
 * the exception: once registerObject() was called, it asks mayCallObjects() whether an address
 * goes to the view or to the desktop. Mouse events reach event() first, which handles dragging and
 * leaves the rest to the press and release handlers.
 */
#include "ui/in_room/teaching_tool/teaching_tool_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QWebEngineUrlScheme>

#include "common/log/log_stream.h"
#include "manager/kivo_qcef_manager.h"
#include "platform/desktop/screen_info.h"
#include "runtime/kivo_qcef_origin.h"
#include "view/kivo_qcef_osr_view.h"

namespace {

// In this widget's own coordinates: a press at x 140 to 259 and y 0 to 41 starts a drag until
// setMovableRegion() sets another grip.
const QRect kDefaultMovableRegion(140, 0, 120, 42);

}  // namespace

TeachingToolView::TeachingToolView(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_movableRegion(kDefaultMovableRegion) {
    setObjectName(QStringLiteral("TeachingToolView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* view = new KivoQCefOsrView(KivoQCefOsrView::kSoftwareRender, this);
    m_view = view;
    layout->addWidget(view);

    // A child of the browser view that is in no layout, so resizeEvent() has to size it.
    m_mask = new QWidget(view);
    m_mask->setObjectName(QStringLiteral("teaching_tool_mask"));
    m_mask->setWindowOpacity(0.01);
    m_mask->hide();
    m_mask->setMouseTracking(true);

    connect(view, &KivoQCefAbstractView::browserCreated, this, &TeachingToolView::browserCreated);
    connect(view, &KivoQCefAbstractView::loadStart, this, &TeachingToolView::loadStart);
    connect(view, &KivoQCefAbstractView::loadEnd, this, [this] {
        // Set before the signal, so a slot that asks isLoad() gets true. Nothing resets it at a
        // later load.
        m_loaded = true;
        emit loadEnd();
    });
    connect(
        view, &KivoQCefAbstractView::loadError, this,
        [this](KivoQCef::CefErrorCode code, const QString& text) { emit loadError(code, text); });

    view->viewport()->setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

void TeachingToolView::load(const QUrl& url) {
    // registerObject() and setTrustedOrigin() do not look again at a page already loaded, so both
    // belong before the load() they are meant to govern. An invalid URL skips the check and is
    // left to the view.
    if (m_hasObjects && url.isValid() && !mayCallObjects(url)) {
        // The page would reach our objects' slots: it is not ours to show.
        HALLA_WARNING << "plug-in view: opened outside the view:" << KivoQCefOrigin::forLog(url);
        QDesktopServices::openUrl(url);
        return;
    }
    m_view->load(url);
}

// schemeByName() returns a scheme with an empty name for one that was not registered, so the
// comparison fails for it. The test for an empty scheme is needed because an address without one
// would match that empty name.
bool TeachingToolView::mayCallObjects(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc"))
        return true;
    // A scheme the program declared for the browser serves its own pages.
    if (!scheme.isEmpty() &&
        QWebEngineUrlScheme::schemeByName(scheme.toLatin1()).name() == scheme.toLatin1())
        return true;
    return KivoQCefOrigin::isTrusted(url, KivoQCefManager::instance()->pluginHosts(),
                                     m_trustedOrigin);
}

QUrl TeachingToolView::url() const {
    return m_view->url();
}

int TeachingToolView::id() const {
    return m_view->borwserId();
}

void TeachingToolView::registerObject(const QString& name, QObject* object) {
    m_hasObjects = true;
    m_view->registerObject(name, object);
}

void TeachingToolView::setTrustedOrigin(const QUrl& origin) {
    // Kept here for mayCallObjects() and given to the browser view as well; the two have to agree.
    m_trustedOrigin = origin;
    m_view->setTrustedOrigin(origin);
}

bool TeachingToolView::runJavaScript(const QString& script) {
    return m_view->runJavaScript(script);
}

void TeachingToolView::setMaskVisible(bool visible) {
    m_mask->setVisible(visible);
}

void TeachingToolView::setMovableRegion(const QRect& region) {
    m_movableRegion = region;
}

void TeachingToolView::setMovable(bool movable) {
    m_movable = movable;
}

void TeachingToolView::setmouseTransparent(bool transparent) {
    m_mouseTransparent = transparent;
}

void TeachingToolView::enableMenu(bool enable) {
    m_view->enableMenu(enable);
}

void TeachingToolView::enableFullUpdate(bool enable) {
    // The cast holds because the constructor makes m_view a KivoQCefOsrView; another view class
    // there would break it.
    static_cast<KivoQCefOsrView*>(m_view)->enableFullUpdate(enable);
}

void TeachingToolView::mouseTransparent(QMouseEvent*) {}

// In the coordinates that move() takes: the parent's when there is one, otherwise the screen's
// global ones.
QRect TeachingToolView::dragArea() const {
    if (QWidget* parent = parentWidget())
        return QRect(QPoint(0, 0), parent->size());
    return ScreenInfo::geometry(ScreenInfo::screenFor(frameGeometry()));
}

bool TeachingToolView::event(QEvent* event) {
    if (!m_movable)
        return QWidget::event(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton && m_movableRegion.contains(press->pos())) {
                m_dragging = true;
                // For a child the frame's corner is in parent coordinates, so the offset includes
                // the parent's place on the screen. Parent at (500,300), view at (20,10), press at
                // (670,320): the offset is (650,310), and a move to (680,325) puts the view at
                // (30,15).
                m_dragOffset = press->globalPos() - frameGeometry().topLeft();
                // Consumed, so mousePressEvent() does not see a press that starts a drag.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        case QEvent::MouseMove:
            if (m_dragging) {
                QPoint target = static_cast<QMouseEvent*>(event)->globalPos() - m_dragOffset;
                // Fetched at each move, as the parent may be resized or the view may reach another
                // screen. An area 1000 wide and a view 400 wide allow x from 0 to 600.
                const QRect area = dragArea();
                // Against the far edges the view ends on the area's last pixel.
                target.setX(qBound(area.x(), target.x(), area.x() + area.width() - width()));
                target.setY(qBound(area.y(), target.y(), area.y() + area.height() - height()));
                move(target);
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void TeachingToolView::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (m_mouseTransparent)
        mouseTransparent(event);
}

// The release that ends a drag does arrive here, so an override of mouseTransparent() can get a
// release without its press.
void TeachingToolView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (m_mouseTransparent)
        mouseTransparent(event);
}

void TeachingToolView::resizeEvent(QResizeEvent* event) {
    m_mask->resize(event->size());
    QWidget::resizeEvent(event);
}

void TeachingToolView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
}
