#include "widgets/kivo_server_place.h"

#include <xcb/xcb.h>

#include <cstdlib>

#include <QPoint>
#include <QWidget>
#include <QX11Info>

namespace kivo_server_place {

void followServerPlace(QWidget* window) {
    xcb_connection_t* connection = QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
    if (connection == nullptr || window == nullptr || !window->isWindow() || !window->isVisible())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
    if (origin == nullptr)
        return;
    const QPoint inside(origin->dst_x, origin->dst_y);
    std::free(origin);
    const QPoint off = inside - window->geometry().topLeft();
    // The same place asked again: the window manager answers with where the
    // window stands, which the toolkit then reads.
    if (!off.isNull())
        window->move(window->pos() + off);
}

}  // namespace kivo_server_place
