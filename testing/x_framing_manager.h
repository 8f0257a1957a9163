// A reparenting window manager of a test's own, for an X display that has
// none (scripts/xvfb-test), that frames each window its program maps the way
// a desktop's manager does at its busiest: it puts the window into a frame
// that stands at the screen's corner and moves the window inside the frame
// (a change the toolkit hears of, and then asks the server where the window
// stands: at the corner); only once the test releases it does the frame go
// where the window asked to be, and both map, with no word to the window,
// which stands where it asked. A window its program unmaps leaves its frame
// for the root again; mapped anew it is framed anew.
//
// Moves and resizes a framed window asks for are carried out on the frame
// and told to the window as a manager tells them. Focus, stacking and
// decorations are left alone. The manager works on a thread and an X
// connection of its own; every member is for the test's main thread.
// Header-only: the program links xcb.
#pragma once

#include <poll.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace kivo_testing {

class XFramingManager {
  public:
    XFramingManager() : m_connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(m_connection) != 0)
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* refused = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, m_root,
                                                               XCB_CW_EVENT_MASK, &mask));
        // Another manager holds the root's redirection.
        if (refused != nullptr) {
            std::free(refused);
            return;
        }
        m_running = true;
        m_thread = std::thread([this] { run(); });
    }
    ~XFramingManager() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_connection);
    }
    XFramingManager(const XFramingManager&) = delete;
    XFramingManager& operator=(const XFramingManager&) = delete;

    bool running() const { return m_running; }

    // How many windows wait in their frame at the corner.
    int held() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_held.size());
    }

    // Every window waiting at the corner goes to its place and maps.
    void release() { m_releases.fetch_add(1); }

  private:
    struct Frame {
        xcb_window_t frame = 0;
        int16_t x = 0;  // where the window asked to stand
        int16_t y = 0;
    };

    void run() {
        pollfd watched{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        int released = 0;
        while (!m_stop && xcb_connection_has_error(m_connection) == 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                handle(event);
                std::free(event);
            }
            if (m_releases.load() != released) {
                released = m_releases.load();
                placeHeld();
            }
            xcb_flush(m_connection);
            poll(&watched, 1, 20);
        }
    }

    void handle(xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
            case XCB_CONFIGURE_REQUEST:
                configure(reinterpret_cast<xcb_configure_request_event_t*>(event));
                break;
            case XCB_MAP_REQUEST:
                frame(reinterpret_cast<xcb_map_request_event_t*>(event)->window);
                break;
            case XCB_UNMAP_NOTIFY: {
                auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
                if (m_frames.count(unmap->window) != 0 && unmap->event != m_root)
                    unframe(unmap->window, true);
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                auto* destroy = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
                if (m_frames.count(destroy->window) != 0)
                    unframe(destroy->window, false);
                break;
            }
            default:
                break;
        }
    }

    void configure(const xcb_configure_request_event_t* request) {
        const auto found = m_frames.find(request->window);
        if (found == m_frames.end()) {
            // Not framed: as asked.
            std::vector<uint32_t> values;
            const uint16_t fields[] = {XCB_CONFIG_WINDOW_X, XCB_CONFIG_WINDOW_Y,
                                       XCB_CONFIG_WINDOW_WIDTH, XCB_CONFIG_WINDOW_HEIGHT,
                                       XCB_CONFIG_WINDOW_BORDER_WIDTH};
            const int32_t asked[] = {request->x, request->y, request->width, request->height,
                                     request->border_width};
            uint16_t mask = 0;
            for (int i = 0; i < 5; ++i) {
                if ((request->value_mask & fields[i]) != 0) {
                    mask |= fields[i];
                    values.push_back(static_cast<uint32_t>(asked[i]));
                }
            }
            xcb_configure_window(m_connection, request->window, mask, values.data());
            return;
        }
        Frame& frame = found->second;
        if ((request->value_mask & XCB_CONFIG_WINDOW_X) != 0)
            frame.x = request->x;
        if ((request->value_mask & XCB_CONFIG_WINDOW_Y) != 0)
            frame.y = request->y;
        xcb_get_geometry_reply_t* now = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, request->window), nullptr);
        if (now == nullptr)
            return;
        const uint32_t width =
            (request->value_mask & XCB_CONFIG_WINDOW_WIDTH) != 0 ? request->width : now->width;
        const uint32_t height =
            (request->value_mask & XCB_CONFIG_WINDOW_HEIGHT) != 0 ? request->height : now->height;
        std::free(now);
        const uint32_t size[] = {width, height};
        xcb_configure_window(m_connection, request->window,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        bool waiting;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            waiting = m_held.count(request->window) != 0;
        }
        // A window still at the corner goes to its new place on release.
        if (waiting)
            return;
        const uint32_t place[] = {static_cast<uint32_t>(frame.x), static_cast<uint32_t>(frame.y),
                                  width, height};
        xcb_configure_window(m_connection, frame.frame,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             place);
        tell(request->window, frame.x, frame.y, width, height);
    }

    void frame(xcb_window_t window) {
        xcb_get_geometry_reply_t* asked =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (asked == nullptr)
            return;
        Frame frame;
        frame.frame = xcb_generate_id(m_connection);
        frame.x = asked->x;
        frame.y = asked->y;
        const uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_grab_server(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, frame.frame, m_root, 0, 0,
                          asked->width, asked->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, events);
        xcb_change_save_set(m_connection, XCB_SET_MODE_INSERT, window);
        xcb_reparent_window(m_connection, window, frame.frame, 1, 0);
        xcb_ungrab_server(m_connection);
        // The change of place inside the frame: the toolkit asks where the
        // window now stands and hears the corner.
        const uint32_t inside[] = {0, 0};
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                             inside);
        std::free(asked);
        m_frames[window] = frame;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held[window] = frame.frame;
    }

    void placeHeld() {
        std::map<xcb_window_t, xcb_window_t> held;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            held.swap(m_held);
        }
        for (const auto& entry : held) {
            const auto found = m_frames.find(entry.first);
            if (found == m_frames.end())
                continue;
            const uint32_t place[] = {static_cast<uint32_t>(found->second.x),
                                      static_cast<uint32_t>(found->second.y)};
            xcb_configure_window(m_connection, entry.second,
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
            xcb_map_window(m_connection, entry.first);
            xcb_map_window(m_connection, entry.second);
        }
    }

    // The window left its frame: withdrawn by its program (back to the root
    // where the frame stood), or destroyed.
    void unframe(xcb_window_t window, bool withdrawn) {
        const Frame frame = m_frames[window];
        m_frames.erase(window);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held.erase(window);
        }
        if (withdrawn) {
            xcb_reparent_window(m_connection, window, m_root, frame.x, frame.y);
            xcb_change_save_set(m_connection, XCB_SET_MODE_DELETE, window);
        }
        xcb_destroy_window(m_connection, frame.frame);
    }

    // As a manager tells a window it moved: its place on the root.
    void tell(xcb_window_t window, int16_t x, int16_t y, uint32_t width, uint32_t height) {
        xcb_configure_notify_event_t notice;
        std::memset(&notice, 0, sizeof(notice));
        notice.response_type = XCB_CONFIGURE_NOTIFY;
        notice.event = window;
        notice.window = window;
        notice.above_sibling = XCB_NONE;
        notice.x = x;
        notice.y = y;
        notice.width = static_cast<uint16_t>(width);
        notice.height = static_cast<uint16_t>(height);
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&notice));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    bool m_running = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_releases{0};
    std::thread m_thread;
    // The manager's thread alone: window -> its frame.
    std::map<xcb_window_t, Frame> m_frames;
    mutable std::mutex m_mutex;
    std::map<xcb_window_t, xcb_window_t> m_held;  // window -> frame, at the corner
};

}  // namespace kivo_testing
