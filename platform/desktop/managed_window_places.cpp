/*
 * Watches the X events on their way to the toolkit and corrects its idea of where framed windows
 * stand. Reparent notices maintain the set of framed windows, and settle() runs when a window
 * enters a frame and again when a framed window is mapped. It compares the server's answer with
 * the toolkit's geometry and, if they differ, sends the window a notice that comes back through
 * the normal event stream. The filter itself lets each event pass on unchanged.
 */
#include "platform/desktop/managed_window_places.h"

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <QX11Info>

namespace {

// Checks every screen's root, since a display can have several.
bool isRoot(xcb_connection_t* connection, xcb_window_t window) {
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it)) {
        if (it.data->root == window)
            return true;
    }
    return false;
}

QWindow* windowOf(uint32_t id) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // winId() would create a native window for a QWindow that has none yet, so the handle is
        // tested first.
        if (window->handle() != nullptr && window->winId() == id)
            return window;
    }
    return nullptr;
}

// Where the toolkit believes `window`'s inside stands, in the server's pixels.
QPoint believedPlace(const QWindow& window) {
    const QPoint place = window.geometry().topLeft();
    const qreal ratio = window.devicePixelRatio();
    // Qt's geometry is in scaled units while the server counts pixels: at a ratio of 1.5, x = 101
    // gives 151.5 and rounds to 152.
    return QPoint(static_cast<int>(std::lround(place.x() * ratio)),
                  static_cast<int>(std::lround(place.y() * ratio)));
}

}  // namespace

ManagedWindowPlaces::ManagedWindowPlaces() : QObject(QCoreApplication::instance()) {}

ManagedWindowPlaces::~ManagedWindowPlaces() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void ManagedWindowPlaces::installForApplication() {
    static bool installed = false;
    // `installed` is set only once these conditions hold, so a call made too early does not block
    // a later one.
    if (installed || QCoreApplication::instance() == nullptr || !QX11Info::isPlatformX11() ||
        QX11Info::connection() == nullptr)
        return;
    installed = true;
    // Owned by the application, so it ends before the toolkit's X connection.
    QCoreApplication::instance()->installNativeEventFilter(new ManagedWindowPlaces);
}

bool ManagedWindowPlaces::nativeEventFilter(const QByteArray& eventType, void* message, long*) {
    // The cast below is valid only for this event type; other platforms' messages have other
    // layouts.
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY: {
            auto* reparent = static_cast<xcb_reparent_notify_event_t*>(message);
            // Only the window's own structure notice, not its old or new parent's.
            if (reparent->event != reparent->window)
                break;
            // A root as parent means that the window has left its frame, so later map notices no
            // longer settle it.
            if (isRoot(QX11Info::connection(), reparent->parent)) {
                m_framed.remove(reparent->window);
            } else {
                m_framed.insert(reparent->window);
                // Covers a window framed while already mapped, for which no map notice need
                // follow. If the frame has yet to move, the map notice brings a second look.
                settle(reparent->window);
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            // The manager maps a window once it has placed its frame.
            auto* map = static_cast<xcb_map_notify_event_t*>(message);
            if (map->event == map->window && m_framed.contains(map->window))
                settle(map->window);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            auto* destroy = static_cast<xcb_destroy_notify_event_t*>(message);
            if (destroy->event == destroy->window)
                m_framed.remove(destroy->window);
            break;
        }
        default:
            break;
    }
    // False leaves the event to the toolkit, which still has to handle it.
    return false;
}

// Works by two round trips to the server, so it blocks briefly. It does nothing for an id that is
// not one of the application's top-level windows, or one the server no longer knows.
void ManagedWindowPlaces::settle(uint32_t id) {
    QWindow* window = windowOf(id);
    if (window == nullptr)
        return;
    xcb_connection_t* connection = QX11Info::connection();
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    if (geometry == nullptr)
        return;
    // The geometry's own x and y are relative to the frame. With a frame at (300, 200) and the
    // window at (4, 24) inside it, they say (4, 24), while translating the window's (0, 0) to the
    // root gives (304, 224).
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, geometry->root, 0, 0), nullptr);
    if (origin != nullptr && QPoint(origin->dst_x, origin->dst_y) != believedPlace(*window)) {
        // What a window manager sends on moving a window: the place on the
        // root, taken as it is. Sent to the window's creator alone.
        xcb_configure_notify_event_t notice;
        // Fields not assigned below, such as override_redirect, go out as 0.
        std::memset(&notice, 0, sizeof(notice));
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = id;
        notice.window = id;
        notice.above_sibling = XCB_NONE;
        notice.x = origin->dst_x;
        notice.y = origin->dst_y;
        notice.width = geometry->width;
        notice.height = geometry->height;
        notice.border_width = geometry->border_width;
        xcb_send_event(connection, 0, id, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notice));
        // xcb buffers requests; without the flush the notice could wait until something else is
        // sent.
        xcb_flush(connection);
    }
    std::free(origin);
    std::free(geometry);
}
