// Small helpers of the library's xcb code.
#pragma once

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

// The atom of a name, XCB_ATOM_NONE where the server gives none.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const std::string& name) {
    auto reply = TakeReply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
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

// What of `area` (the window's, in root coordinates) its bounding X shape
// shows, as rectangles in root coordinates: all of it where the server has
// no shape extension or the window is gone.
inline std::vector<Area> X11ShapedParts(xcb_connection_t* connection, xcb_window_t window, const Area& area) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!extension || !extension->present) {
        return {area};
    }
    auto shape = TakeReply(xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!shape) {
        return {area};
    }
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(shape.get());
    const int count = xcb_shape_get_rectangles_rectangles_length(shape.get());
    std::vector<Area> parts;
    for (int i = 0; i < count; ++i) {
        const Area part =
            Area{area.x + rects[i].x, area.y + rects[i].y, rects[i].width, rects[i].height}.Intersect(area);
        if (!part.Empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

// Blocks until the server has handled every request sent before.
inline void X11Sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace capture
}  // namespace kivo
