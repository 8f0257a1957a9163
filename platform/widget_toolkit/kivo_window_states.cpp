#include "platform/widget_toolkit/kivo_window_states.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QX11Info>

#include "platform/widget_toolkit/kivo_x11_atom.h"

namespace kivo_window_states {

namespace {

constexpr char kNormalPlace[] = "kivoNormalPlaceWithoutWindowManager";
constexpr Qt::WindowStates kPlacedStates = Qt::WindowMaximized | Qt::WindowFullScreen;
// The words of WM_HINTS.
constexpr int kHintWords = 9;

QRect placeFor(const QWidget& window, Qt::WindowStates states) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return QRect();
    return (states & Qt::WindowFullScreen) ? screen->geometry() : screen->availableGeometry();
}

}  // namespace

bool windowManagerRuns() {
    if (!QX11Info::isPlatformX11())
        return true;
    xcb_connection_t* connection = QX11Info::connection();
    if (connection == nullptr)
        return true;
    const xcb_atom_t selection =
        kivo_x11::internAtom(connection, "WM_S" + std::to_string(QX11Info::appScreen()));
    if (selection == XCB_ATOM_NONE)
        return true;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool runs = owner == nullptr || owner->owner != XCB_NONE;
    std::free(owner);
    return runs;
}

bool isOnScreen(const QWidget* window) {
    if (window == nullptr || !window->isVisible())
        return false;
    xcb_connection_t* connection = QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
    if (connection == nullptr || !window->isWindow())
        return !window->isMinimized();
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window->winId())),
        nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

void startNormal(QWidget* window) {
    xcb_connection_t* connection = QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
    if (connection == nullptr || window == nullptr || !window->isWindow() ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintWords),
        nullptr);
    // flags, input, initial state, ...: the state counts where its flag is set.
    constexpr uint32_t kStateHint = 1u << 1;
    constexpr uint32_t kNormalState = 1;
    uint32_t hints[kHintWords] = {};
    const int words = reply != nullptr && reply->format == 32
                          ? std::min(kHintWords, xcb_get_property_value_length(reply) / 4)
                          : 0;
    if (words > 2) {
        std::memcpy(hints, xcb_get_property_value(reply), static_cast<size_t>(words) * 4);
        if ((hints[0] & kStateHint) != 0 && hints[2] != kNormalState) {
            hints[2] = kNormalState;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS,
                                XCB_ATOM_WM_HINTS, 32, static_cast<uint32_t>(words), hints);
            xcb_flush(connection);
        }
    }
    std::free(reply);
}

void setWindowStates(QWidget* window, Qt::WindowStates states) {
    if (window == nullptr)
        return;
    const Qt::WindowStates before = window->windowState();
    if (!window->isWindow() || windowManagerRuns()) {
        window->setWindowState(states);
        return;
    }
    if (!(before & kPlacedStates))
        window->setProperty(kNormalPlace, window->geometry());
    // A new geometry drops the maximised and full-screen flags: it goes first.
    if (states & kPlacedStates) {
        const QRect place = placeFor(*window, states);
        if (place.isValid())
            window->setGeometry(place);
        window->setWindowState(states);
        return;
    }
    window->setWindowState(states);
    const QRect normal = window->property(kNormalPlace).toRect();
    window->setProperty(kNormalPlace, QVariant());
    if ((before & kPlacedStates) && normal.isValid())
        window->setGeometry(normal);
}

}  // namespace kivo_window_states
