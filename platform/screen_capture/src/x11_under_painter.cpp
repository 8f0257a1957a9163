/*
 * Builds the picture of a desktop area as if certain windows were not there, and reads single
 * windows whole. LeaveOut turns each left-out window into a hole in the frame, then fills the
 * holes from the desktop background and the remaining top-level windows. GrabOwn copies one window
 * from its top-level window's pixmap instead. Both redirect the windows first if Prepare has not,
 * and redirection stays on after Release. One mutex guards the background window, the redirection
 * flag and the image reader, whose buffer the next read overwrites.
 */
#include "platform/screen_capture/src/x11_under_painter.h"
#include "platform/screen_capture/src/x11_util.h"

#include <xcb/composite.h>
#include <xcb/shape.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace kivo {
namespace capture {

namespace {

// The property that marks a capture's own background window.
constexpr char kUnderMark[] = "_KIVO_CAPTURE_UNDER";
// What wallpaper setters name their pixmap by, for compositing managers.
constexpr char kWallpaper[] = "_XROOTPMAP_ID";

}  // namespace

X11UnderPainter::X11UnderPainter(xcb_connection_t* connection, xcb_screen_t* screen, int screen_number,
                                 bool shared_memory)
    : connection_(connection), screen_(screen), reader_(connection, shared_memory) {
    const xcb_query_extension_reply_t* composite = xcb_get_extension_data(connection_, &xcb_composite_id);
    if (composite && composite->present) {
        auto version = TakeReply(xcb_composite_query_version_reply(
            connection_, xcb_composite_query_version(connection_, 0, 2), nullptr));
        // 0.2 is the first version that can name a window's pixmap, which GrabOwn needs. A version
        // such as 1.0 passes by its major number alone.
        composite_ = version && (version->major_version > 0 || version->minor_version >= 2);
    }
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    shape_ = shape && shape->present;
    under_mark_ = InternAtom(connection_, kUnderMark);
    // The selection a compositing manager of this screen holds.
    manager_selection_ = InternAtom(connection_, "_NET_WM_CM_S" + std::to_string(screen_number));
    wallpaper_ = InternAtom(connection_, kWallpaper);
}

// The connection must still be open here: both this and the reader's destructor send requests on
// it.
X11UnderPainter::~X11UnderPainter() {
    // The redirection ends with the connection.
    Release();
}

void X11UnderPainter::Prepare() {
    std::lock_guard<std::mutex> lock(mutex_);
    RedirectLocked();
}

// May be called repeatedly, or with no background window. A later LeaveOut makes a new one when it
// needs it.
void X11UnderPainter::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    DropBackgroundLocked();
}

void X11UnderPainter::DropBackgroundLocked() {
    if (background_) {
        xcb_destroy_window(connection_, background_);
        background_ = 0;
        xcb_flush(connection_);
    }
}

bool X11UnderPainter::CompositingManagerRuns() {
    if (manager_selection_ == XCB_ATOM_NONE) {
        return false;
    }
    auto owner = TakeReply(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, manager_selection_), nullptr));
    // Who owns the selection does not matter, only that somebody does.
    return owner && owner->owner != XCB_NONE;
}

xcb_pixmap_t X11UnderPainter::Wallpaper() {
    if (wallpaper_ == XCB_ATOM_NONE) {
        return 0;
    }
    auto property = TakeReply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, screen_->root, wallpaper_, XCB_ATOM_PIXMAP, 0, 1),
        nullptr));
    // The property was asked for as one 32-bit unit. A missing one, or one of another type, comes
    // back without those 4 bytes and counts as no wallpaper.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 4) {
        return 0;
    }
    return *static_cast<const xcb_pixmap_t*>(xcb_get_property_value(property.get()));
}

void X11UnderPainter::RedirectLocked() {
    if (!composite_ || redirected_) {
        return;
    }
    // Redirected once for the connection. The sync below makes sure that the server has handled
    // the request before any picture is read.
    redirected_ = true;
    xcb_composite_redirect_subwindows(connection_, screen_->root, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    X11Sync(connection_);
}

void X11UnderPainter::MakeBackgroundLocked() {
    if (!composite_ || background_) {
        return;
    }
    RedirectLocked();
    background_ = xcb_generate_id(connection_);
    const uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, 1};
    // Depth and visual are the root's, because a parent-relative background needs the parent's
    // depth. The values follow the order of the mask bits: the background first, then
    // override-redirect, which keeps window managers from framing or moving the window.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, background_, screen_->root, 0, 0,
                      screen_->width_in_pixels, screen_->height_in_pixels, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                      XCB_CW_BACK_PIXMAP | XCB_CW_OVERRIDE_REDIRECT, values);
    // Another process's capture (the local recorder's) must not take it for
    // a window of the desktop.
    if (under_mark_ != XCB_ATOM_NONE) {
        const uint8_t on = 1;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, background_, under_mark_, XCB_ATOM_CARDINAL,
                            8, 1, &on);
    }
    if (shape_) {  // clicks go through it to the root
        // Zero rectangles set an empty input shape.
        xcb_shape_rectangles(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                             XCB_CLIP_ORDERING_UNSORTED, background_, 0, 0, 0, nullptr);
    }
    // A new window starts on top of its siblings, so it is lowered before it is mapped and does
    // not flash over the desktop.
    const uint32_t below = XCB_STACK_MODE_BELOW;
    xcb_configure_window(connection_, background_, XCB_CONFIG_WINDOW_STACK_MODE, &below);
    xcb_map_window(connection_, background_);
    X11Sync(connection_);
}

// Climbs from a window to its ancestor directly below the root, often the frame a window manager
// put around it; a window already there is returned itself. The result is 0 for a window that is
// gone, for the root, or after 64 steps, which bounds the round trips.
xcb_window_t X11UnderPainter::TopLevelOf(xcb_window_t window) {
    for (int depth = 0; window && depth < 64; ++depth) {
        auto tree = TakeReply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!tree) {
            return 0;
        }
        if (tree->parent == screen_->root) {
            return window;
        }
        window = tree->parent;
    }
    return 0;
}

// The part (desktop coordinates) of a window's picture into the frame.
void X11UnderPainter::Paint(xcb_window_t window, const Area& window_area, const Area& part, const Area& area,
                            Picture* picture) {
    // `part` must lie inside both window_area and area. With the window at 100,50 and the part at
    // 120,70, the read starts at 20,20 of the window. The drawable may also be a pixmap, such as
    // the wallpaper.
    const uint8_t* bytes =
        reader_.Read(window, part.x - window_area.x, part.y - window_area.y, part.width, part.height);
    // What lower layers painted here stays.
    if (!bytes) {
        return;
    }
    for (int y = 0; y < part.height; ++y) {
        // For a frame that starts at 110,60 and is 800 wide, the same part begins at column 10 of
        // row 10, byte (10 x 800 + 10) x 4 = 32040.
        unsigned char* to =
            &picture->pixels[(static_cast<size_t>(part.y - area.y + y) * area.width + (part.x - area.x)) * 4];
        Picture::CopyOpaque(to, bytes + static_cast<size_t>(y) * part.width * 4, part.width);
    }
}

// Of `area` only the size is used; the position within the pixmap is worked out from the window
// itself. The picture is reshaped only after a successful read, so on failure it is left as it
// was.
bool X11UnderPainter::GrabOwn(xcb_window_t window, const Area& area, Picture* picture) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!composite_ || area.Empty()) {
        return false;
    }
    RedirectLocked();
    const xcb_window_t top = TopLevelOf(window);
    if (!top) {
        return false;
    }
    // Where the window lies in its top-level window's pixmap, which holds
    // that window's border as well. A rectangle past the pixmap is refused.
    Area inside;
    auto frame = TakeReply(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, top), nullptr));
    if (!frame || !X11WindowArea(connection_, top, window, &inside)) {
        return false;
    }
    // The translated position counts from inside the top-level window's border, the pixmap from
    // the border's outer corner. A window 30 below the inside of a frame with a border of 2 starts
    // at row 32.
    inside.x += frame->border_width;
    inside.y += frame->border_width;
    // Named afresh for each frame: a resize gives the window a new pixmap.
    const xcb_pixmap_t pixmap = xcb_generate_id(connection_);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_composite_name_window_pixmap_checked(connection_, top, pixmap));
    if (error) {  // not viewable: nothing to name
        std::free(error);
        return false;
    }
    const uint8_t* bytes = reader_.Read(pixmap, inside.x, inside.y, area.width, area.height);
    if (bytes) {
        picture->Reshape(area.width, area.height);
        for (int y = 0; y < area.height; ++y) {
            Picture::CopyOpaque(&picture->pixels[static_cast<size_t>(y) * area.width * 4],
                                bytes + static_cast<size_t>(y) * area.width * 4, area.width);
        }
    }
    // Freed whether or not the read worked. The copied bytes came from the reader's own memory,
    // not from the pixmap.
    xcb_free_pixmap(connection_, pixmap);
    xcb_flush(connection_);
    return bytes != nullptr;
}

void X11UnderPainter::BlackOut(const Area& area, const HiddenWindow& window, Picture* picture) {
    for (const Area& part : X11ShapedParts(connection_, window.handle, window.area)) {
        picture->Blacken(Area{part.x - area.x, part.y - area.y, part.width, part.height});
    }
}

// Left-out windows are gathered before anything is painted, because one of them may lie over the
// hole of another and must not be painted into it. Windows that belong to no top-level window are
// blacked out by their plain area.
void X11UnderPainter::LeaveOut(const Area& area, const std::vector<HiddenWindow>& windows, Picture* picture) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!composite_) {
        for (const HiddenWindow& window : windows) {
            BlackOut(area, window, picture);
        }
        return;
    }
    // A compositing manager paints no window's background from its parent,
    // so the background window would hold the screen of its map.
    xcb_pixmap_t desktop = 0;
    if (CompositingManagerRuns()) {
        // The manager may have started after an earlier frame made the window.
        DropBackgroundLocked();
        desktop = Wallpaper();
    } else {
        MakeBackgroundLocked();
        // A width and height of 0 reach to the window's edges, so all of it is repainted.
        desktop = background_;
        // The root's background as it is now (a new wallpaper repaints the root only).
        xcb_clear_area(connection_, 0, background_, 0, 0, 0, 0);
    }
    // Holes and layers are cut to the screen, as the server may refuse a window rectangle that
    // reaches beyond it. On a screen 1920 wide, a window at 1800 that is 300 wide is read for 120
    // columns only.
    const Area root{0, 0, screen_->width_in_pixels, screen_->height_in_pixels};
    std::set<xcb_window_t> skipped{background_};
    std::vector<Area> holes;
    for (const HiddenWindow& window : windows) {
        const xcb_window_t top = TopLevelOf(window.handle);
        if (!top) {  // not on this display (a scripted window): black
            picture->Blacken(Area{window.area.x - area.x, window.area.y - area.y, window.area.width,
                                  window.area.height});
            continue;
        }
        // The root's children are top-level windows, so the one to skip is the ancestor, not the
        // window that was named.
        skipped.insert(top);
        const Area hole = window.area.Intersect(area).Intersect(root);
        if (!hole.Empty()) {
            holes.push_back(hole);
        }
    }
    if (holes.empty()) {
        return;
    }

    // The remaining top-level windows, bottom to top, asked for at once.
    auto tree = TakeReply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, screen_->root), nullptr));
    if (!tree) {
        return;
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attributes(count);
    std::vector<xcb_get_geometry_cookie_t> geometries(count);
    std::vector<xcb_get_property_cookie_t> marks(count);
    // All requests go out before the first reply is awaited, which costs about one round trip in
    // place of three for each window. Index i ties a window to its three cookies.
    for (int i = 0; i < count; ++i) {
        attributes[i] = xcb_get_window_attributes(connection_, children[i]);
        geometries[i] = xcb_get_geometry(connection_, children[i]);
        // A length of 0 fetches no data: the reply's type alone tells whether the mark is there.
        marks[i] = xcb_get_property(connection_, 0, children[i], under_mark_, XCB_ATOM_ANY, 0, 0);
    }
    struct Layer {
        xcb_window_t window;
        Area area;
    };
    std::vector<Layer> layers;
    for (int i = 0; i < count; ++i) {
        auto attribute = TakeReply(xcb_get_window_attributes_reply(connection_, attributes[i], nullptr));
        auto geometry = TakeReply(xcb_get_geometry_reply(connection_, geometries[i], nullptr));
        auto mark = TakeReply(xcb_get_property_reply(connection_, marks[i], nullptr));
        // Another capture's own background holds a picture of the screen
        // from when it was made (a compositing manager leaves it unpainted).
        const bool under = mark && mark->type != XCB_NONE;
        // The three replies are taken before any window is passed over, since xcb would keep
        // unclaimed ones. Windows that are not viewable, or are input-only, have no pixels to
        // read, and one that vanished meanwhile has no reply.
        if (!attribute || !geometry || under || skipped.count(children[i]) ||
            attribute->map_state != XCB_MAP_STATE_VIEWABLE ||
            attribute->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
            continue;
        }
        // Geometry gives the border's outer corner, while image reads count from the inside, so
        // the border is added: a window at 10,10 with a border of 2 is entered at 12,12.
        layers.push_back(Layer{children[i], Area{geometry->x + geometry->border_width,
                                                 geometry->y + geometry->border_width, geometry->width,
                                                 geometry->height}});
    }
    for (const Area& hole : holes) {
        // Black where nothing could be read.
        picture->Blacken(Area{hole.x - area.x, hole.y - area.y, hole.width, hole.height});
        if (desktop) {
            Paint(desktop, root, hole, area, picture);
        }
        // The server lists children from the bottom up, so a higher window overwrites the lower
        // ones where they overlap. Reversing the order would show hidden content.
        for (const Layer& layer : layers) {
            const Area part = layer.area.Intersect(hole).Intersect(root);
            if (!part.Empty()) {
                Paint(layer.window, layer.area, part, area, picture);
            }
        }
    }
}

}  // namespace capture
}  // namespace kivo
