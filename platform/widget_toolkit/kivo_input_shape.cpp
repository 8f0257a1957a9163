/*
 * Limits where a window takes pointer input by sending XCB shape requests for its input shape
 * alone. Both functions first ask shapeConnection, which gives null off X11 or when the server has
 * no shape extension; setting then returns false and clearing does nothing.
 */
#include "platform/widget_toolkit/kivo_input_shape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <vector>

#include <QRegion>
#include <QWidget>
#include <QX11Info>

namespace kivo_input_shape {
namespace {

xcb_connection_t* shapeConnection() {
    if (!QX11Info::isPlatformX11())
        return nullptr;
    xcb_connection_t* connection = QX11Info::connection();
    const xcb_query_extension_reply_t* shape =
        connection != nullptr ? xcb_get_extension_data(connection, &xcb_shape_id) : nullptr;
    return shape != nullptr && shape->present ? connection : nullptr;
}

}  // namespace

bool setInputRegion(QWidget* window, const QRegion& region) {
    xcb_connection_t* connection = shapeConnection();
    if (window == nullptr || connection == nullptr)
        return false;
    // Asking for winId creates the native window if there is none yet, as the request needs its
    // id.
    const auto native = static_cast<xcb_window_t>(window->winId());
    // The server counts device pixels.
    const qreal ratio = window->devicePixelRatioF();
    std::vector<xcb_rectangle_t> rectangles;
    for (const QRect& rect : region) {
        // At a ratio of 2, a rectangle at x 10 and 30 wide is sent as 20 and 60; fractions are cut
        // off. An empty region sends no rectangles, and the window then takes no pointer input.
        rectangles.push_back({static_cast<int16_t>(rect.x() * ratio),
                              static_cast<int16_t>(rect.y() * ratio),
                              static_cast<uint16_t>(rect.width() * ratio),
                              static_cast<uint16_t>(rect.height() * ratio)});
    }
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, native, 0, 0,
                         static_cast<uint32_t>(rectangles.size()), rectangles.data());
    // Requests wait in a buffer until flushed. True means they were sent, not that the server
    // confirmed them.
    xcb_flush(connection);
    return true;
}

void clearInputRegion(QWidget* window) {
    xcb_connection_t* connection = shapeConnection();
    if (window == nullptr || connection == nullptr || window->internalWinId() == 0)
        return;
    // Setting no mask removes the input shape. A window without a native id has none to remove, so
    // internalWinId is used, which does not create one.
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                   static_cast<xcb_window_t>(window->internalWinId()), 0, 0, XCB_NONE);
    xcb_flush(connection);
}

}  // namespace kivo_input_shape
