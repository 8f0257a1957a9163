// The generated media: a moving test pattern and a tone, both chosen by a
// stream ID so that a receiver can tell whose media it got, and the
// measurements that tell it.
//
// A frame is BGRA (alpha 255, stride 4 x width): a background of the
// stream's hue, a white bar 16 pixels wide moving 8 pixels a frame, black
// block digits of the frame number, and pixel (0,0) holding the frame number
// (blue, green, red = its low, middle and high byte). The background is
// drawn once; each frame redraws the bar and the digits only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kivo {
namespace strata {

// 0 to 359 degrees.
int StreamHue(const std::string& stream_id);
// 300 to 900 Hz.
int StreamPitch(const std::string& stream_id);

class TestPattern {
  public:
    // `hue_shift` degrees turn the stream's hue (a second camera shows 180).
    TestPattern(const std::string& stream_id, int width, int height, int hue_shift = 0);

    // Draws frame `number` into the buffer and returns it. The buffer is
    // the last frame's while no share of that frame is held, a copy of it
    // otherwise (in the buffer of the frame before, once no share holds
    // that), so a share never changes under its holder.
    std::vector<unsigned char>& Paint(uint32_t number);
    // The frame last painted, held (on any thread) without a copy until the
    // share is dropped.
    std::shared_ptr<const unsigned char> Share();
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }

  private:
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    void Fill(const Box& box, const unsigned char* bgra);
    void Restore(const Box& box);
    void DrawDigits(uint32_t number);

    struct Frame {
        std::vector<unsigned char> pixels;
        std::atomic<int> shares{0};
    };

    int width_;
    int height_;
    unsigned char background_[4];
    std::shared_ptr<Frame> frame_;
    std::shared_ptr<Frame> spare_;  // the frame before a shared one
    Box bar_;
    Box digits_;
};

// The hue of a frame's background in degrees, -1 when none is found.
int MeasureHue(const unsigned char* bgra, int width, int height, int stride);
// The frame number that pixel (0,0) holds.
uint32_t FrameNumberOf(const unsigned char* bgra);

// A sine at the given pitch, continuous from one block to the next.
class Tone {
  public:
    explicit Tone(int pitch_hz) : pitch_hz_(pitch_hz) {}
    // `count` mono samples at `rate`, 0.3 of full scale.
    void Fill(int16_t* samples, int count, int rate);

  private:
    int pitch_hz_;
    double phase_ = 0;  // in cycles, 0 to 1
};

// The pitch of a tone in Hz from the median period between its rising zero
// crossings (channel 0 of interleaved samples); 0 when too short.
double MeasurePitch(const int16_t* samples, int count, int rate, int channels);
// Level 0 to 100 of s16 samples (root mean square against a full-scale sine).
float SoundLevel(const int16_t* samples, int count);

}  // namespace strata
}  // namespace kivo
