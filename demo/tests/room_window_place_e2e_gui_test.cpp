// The room window a screen share hides comes back where the user left it:
// a lone host on an X screen of this program's own, under a window manager
// (openbox), moves its room window and shares its screen three times; after
// each share the window is back at that place.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QRect>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixtures/window_manager.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// The X server as the test reads and moves the room window.
class Display {
  public:
    Display() : m_connection(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Display() { xcb_disconnect(m_connection); }

    // The largest window the window manager lists (the room window, once
    // the class list is gone); 0 when none.
    xcb_window_t largestClient() {
        const xcb_atom_t list = atom("_NET_CLIENT_LIST");
        xcb_get_property_reply_t* clients = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, list, XCB_ATOM_WINDOW, 0, 1024), nullptr);
        xcb_window_t largest = 0;
        int area = 0;
        if (clients != nullptr && clients->format == 32) {
            const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(clients));
            for (int i = 0; i < xcb_get_property_value_length(clients) / 4; ++i) {
                const QRect place = placeOf(windows[i]);
                if (place.width() * place.height() > area && viewable(windows[i])) {
                    area = place.width() * place.height();
                    largest = windows[i];
                }
            }
        }
        std::free(clients);
        return largest;
    }
    // The window's inside on the screen; empty when it is gone.
    QRect placeOf(xcb_window_t window) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect place;
        if (geometry != nullptr && origin != nullptr)
            place = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        return place;
    }
    bool viewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool shown = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return shown;
    }
    // As a drag of its title would: the window manager moves it.
    void move(xcb_window_t window, const QPoint& to) {
        const uint32_t values[] = {static_cast<uint32_t>(to.x()), static_cast<uint32_t>(to.y())};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

  private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

class RoomWindowPlaceEndToEnd : public demo_test::LoneHostUnderWindowManager {};

TEST_F(RoomWindowPlaceEndToEnd, AfterEachScreenShareTheRoomWindowIsWhereTheUserLeftIt) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({}, "zh_CN"));
    demo_test::ScriptedUser& host = *m_lone.host;
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    Display display;
    xcb_window_t room = 0;
    const QPoint left(320, 160);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            room = display.largestClient();
            if (room != 0 && display.placeOf(room).topLeft() != left)
                display.move(room, left);
            return room != 0 && display.placeOf(room).topLeft() == left;
        },
        kDeadlineMs))
        << "the room window moved to 320,160: " << m_lone.report();
    const QSize size = display.placeOf(room).size();

    for (int share = 1; share <= 3; ++share) {
        SCOPED_TRACE(share);
        host.process->WriteLine("share_screen");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.lastValue("screen_sharing") == "1" && !display.viewable(room); }, kDeadlineMs))
            << m_lone.report();
        host.process->WriteLine("stop_screen");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                return host.lines().count("screen_stop_confirmed") == share &&
                       host.lastValue("screen_sharing") == "0" && display.viewable(room);
            },
            kDeadlineMs))
            << m_lone.report();
        // Wherever the window manager and the room put it while it came back.
        kivo_testing::waitUntil([&] { return display.placeOf(room).topLeft() == left; }, 5000);
        const QRect back = display.placeOf(room);
        EXPECT_EQ(back.topLeft(), left) << "at " << back.x() << "," << back.y();
        EXPECT_EQ(back.size(), size);
    }
}

}  // namespace
