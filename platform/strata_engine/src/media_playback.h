// The decoding thread of one loaded media player ("strata_media"): it
// decodes ahead of the player's clock and hands each frame to the video
// lane and each 10 ms audio block to the audio lane when the clock reaches
// its time. The engine keeps the clock (media_players.cpp) and tells it
// here; the lanes deliver only while the player still plays this playback
// with its data callbacks enabled. A seek while the clock is held hands the
// first frame of the new place at once, delivered while the player is
// paused on this playback: a paused picture shows where it now stands.
//
// The thread never takes the engine mutex, so the engine may set the clock,
// seek and destroy a playback while holding it. Destruction stops and joins
// the thread (an open URL read is interrupted).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/strata_engine/src/media_decoder.h"

namespace kivo {
namespace strata {

class MediaPlayback : public std::enable_shared_from_this<MediaPlayback> {
  public:
    static std::shared_ptr<MediaPlayback> Start(std::unique_ptr<MediaDecoder> decoder, int index);
    ~MediaPlayback();
    MediaPlayback(const MediaPlayback&) = delete;
    MediaPlayback& operator=(const MediaPlayback&) = delete;

    const MediaInfo& info() const { return info_; }
    // The clock: running or held, at `position_ms` at steady time `since_ms`.
    void SetClock(bool running, unsigned long long position_ms, int64_t since_ms);
    // Items from `position_ms` on; what was handed to the lanes before is
    // no longer delivered.
    void Seek(unsigned long long position_ms);

  private:
    MediaPlayback(std::unique_ptr<MediaDecoder> decoder, int index);
    void Run();
    // The first frame from `position_ms` on, then back there; with the
    // mutex held through `lock`, let go while decoding.
    void HandStill(unsigned long long position_ms, std::unique_lock<std::mutex>* lock);
    void Hand(DecodedMedia item, uint64_t epoch, bool still);

    std::unique_ptr<MediaDecoder> decoder_;
    const MediaInfo info_;
    const int index_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool running_ = false;
    unsigned long long position_ms_ = 0;
    int64_t since_ms_ = 0;
    bool seek_pending_ = false;
    unsigned long long seek_ms_ = 0;
    bool still_pending_ = false;  // a seek the held clock has not shown yet
    uint64_t epoch_ = 0;  // counts seeks
    int pending_frames_ = 0;  // handed to the video lane, not delivered yet
    std::thread thread_;
};

}  // namespace strata
}  // namespace kivo
