/*
 * Puts one off-screen browser view in a frameless widget, decides which addresses that view may
 * load, and moves the widget when its grip region is dragged. Page signals come from the browser
 * view and are passed on as this class's own; commands go the other way, mostly unchanged. load()
 * consults trusts() once registerObject() has marked the view as bridged, and it judges the
 * address at that moment, so objects and the trusted origin have to be set before the page is
 * loaded. Mouse events pass through event() before the press and release handlers, and dragging is
 * handled there.
 */
#include "ui/in_room/plugin/teaching_tool_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QMouseEvent>

#include "common/log/preformatted_line.h"
#include "manager/kivo_qcef_manager.h"
#include "platform/desktop/screen_info.h"
#include "runtime/kivo_qcef_origin.h"
#include "view/kivo_qcef_osr_view.h"

namespace {

constexpr char kLogTag[] = "TeachingToolView";

// One list shared by every view, built on first use; the reference lets setApplicationSchemes()
// assign straight into it.
QStringList& applicationSchemes() {
    static QStringList schemes;
    return schemes;
}

}  // namespace

// m_mask takes m_view as its parent, so m_view has to stay declared before it in the class. The
// default grip covers x 140 to 259 and y 0 to 41 in widget coordinates.
TeachingToolView::TeachingToolView(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint),
      m_view(new KivoQCefOsrView(KivoQCefOsrView::kSoftwareRender, this)),
      m_mask(new QWidget(m_view)),
      m_movableRegion(140, 0, 120, 42) {
    setObjectName(QStringLiteral("TeachingToolView"));
    // Our own pages: the browser's menu (back, print, view source) has no
    // place on them; a page that has a menu draws its own.
    m_view->enableMenu(false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_view);
    m_mask->setWindowOpacity(0.01);
    m_mask->hide();
    m_mask->setMouseTracking(true);
    connect(m_view, &KivoQCefAbstractView::browserCreated, this, &TeachingToolView::browserCreated);
    connect(m_view, &KivoQCefAbstractView::loadStart, this, &TeachingToolView::loadStart);
    // The flag is set before the signal goes out, so a slot that asks isLoad() already gets true.
    // A later load does not clear it: it tells that some load has ended, not that the current one
    // has.
    connect(m_view, &KivoQCefAbstractView::loadEnd, this, [this] {
        m_loaded = true;
        emit loadEnd();
    });
    connect(
        m_view, &KivoQCefAbstractView::loadError, this,
        [this](KivoQCef::CefErrorCode code, const QString& text) { emit loadError(code, text); });
    if (QWidget* viewport = m_view->viewport())
        viewport->setAttribute(Qt::WA_TranslucentBackground);
    // The keys go to the page through the widget that forwards them: a view
    // given the focus passes it there, or the keys would reach no page and
    // fall through to the window's shortcuts.
    setFocusProxy(m_view->viewport() != nullptr ? m_view->viewport() : m_view);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Replaces the whole list. trusts() compares against a lower-cased scheme, so the entries must be
// in lower case to match.
void TeachingToolView::setApplicationSchemes(const QStringList& schemes) {
    applicationSchemes() = schemes;
}

bool TeachingToolView::trusts(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    // Besides our own pages, those the page bridge serves: https pages of the
    // runtime's plug-in hosts and the view's trusted origin.
    return scheme == QLatin1String("qrc") || applicationSchemes().contains(scheme) ||
           KivoQCefOrigin::isTrusted(url, KivoQCefManager::instance()->pluginHosts(),
                                     m_trustedOrigin);
}

// A view without published objects loads any address, and an invalid one goes on to the browser
// view even when bridged.
void TeachingToolView::load(const QUrl& url) {
    // A page that may call our published objects must be one of ours.
    if (m_bridged && url.isValid() && !trusts(url)) {
        HALLA_WARN_LINE(
            kLogTag, "untrusted page for a bridged view, opened outside: %s",
            url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toUtf8().constData());
        // Web addresses alone are handed to the desktop; a refused address with another scheme
        // ends with the warning. In both cases the page now shown stays.
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        return;
    }
    m_view->load(url);
}

QUrl TeachingToolView::url() const {
    return m_view->url();
}

int TeachingToolView::id() const {
    return m_view->borwserId();
}

// Bridging is one-way: once an object has been registered, every later load() is checked.
void TeachingToolView::registerObject(const QString& name, QObject* object) {
    m_bridged = true;
    m_view->registerObject(name, object);
}

void TeachingToolView::setTrustedOrigin(const QUrl& origin) {
    m_trustedOrigin = origin;
    m_view->setTrustedOrigin(origin);
}

bool TeachingToolView::runJavaScript(const QString& script) {
    return m_view->runJavaScript(script);
}

void TeachingToolView::setMaskVisible(bool visible) {
    m_mask->setVisible(visible);
}

void TeachingToolView::enableMenu(bool enable) {
    m_view->enableMenu(enable);
}

void TeachingToolView::enableFullUpdate(bool enable) {
    m_view->enableFullUpdate(enable);
}

// The Qt attribute covers child widgets too, so the page and the mask are passed over along with
// this widget.
void TeachingToolView::setmouseTransparent(bool transparent) {
    m_mouseTransparent = transparent;
    setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

// An empty hook for subclasses, called after the base class has handled a press or release.
void TeachingToolView::mouseTransparent(QMouseEvent*) {}

bool TeachingToolView::event(QEvent* event) {
    if (!m_movable)
        return QWidget::event(event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton && m_movableRegion.contains(press->pos())) {
                m_dragging = true;
                // The offset keeps the grabbed point under the pointer. With the frame at (350,
                // 290), a press at global (500, 300) stores (150, 10); a move to (520, 300) then
                // gives (370, 290). For a child widget the frame is in parent coordinates, so the
                // offset also holds the parent's global origin, and subtracting it later yields
                // the parent coordinates that move() expects.
                m_dragOffset = press->globalPos() - frameGeometry().topLeft();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // Releasing any button ends the drag. The event still goes on to the base class, so
            // mouseReleaseEvent() runs even though the press was consumed here.
            m_dragging = false;
            break;
        case QEvent::MouseMove: {
            if (!m_dragging)
                break;
            auto* motion = static_cast<QMouseEvent*>(event);
            QPoint target = motion->globalPos() - m_dragOffset;
            QRect area;
            if (parentWidget()) {
                area = QRect(QPoint(0, 0), parentWidget()->size());
            } else {
                int screen = ScreenInfo::screenFor(frameGeometry());
                // A negative index means no screen was found for the frame; the primary one then
                // sets the limits.
                if (screen < 0)
                    screen = ScreenInfo::primaryScreen();
                area = ScreenInfo::geometry(screen);
            }
            // Up to the edges themselves (x + width == the area's end).
            target.setX(qMax(target.x(), area.x()));
            target.setY(qMax(target.y(), area.y()));
            // In an area from 0 to 1000, a view 300 wide dragged to x 800 would end at 1100 and is
            // put back to 700. The far edges are applied last, so a view larger than the area
            // lines up with its right and bottom edges.
            if (area.x() + area.width() < target.x() + width())
                target.setX(area.x() + area.width() - width());
            if (area.y() + area.height() < target.y() + height())
                target.setY(area.y() + area.height() - height());
            move(target);
            break;
        }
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

void TeachingToolView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (m_mouseTransparent)
        mouseTransparent(event);
}

void TeachingToolView::resizeEvent(QResizeEvent* event) {
    // The mask is in no layout and has to be sized by hand; the browser view fills this widget
    // without margins, so both have the same size.
    m_mask->resize(event->size());
    QWidget::resizeEvent(event);
}

void TeachingToolView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
}
