/*
 * Plays one decoder's items in step with a clock that others set. A thread per playback decodes
 * the next item, sleeps until the clock reaches it, and posts it to the video or audio lane, where
 * it goes to the speaker and the data callbacks. The clock and seek calls only change fields under
 * the playback's mutex and wake that thread. A seek also raises an epoch number, by which items
 * posted earlier are recognized and dropped on the lane.
 */
#include "platform/strata_engine/src/media_playback.h"

#include <chrono>

#include "platform/strata_engine/src/audio_pump.h"
#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/task_lane.h"
#include "platform/strata_engine/src/video_pump.h"

namespace kivo {
namespace strata {
namespace {

// Frames on their way to the video lane; later ones are dropped while it
// is behind, as a real renderer would.
constexpr int kMaxPendingFrames = 2;
// How far past a seek's place a still frame is looked for (audio blocks
// and frames decoded), so that a file without pictures there ends the look.
constexpr int kStillLookLimit = 500;

// Whether the player still plays this playback (a still frame: or holds
// it paused); with its volume for the speaker and whether its data callback
// of that kind is on.
bool StillDelivers(const std::shared_ptr<MediaPlayback>& playback,
                   int index,
                   bool video,
                   bool still,
                   bool* wanted,
                   int* volume) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    const EngineState& state = EngineCore::Get().state();
    if (!state.running || index < 0 || index >= static_cast<int>(state.media_players.size())) {
        return false;
    }
    const MediaPlayer& player = state.media_players[index];
    *wanted = video ? player.video_data : player.audio_data;
    *volume = state.speaker_muted ? 0 : player.play_volume;
    // Comparing the pointer catches an index that meanwhile belongs to another playback.
    return player.playback == playback &&
           (player.state == KIVO_MEDIA_PLAYER_STATE_PLAYING ||
            (still && player.state == KIVO_MEDIA_PLAYER_STATE_PAUSING));
}

}  // namespace

std::shared_ptr<MediaPlayback> MediaPlayback::Start(std::unique_ptr<MediaDecoder> decoder,
                                                    int index) {
    std::shared_ptr<MediaPlayback> playback(new MediaPlayback(std::move(decoder), index));
    // The thread gets a plain pointer: a shared one would keep the object alive, and the
    // destructor that stops the thread would not run. It starts only once `playback` owns the
    // object, because Hand calls weak_from_this().
    playback->thread_ = std::thread([raw = playback.get()] { raw->Run(); });
    return playback;
}

MediaPlayback::MediaPlayback(std::unique_ptr<MediaDecoder> decoder, int index)
    : decoder_(std::move(decoder)), info_(decoder_->info()), index_(index) {}

// The thread may be in a blocking read or asleep on the condition, so both are ended before the
// join. stop_ is set under the mutex so that the thread cannot miss it between its check and its
// wait.
MediaPlayback::~MediaPlayback() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    decoder_->Interrupt();
    changed_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

// The clock stood at `position_ms` at the steady time `since_ms`. The wake-up makes Run work out
// its waiting time again.
void MediaPlayback::SetClock(bool running, unsigned long long position_ms, int64_t since_ms) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = running;
        position_ms_ = position_ms;
        since_ms_ = since_ms;
    }
    changed_.notify_all();
}

// Returns without waiting for the decoder. Of several seeks made before the thread looks, only the
// last is carried out.
void MediaPlayback::Seek(unsigned long long position_ms) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        seek_pending_ = true;
        seek_ms_ = position_ms;
        ++epoch_;
    }
    changed_.notify_all();
}

// mutex_ is held except around decoder calls and Hand, which can take long. After each step the
// loop starts over, so a stop or a seek that came in while the mutex was free is seen before
// anything else happens.
void MediaPlayback::Run() {
    MarkEngineThread("strata_media");
    DecodedMedia next;
    bool have_next = false;
    bool ended = false;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (seek_pending_) {
            // Cleared before the mutex is released: a seek arriving during decoder_->Seek sets it
            // again and gets its own round.
            seek_pending_ = false;
            const unsigned long long to = seek_ms_;
            lock.unlock();
            decoder_->Seek(to);
            lock.lock();
            have_next = false;
            ended = false;
            still_pending_ = true;
            continue;
        }
        if (still_pending_) {
            still_pending_ = false;
            // A running clock shows the new place by itself.
            if (!running_ && info_.width > 0) {
                HandStill(seek_ms_, &lock);
            }
            continue;
        }
        // At the end of the media the thread stays and waits, since a later seek makes it play
        // again.
        if (!running_ || ended) {
            changed_.wait(lock);
            continue;
        }
        if (!have_next) {
            lock.unlock();
            have_next = decoder_->Next(&next);
            lock.lock();
            ended = !have_next;
            continue;
        }
        // The steady time at which the clock reaches the item.
        const int64_t due = since_ms_ + (next.pts_ms - static_cast<int64_t>(position_ms_));
        const int64_t now = SteadyMs();
        if (now < due) {
            // A clock change or seek ends this wait early, and the next round judges the item
            // anew.
            changed_.wait_for(lock, std::chrono::milliseconds(due - now));
            continue;
        }
        const uint64_t epoch = epoch_;
        lock.unlock();
        Hand(std::move(next), epoch, false);
        have_next = false;
        lock.lock();
    }
}

// Entered and left with the mutex held, but free in between. The epoch is read first, so a seek
// during the look makes the picture stale.
void MediaPlayback::HandStill(unsigned long long position_ms, std::unique_lock<std::mutex>* lock) {
    const uint64_t epoch = epoch_;
    lock->unlock();
    DecodedMedia item;
    bool found = false;
    for (int looked = 0; looked < kStillLookLimit && !found && decoder_->Next(&item); ++looked) {
        found = item.video;
    }
    // Play goes on from the place itself, its sound included.
    decoder_->Seek(position_ms);
    if (found) {
        Hand(std::move(item), epoch, true);
    }
    lock->lock();
}

// Must be called without mutex_, which it locks itself.
void MediaPlayback::Hand(DecodedMedia item, uint64_t epoch, bool still) {
    const bool video = item.video;
    if (video) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The one picture of a held clock is never dropped.
        if (pending_frames_ >= kMaxPendingFrames && !still) {
            return;
        }
        ++pending_frames_;
    }
    std::weak_ptr<MediaPlayback> weak = weak_from_this();
    auto shared = std::make_shared<DecodedMedia>(std::move(item));
    const int index = index_;
    EngineCore::Get().Post(video ? Lane::kVideo : Lane::kAudio, [weak, shared, epoch, index, still] {
        // A queued task does not keep a closed playback alive. While it runs it does hold a
        // reference, so the destructor may run on this lane.
        std::shared_ptr<MediaPlayback> self = weak.lock();
        if (!self) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            // Counted down before the epoch check, so that a stale frame gives its place back too.
            if (shared->video) {
                --self->pending_frames_;
            }
            if (epoch != self->epoch_) {
                return;  // from before a seek
            }
        }
        bool wanted = false;
        int volume = 0;
        // Called after mutex_ is released, so the playback's and the engine's mutex are not held
        // together here.
        if (!StillDelivers(self, index, shared->video, still, &wanted, &volume)) {
            return;
        }
        // The speaker gets the sound even when the data callback is off. 1920 bytes of stereo are
        // 1920 / 2 / 2 = 480 frames.
        if (!shared->video) {
            MixMediaIntoSpeaker(reinterpret_cast<const int16_t*>(shared->bytes.data()),
                                shared->bytes.size() / 2 / std::max(shared->channels, 1),
                                shared->channels, volume);
        }
        if (!wanted) {
            return;
        }
        // Neither mutex is held during the callbacks, and the bytes stay valid for as long as
        // `shared` lives, that is, for the call.
        if (shared->video) {
            unsigned char* data[4] = {shared->bytes.data(), nullptr, nullptr, nullptr};
            unsigned int length[4] = {static_cast<unsigned int>(shared->bytes.size()), 0, 0, 0};
            emit::media_player_video_frame(const_cast<const unsigned char**>(data), length,
                                           BgraParam(shared->width, shared->height,
                                                     shared->width * 4),
                                           index);
        } else {
            emit::media_player_audio_frame(shared->bytes.data(),
                                           static_cast<unsigned int>(shared->bytes.size()),
                                           kivo_audio_frame_param{kMediaSampleRate,
                                                                  shared->channels},
                                           index);
        }
    });
}

}  // namespace strata
}  // namespace kivo
