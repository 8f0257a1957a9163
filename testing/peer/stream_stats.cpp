/*
 * Keeps running figures for each played stream and prints them as one line of text. Frames and
 * audio arrive through separate calls that fill the same map entry, and a report reads that entry
 * back. One mutex guards the map, so these calls may come from different threads.
 */
#include "testing/peer/stream_stats.h"

#include <cstdio>

#include "platform/strata_engine/kivo_strata_fake.h"

namespace kivo {
namespace peer {
namespace {

constexpr size_t kKeptSeconds = 2;  // halves: the pitch reads the latest half second

}  // namespace

void StreamStats::OnFrame(const std::string& stream_id,
                          const unsigned char* bgra,
                          int width,
                          int height,
                          int stride) {
    const unsigned int number = kivo_strata_fake_frame_number(bgra);
    const int hue = kivo_strata_fake_frame_hue(bgra, width, height, stride);
    std::lock_guard<std::mutex> lock(mutex_);
    Stream& stream = streams_[stream_id];
    if (stream.frames == 0) {
        stream.first = number;
    } else if (number <= stream.last) {
        // One repeated or lower number clears the flag for good: 5, 6, 6 ends with first=5,
        // last=6, rising=0.
        stream.rising = false;
    }
    stream.last = number;
    ++stream.frames;
    stream.hue = hue;
    stream.width = width;
    stream.height = height;
}

void StreamStats::OnAudio(const std::string& stream_id,
                          const short* samples,
                          size_t count,
                          int rate) {
    std::lock_guard<std::mutex> lock(mutex_);
    Stream& stream = streams_[stream_id];
    stream.rate = rate;
    stream.audio.insert(stream.audio.end(), samples, samples + count);
    // At 48000 samples a second this keeps the latest 24000; older ones are cut from the front, so
    // the buffer doesn't grow with the length of the stream.
    const size_t keep = static_cast<size_t>(rate) / kKeptSeconds;
    if (stream.audio.size() > keep) {
        stream.audio.erase(stream.audio.begin(), stream.audio.end() - keep);
    }
}

std::string StreamStats::Report(const std::string& stream_id) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lookup adds an entry for an unknown stream, which then reports frames=0, rising=1 and
    // hue=-1.
    const Stream& stream = streams_[stream_id];
    const double pitch = kivo_strata_fake_tone_pitch(
        stream.audio.data(), static_cast<int>(stream.audio.size()), stream.rate, 1);
    char text[256];
    snprintf(text, sizeof(text),
             "frames=%d first=%u last=%u rising=%d hue=%d pitch=%.1f width=%d height=%d",
             stream.frames, stream.first, stream.last, stream.rising ? 1 : 0, stream.hue, pitch,
             stream.width, stream.height);
    return text;
}

}  // namespace peer
}  // namespace kivo
