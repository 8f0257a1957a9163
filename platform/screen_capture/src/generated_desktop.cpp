// The generated screen: the engine stand-in's moving pattern in the hue of
// the screen's name, so that a receiver tells a shared screen by its hue.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "platform/screen_capture/src/desktop.h"
#include "platform/test_pattern/test_pattern.h"

namespace kivo {
namespace capture {

namespace {

// Offers one screen of fixed size and no windows, so the queries about windows fail. Only Grab
// does real work. LeaveOut isn't overridden, so hidden windows are painted black by the base
// class.
class GeneratedDesktop : public Desktop {
  public:
    GeneratedDesktop() = default;

    bool IsDisplay() const override { return false; }
    bool UsesSharedMemory() const override { return false; }

    std::vector<Screen> Screens() override {
        Screen screen;
        screen.id = 1;
        screen.primary = true;
        screen.name = KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME;
        screen.area = Area{0, 0, kWidth, kHeight};
        return {screen};
    }

    std::vector<Window> Windows() override { return {}; }
    bool WindowArea(uint32_t, Area*) override { return false; }
    bool Icon(uint32_t, std::vector<unsigned char>*) override { return false; }
    bool Raise(uint32_t) override { return false; }

    bool Grab(const Area& area, uint32_t sequence, Picture* picture) override {
        // Guards the creation of the pattern and stays held through the copying, because screen
        // refers to the pattern's own buffer, which another Paint could change.
        std::lock_guard<std::mutex> lock(mutex_);
        // The screen's pixels exist from the first grab on: listing screens
        // (every room does) costs no picture.
        if (!pattern_)
            pattern_ = std::make_unique<strata::TestPattern>(KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME,
                                                             kWidth, kHeight);
        const std::vector<unsigned char>& screen = pattern_->Paint(sequence);
        // Starts from opaque black, so whatever part of the area lies off the screen stays black.
        // With no overlap at all the loop doesn't run and the grab still succeeds.
        picture->Resize(area.width, area.height);
        const Area inside = area.Intersect(Area{0, 0, kWidth, kHeight});
        for (int y = inside.y; y < inside.y + inside.height; ++y) {
            const unsigned char* from = &screen[(static_cast<size_t>(y) * kWidth + inside.x) * 4];
            unsigned char* to = &picture->pixels[(static_cast<size_t>(y - area.y) * area.width +
                                                  (inside.x - area.x)) * 4];
            std::copy(from, from + static_cast<size_t>(inside.width) * 4, to);
        }
        return true;
    }

  private:
    static constexpr int kWidth = KIVO_SCREENCAPTURE_FAKE_SCREEN_WIDTH;
    static constexpr int kHeight = KIVO_SCREENCAPTURE_FAKE_SCREEN_HEIGHT;
    std::mutex mutex_;
    std::unique_ptr<strata::TestPattern> pattern_;
};

}  // namespace

// Right and bottom edges are exclusive: 100x100 at 0,0 and 100x100 at 60,50 share 40x50 at 60,50.
// Areas that only touch or lie apart give a size of 0x0, never a negative one.
Area Area::Intersect(const Area& other) const {
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int right = std::min(x + width, other.x + other.width);
    const int bottom = std::min(y + height, other.y + other.height);
    if (right <= left || bottom <= top) {
        return Area{left, top, 0, 0};
    }
    return Area{left, top, right - left, bottom - top};
}

// Makes the whole picture opaque black, whatever it held before. Negative sides count as 0.
void Picture::Resize(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
}

// Sets the size without clearing, so old bytes stay in place under the new row length. It is only
// for callers that go on to write every pixel.
void Picture::Reshape(int w, int h) {
    width = std::max(w, 0);
    height = std::max(h, 0);
    pixels.resize(static_cast<size_t>(width) * height * 4);
}

void Picture::CopyOpaque(unsigned char* to, const unsigned char* from, int count) {
    for (int i = 0; i < count; ++i) {
        uint32_t pixel;
        // Going through memcpy avoids any demand on the alignment of the byte pointers. The fourth
        // byte of a pixel from a 24-bit screen carries no defined value, so it is forced to 255.
        std::memcpy(&pixel, from + i * 4, 4);
        pixel |= 0xFF000000u;  // alpha is the high byte of BGRA
        std::memcpy(to + i * 4, &pixel, 4);
    }
}

void Picture::Blacken(const Area& area) {
    // Clipping first keeps the writes inside pixels, so callers may pass areas that stick out of
    // the picture.
    const Area inside = area.Intersect(Area{0, 0, width, height});
    for (int y = inside.y; y < inside.y + inside.height; ++y) {
        unsigned char* row = &pixels[(static_cast<size_t>(y) * width + inside.x) * 4];
        for (int x = 0; x < inside.width; ++x) {
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
            row[x * 4 + 3] = 255;
        }
    }
}

void Desktop::LeaveOut(const Area& area, const std::vector<HiddenWindow>& windows, Picture* picture) {
    for (const HiddenWindow& window : windows) {
        // Window areas are in screen coordinates, the picture starts at the area's corner: a
        // window at 150,120 in an area at 100,100 is blackened from 50,20.
        picture->Blacken(Area{window.area.x - area.x, window.area.y - area.y, window.area.width,
                              window.area.height});
    }
}

std::unique_ptr<Desktop> OpenGeneratedDesktop() {
    return std::make_unique<GeneratedDesktop>();
}

}  // namespace capture
}  // namespace kivo
