#include "platform/widget_toolkit/kivo_window_place.h"

#include <xcb/xcb.h>

#include <cmath>

#include <QRect>
#include <QWidget>
#include <QX11Info>

namespace kivo_window_place {

void showAt(QWidget* window, const QRect& place) {
    if (window == nullptr)
        return;
    window->setGeometry(place);
    window->show();
    if (!QX11Info::isPlatformX11() || !window->isWindow())
        return;
    xcb_connection_t* connection = QX11Info::connection();
    if (connection == nullptr)
        return;
    // The toolkit takes the window to be there already and sends nothing.
    const qreal ratio = window->devicePixelRatioF();
    const int32_t values[] = {static_cast<int32_t>(std::lround(place.x() * ratio)),
                              static_cast<int32_t>(std::lround(place.y() * ratio))};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection);
}

}  // namespace kivo_window_place
