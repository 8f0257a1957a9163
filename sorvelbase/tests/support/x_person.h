// A person at the X server's pointer and keyboard, through XTEST: a click
// lands on whatever window the server has at that point (a modal dialog's
// owner refuses it there, not in a Qt event filter), keys go to the window
// with the input focus. Header-only: the program links xcb, xcb-keysyms and
// xcb-xtest. Main thread.
#pragma once

#include <cstdlib>

#include <QPoint>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include "testing/x_keyboard.h"

namespace sorvel_test {

class XPerson {
  public:
    static constexpr xcb_keysym_t kEscape = 0xff1b;
    static constexpr xcb_keysym_t kTab = 0xff09;
    static constexpr xcb_keysym_t kSpace = 0x20;
    static constexpr xcb_keysym_t kReturn = 0xff0d;

    XPerson() : m_connection(xcb_connect(nullptr, nullptr)), m_symbols(xcb_key_symbols_alloc(m_connection)) {}
    ~XPerson() {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    XPerson(const XPerson&) = delete;
    XPerson& operator=(const XPerson&) = delete;

    // Moves to the middle of `widget` and presses and releases the left button.
    void click(const QWidget& widget) { clickAt(widget.mapToGlobal(widget.rect().center())); }
    void clickAt(const QPoint& global) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root,
                            static_cast<int16_t>(global.x()), static_cast<int16_t>(global.y()), 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void press(xcb_keysym_t sym) {
        const xcb_keycode_t code = kivo_testing::keycodeOf(m_symbols, sym);
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

  private:
    // The server has taken the input once a round trip after it returns.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    xcb_key_symbols_t* m_symbols;
};

}  // namespace sorvel_test
