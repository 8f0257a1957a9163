// Small helpers of the library's xcb code.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform/screen_capture/src/desktop.h"

namespace kivo {
namespace capture {

// A reply of the server, freed with it.
template <typename T>
using XReply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
XReply<T> TakeReply(T* reply) {
    return XReply<T>(reply, &std::free);
}

// A window's area on the desktop (its inside, in root coordinates).
inline bool X11WindowArea(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, Area* area) {
    const xcb_get_geometry_cookie_t geometry_cookie = xcb_get_geometry(connection, window);
    const xcb_translate_coordinates_cookie_t origin_cookie =
        xcb_translate_coordinates(connection, window, root, 0, 0);
    auto geometry = TakeReply(xcb_get_geometry_reply(connection, geometry_cookie, nullptr));
    auto origin = TakeReply(xcb_translate_coordinates_reply(connection, origin_cookie, nullptr));
    if (!geometry || !origin) {
        return false;
    }
    *area = Area{origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    return true;
}

// Blocks until the server has handled every request sent before.
inline void X11Sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace capture
}  // namespace kivo
