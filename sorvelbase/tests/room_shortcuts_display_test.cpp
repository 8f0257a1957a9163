// Room keys pressed while another program has the focus, on a virtual X
// display: key presses come through XTEST, the other program is a window
// of an X connection of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include "old_controllers/settings/kivo_room_shortcuts.h"
#include "platform/desktop/global_hot_keys.h"
#include "support/room_shortcuts_world.h"
#include "testing/qt_wait.h"
#include "testing/x_keyboard.h"

namespace {

using kivo_testing::waitUntil;

// X keysyms name symbols, not keys. Faked input and key grabs want key codes, so these go through
// keycode() and the keyboard map of the running server.
constexpr xcb_keysym_t kControlSym = 0xffe3;
constexpr xcb_keysym_t kPeriodSym = 0x2e;
constexpr xcb_keysym_t kCapsLockSym = 0xffe5;
constexpr xcb_keysym_t kNumLockSym = 0xff7f;

// Another X client with a focused window that notes the keys it receives.
class OtherProgram {
  public:
    // Opens a second connection to the display in DISPLAY, so the server treats this window as
    // another client's. Only key presses are selected, so releases are not reported. Requests are
    // buffered, hence the flush at the end.
    OtherProgram() {
        m_connection = xcb_connect(nullptr, nullptr);
        m_symbols = xcb_key_symbols_alloc(m_connection);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    ~OtherProgram() {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    // Returns whether the focus really arrived. The server refuses the focus to a window that is
    // not viewable yet, and asking for the focus afterwards waits until the request was handled.
    // Tests therefore call this until it succeeds.
    bool takeFocus() {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        auto* reply = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const bool focused = reply != nullptr && reply->focus == m_window;
        std::free(reply);
        return focused;
    }

    // Ctrl+. pressed and released on the server's keyboard.
    void pressCtrlPeriod() {
        const xcb_keycode_t control = keycode(kControlSym);
        const xcb_keycode_t period = keycode(kPeriodSym);
        // Control goes down first and comes up last, so the period is pressed while Control is
        // held.
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, control, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, period, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, period, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, control, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // Caps Lock and Num Lock pressed once each: both locks change state.
    void toggleLocks() {
        // A lock changes with a full press and release, so a second call brings both back to where
        // they were.
        for (xcb_keysym_t lock : {kCapsLockSym, kNumLockSym}) {
            const xcb_keycode_t code = keycode(lock);
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(m_connection);
    }

    // The lock bits of the keyboard's state as the server reports it.
    quint16 lockState() {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        auto* reply = xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, screen->root), nullptr);
        // Other modifier and button bits are masked out, so the result can be compared exactly.
        // Num Lock is taken to be on the second modifier. A failed query reads as no locks.
        const quint16 state = reply != nullptr ? reply->mask & (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2) : 0;
        std::free(reply);
        return state;
    }

    // The number of "." presses its window has received so far.
    int periodsReceived() {
        // Polling removes the events from the queue, so the count is kept in the member and grows
        // over the calls.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The top bit of the type marks events sent by a client; without the mask such a press
            // would not compare equal.
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
                reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keycode(kPeriodSym))
                ++m_periods;
            std::free(event);
        }
        return m_periods;
    }

    // Grabs Ctrl+. itself, as another program holding the key would.
    void holdCtrlPeriod() {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        xcb_grab_key(m_connection, 1, screen->root, XCB_MOD_MASK_CONTROL, keycode(kPeriodSym),
                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // The reply is of no interest, but waiting for it means the server has handled the grab,
        // so a later grab from another connection is sure to meet it.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

  private:
    xcb_keycode_t keycode(xcb_keysym_t sym) { return kivo_testing::keycodeOf(m_symbols, sym); }

    xcb_connection_t* m_connection = nullptr;
    xcb_key_symbols_t* m_symbols = nullptr;
    xcb_window_t m_window = 0;
    int m_periods = 0;
};

using RoomShortcutsDisplayTest = sorvel_test::RoomShortcutsWorld;

// Follows one key through a share: with the main window hidden it acts on the room although
// another window has the focus, and after the share the same press lands in that window.
TEST_F(RoomShortcutsDisplayTest, CtrlPeriodReachesTheRoomFromAnotherProgramOnlyWhileSharing) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    controller->onRoomLogin();
    KivoRoomShortcuts* shortcuts = controller->roomShortcuts();
    ASSERT_NE(shortcuts, nullptr);
    OtherProgram other;
    ASSERT_TRUE(waitUntil([&] { return other.takeFocus(); }));

    emit share.mainWindowVisibleRequest(false);
    EXPECT_EQ(shortcuts->keysFromOtherPrograms().size(), 2);
    other.pressCtrlPeriod();
    ASSERT_TRUE(waitUntil([&] { return av.calls.size() == 1; }));
    EXPECT_EQ(av.calls, QStringList{"microphone:1"});

    // After the share the key is the focused program's again.
    emit share.stopScreenShare();
    EXPECT_TRUE(shortcuts->keysFromOtherPrograms().isEmpty());
    other.pressCtrlPeriod();
    ASSERT_TRUE(waitUntil([&] { return other.periodsReceived() == 1; }));
    // The other program has its key by now; running what is queued gives a stray microphone call
    // the chance to show before the count is checked.
    kivo_testing::drainQueued();
    EXPECT_EQ(av.calls.size(), 1);
}

// X matches a grab against the exact modifier state, so Ctrl+. with Caps Lock on is a different
// combination from Ctrl+. alone. One grab() must therefore cover the lock states too.
TEST_F(RoomShortcutsDisplayTest, AGrabbedKeyActsWithCapsLockAndNumLockOn) {
    OtherProgram other;
    ASSERT_TRUE(waitUntil([&] { return other.takeFocus(); }));
    GlobalHotKeys keys;
    ASSERT_TRUE(keys.grab("Ctrl+."));
    QStringList activated;
    QObject::connect(&keys, &GlobalHotKeys::activated, [&](const QString& key) { activated << key; });
    other.toggleLocks();
    ASSERT_TRUE(waitUntil([&] { return other.lockState() == (XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2); }));
    other.pressCtrlPeriod();
    EXPECT_TRUE(waitUntil([&] { return activated.size() == 1; }));
    // The locks belong to the server's keyboard and outlast this test, so they are switched off
    // again for the tests after it.
    other.toggleLocks();
    ASSERT_TRUE(waitUntil([&] { return other.lockState() == 0; }));
    EXPECT_EQ(activated, QStringList{"Ctrl+."});
}

// The other program has to grab first, as the server gives a combination to one client at a time.
TEST_F(RoomShortcutsDisplayTest, AKeyAnotherProgramHoldsIsLeftToIt) {
    OtherProgram other;
    other.holdCtrlPeriod();
    GlobalHotKeys keys;
    // Shows that the refusal below is about this one key and not about missing support; Ctrl+, can
    // still be grabbed, and the refused key is not listed.
    ASSERT_TRUE(keys.isAvailable());
    EXPECT_FALSE(keys.grab("Ctrl+."));
    EXPECT_TRUE(keys.grab("Ctrl+,"));
    EXPECT_EQ(keys.grabbed(), QStringList{"Ctrl+,"});
    EXPECT_FALSE(keys.grab("Ctrl+F1")) << "only printable keys";
}

}  // namespace
