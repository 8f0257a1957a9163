// Media files for tests and benchmarks, made with libavcodec's own
// encoders (no other program): an MP4 of MPEG-4 video (or a MOV of PNG
// video with alpha) whose colour changes every second and an AAC tone, and
// a WAV tone. Returns false and logs to
// standard error when a file could not be written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivo {
namespace testing {

struct Mp4Fixture {
    int width = 320;
    int height = 240;
    int fps = 25;
    // One 0xRRGGBB colour per second of video, in order.
    std::vector<uint32_t> colours{0xff0000, 0x0000ff};
    int tone_hz = 440;  // 0: no audio stream
    // Half-transparent RGBA frames (PNG video, for a .mov path) in place of
    // MPEG-4.
    bool transparent = false;
};

bool WriteMp4(const std::string& path, const Mp4Fixture& fixture);
// A small file (160 x 120, 10 fps) of `seconds` seconds, red on the even
// ones and blue on the odd ones, so that a picture tells its second.
Mp4Fixture RedBlueSeconds(int seconds);
// 16-bit mono PCM at 48 kHz.
bool WriteToneWav(const std::string& path, int milliseconds, int tone_hz);

}  // namespace testing
}  // namespace kivo
