// Records of the runtime's off-screen rendering: rectangles, ranges, screen
// information, cursor types, mouse buttons and composition underlines, in the
// runtime's own numbering. Plain values; any thread.
#pragma once

#include <cstdint>
#include <vector>

struct KivoQCefRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    KivoQCefRect() = default;
    KivoQCefRect(int x_, int y_, int w, int h) : x(x_), y(y_), width(w), height(h) {}
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const KivoQCefRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const KivoQCefRect& o) const { return !(*this == o); }
};

using KivoQCefRectList = std::vector<KivoQCefRect>;

// A range of characters; both ends at UINT32_MAX means "no range".
struct KivoQCefRange {
    uint32_t from = 0;
    uint32_t to = 0;

    KivoQCefRange() = default;
    KivoQCefRange(uint32_t f, uint32_t t) : from(f), to(t) {}
    static KivoQCefRange invalid() { return KivoQCefRange(UINT32_MAX, UINT32_MAX); }
    bool operator==(const KivoQCefRange& o) const { return from == o.from && to == o.to; }
};

struct KivoQCefScreenInfo {
    float device_scale_factor = 1.0f;
    int depth = 24;
    int depth_per_component = 8;
    bool is_monochrome = false;
    KivoQCefRect rect;
    KivoQCefRect available_rect;
};

// The runtime's cursor types.
enum KivoQCefCursorType : int {
    CT_POINTER = 0,
    CT_CROSS,
    CT_HAND,
    CT_IBEAM,
    CT_WAIT,
    CT_HELP,
    CT_EASTRESIZE,
    CT_NORTHRESIZE,
    CT_NORTHEASTRESIZE,
    CT_NORTHWESTRESIZE,
    CT_SOUTHRESIZE,
    CT_SOUTHEASTRESIZE,
    CT_SOUTHWESTRESIZE,
    CT_WESTRESIZE,
    CT_NORTHSOUTHRESIZE,
    CT_EASTWESTRESIZE,
    CT_NORTHEASTSOUTHWESTRESIZE,
    CT_NORTHWESTSOUTHEASTRESIZE,
    CT_COLUMNRESIZE,
    CT_ROWRESIZE,
    CT_MIDDLEPANNING,
    CT_EASTPANNING,
    CT_NORTHPANNING,
    CT_NORTHEASTPANNING,
    CT_NORTHWESTPANNING,
    CT_SOUTHPANNING,
    CT_SOUTHEASTPANNING,
    CT_SOUTHWESTPANNING,
    CT_WESTPANNING,
    CT_MOVE,
    CT_VERTICALTEXT,
    CT_CELL,
    CT_CONTEXTMENU,
    CT_ALIAS,
    CT_PROGRESS,
    CT_NODROP,
    CT_COPY,
    CT_NONE,
    CT_NOTALLOWED,
    CT_ZOOMIN,
    CT_ZOOMOUT,
    CT_GRAB,
    CT_GRABBING,
    CT_CUSTOM,
};

// The platform's cursor handle; the runtime here has none to give.
using KivoQCefCursorHandle = void*;

// A custom cursor's image; not used by the views.
struct KivoQCefCursorInfo {
    int hotspot_x = 0;
    int hotspot_y = 0;
    float image_scale_factor = 1.0f;
    const void* buffer = nullptr;
    int width = 0;
    int height = 0;
};

enum KivoQCefMouseButtonType : int {
    MBT_LEFT = 0,
    MBT_MIDDLE,
    MBT_RIGHT,
};

enum KivoQCefCompositionUnderlineStyle : int {
    CEF_CUS_SOLID = 0,
    CEF_CUS_DOT,
    CEF_CUS_DASH,
    CEF_CUS_NONE,
};

struct KivoQCefCompositionUnderline {
    KivoQCefRange range;
    uint32_t color = 0;             // ARGB
    uint32_t background_color = 0;  // ARGB
    bool thick = false;
    KivoQCefCompositionUnderlineStyle style = CEF_CUS_SOLID;
};
