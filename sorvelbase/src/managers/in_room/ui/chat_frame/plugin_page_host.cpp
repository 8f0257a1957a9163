/*
 * Keeps one plug-in page in its own view and decides when its load may start. Each of the load
 * calls ends in start(), which waits for a typing pause and, if asked, for open pop-ups to close.
 * Whether the page counts as shown is not stored: it is read from the view's current address each
 * time, and the load end signal, scripts and callbacks depend on that answer. The view is held
 * weakly, so delayed steps test again that it still exists.
 */
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include "common/input/typing_pause.h"

#include "common/log/preformatted_line.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// The factory lives inside the function, so it is constructed on the first call, whatever order
// static objects start in.
TPluginPageHost::ViewFactory& viewFactory() {
    static TPluginPageHost::ViewFactory factory;
    return factory;
}

// The query and user parts are cut off before the address goes to the log.
QByteArray shownText(const QUrl& url) {
    return plugin_bridge::loggable(url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
}

}  // namespace

void TPluginPageHost::setViewFactory(ViewFactory factory) {
    viewFactory() = std::move(factory);
}

TPluginPageHost::TPluginPageHost(const char* tag, const QUrl& url, QObject* parent)
    : QObject(parent), m_tag(tag), m_url(url) {}

// The view has no parent to delete it. The weak pointer is null if something else deleted it
// first.
TPluginPageHost::~TPluginPageHost() {
    if (!m_view.isNull())
        m_view->deleteLater();
}

TeachingToolView* TPluginPageHost::view() const {
    return m_view;
}

// Only the first call publishes a bridge; later calls return the existing view and ignore the
// argument.
TeachingToolView* TPluginPageHost::createView(QObject* bridge) {
    if (!m_view.isNull())
        return m_view;
    m_view = viewFactory() ? viewFactory()() : new TeachingToolView();
    m_view->registerObject(QStringLiteral("hallaNative"), bridge);
    // A copy of the pointer, so these log handlers need nothing of the host itself.
    const char* tag = m_tag;
    connect(m_view, &TeachingToolView::browserCreated, this,
            [tag] { HALLA_LINE(tag, "cef view browserCreated"); });
    connect(m_view, &TeachingToolView::loadStart, this,
            [tag] { HALLA_LINE(tag, "cef view loadStart"); });
    connect(m_view, &TeachingToolView::loadError, this,
            [tag](KivoQCef::CefErrorCode code, const QString& url) {
                HALLA_WARN_LINE(tag, "cef view loadError errorCode:%d url:%s",
                                static_cast<int>(code), plugin_bridge::loggable(url).constData());
            });
    // The connection goes with this host: a manager that is gone does no
    // start-up work.
    connect(m_view, &TeachingToolView::loadEnd, this, [this] {
        if (showsOwnPage()) {
            if (m_sinceShown.isValid()) {
                HALLA_LINE(m_tag, "page loaded %lld ms after its first show",
                           static_cast<long long>(m_sinceShown.elapsed()));
                // Stops the clock, so a reload later on logs no second waiting time.
                m_sinceShown.invalidate();
            }
            emit loadEnd();
        } else {
            HALLA_WARN_LINE(m_tag, "load ended on another page: %s",
                            shownText(m_view->url()).constData());
        }
    });
    return m_view;
}

void TPluginPageHost::load() {
    start(false);
}

void TPluginPageHost::loadClearOfPopUps() {
    start(true);
}

void TPluginPageHost::start(bool clearOfPopUps) {
    if (m_view.isNull())
        return;
    // A page's start holds the main thread: keys typed meanwhile lose the
    // characters the keyboard lacks.
    typing_pause::whenPaused(this, [this, clearOfPopUps] {
        // The wait may have outlived the view.
        if (m_view.isNull())
            return;
        // The retry goes through start() again, so it also waits for typing to pause again before
        // it looks for a pop-up.
        if (clearOfPopUps && QApplication::activePopupWidget() != nullptr) {
            QTimer::singleShot(typing_pause::kQuietMs, this, [this] { start(true); });
            return;
        }
        QElapsedTimer held;
        held.start();
        m_view->load(m_url);
        HALLA_LINE(m_tag, "page start held the main thread %lld ms",
                   static_cast<long long>(held.elapsed()));
    });
}

void TPluginPageHost::loadWhenShown() {
    if (m_view.isNull())
        return;
    if (m_view->isVisible()) {
        m_sinceShown.start();
        load();
        return;
    }
    // Repeated calls before the first show install the filter once.
    if (!m_loadOnShow)
        m_view->installEventFilter(this);
    m_loadOnShow = true;
}

bool TPluginPageHost::eventFilter(QObject* watched, QEvent* event) {
    if (m_loadOnShow && watched == m_view && event->type() == QEvent::Show) {
        // Cleared before the load starts, so hiding and showing the view again does not load the
        // page a second time.
        m_loadOnShow = false;
        m_view->removeEventFilter(this);
        m_sinceShown.start();
        load();
    }
    return QObject::eventFilter(watched, event);
}

bool TPluginPageHost::showsOwnPage() const {
    return !m_view.isNull() && plugin_bridge::isSamePage(m_view->url(), m_url);
}

bool TPluginPageHost::isLoaded() const {
    return showsOwnPage() && m_view->isLoad();
}

bool TPluginPageHost::run(const QString& script) {
    if (!isLoaded())
        return false;
    return m_view->runJavaScript(script);
}

bool TPluginPageHost::readCallback(const QString& webJson, QVariantMap* envelope) const {
    if (!showsOwnPage()) {
        HALLA_WARN_LINE(m_tag, "callback of a page not ours ignored: %s",
                        m_view.isNull() ? "no view" : shownText(m_view->url()).constData());
        return false;
    }
    return plugin_bridge::readEnvelope(m_tag, webJson, envelope);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
