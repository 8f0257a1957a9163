/*
 * Follows one window of an X display and reports when it is moved, resized, mapped, unmapped,
 * covered or destroyed. Track selects the events and records the starting state without reporting
 * it; a thread started by the first tracked window then passes events to Handle. Handle mostly
 * takes an event as a cue to ask the server for the present state, compares that with what was
 * recorded, and reports the differences. The mutex guards the recorded state and the set of
 * left-out windows, and is released before any report.
 */
#include "platform/screen_capture/src/x11_window_tracker.h"

#include <cstring>
#include <vector>

#include "platform/screen_capture/src/callback_slots.h"
#include "platform/screen_capture/src/x11_util.h"

namespace kivo {
namespace capture {

namespace {

// The state number that the first field of WM_STATE holds for an iconified window.
constexpr uint32_t kIconicState = 3;

// What of `area` no rectangle of `covers` hides.
std::vector<Area> Uncovered(const Area& area, const std::vector<Area>& covers) {
    // Starts with the whole area and cuts every cover out of the pieces that are left; an empty
    // result means fully hidden. For a 100 x 100 area, a cover of the top 40 rows leaves one piece
    // of 60 rows, and a second cover over those leaves nothing.
    std::vector<Area> left{area};
    for (const Area& cover : covers) {
        std::vector<Area> next;
        for (const Area& piece : left) {
            const Area common = piece.Intersect(cover);
            if (common.Empty()) {
                next.push_back(piece);
                continue;
            }
            const int right = piece.x + piece.width;
            const int bottom = piece.y + piece.height;
            // The strips do not overlap: above and below take the piece's full width, left and
            // right only the rows of the common part. Where the cover reaches an edge, the strip
            // there has no width or height and is dropped.
            const Area parts[] = {
                {piece.x, piece.y, piece.width, common.y - piece.y},                                      // above
                {piece.x, common.y + common.height, piece.width, bottom - common.y - common.height},     // below
                {piece.x, common.y, common.x - piece.x, common.height},                                   // left
                {common.x + common.width, common.y, right - common.x - common.width, common.height},     // right
            };
            for (const Area& part : parts) {
                if (!part.Empty()) {
                    next.push_back(part);
                }
            }
        }
        left.swap(next);
    }
    return left;
}

}  // namespace

// Neither the thread nor any event selection exists until Track is given a window.
X11WindowTracker::X11WindowTracker(xcb_connection_t* connection, xcb_screen_t* screen, Report report)
    : connection_(connection), screen_(screen), report_(std::move(report)) {
    wm_state_ = Atom("WM_STATE");
    net_wm_state_ = Atom("_NET_WM_STATE");
    hidden_ = Atom("_NET_WM_STATE_HIDDEN");
}

X11WindowTracker::~X11WindowTracker() {
    // No thread means that no window was ever tracked, so there is no wake window to remove
    // either.
    if (!thread_.joinable()) {
        return;
    }
    // A message to our own window ends the thread's wait for events.
    xcb_client_message_event_t message;
    // The whole event is sent to the server, so fields not set below must not hold stray bytes.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = wake_;
    message.type = XCB_ATOM_NONE;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is this connection.
    xcb_send_event(connection_, 0, wake_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    thread_.join();
    // Destroyed only after the join, as the loop recognises its message by this window.
    xcb_destroy_window(connection_, wake_);
    xcb_flush(connection_);
}

xcb_atom_t X11WindowTracker::Atom(const char* name) {
    return InternAtom(connection_, name);
}

// Nothing is recomputed here: the new set counts from the next coverage check, in Track or on the
// next event handled.
void X11WindowTracker::SetLeftOut(const std::set<uint32_t>& windows) {
    std::lock_guard<std::mutex> lock(mutex_);
    left_out_ = windows;
}

// Tracking the same window again keeps its recorded state. A window of 0 ends the tracking but
// leaves the thread waiting for later use.
void X11WindowTracker::Track(uint32_t window) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (window == tracked_.window) {
        return;
    }
    if (tracked_.window) {
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(connection_, tracked_.window, XCB_CW_EVENT_MASK, &none);
    }
    tracked_ = Tracked();
    if (!window) {
        xcb_flush(connection_);
        return;
    }
    if (!thread_.joinable()) {
        wake_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, 0, wake_, screen_->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        // Other windows' changes decide whether the tracked one is covered.
        const uint32_t root_events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, screen_->root, XCB_CW_EVENT_MASK, &root_events);
        // The mutex is still held, so the thread cannot handle an event before the starting state
        // below is complete.
        thread_ = std::thread([this] { Loop(); });
    }
    // Selected before the state is read. A change in between is then either in what is read or
    // arrives as an event; the other order could miss it.
    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
    tracked_.window = window;
    X11WindowArea(connection_, screen_->root, window, &tracked_.area);
    tracked_.mapped = MappedNow(window);
    // Remembered so that a later map is reported as restored and not merely as shown.
    tracked_.iconic = !tracked_.mapped && Iconic(window);
    tracked_.covered = tracked_.mapped && Covered(window, tracked_.area);
}

void X11WindowTracker::Loop() {
    MarkLibraryThread("kivo_capture_x");
    for (;;) {
        xcb_generic_event_t* event = xcb_wait_for_event(connection_);
        if (!event) {  // the connection broke
            return;
        }
        // The top bit marks events sent by other clients. Errors of unchecked requests, such as
        // one on a window already gone, also arrive here, with type 0, and Handle ignores them.
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CLIENT_MESSAGE &&
            reinterpret_cast<xcb_client_message_event_t*>(event)->window == wake_) {
            std::free(event);
            return;
        }
        Handle(event);
        std::free(event);
    }
}

bool X11WindowTracker::MappedNow(xcb_window_t window) {
    auto attributes = TakeReply(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr));
    // Viewable requires every ancestor to be mapped too, so a window inside an unmapped frame does
    // not count.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// WM_STATE iconic, or hidden in the window manager's state.
bool X11WindowTracker::Iconic(xcb_window_t window) {
    // Asked for with its own type, so a property of another type yields no value and fails the
    // length check.
    auto state = TakeReply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, wm_state_, wm_state_, 0, 2), nullptr));
    if (state && state->format == 32 && xcb_get_property_value_length(state.get()) >= 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(state.get())) == kIconicState) {
        return true;
    }
    auto net = TakeReply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, net_wm_state_, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!net || net->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(net.get()));
    // The length is in bytes, each atom taking 4. At most 32 atoms were asked for.
    const int count = xcb_get_property_value_length(net.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == hidden_) {
            return true;
        }
    }
    return false;
}

// Whether the viewable windows above the window's top-level one, left-out
// windows aside, hide all of its area.
bool X11WindowTracker::Covered(xcb_window_t window, const Area& area) {
    // Reads left_out_, so the caller holds the mutex. A server that gives no window tree makes the
    // answer "not covered".
    xcb_window_t top = window;
    for (int depth = 0; depth < 64; ++depth) {
        auto tree = TakeReply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, top), nullptr));
        if (!tree) {
            return false;
        }
        if (tree->parent == screen_->root) {
            break;
        }
        top = tree->parent;
    }
    auto tree = TakeReply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr));
    if (!tree) {
        return false;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    int above = 0;
    // Children come bottom to top, so those after `top` lie above it. If `top` is not among them,
    // `above` ends at count, no cover is collected and the window counts as uncovered.
    while (above < count && children[above] != top) {
        ++above;
    }
    std::vector<xcb_get_window_attributes_cookie_t> attributes;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_window_t> windows;
    for (int i = above + 1; i < count; ++i) {
        if (left_out_.count(children[i])) {
            continue;
        }
        // Kept in step with the two cookie lists, since skipped windows make the index differ from
        // that in `children`.
        windows.push_back(children[i]);
        attributes.push_back(xcb_get_window_attributes(connection_, children[i]));
        geometries.push_back(xcb_get_geometry(connection_, children[i]));
    }
    std::vector<Area> covers;
    for (size_t i = 0; i < windows.size(); ++i) {
        auto attribute = TakeReply(xcb_get_window_attributes_reply(connection_, attributes[i], nullptr));
        auto geometry = TakeReply(xcb_get_geometry_reply(connection_, geometries[i], nullptr));
        if (attribute && geometry && attribute->map_state == XCB_MAP_STATE_VIEWABLE &&
            attribute->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
            // A shaped window (a frame around the target) covers only its shape.
            const Area bounds{geometry->x, geometry->y, geometry->width + 2 * geometry->border_width,
                              geometry->height + 2 * geometry->border_width};
            // The bounds include the border on both sides: a 200 x 100 window with a border of 2
            // hides 204 x 104.
            for (const Area& part : X11ShapedParts(connection_, windows[i], bounds)) {
                covers.push_back(part);
            }
        }
    }
    // Several windows may hide the area together. An empty area is never covered.
    return !area.Empty() && Uncovered(area, covers).empty();
}

// Reports are collected under the lock and made after it is released, so the receiver may call
// Track or SetLeftOut without a deadlock.
void X11WindowTracker::Handle(const xcb_generic_event_t* event) {
    std::vector<std::pair<int, Area>> statuses;
    xcb_window_t window = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Tracked& tracked = tracked_;
        // Copied because a destroy resets the record, and the report still has to name the window.
        window = tracked.window;
        if (!window) {
            return;
        }
        const uint8_t type = event->response_type & 0x7F;
        xcb_window_t about = 0;
        switch (type) {
            case XCB_DESTROY_NOTIFY:
                about = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
                break;
            case XCB_UNMAP_NOTIFY:
                about = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
                break;
            case XCB_MAP_NOTIFY:
                about = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
                break;
            case XCB_CONFIGURE_NOTIFY:
                about = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
                break;
            case XCB_REPARENT_NOTIFY:
                about = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
                break;
            default:
                return;  // property changes are read when the window is unmapped
        }
        // A tracked top-level window can be announced twice, through its own selection and through
        // the root's. The mapped flag, and the reset on destroy, keep the second notice from being
        // reported again.
        if (about == window) {
            if (type == XCB_DESTROY_NOTIFY) {
                statuses.emplace_back(KIVO_CAPTURE_WINDOW_DESTROYED, tracked.area);
                tracked = Tracked();
            } else if (type == XCB_UNMAP_NOTIFY) {
                // A destroyed window is unmapped first; by now it is gone and
                // its destroy notice, which follows, tells it.
                auto exists = TakeReply(xcb_get_window_attributes_reply(
                    connection_, xcb_get_window_attributes(connection_, window), nullptr));
                if (tracked.mapped && exists) {
                    tracked.mapped = false;
                    tracked.iconic = Iconic(window);
                    // Cleared without a report, so that the comparison below does not add an
                    // uncovered status to a window that just vanished from view.
                    tracked.covered = false;
                    statuses.emplace_back(tracked.iconic ? KIVO_CAPTURE_WINDOW_MINIMIZED : KIVO_CAPTURE_WINDOW_HIDDEN,
                                          tracked.area);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                if (!tracked.mapped) {
                    tracked.mapped = true;
                    // Read before the report, which then carries the present area, and the check
                    // below finds no move since the unmap to report.
                    X11WindowArea(connection_, screen_->root, window, &tracked.area);
                    statuses.emplace_back(tracked.iconic ? KIVO_CAPTURE_WINDOW_RESTORED : KIVO_CAPTURE_WINDOW_SHOWN,
                                          tracked.area);
                    tracked.iconic = false;
                }
            }
        }
        // Its place, and whether it is covered, after any change of any window.
        if (tracked.window) {
            // The place is asked of the server, not taken from the event, so older events still
            // queued find nothing new. A change from 800 x 600 at 0,0 to 900 x 600 at 10,0 gives a
            // single resized status, whose area holds the new position as well.
            Area area;
            if (X11WindowArea(connection_, screen_->root, window, &area)) {
                if (area.width != tracked.area.width || area.height != tracked.area.height) {
                    statuses.emplace_back(KIVO_CAPTURE_WINDOW_RESIZED, area);
                } else if (area.x != tracked.area.x || area.y != tracked.area.y) {
                    statuses.emplace_back(KIVO_CAPTURE_WINDOW_MOVED, area);
                }
                tracked.area = area;
            }
            // Uses the area just updated, so a move or resize is reported before the change of
            // coverage it caused. An unmapped window is never covered.
            const bool covered = tracked.mapped && Covered(window, tracked.area);
            if (covered != tracked.covered) {
                tracked.covered = covered;
                statuses.emplace_back(covered ? KIVO_CAPTURE_WINDOW_COVERED : KIVO_CAPTURE_WINDOW_UNCOVERED,
                                      tracked.area);
            }
        }
    }
    for (const auto& status : statuses) {
        report_(status.first, window, status.second);
    }
}

}  // namespace capture
}  // namespace kivo
