// Pixel sizes, rectangles, virtual-page records and page images of the page
// cache.
#pragma once

#include <cstdint>

// Pixels.
struct _tagKIVOSIZE {
    int32_t width = 0;
    int32_t height = 0;
};

// Pixels; right and bottom exclusive.
struct _tagKIVORect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

enum KivoDocsSplitOrientation : uint32_t {
    kSplitTopToBottom = 0,  // pieces span the page's width
    kSplitLeftToRight = 1,  // pieces span the page's height
};

// One virtual page as the SDK object hands it on.
struct PdfVirtualPage {
    uint32_t source_page = 0;   // 1-based in the page list
    uint32_t virtual_page = 0;  // 1-based across the document
    uint32_t page_index_in_file = 0;
    _tagKIVORect rect;          // within the source page
    uint32_t orientation = kSplitTopToBottom;
};
static_assert(sizeof(PdfVirtualPage) == 32, "the virtual-page record is 32 bytes");

// A rendered virtual page: 4 bytes a pixel, rows of width x 4 bytes.
struct VirtualPageImage {
    int32_t width = 0;
    int32_t height = 0;
    unsigned char* pixels = nullptr;
};
