// An X display through the library's own xcb connection: RandR monitors as
// screens, the window manager's client list (or, without one, the mapped
// top-level windows) as windows, pixels read from the root window through
// MIT-SHM where the server offers it.
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/screen_capture/src/desktop.h"
#include "platform/screen_capture/src/x11_image_reader.h"
#include "platform/screen_capture/src/x11_under_painter.h"
#include "platform/screen_capture/src/x11_util.h"
#include "platform/screen_capture/src/x11_window_tracker.h"

namespace kivo {
namespace capture {

namespace {

// Owns a reply from xcb, which hands replies out as malloc memory that the caller must free. Null
// means the request failed, so callers test it before reading. Copying is deleted because two
// owners would free the same block twice.
template <typename T>
struct Reply {
    T* value = nullptr;
    explicit Reply(T* reply) : value(reply) {}
    ~Reply() { std::free(value); }
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    T* operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

// Runs on one connection that Open makes and the destructor closes. Grabs go through reader_ under
// a lock, leaving windows out goes to under_, and following a window goes to tracker_. The queries
// made here wait for the server's answer, so listing many windows costs many round trips.
class DisplayDesktop : public Desktop {
  public:
    // Returns null when DISPLAY is unset or empty, the server can't be reached, the screen doesn't
    // exist or its root is too shallow.
    static std::unique_ptr<DisplayDesktop> Open(WindowReport report) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            return nullptr;
        }
        int screen_number = 0;
        xcb_connection_t* connection = xcb_connect(display, &screen_number);
        // xcb_connect gives back an object even when it fails, so the error is asked for
        // separately and the object still has to be released.
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return nullptr;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // DISPLAY may name a screen: ":0.1" gives screen_number 1, so the iterator moves on once
        // from the first root. If the server has fewer roots, rem falls to 0 and the check below
        // refuses.
        for (int i = 0; i < screen_number && screens.rem; ++i) {
            xcb_screen_next(&screens);
        }
        // Grab copies four bytes for each pixel, so a root 16 bits deep, for example, is turned
        // down here.
        if (!screens.rem || screens.data->root_depth < 24) {
            xcb_disconnect(connection);
            return nullptr;
        }
        return std::unique_ptr<DisplayDesktop>(
            new DisplayDesktop(connection, screens.data, screen_number, std::move(report)));
    }

    // Members are destroyed only after this body has run, when the connection is already closed.
    // The helpers work over that connection, so they are reset by hand first.
    ~DisplayDesktop() override {
        tracker_.reset();
        under_.reset();
        reader_.reset();
        if (ewmh_ready_) {
            xcb_ewmh_connection_wipe(&ewmh_);
        }
        xcb_disconnect(connection_);
    }

    bool IsDisplay() const override { return true; }
    void PrepareCapture() override { under_->Prepare(); }
    void EndCapture() override { under_->Release(); }
    void Track(uint32_t window) override { tracker_->Track(window); }
    void SetLeftOut(const std::set<uint32_t>& windows) override { tracker_->SetLeftOut(windows); }
    void LeaveOut(const Area& area, const std::vector<HiddenWindow>& windows, Picture* picture) override {
        under_->LeaveOut(area, windows, picture);
    }
    bool GrabOwn(uint32_t window, const Area& area, Picture* picture) override {
        return under_->GrabOwn(window, area, picture);
    }
    bool UsesSharedMemory() const override { return reader_->shared_memory(); }

    // The toolkit's order: the primary monitor first, then the others in
    // RandR's order, so that a screen's ID is its place in the toolkit's list.
    std::vector<Screen> Screens() override {
        std::vector<Screen> screens;
        Reply<xcb_randr_get_monitors_reply_t> monitors(xcb_randr_get_monitors_reply(
            connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
        if (monitors) {
            xcb_randr_monitor_info_iterator_t it =
                xcb_randr_get_monitors_monitors_iterator(monitors.value);
            for (; it.rem; xcb_randr_monitor_info_next(&it)) {
                Screen screen;
                screen.primary = it.data->primary != 0;
                screen.name = AtomName(it.data->name);
                screen.area = Area{it.data->x, it.data->y, it.data->width, it.data->height};
                screens.push_back(screen);
            }
        }
        // With no monitor listed, the whole root stands in as one primary screen, so the list is
        // never empty and front() below is valid.
        if (screens.empty()) {
            Screen screen;
            screen.primary = true;
            screen.name = "screen";
            screen.area = RootArea();
            screens.push_back(screen);
        }
        auto primary = std::find_if(screens.begin(), screens.end(),
                                    [](const Screen& s) { return s.primary; });
        if (primary == screens.end()) {
            screens.front().primary = true;
        } else {
            // Moves the primary to the front and shifts those before it back by one, keeping their
            // order: A, B, C with C primary becomes C, A, B.
            std::rotate(screens.begin(), primary, primary + 1);
        }
        for (size_t i = 0; i < screens.size(); ++i) {
            screens[i].id = static_cast<uint32_t>(i + 1);
        }
        return screens;
    }

    std::vector<Window> Windows() override {
        std::vector<xcb_window_t> handles = ClientList();
        std::vector<Window> windows;
        for (xcb_window_t handle : handles) {
            Window window;
            window.handle = handle;
            if (!WindowArea(handle, &window.area) || window.area.width <= 1 ||
                window.area.height <= 1) {
                continue;
            }
            window.title = Title(handle);
            windows.push_back(window);
        }
        return windows;
    }

    bool WindowArea(uint32_t handle, Area* area) override {
        return X11WindowArea(connection_, root_, handle, area);
    }

    bool Viewable(uint32_t handle) override {
        // Viewable means that the window and its ancestors are all mapped. A window that no longer
        // exists gives no reply and counts as not viewable.
        Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, handle), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    bool Grab(const Area& area, uint32_t, Picture* picture) override {
        // Only the part on the root is read. For a 1920x1080 root and a 400x300 area at x -100, y
        // 50, inside is 300x300 at x 0, y 50, and the leftmost 100 columns stay black.
        const Area inside = area.Intersect(RootArea());
        if (inside.x == area.x && inside.y == area.y && inside.width == area.width &&
            inside.height == area.height) {
            // Every pixel is about to be overwritten, so clearing to black is skipped. If the read
            // fails, the picture may still hold old pixels.
            picture->Reshape(area.width, area.height);
        } else {
            picture->Resize(area.width, area.height);
        }
        // An area wholly off the root succeeds with a black picture; an area that is itself empty
        // fails.
        if (inside.Empty()) {
            return !area.Empty();
        }
        // Held until the rows are copied, since bytes points at memory this method doesn't own and
        // another Read could change it.
        std::lock_guard<std::mutex> lock(grab_mutex_);
        const uint8_t* bytes = reader_->Read(root_, inside.x, inside.y, inside.width, inside.height);
        if (!bytes) {
            return false;
        }
        for (int y = 0; y < inside.height; ++y) {
            const uint8_t* from = bytes + static_cast<size_t>(y) * inside.width * 4;
            // The reader's rows are inside.width pixels long, the picture's are area.width. In the
            // case of x -100 above, the first row lands 100 pixels, or 400 bytes, into the
            // picture.
            unsigned char* to = &picture->pixels[(static_cast<size_t>(y + inside.y - area.y) *
                                                      area.width +
                                                  (inside.x - area.x)) * 4];
            Picture::CopyOpaque(to, from, inside.width);
        }
        return true;
    }

    // Scales the window's first icon to 32x32 RGBA by picking one source pixel for each place,
    // without blending. When there is no usable icon it returns false and leaves rgba alone.
    bool Icon(uint32_t handle, std::vector<unsigned char>* rgba) override {
        if (!ewmh_ready_) {
            return false;
        }
        xcb_ewmh_get_wm_icon_reply_t icons;
        if (!xcb_ewmh_get_wm_icon_reply(&ewmh_, xcb_ewmh_get_wm_icon(&ewmh_, handle), &icons,
                                        nullptr)) {
            return false;
        }
        xcb_ewmh_wm_icon_iterator_t it = xcb_ewmh_get_wm_icon_iterator(&icons);
        bool found = false;
        // The property is the client's: its first icon must lie inside it.
        const uint64_t words = icons._reply ? static_cast<uint64_t>(xcb_get_property_value_length(icons._reply)) / 4 : 0;
        // The limit of 16384 keeps the index arithmetic below within 32 bits. The 2 counts the
        // width and height words ahead of the pixels, so a 48x48 icon needs 2 + 2304 words.
        if (it.rem && it.width > 0 && it.height > 0 && it.width <= 16384 && it.height <= 16384 &&
            2 + static_cast<uint64_t>(it.width) * it.height <= words) {
            rgba->assign(32 * 32 * 4, 0);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // For a 64x64 icon, x = 5 reads column 5 * 64 / 32 = 10.
                    const uint32_t argb = it.data[(y * it.height / 32) * it.width + x * it.width / 32];
                    unsigned char* to = &(*rgba)[(y * 32 + x) * 4];
                    to[0] = (argb >> 16) & 0xFF;
                    to[1] = (argb >> 8) & 0xFF;
                    to[2] = argb & 0xFF;
                    to[3] = (argb >> 24) & 0xFF;
                }
            }
            found = true;
        }
        xcb_ewmh_get_wm_icon_reply_wipe(&icons);
        return found;
    }

    // The checked request brings the server's error back here instead of into the event queue.
    // True means the server took the request; a window manager that redirects such requests may
    // still decide otherwise.
    bool Raise(uint32_t handle) override {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_void_cookie_t cookie =
            xcb_configure_window_checked(connection_, handle, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_generic_error_t* error = xcb_request_check(connection_, cookie);
        std::free(error);
        return error == nullptr;
    }

  private:
    DisplayDesktop(xcb_connection_t* connection, xcb_screen_t* screen, int screen_number, WindowReport report)
        : connection_(connection), screen_(screen), root_(screen->root),
          tracker_(new X11WindowTracker(connection, screen, std::move(report))) {
        Reply<xcb_shm_query_version_reply_t> shm(
            xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr));
        reader_.reset(new X11ImageReader(connection_, static_cast<bool>(shm)));
        under_.reset(new X11UnderPainter(connection_, screen_, screen_number, static_cast<bool>(shm)));
        // Without these atoms Icon returns false, ClientList walks the window tree and Title reads
        // WM_NAME. The flag also tells the destructor whether there is anything to wipe.
        ewmh_ready_ = xcb_ewmh_init_atoms_replies(&ewmh_, xcb_ewmh_init_atoms(connection_, &ewmh_),
                                                  nullptr) != 0;
        // The 0 creates the atom if it doesn't exist yet, so a window manager that starts later is
        // still recognised. The 8 is the length of the name.
        Reply<xcb_intern_atom_reply_t> wm_state(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, 8, "WM_STATE"), nullptr));
        wm_state_ = wm_state ? wm_state->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    // Frames nest their clients a level or two deep.
    static constexpr int kMaxFrameDepth = 4;

    Area RootArea() const { return Area{0, 0, screen_->width_in_pixels, screen_->height_in_pixels}; }

    std::string AtomName(xcb_atom_t atom) {
        Reply<xcb_get_atom_name_reply_t> name(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atom), nullptr));
        if (!name) {
            return "screen";
        }
        return std::string(xcb_get_atom_name_name(name.value),
                           static_cast<size_t>(xcb_get_atom_name_name_length(name.value)));
    }

    // Front to back.
    std::vector<xcb_window_t> ClientList() {
        std::vector<xcb_window_t> handles;
        if (ewmh_ready_) {
            xcb_ewmh_get_windows_reply_t clients;
            // The second request is made only when the first fails, so one reply at most fills
            // clients. The stacking list runs from bottom to top; the plain one goes by age, so
            // its reverse starts with the newest window.
            if (xcb_ewmh_get_client_list_stacking_reply(
                    &ewmh_, xcb_ewmh_get_client_list_stacking(&ewmh_, 0), &clients, nullptr) ||
                xcb_ewmh_get_client_list_reply(&ewmh_, xcb_ewmh_get_client_list(&ewmh_, 0),
                                               &clients, nullptr)) {
                // clients.windows points into the reply, so the handles are copied before the
                // wipe. A list that is present but empty is returned as it is, without trying the
                // tree.
                handles.assign(clients.windows, clients.windows + clients.windows_len);
                xcb_ewmh_get_windows_reply_wipe(&clients);
                std::reverse(handles.begin(), handles.end());
                return handles;
            }
        }
        // No client list: the viewable top-level windows, topmost first, each
        // as its client window where a window manager framed it.
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
        if (!tree) {
            return handles;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.value);
        const int count = xcb_query_tree_children_length(tree.value);
        for (int i = count - 1; i >= 0; --i) {
            Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, children[i]), nullptr));
            // Input-only windows have no pixels, and override-redirect ones, such as menus and
            // tooltips, bypass the window manager.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
                !attributes->override_redirect) {
                const xcb_window_t client = ClientOf(children[i], kMaxFrameDepth);
                handles.push_back(client ? client : children[i]);
            }
        }
        return handles;
    }

    bool HasWmState(xcb_window_t window) {
        if (wm_state_ == XCB_ATOM_NONE) {
            return false;
        }
        // Asks for 0 bytes of any type: the reply still names the property's type, which is
        // XCB_ATOM_NONE when the window lacks it.
        Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, wm_state_, XCB_ATOM_ANY, 0, 0),
            nullptr));
        return state && state->type != XCB_ATOM_NONE;
    }

    // The window itself or the first window below it that a window manager
    // marked as a client (WM_STATE), as frames hold their clients; 0 when
    // none within `depth` levels (then no window manager framed it).
    xcb_window_t ClientOf(xcb_window_t window, int depth) {
        if (HasWmState(window)) {
            return window;
        }
        // Bounds the recursion, which costs up to two round trips for each window. With
        // kMaxFrameDepth the frame itself and four levels below it are tested.
        if (depth <= 0) {
            return 0;
        }
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!tree) {
            return 0;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.value);
        const int count = xcb_query_tree_children_length(tree.value);
        for (int i = count - 1; i >= 0; --i) {
            if (const xcb_window_t client = ClientOf(children[i], depth - 1)) {
                return client;
            }
        }
        return 0;
    }

    std::string Title(xcb_window_t handle) {
        if (ewmh_ready_) {
            xcb_ewmh_get_utf8_strings_reply_t name;
            if (xcb_ewmh_get_wm_name_reply(&ewmh_, xcb_ewmh_get_wm_name(&ewmh_, handle), &name,
                                           nullptr)) {
                std::string title(name.strings, name.strings_len);
                xcb_ewmh_get_utf8_strings_reply_wipe(&name);
                return title;
            }
        }
        // The 256 counts 32-bit units, so at most 1024 bytes of the title are read.
        Reply<xcb_get_property_reply_t> name(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, handle, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256),
            nullptr));
        // A missing property has format 0 and gives an empty title. One of a type other than
        // STRING comes back without bytes and so ends up empty too.
        if (!name || name->format != 8) {
            return std::string();
        }
        return std::string(static_cast<const char*>(xcb_get_property_value(name.value)),
                           static_cast<size_t>(xcb_get_property_value_length(name.value)));
    }

    xcb_connection_t* connection_;
    // Points into the connection's setup data, so it is valid only while connection_ is open.
    xcb_screen_t* screen_;
    xcb_window_t root_;
    xcb_ewmh_connection_t ewmh_{};
    bool ewmh_ready_ = false;
    xcb_atom_t wm_state_ = XCB_ATOM_NONE;
    std::unique_ptr<X11UnderPainter> under_;  // these go before the connection
    std::unique_ptr<X11WindowTracker> tracker_;
    std::mutex grab_mutex_;
    std::unique_ptr<X11ImageReader> reader_;  // under grab_mutex_
};

}  // namespace

std::unique_ptr<Desktop> OpenDisplayDesktop(WindowReport report) {
    return DisplayDesktop::Open(std::move(report));
}

}  // namespace capture
}  // namespace kivo
