// The X display as a person and a window manager meet the windows, for
// tests on a real X server (scripts/xvfb-test, scripts/xvfb-desktop-test):
// the pointer moved, pressed and released through XTEST; a window's
// window-manager name, owner, states and place read back; the full-screen
// state and the activation asked of the window manager as its own key, menu
// or window list does.
// Header-only: the program links xcb and xcb-xtest. Each object holds its
// own X connection; main thread.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kivo_testing {

class XDesktop {
  public:
    XDesktop() : m_connection(xcb_connect(nullptr, nullptr)) {}
    ~XDesktop() { xcb_disconnect(m_connection); }
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    void moveTo(const QPoint& at) {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(),
                            static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
        sync();
    }
    void press() { button(true); }
    void release() { button(false); }
    // Two clicks sent together, as a person's double-click reaches the
    // server: a wait between them on a loaded machine would outlast the
    // toolkit's double-click interval.
    void doubleClick() {
        for (int i = 0; i < 4; ++i)
            xcb_test_fake_input(m_connection, i % 2 == 0 ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1,
                                XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void click(const QPoint& at) {
        moveTo(at);
        press();
        release();
    }
    void drag(const QPoint& from, const QPoint& to) {
        moveTo(from);
        press();
        moveTo((from + to) / 2);
        moveTo(to);
        release();
    }

    // Puts `window` above its siblings, as a window manager does with the
    // window a person clicks (for displays without one).
    void raise(unsigned long window) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, static_cast<xcb_window_t>(window),
                             XCB_CONFIG_WINDOW_STACK_MODE, &above);
        sync();
    }

    // Where the window's inside stands on the screen as the X server has it
    // (not as the toolkit believes); empty when the window is gone.
    QRect placeOf(unsigned long window) {
        const auto id = static_cast<xcb_window_t>(window);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, id, root(), 0, 0), nullptr);
        QRect place;
        if (geometry != nullptr && origin != nullptr)
            place = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(origin);
        return place;
    }

    // The root's child (a managed window's frame, or a window that keeps the
    // window manager out) that holds `window`; 0 when it is gone.
    unsigned long topLevelOf(unsigned long window) {
        auto id = static_cast<xcb_window_t>(window);
        for (;;) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, id), nullptr);
            if (tree == nullptr)
                return 0;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root() || parent == XCB_NONE)
                return id;
            id = parent;
        }
    }
    // The topmost of the root's shown children at `at`: what a person sees
    // there, whichever program it belongs to.
    unsigned long topLevelAt(const QPoint& at) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root()), nullptr);
        if (tree == nullptr)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        unsigned long found = 0;
        // Bottom to top: the last that holds the point is on top.
        for (int i = xcb_query_tree_children_length(tree) - 1; i >= 0 && found == 0; --i) {
            if (viewable(children[i]) && placeOf(children[i]).contains(at))
                found = children[i];
        }
        std::free(tree);
        return found;
    }

    // The window's WM_TRANSIENT_FOR, 0 when it has none.
    unsigned long transientFor(unsigned long window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, static_cast<xcb_window_t>(window),
                             XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        unsigned long owner = 0;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
            owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return owner;
    }

    // Whether the window's _NET_WM_STATE holds the state named `state`
    // ("_NET_WM_STATE_SKIP_TASKBAR", ...).
    bool hasState(unsigned long window, const char* state) {
        return holdsAtom(static_cast<xcb_window_t>(window), "_NET_WM_STATE", atom(state));
    }
    // Whether the window's _NET_WM_WINDOW_TYPE holds `type`.
    bool hasWindowType(unsigned long window, const char* type) {
        return holdsAtom(static_cast<xcb_window_t>(window), "_NET_WM_WINDOW_TYPE", atom(type));
    }
    // Whether the window manager manages the window: it is in the root's
    // _NET_CLIENT_LIST, which a window list (wmctrl -l) shows whole.
    bool managed(unsigned long window) {
        return holdsAtom(root(), "_NET_CLIENT_LIST", static_cast<xcb_atom_t>(window),
                         XCB_ATOM_WINDOW);
    }
    // Whether the window keeps the window manager out (override-redirect).
    bool overrideRedirect(unsigned long window) {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_connection,
            xcb_get_window_attributes(m_connection, static_cast<xcb_window_t>(window)), nullptr);
        const bool bypass = reply != nullptr && reply->override_redirect;
        std::free(reply);
        return bypass;
    }

    // The window with the X input focus.
    unsigned long focus() {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const unsigned long window = reply != nullptr ? reply->focus : 0;
        std::free(reply);
        return window;
    }

    // Whether no other client holds the pointer: a window manager handling
    // a click holds it until it has passed the click on or kept it, and the
    // events after it wait. Takes a grab of its own and gives it back.
    bool pointerFree() {
        xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
            m_connection,
            xcb_grab_pointer(m_connection, 0, root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                             XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        const bool free = reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS;
        std::free(reply);
        if (free)
            xcb_ungrab_pointer(m_connection, XCB_CURRENT_TIME);
        sync();
        return free;
    }

    // Moves a top-level window as a drag of its title bar would (through the
    // window manager, when one runs).
    void moveWindow(unsigned long window, const QPoint& to) {
        const uint32_t values[] = {static_cast<uint32_t>(to.x()), static_cast<uint32_t>(to.y())};
        xcb_configure_window(m_connection, static_cast<xcb_window_t>(window),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
        sync();
    }

    // Resizes a top-level window as another program (or a window manager)
    // can: straight through the X server, whatever the window asks for.
    void resizeWindow(unsigned long window, const QSize& to) {
        const uint32_t values[] = {static_cast<uint32_t>(to.width()),
                                   static_cast<uint32_t>(to.height())};
        xcb_configure_window(m_connection, static_cast<xcb_window_t>(window),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        sync();
    }

    // The least size the window asks a window manager for (the minimum of
    // its WM_NORMAL_HINTS); empty when it asks for none.
    QSize leastSizeOf(unsigned long window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, static_cast<xcb_window_t>(window),
                             XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
            nullptr);
        QSize least;
        constexpr uint32_t kMinimumGiven = 1u << 4;
        if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 7 * 4) {
            const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            if ((hints[0] & kMinimumGiven) != 0)
                least = QSize(static_cast<int>(hints[5]), static_cast<int>(hints[6]));
        }
        std::free(reply);
        return least;
    }

    // The window's _NET_WM_NAME (UTF-8), empty when it has none.
    QString windowManagerName(unsigned long window) {
        const xcb_atom_t name = atom("_NET_WM_NAME");
        const xcb_atom_t utf8 = atom("UTF8_STRING");
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, static_cast<xcb_window_t>(window), name, utf8, 0,
                             1024),
            nullptr);
        QString text;
        if (reply != nullptr) {
            text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
            std::free(reply);
        }
        return text;
    }

    // Asks the window manager to add or remove the window's full-screen
    // state (_NET_WM_STATE), as a person does with its key or menu.
    void setFullScreenState(unsigned long window, bool on) {
        // _NET_WM_STATE_ADD / _REMOVE, from a normal application.
        askWindowManager(window, "_NET_WM_STATE",
                         {on ? 1u : 0u, atom("_NET_WM_STATE_FULLSCREEN"), 0, 1});
    }

    // Asks the window manager to bring the window up and give it the focus,
    // as a window list or a task bar does (wmctrl -a): a minimised window
    // comes back.
    void activate(unsigned long window) {
        // From a pager, as a person's choice.
        askWindowManager(window, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0});
    }
    // Whether the window is mapped and all its ancestors are: it is on the
    // screen, not minimised or hidden.
    bool viewable(unsigned long window) {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_connection,
            xcb_get_window_attributes(m_connection, static_cast<xcb_window_t>(window)), nullptr);
        const bool shown = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }

    // Binds each character of `text` past Latin-1 that no key has to a key
    // bound to nothing (the highest first, the lowest left to xdotool), and
    // leaves it bound: xdotool then types it on that key. By itself xdotool
    // binds it for its press only and binds the next a few milliseconds
    // later, and a loaded client may read the key map after that: a race no
    // client can win. Keys run out past the keyboard's spare codes.
    void bindMissingCharacters(const QString& text) {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count),
            nullptr);
        if (reply == nullptr)
            return;
        const int perKey = reply->keysyms_per_keycode;
        const xcb_keysym_t* read = xcb_get_keyboard_mapping_keysyms(reply);
        std::vector<xcb_keysym_t> keys(read, read + count * perKey);
        std::free(reply);
        const auto empty = [&](int key) {
            return std::all_of(keys.begin() + key * perKey, keys.begin() + (key + 1) * perKey,
                               [](xcb_keysym_t symbol) { return symbol == 0; });
        };
        int lowestEmpty = 0;
        while (lowestEmpty < count && !empty(lowestEmpty))
            ++lowestEmpty;
        int spare = count - 1;
        for (const uint character : text.toUcs4()) {
            const xcb_keysym_t symbol = 0x01000000 + character;
            if (character < 0x100 || std::find(keys.begin(), keys.end(), symbol) != keys.end())
                continue;
            while (spare > lowestEmpty && !empty(spare))
                --spare;
            if (spare <= lowestEmpty)
                break;
            keys[spare * perKey] = symbol;
            xcb_change_keyboard_mapping(m_connection, 1, static_cast<xcb_keycode_t>(first + spare),
                                        static_cast<uint8_t>(perKey), &keys[spare * perKey]);
        }
        sync();
    }

  private:
    // Sends the window manager the client message `type` about `window`.
    void askWindowManager(unsigned long window, const char* type, std::array<uint32_t, 4> data) {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof(message));
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window);
        message.type = atom(type);
        for (size_t i = 0; i < data.size(); ++i)
            message.data.data32[i] = data[i];
        xcb_send_event(m_connection, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        sync();
    }
    void button(bool down) {
        xcb_test_fake_input(m_connection, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1,
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    xcb_window_t root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    // Whether the 32-bit list `property` of `window` holds `wanted`.
    bool holdsAtom(xcb_window_t window, const char* property, uint32_t wanted,
                   xcb_atom_t type = XCB_ATOM_ATOM) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom(property), type, 0, 1024), nullptr);
        bool found = false;
        if (reply != nullptr && reply->format == 32) {
            const auto* held = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                found = found || held[i] == wanted;
        }
        std::free(reply);
        return found;
    }
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection,
            xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }
    // A round trip: the server has handled every request before it.
    void sync() {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
};

}  // namespace kivo_testing
