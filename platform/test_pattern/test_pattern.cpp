/*
 * Paints frames whose hue and number can be measured back, and generates a tone whose pitch and
 * level can be. Hue and pitch are hashed from the stream ID, so a receiver that knows the ID can
 * work out what to expect. Paint erases the bar and digits drawn last, then draws the new ones;
 * Share lends out the current frame. The count in Frame::shares, raised by Share and lowered when
 * a share is dropped, tells Paint whether it may write in place. Paint and Share use the frame
 * pointers without a lock, so they must not run at the same time.
 */
#include "platform/test_pattern/test_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kivo {
namespace strata {
namespace {

constexpr int kBarWidth = 16;
constexpr int kBarStep = 8;
constexpr int kDigitsX = 8;
constexpr int kDigitsY = 8;
// A peak of about 9830, which SoundLevel reads as 30.
constexpr double kToneAmplitude = 0.3 * 32767;
constexpr double kTwoPi = 6.283185307179586;

const unsigned char kWhite[4] = {255, 255, 255, 255};
const unsigned char kBlack[4] = {0, 0, 0, 255};

// 3 x 5 block digits, one row per 3 bits, top row first.
const unsigned char kDigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Unsigned arithmetic wraps, as the hash needs. The callers pass different seeds, so the hue and
// the pitch of one ID do not follow each other.
uint32_t Fnv1a(const std::string& text, uint32_t seed) {
    uint32_t hash = seed;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Saturation 1, value 0.9: every hue keeps two channels apart, so it
// measures back within a degree.
void HueToBgra(int hue, unsigned char* bgra) {
    // Hue 90 gives h 1.5 and x 115, so case 1 stores green 230 and red 115; HueOf then gets (0 -
    // 115) / 230 + 2 = 1.5, which is 90 degrees again. The hue must be 0 to 359 for the switch to
    // pick the right sector.
    const double v = 230;
    const double h = hue / 60.0;
    const double x = v * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = v;
            g = x;
            break;
        case 1:
            r = x;
            g = v;
            break;
        case 2:
            g = v;
            b = x;
            break;
        case 3:
            g = x;
            b = v;
            break;
        case 4:
            r = x;
            b = v;
            break;
        default:
            r = v;
            b = x;
            break;
    }
    bgra[0] = static_cast<unsigned char>(std::lround(b));
    bgra[1] = static_cast<unsigned char>(std::lround(g));
    bgra[2] = static_cast<unsigned char>(std::lround(r));
    bgra[3] = 255;
}

int HueOf(const unsigned char* bgra) {
    const int b = bgra[0], g = bgra[1], r = bgra[2];
    const int max = std::max(r, std::max(g, b));
    const int min = std::min(r, std::min(g, b));
    if (max - min < 32) {
        return -1;  // white bar, black digits or grey: no hue
    }
    const double d = max - min;
    double h;
    if (max == r) {
        h = std::fmod((g - b) / d, 6.0);
    } else if (max == g) {
        h = (b - r) / d + 2;
    } else {
        h = (r - g) / d + 4;
    }
    int degrees = static_cast<int>(std::lround(h * 60));
    // Reds with more blue than green come out negative: -10 becomes 350.
    return (degrees % 360 + 360) % 360;
}

}  // namespace

int StreamHue(const std::string& stream_id) {
    return static_cast<int>(Fnv1a(stream_id, 2166136261u) % 360);
}

int StreamPitch(const std::string& stream_id) {
    // The remainder is 0 to 600, so both 300 and 900 can occur, well inside the range MeasurePitch
    // accepts.
    return 300 + static_cast<int>(Fnv1a(stream_id, 0x9747b28cu) % 601);
}

TestPattern::TestPattern(const std::string& stream_id, int width, int height, int hue_shift)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      frame_(std::make_shared<Frame>()) {
    // The remainder is taken twice because a negative shift can leave the first one negative: -100
    // becomes 260.
    HueToBgra(((StreamHue(stream_id) + hue_shift) % 360 + 360) % 360, background_);
    std::vector<unsigned char>& pixels = frame_->pixels;
    pixels.resize(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        std::memcpy(&pixels[i], background_, 4);
    }
}

// Clips the box to the frame, so callers may pass one that runs over the edge; an empty box, as
// before the first frame, draws nothing.
void TestPattern::Fill(const Box& box, const unsigned char* bgra) {
    const int x0 = std::max(box.x, 0);
    const int x1 = std::min(box.x + box.width, width_);
    const int y1 = std::min(box.y + box.height, height_);
    for (int y = std::max(box.y, 0); y < y1; ++y) {
        unsigned char* row = &frame_->pixels[(static_cast<size_t>(y) * width_) * 4];
        for (int x = x0; x < x1; ++x) {
            std::memcpy(row + x * 4, bgra, 4);
        }
    }
}

void TestPattern::Restore(const Box& box) {
    Fill(box, background_);
}

void TestPattern::DrawDigits(uint32_t number) {
    const std::string digits = std::to_string(number);
    const int cell = std::max(2, height_ / 60);
    // Remembered so that the next Paint can erase exactly this area. A digit takes three cells and
    // a gap of one: at height 180 a cell is 3 pixels, so "40" covers 24 x 15.
    digits_ = Box{kDigitsX, kDigitsY, static_cast<int>(digits.size()) * 4 * cell, 5 * cell};
    for (size_t i = 0; i < digits.size(); ++i) {
        const unsigned char* rows = kDigitRows[digits[i] - '0'];
        const int left = kDigitsX + static_cast<int>(i) * 4 * cell;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Bit 4 is the left column: a row of 6 fills the left and middle cells.
                if (rows[row] & (4 >> column)) {
                    Fill(Box{left + column * cell, kDigitsY + row * cell, cell, cell}, kBlack);
                }
            }
        }
    }
}

std::vector<unsigned char>& TestPattern::Paint(uint32_t number) {
    if (frame_->shares.load(std::memory_order_acquire) != 0) {
        // The earlier frame no share holds any more takes the copy, rather
        // than fresh pages for every frame a link still sends.
        std::shared_ptr<Frame> next =
            spare_ && spare_->shares.load(std::memory_order_acquire) == 0 ? std::move(spare_)
                                                                          : std::make_shared<Frame>();
        // The whole picture is copied because bar_ and digits_ describe what this frame shows; an
        // older buffer has them elsewhere, and they would not be erased.
        next->pixels = frame_->pixels;
        // A previous spare that is still shared is let go here; its share keeps it alive.
        spare_ = std::move(frame_);
        frame_ = std::move(next);
    }
    // Both areas are erased before either is drawn, since the bar can pass over the digits.
    Restore(bar_);
    Restore(digits_);
    const int span = std::max(width_, 1);
    // Multiplied in 64 bits so that a large frame number does not wrap and make the bar jump. At
    // width 320, frame 41 gives 328 % 320 = 8.
    bar_ = Box{static_cast<int>((static_cast<uint64_t>(number) * kBarStep) % span), 0, kBarWidth,
               height_};
    Fill(bar_, kWhite);
    DrawDigits(number);
    std::vector<unsigned char>& pixels = frame_->pixels;
    // Written last, because a bar at x 0 covers this pixel. Only the low 24 bits fit, so 16777217
    // reads back as 1.
    pixels[0] = static_cast<unsigned char>(number & 0xFF);
    pixels[1] = static_cast<unsigned char>((number >> 8) & 0xFF);
    pixels[2] = static_cast<unsigned char>((number >> 16) & 0xFF);
    pixels[3] = 255;
    return pixels;
}

std::shared_ptr<const unsigned char> TestPattern::Share() {
    // The deleter captures this pointer, so the pixels outlive even the pattern while a share is
    // held.
    std::shared_ptr<Frame> frame = frame_;
    frame->shares.fetch_add(1, std::memory_order_relaxed);
    const unsigned char* pixels = frame->pixels.data();
    // The release pairs with Paint's acquire: the holder's reads come before
    // the next frame's writes.
    return std::shared_ptr<const unsigned char>(pixels, [frame](const unsigned char*) {
        frame->shares.fetch_sub(1, std::memory_order_release);
    });
}

int MeasureHue(const unsigned char* bgra, int width, int height, int stride) {
    if (!bgra || width <= 0 || height <= 0 || stride < width * 4) {
        return -1;
    }
    // The bottom row at a quarter and three quarters: the bar covers at most one.
    const unsigned char* row = bgra + static_cast<size_t>(height - 1) * stride;
    const int hue = HueOf(row + (width / 4) * 4);
    // Falls back to the second point when the first has no hue; -1 if neither has one.
    return hue >= 0 ? hue : HueOf(row + (3 * width / 4) * 4);
}

uint32_t FrameNumberOf(const unsigned char* bgra) {
    // Frame 100000 is stored as 160, 134, 1: 160 + 134 * 256 + 65536.
    return bgra[0] | (bgra[1] << 8) | (bgra[2] << 16);
}

void Tone::Fill(int16_t* samples, int count, int rate) {
    // A rotation per sample instead of a sine; exact sine values again every
    // so many samples keep the rounding from drifting.
    constexpr int kExactEvery = 1024;
    const double step = static_cast<double>(pitch_hz_) / rate;
    const double turn_cos = std::cos(kTwoPi * step);
    const double turn_sin = std::sin(kTwoPi * step);
    for (int start = 0; start < count; start += kExactEvery) {
        const int end = std::min(count, start + kExactEvery);
        // Each run starts from the stored phase, not from the rotated values, so rounding errors
        // last at most 1024 samples.
        double c = std::cos(kTwoPi * phase_);
        double s = std::sin(kTwoPi * phase_);
        for (int i = start; i < end; ++i) {
            const double value = kToneAmplitude * s;
            // The cast cuts towards zero, so half is added away from zero first: -2.6 becomes -3.
            samples[i] = static_cast<int16_t>(value < 0 ? value - 0.5 : value + 0.5);
            // Kept aside because the next line still needs the old cosine.
            const double next_c = c * turn_cos - s * turn_sin;
            s = s * turn_cos + c * turn_sin;
            c = next_c;
        }
        phase_ += step * (end - start);
        // Dropping whole cycles keeps the phase small and precise over a long tone.
        phase_ -= std::floor(phase_);
    }
}

double MeasurePitch(const int16_t* samples, int count, int rate, int channels) {
    if (!samples || rate <= 0 || channels <= 0) {
        return 0;
    }
    const int frames = count / channels;
    std::vector<double> crossings;
    for (int i = 1; i < frames; ++i) {
        const int a = samples[(i - 1) * channels];
        const int b = samples[i * channels];
        // Zero counts as positive only, so a sample of exactly 0 cannot give two crossings.
        if (a < 0 && b >= 0) {
            // Interpolates between the samples: -100 at 4 and 300 at 5 cross at 4.25.
            crossings.push_back(i - 1 + static_cast<double>(-a) / (b - a));
        }
    }
    // Periods of 50 to 2000 Hz; a gap of silence gives a longer one, dropped.
    std::vector<double> periods;
    for (size_t i = 1; i < crossings.size(); ++i) {
        const double period = crossings[i] - crossings[i - 1];
        // At 48 kHz this keeps periods of 24 to 960 samples.
        if (period >= rate / 2000.0 && period <= rate / 50.0) {
            periods.push_back(period);
        }
    }
    if (periods.size() < 3) {
        return 0;
    }
    // The median is not pulled away by a few odd periods, as a mean would be.
    std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
    return rate / periods[periods.size() / 2];
}

float SoundLevel(const int16_t* samples, int count) {
    if (!samples || count <= 0) {
        return 0;
    }
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    const double rms = std::sqrt(sum / count);
    // A full-scale sine gives 100; a square wave of that peak would give 141, hence the cap.
    return static_cast<float>(std::min(100.0, rms / (32767 / std::sqrt(2.0)) * 100));
}

}  // namespace strata
}  // namespace kivo
