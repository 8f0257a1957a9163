// The scripted user's room keys, pressed on the X display as a person
// presses them (XTEST, through the server): a click on the room window's
// title bar, then the key at once; and what the screen then shows of the
// settings window:
//   room_key <key>           "room_key <key>" (a lower-case letter): the
//                            click and the key went to the server
//   room_key ctrl+<key>      "room_key ctrl+<key>": the same with Control
//                            held over the letter
//   room_key_covered <key>   other windows lie over the whole title bar:
//                            nothing was clicked or pressed
//   tile_key <key>           "tile_key <key>": the same with the click on
//                            the middle of the room window's first shown
//                            video tile (or player, where a member alone
//                            shows)
//   video_key <key>          "video_key <key>": the same with the click on
//                            the first spot of the tiles' page that is no
//                            tile and no control (a grid's empty cell)
//   settings_closed          "close_settings": the settings window's close
//                            button was clicked
//   settings_front <0|1>     the settings window shows over every other
//                            window of the screen and has the keyboard
//                            focus (1), or not (0); on a change, once the
//                            room window shows
//   room_focus <0|1>         the room window has the keyboard focus, the
//                            application's and the X server's (1), or not
//                            (0); on a change, once the room window shows
//   settings_front_shot <file>  the screen saved each time it comes to the
//                            front, as SHOTS/<role>_settings_front_<n>.png
// X11 only. There is no window manager on the test's display: a click
// raises the window under it, as a desktop's window manager does. Main
// thread.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/settings_steps.h"
#include "testing/screen_colours.h"
#include "testing/x_keyboard.h"

namespace room_key_steps {

// An X connection of the person's own, beside the program's.
class Display {
  public:
    Display() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (usable()) {
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
            m_symbols = xcb_key_symbols_alloc(m_connection);
        }
    }
    ~Display() {
        if (m_symbols != nullptr)
            xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    bool usable() const { return xcb_connection_has_error(m_connection) == 0; }

    // A left click at a point of the screen, which raises the window there.
    void click(QPoint at) {
        xcb_translate_coordinates_reply_t* under = xcb_translate_coordinates_reply(
            m_connection,
            xcb_translate_coordinates(m_connection, m_root, m_root, static_cast<int16_t>(at.x()),
                                      static_cast<int16_t>(at.y())),
            nullptr);
        if (under != nullptr && under->child != XCB_NONE) {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(m_connection, under->child, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
        std::free(under);
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // The click, then `letter` pressed and released (with Control held
    // over it when `control`), all sent at once.
    void clickThenType(QPoint at, char letter, bool control = false) {
        click(at);
        const xcb_keycode_t ctrl = keycode(kControlSym);
        if (control)
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, ctrl, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        press(static_cast<xcb_keysym_t>(letter));
        if (control) {
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, ctrl, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_flush(m_connection);
        }
    }
    static constexpr xcb_keysym_t kControlSym = 0xffe3;  // Control_L

    // The key of `sym` pressed and released.
    void press(xcb_keysym_t sym) {
        const xcb_keycode_t key = keycode(sym);
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // Whether `window` is the top one of the screen's shown windows
    // (menus and tooltips, which stack themselves, aside) and has the focus.
    bool inFront(xcb_window_t window) {
        return topWindow() == window && focus() == window;
    }
    bool hasFocus(xcb_window_t window) { return focus() == window; }

    // Whether the screen shows `window` (or its window manager's frame) at
    // a point: no other window lies over it there.
    bool showsAt(xcb_window_t window, QPoint at) {
        xcb_translate_coordinates_reply_t* under = xcb_translate_coordinates_reply(
            m_connection,
            xcb_translate_coordinates(m_connection, m_root, m_root, static_cast<int16_t>(at.x()),
                                      static_cast<int16_t>(at.y())),
            nullptr);
        const xcb_window_t shown = under != nullptr ? under->child : XCB_NONE;
        std::free(under);
        return shown != XCB_NONE && shown == topLevelOf(window);
    }

  private:
    // The root's child that holds `window`: its frame under a window
    // manager, else the window itself.
    xcb_window_t topLevelOf(xcb_window_t window) {
        while (true) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
            if (tree == nullptr)
                return XCB_NONE;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == m_root || parent == XCB_NONE)
                return window;
            window = parent;
        }
    }

    xcb_keycode_t keycode(xcb_keysym_t sym) { return kivo_testing::keycodeOf(m_symbols, sym); }

    xcb_window_t topWindow() {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
        if (tree == nullptr)
            return XCB_NONE;
        xcb_window_t top = XCB_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        // Bottom to top.
        for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0 && top == XCB_NONE; --i) {
            xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr);
            if (attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                !attributes->override_redirect)
                top = children[i];
            std::free(attributes);
        }
        std::free(tree);
        return top;
    }

    xcb_window_t focus() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t window = reply != nullptr ? reply->focus : XCB_NONE;
        std::free(reply);
        return window;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_key_symbols_t* m_symbols = nullptr;
};

class RoomKeySteps {
  public:
    RoomKeySteps(ResultFile* out, const QString& shots, const QString& role)
        : m_out(out), m_front(out, "settings_front"), m_roomFocus(out, "room_focus"), m_shots(shots), m_role(role) {}

    bool handle(const QByteArray& command) {
        if (command == "close_settings") {
            m_close = true;
            return true;
        }
        for (const char* kind : {"tile_key ", "video_key "}) {
            const int size = static_cast<int>(qstrlen(kind));
            if (command.startsWith(kind) && command.size() == size + 1) {
                m_letter = command.at(size);
                m_target = command.left(size - 1);
                return true;
            }
        }
        m_control = command.startsWith("room_key ctrl+") && command.size() == 15;
        if (!m_control && (!command.startsWith("room_key ") || command.size() != 10))
            return false;
        m_letter = command.at(command.size() - 1);
        m_target.clear();
        return true;
    }

    // Every 100 ms.
    void tick() {
        QWidget* quit = room_watch::findShown("quit_room_btn");
        if (quit == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        if (m_display == nullptr)
            m_display.reset(new Display);
        if (m_letter != 0 && !m_target.isEmpty() && m_display->usable()) {
            QPoint at;
            if (!(m_target == "tile_key" ? tilePlace(quit->window(), &at)
                                         : besideTilesPlace(quit->window(), &at)))
                return;
            m_display->clickThenType(at, m_letter);
            m_out->write(QStringLiteral("%1 %2").arg(QString::fromLatin1(m_target)).arg(QLatin1Char(m_letter)));
            m_letter = 0;
            m_target.clear();
        }
        if (m_letter != 0 && m_display->usable()) {
            QPoint at;
            if (titleBarPlace(quit->window(), &at)) {
                m_display->clickThenType(at, m_letter, m_control);
                m_out->write(QStringLiteral("room_key %1%2")
                                 .arg(m_control ? QStringLiteral("ctrl+") : QString())
                                 .arg(QLatin1Char(m_letter)));
            } else {
                m_out->write(QStringLiteral("room_key_covered %1").arg(QLatin1Char(m_letter)));
            }
            m_letter = 0;
        }
        KivoSettingsContainer* container = settings_steps::shownContainer();
        QWidget* close = container != nullptr
                             ? container->window()->findChild<QWidget*>(QStringLiteral("close_button"))
                             : nullptr;
        if (m_close && close != nullptr && m_display->usable()) {
            m_display->click(close->mapToGlobal(close->rect().center()));
            m_out->write(QStringLiteral("settings_closed"));
            m_close = false;
        }
        const bool front = container != nullptr && QApplication::activeWindow() == container->window() &&
                           m_display->inFront(static_cast<xcb_window_t>(container->window()->winId()));
        const QString now = front ? QStringLiteral("1") : QStringLiteral("0");
        if (front && m_front.value() != now) {
            const QString file =
                QStringLiteral("%1/%2_settings_front_%3.png").arg(m_shots, m_role).arg(++m_shotsTaken);
            kivo_testing::grabScreen(QGuiApplication::primaryScreen()->geometry()).save(file);
            m_out->write("settings_front_shot " + file);
        }
        m_front.set(now);
        QWidget* room = quit->window();
        const bool roomFocused = QApplication::activeWindow() == room &&
                                 m_display->hasFocus(static_cast<xcb_window_t>(room->winId()));
        m_roomFocus.set(roomFocused ? QStringLiteral("1") : QStringLiteral("0"));
    }

  private:
    // A member alone in the room shows in a player of the seats' page.
    static bool tilePlace(QWidget* room, QPoint* at) {
        for (const char* name : {"video_cell", "video_player"}) {
            for (QWidget* tile : room->findChildren<QWidget*>(QLatin1String(name))) {
                if (tile->isVisible() && !tile->rect().isEmpty()) {
                    *at = tile->mapToGlobal(tile->rect().center());
                    return true;
                }
            }
        }
        return false;
    }

    // Tiles are buttons and players (scroll areas); controls are buttons.
    static bool besideTilesPlace(QWidget* room, QPoint* at) {
        for (QWidget* page : room->findChildren<QWidget*>(QStringLiteral("video_seats_view"))) {
            if (!page->isVisible())
                continue;
            for (int y = 20; y < page->height(); y += 40) {
                for (int x = 20; x < page->width(); x += 40) {
                    const QPoint inRoom = page->mapTo(room, QPoint(x, y));
                    QWidget* under = room->childAt(inRoom);
                    bool plain = under != nullptr;
                    for (QWidget* w = under; plain && w != nullptr && w != room; w = w->parentWidget())
                        plain = qobject_cast<QAbstractButton*>(w) == nullptr &&
                                qobject_cast<QAbstractScrollArea*>(w) == nullptr;
                    if (plain) {
                        *at = room->mapToGlobal(inRoom);
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // A place on the room window's title bar, clear of its controls, where
    // the screen shows the room window: another program's window (a
    // sharer's member list that stays on top) may lie over part of it, and
    // a person clicks where their own window shows.
    bool titleBarPlace(QWidget* room, QPoint* at) {
        for (const int eighth : {1, 2, 3, 4, 5, 6}) {
            const QPoint local(room->width() * eighth / 8, 8);
            QWidget* under = room->childAt(local);
            const bool onControl =
                under != nullptr && (qobject_cast<QAbstractButton*>(under) != nullptr ||
                                     qobject_cast<QAbstractButton*>(under->parentWidget()) != nullptr);
            const QPoint global = room->mapToGlobal(local);
            if (!onControl && m_display->showsAt(static_cast<xcb_window_t>(room->winId()), global)) {
                *at = global;
                return true;
            }
        }
        return false;
    }

    ResultFile* m_out;
    ChangeLine m_front;
    ChangeLine m_roomFocus;
    QString m_shots;
    QString m_role;
    int m_shotsTaken = 0;
    QScopedPointer<Display> m_display;
    char m_letter = 0;
    bool m_control = false;
    // "tile_key" or "video_key"; empty for the title bar.
    QByteArray m_target;
    bool m_close = false;
};

}  // namespace room_key_steps
