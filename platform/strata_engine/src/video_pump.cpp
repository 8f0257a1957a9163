/*
 * Frames on the video lane come from timers, from the relay and from the app's own calls.
 * RefreshMediaLocked compares the sources the engine state asks for with the timers that run and
 * starts or cancels the difference; each timer calls Tick, which picks the capture, remote or
 * player path by the key's prefix. A tick reads and changes engine state under the mutex, copies
 * out what it needs, and paints, sends and calls back with the mutex released. DeliverRelayVideo
 * and SendCustomFrame do their checks at once and post the rest to the same lane. That is why the
 * painters need no lock of their own, while anything in EngineState does.
 */
#include "platform/strata_engine/src/video_pump.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/devices.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/encoded_size.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/event_posts.h"
#include "platform/strata_engine/src/media_players.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/publishing.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/relay_wire.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/v4l2_camera.h"
#include "platform/strata_engine/src/video_layer.h"
#include "platform/test_pattern/test_pattern.h"

namespace kivo {
namespace strata {
namespace {

// The timer period is 1000 / fps in whole milliseconds, so a higher rate would give a period of 0.
constexpr int kMaxFps = 1000;
// Frames that may wait for the lane, per played stream and per channel; a third one is dropped
// instead of queued, so a slow callback cannot pile up pixels.
constexpr int kMaxPendingFrames = 2;
constexpr int kMaxCustomSide = 8192;

// A source's key is one of these prefixes and a channel number, a stream id or a player index.
// Tick reads the kind and the rest back out of it, so building and parsing must change together.
const char kCapturePrefix[] = "capture/";
const char kRemotePrefix[] = "remote/";
const char kPlayerPrefix[] = "player/";

// Patterns, machine cameras and frame numbers by source key; touched on the
// video lane only (and after the lane stopped).
struct Painter {
    // What the current pattern was made from, with hue_shift; PainterFor compares both to see
    // whether it still fits.
    std::string hue_id;
    int hue_shift = 0;
    std::unique_ptr<TestPattern> pattern;
    // The number of the last frame made. It outlives a change of pattern or camera and starts
    // again when the key's painter is erased.
    uint32_t frames = 0;
    std::unique_ptr<V4l2Camera> camera;
    std::vector<unsigned char> camera_frame;  // the newest one, BGRA
};
// Allocated once and left undestroyed, so no static destructor can take the map away while the
// lane still runs at exit.
std::map<std::string, Painter>& Painters() {
    static auto* painters = new std::map<std::string, Painter>();
    return *painters;
}

// Finds or creates the key's painter and rebuilds its pattern when the id, size or hue shift
// differs. The frame count stays: a channel that goes from preview to a stream id after frame 40
// gets new colours and frame 41. The reference holds while other keys come and go, until this key
// is erased.
Painter& PainterFor(const std::string& key,
                    const std::string& hue_id,
                    int width,
                    int height,
                    int hue_shift = 0) {
    Painter& painter = Painters()[key];
    if (!painter.pattern || painter.hue_id != hue_id || painter.hue_shift != hue_shift ||
        painter.pattern->width() != width || painter.pattern->height() != height) {
        painter.hue_id = hue_id;
        painter.hue_shift = hue_shift;
        painter.pattern = std::make_unique<TestPattern>(hue_id, width, height, hue_shift);
    }
    return painter;
}

// One packed BGRA plane in the four-plane form the callbacks take. It borrows the pixels, so their
// owner must outlive it.
struct Planes {
    unsigned char* data[4] = {nullptr, nullptr, nullptr, nullptr};
    unsigned int length[4] = {0, 0, 0, 0};
    explicit Planes(unsigned char* pixels, size_t bytes) {
        data[0] = pixels;
        length[0] = static_cast<unsigned int>(bytes);
    }
    const unsigned char** const_data() { return const_cast<const unsigned char**>(data); }
};

// Keeps 1000 / fps defined: 0 becomes 1, 5000 becomes 1000.
int ClampFps(int fps) {
    return std::min(std::max(fps, 1), kMaxFps);
}

// A text shorter than the prefix compares unequal, so it answers false without a length check.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The flip is handed to the local render callback as a hint; the pixels themselves, and so the
// frames sent, are left unmirrored.
int FlipOf(int mirror_mode) {
    return mirror_mode == KIVO_VIDEO_MIRROR_MODE_ONLY_PREVIEW_MIRROR ||
                   mirror_mode == KIVO_VIDEO_MIRROR_MODE_BOTH_MIRROR
               ? KIVO_VIDEO_FLIP_MODE_X
               : KIVO_VIDEO_FLIP_MODE_NONE;
}

// Null outside a room and in a room without a relay. The caller gets its own reference, so the
// link stays alive after the mutex is released even if the room is left meanwhile.
std::shared_ptr<RelayLink> LinkLocked(const EngineState& state) {
    return state.room ? state.room->link : nullptr;
}

// Sends each entry from index `from` on in a message without pixels, in order. With three entries
// of which the first went with a frame, `from` is 1 and two messages leave. DeliverRelayVideo
// passes on the side information of such a message and stops at its zero width.
void SendSeiAlone(RelayLink* link,
                  const std::string& stream_id,
                  const std::vector<std::string>& seis,
                  size_t from) {
    for (size_t i = from; i < seis.size(); ++i) {
        WireVideo header;
        header.stream_id = stream_id;
        header.time_ms = WallMs();
        header.sei = seis[i];
        link->SendVideo(stream_id, EncodeVideo(header, nullptr));
    }
}

// Both events go in one post, so the first frame is told before its size.
void PostCapturedFirstFrame(int channel, int width, int height) {
    EngineCore::Get().PostEvent([=] {
        const auto ch = static_cast<kivo_publish_channel>(channel);
        emit::publisher_captured_video_first_frame(ch);
        emit::publisher_video_size_changed(width, height, ch);
    });
}

// What a shown remote frame tells of its play: nothing new, its first
// frame, or a new size (a change of layer).
enum class FrameNews { kNone, kFirst, kResized };

// Compares with the size last noted and stores the new one. For frames of 640 x 360, 640 x 360 and
// 320 x 180 it answers kFirst, kNone and kResized. The caller must hold the engine mutex and pass
// the answer to PostFrameNews, since the same news is not given twice.
FrameNews NoteShownFrameLocked(PlayedStream* play, int width, int height) {
    const bool first = !play->first_video;
    if (!first && play->width == width && play->height == height) {
        return FrameNews::kNone;
    }
    play->first_video = true;
    play->width = width;
    play->height = height;
    return first ? FrameNews::kFirst : FrameNews::kResized;
}

// A first frame tells its size too, so the app learns it without waiting for a change.
void PostFrameNews(FrameNews news, const std::string& stream_id, int width, int height) {
    if (news == FrameNews::kNone) {
        return;
    }
    EngineCore::Get().PostEvent([=] {
        if (news == FrameNews::kFirst) {
            emit::player_recv_video_first_frame(stream_id.c_str());
            emit::player_render_video_first_frame(stream_id.c_str());
        }
        emit::player_video_size_changed(stream_id.c_str(), width, height);
    });
}

// What a capture tick does, decided under the engine mutex.
struct CaptureJob {
    // The fields are copies, so the lane can use them after the mutex is released; the stream may
    // have stopped by then, which CountSent checks again. Empty while the channel is in preview
    // without a stream.
    std::string stream_id;
    int width = 0;
    int height = 0;
    // Whether the tick makes a frame itself; SendCustomFrame brings its own pixels and leaves this
    // false.
    bool produce = false;
    bool render = false;
    bool process = false;
    // `count` with a relay to send to; the two layer flags below narrow it to what is played.
    bool send = false;
    bool send_full = false;  // layers the relay has players of
    bool send_base = false;
    bool count = false;  // the frame leaves as the published stream's
    // Set for the frame that claimed the channel's first_frame_sent, so the first-frame events are
    // posted once.
    bool first = false;
    int flip = 0;
    std::string camera_node;  // a machine camera's; "" for a generated one
    int hue_shift = 0;
    // The whole pending queue, taken off the channel: whoever holds the job must send it or it is
    // lost.
    std::vector<std::string> sei;
    std::shared_ptr<RelayLink> link;
    kivo_video_config config{};  // the channel's, for the encoded size
};

// The chosen machine camera's newest frame, opened on first use. Null when
// the pattern is painted instead (a generated camera, or the machine's
// failed and gave way), or with `*skip` when none has arrived yet.
std::vector<unsigned char>* MachineFrame(Painter* painter, const CaptureJob& job, bool* skip) {
    // Back on a generated camera, the device is closed here instead of being held open unused.
    if (job.camera_node.empty()) {
        painter->camera.reset();
        return nullptr;
    }
    // On a change of node the old camera is closed before the new one opens, and its last picture
    // is cleared so that it cannot be repeated as the new camera's.
    if (!painter->camera || painter->camera->node() != job.camera_node) {
        painter->camera.reset();
        painter->camera_frame.clear();
        painter->camera = V4l2Camera::Open(job.camera_node, job.width, job.height);
        if (!painter->camera) {
            // The caller has released the engine mutex by now. Null with `*skip` still false makes
            // this very tick paint the pattern, so the stream has no gap.
            FailMachineDevice(DeviceKind::kCamera, job.camera_node);
            return nullptr;
        }
    }
    switch (painter->camera->Next(job.width, job.height, &painter->camera_frame)) {
        case V4l2Camera::Result::kFailed:
            painter->camera.reset();
            FailMachineDevice(DeviceKind::kCamera, job.camera_node);
            return nullptr;
        case V4l2Camera::Result::kNoFrameYet:
            // The device may run slower than the channel, so the last picture is sent again if it
            // has the job's size: 640 x 360 needs 921,600 bytes. Just after opening the buffer is
            // empty, and after a change of size it may not match; then the tick is skipped.
            if (painter->camera_frame.size() != static_cast<size_t>(job.width) * job.height * 4) {
                *skip = true;
                return nullptr;
            }
            break;
        case V4l2Camera::Result::kFrame:
            break;
    }
    return &painter->camera_frame;
}

// Both are needed: a channel may have a stream id while it is not yet publishing or the room is
// not connected.
bool LiveLocked(const EngineState& state, const ChannelState& ch) {
    return ch.publish_state == KIVO_PUBLISHER_STATE_PUBLISHING && InConnectedRoomLocked(state);
}

// Whether frames of the channel are shown, published or processed.
void DecideOutputsLocked(const EngineState& state, ChannelState* ch, CaptureJob* job) {
    // Fills the job from the channel and drains its side information, so it is called once per
    // tick or accepted frame, with the mutex held. A channel counts as capturing when it previews
    // or has a stream.
    const bool capturing = ch->preview || !ch->stream_id.empty();
    job->stream_id = ch->stream_id;
    job->config = ch->video;
    job->link = LinkLocked(state);
    job->render = state.custom_render && capturing;
    job->process = ch->custom_processing && capturing;
    // A muted channel can still be rendered and processed locally; nothing of it is counted or
    // sent as video.
    job->count = LiveLocked(state, *ch) && !ch->mute_video;
    job->send = job->count && job->link;
    job->send_full = job->send && ch->full_layer_wanted;
    job->send_base = job->send && ch->base_layer_wanted;
    job->flip = FlipOf(ch->mirror_mode);
    // Tests LiveLocked and not `count`, so side information still leaves while the video is muted.
    if (job->link && LiveLocked(state, *ch)) {
        job->sei.assign(ch->pending_sei.begin(), ch->pending_sei.end());
    }
    // Cleared in either case: what was queued while the channel was not live is dropped, not sent
    // late.
    ch->pending_sei.clear();
}

// A frame's pixels as a message holds them until written.
using SharePixels = std::function<std::shared_ptr<const unsigned char>()>;

// Buffers of the base layers sent: a frame's comes back once the link has
// written it and serves a later frame, instead of fresh pages every frame.
MessagePool& BaseLayerPool() {
    // Shared by all channels and left undestroyed, like the painters, since a message may still
    // hold a buffer late in shutdown.
    static auto* pool = new MessagePool();
    return *pool;
}

// The frame's base layer to the relay; its encoded bytes.
size_t SendBaseLayer(const CaptureJob& job, WireVideo header, const unsigned char* full) {
    // The header is a copy, so changing it leaves the full layer's alone; both layers keep the
    // same frame number, time and side information. A 640 x 360 frame becomes 320 x 180 with a
    // stride of 1280, which is 230,400 bytes.
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    int half_width = 0;
    int half_height = 0;
    HalfSizeOf(width, height, &half_width, &half_height);
    const size_t bytes = static_cast<size_t>(half_width) * half_height * 4;
    std::shared_ptr<MessageBuffer> half = BaseLayerPool().Take(bytes);
    auto* pixels = reinterpret_cast<unsigned char*>(half->data());
    HalveFrameInto(full, width, height, header.stride, pixels);
    header.base_layer = true;
    header.width = static_cast<uint32_t>(half_width);
    header.height = static_cast<uint32_t>(half_height);
    header.stride = header.width * 4;
    header.encoded_bytes = static_cast<uint32_t>(EncodedBaseLayerFrameBytes(job.config, bytes));
    // The pointer handed over aims at the pixels but shares ownership of the pool's buffer, which
    // therefore stays taken until the last holder lets go.
    job.link->SendVideo(job.stream_id,
                        EncodeVideo(header, std::shared_ptr<const unsigned char>(half, pixels)));
    return header.encoded_bytes;
}

// The bytes an encoder would make of a published frame: its full layer,
// and its base layer while someone plays that. The relay carries the raw
// pixels of the layers played with those figures for the receivers' reports.
size_t SendVideoFrame(const CaptureJob& job,
                      WireVideo* header,
                      const unsigned char* full,
                      const SharePixels& pixels) {
    // Taken from the stride, so padding at the row ends of a custom frame is part of the raw size.
    const size_t raw = static_cast<size_t>(header->stride) * header->height;
    header->encoded_bytes = static_cast<uint32_t>(EncodedVideoFrameBytes(job.config, raw));
    // The full layer counts even when nobody plays it, as an encoder would still make it; the base
    // layer is added when it is sent.
    size_t bytes = header->encoded_bytes;
    if (job.send_full) {
        // `pixels` is called here and nowhere else: for a machine camera it copies the whole
        // frame, a cost saved while no one plays the full layer.
        job.link->SendVideo(job.stream_id, EncodeVideo(*header, pixels()));
    }
    if (job.send_base) {
        bytes += SendBaseLayer(job, *header, full);
    }
    return bytes;
}

bool SendsLayer(const CaptureJob& job) {
    return job.send_full || job.send_base;
}

// Makes a pointer to the bytes that keeps the vector alive. The address is read first, because
// `bytes` is empty once moved. The vector must not be resized afterwards.
std::shared_ptr<const unsigned char> ShareVector(std::shared_ptr<std::vector<unsigned char>> bytes) {
    const unsigned char* data = bytes->data();
    return std::shared_ptr<const unsigned char>(std::move(bytes), data);
}

// Counts a published frame of the channel's stream for the quality reports.
void CountSent(const CaptureJob& job, int channel, size_t bytes) {
    // Takes the engine mutex, which is not recursive, so the caller must not hold it.
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    ChannelState& ch = EngineCore::Get().state().channels[channel];
    // A frame that was on its way while the camera went off or the stream
    // stopped counts no more.
    if (ch.stream_id == job.stream_id && !ch.mute_video && (ch.camera_on || ch.custom_capture)) {
        ch.sent.AddVideo(bytes);
    }
}

// Shows, processes or sends one captured frame; answers how many of the
// pending side information went with it (0 or 1).
size_t DeliverCaptured(const CaptureJob& job,
                       int channel,
                       uint32_t number,
                       std::vector<unsigned char>& pixels,
                       const SharePixels& share) {
    // Works on the lane with the mutex released, as the callbacks run right here. `share` gives
    // pixels that may outlive the call, while `pixels` is valid just during it.
    size_t sei_sent = 0;
    Planes planes(pixels.data(), pixels.size());
    const kivo_video_frame_param param = BgraParam(job.width, job.height, job.width * 4);
    const auto ch = static_cast<kivo_publish_channel>(channel);
    // With custom processing on, the raw frame goes to the app and is neither rendered nor sent
    // here; the app's result enters through SendCustomFrame with `processed` set. All side
    // information then goes alone.
    if (job.process) {
        emit::custom_video_process_captured_unprocessed_raw_data(planes.const_data(), planes.length,
                                                                 param, WallMs(), ch);
    } else {
        if (job.render) {
            emit::custom_video_render_captured_frame_data(
                planes.data, planes.length, param, static_cast<kivo_video_flip_mode>(job.flip), ch);
        }
        if (job.count) {
            WireVideo header;
            header.stream_id = job.stream_id;
            header.width = job.width;
            header.height = job.height;
            header.stride = job.width * 4;
            header.frame_number = number;
            header.time_ms = WallMs();
            // Attached when a layer really leaves. Otherwise the header is never sent, and the
            // entry stays for SendSeiAlone.
            if (SendsLayer(job) && !job.sei.empty()) {
                header.sei = job.sei[0];
                sei_sent = 1;
            }
            CountSent(job, channel, SendVideoFrame(job, &header, pixels.data(), share));
        }
    }
    if (job.first) {
        PostCapturedFirstFrame(channel, job.width, job.height);
    }
    return sei_sent;
}

void CaptureTick(const std::string& key, int channel) {
    CaptureJob job;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        // A tick may already be under way when its source is removed, so the state is checked
        // again under the lock.
        if (!state.running || !state.video_sources.count(key)) {
            return;
        }
        ChannelState& ch = state.channels[channel];
        // Called even with the camera off, so that pending side information is drained and sent on
        // this beat.
        DecideOutputsLocked(state, &ch, &job);
        job.width = ch.video.encode_width;
        job.height = ch.video.encode_height;
        // No pixels are made unless someone renders, processes or receives them.
        job.produce = ch.camera_on && !ch.custom_capture && (job.render || job.process || job.count);
        // The flag is claimed under the lock before the frame exists; the skip branch below gives
        // it back if the camera has none yet.
        if (job.produce && !ch.first_frame_sent) {
            ch.first_frame_sent = true;
            job.first = true;
        }
        job.camera_node = CurrentMachineNodeLocked(state, DeviceKind::kCamera);
        job.hue_shift = CurrentCameraHueShiftLocked(state);
    }
    size_t sei_sent = 0;
    if (job.produce) {
        // A published channel is painted from its stream id, a mere preview from a name of its own
        // such as "preview/0".
        const std::string hue_id =
            job.stream_id.empty() ? "preview/" + std::to_string(channel) : job.stream_id;
        Painter& painter = PainterFor(key, hue_id, job.width, job.height, job.hue_shift);
        bool skip = false;
        std::vector<unsigned char>* camera_frame = MachineFrame(&painter, job, &skip);
        if (!skip && camera_frame) {
            // The camera fills its buffer again: a sent frame is a copy.
            sei_sent = DeliverCaptured(job, channel, ++painter.frames, *camera_frame, [&] {
                return ShareVector(std::make_shared<std::vector<unsigned char>>(*camera_frame));
            });
        } else if (!skip) {
            // The pattern draws this number into the frame and the header carries the same one.
            const uint32_t number = ++painter.frames;
            sei_sent = DeliverCaptured(job, channel, number, painter.pattern->Paint(number),
                                       [&] { return painter.pattern->Share(); });
        } else if (job.first) {
            // The first frame is still to come.
            std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
            // Gives the claim back, so the tick that does deliver a frame posts the first-frame
            // events.
            EngineCore::Get().state().channels[channel].first_frame_sent = false;
        }
    }
    // Reached without a frame too: sei_sent is then 0 and every entry goes alone. A channel that
    // is not live has none here.
    if (job.link) {
        SendSeiAlone(job.link.get(), job.stream_id, job.sei, sei_sent);
    }
}

// Plays a stream of a room without a relay by painting it locally. The first locked part counts
// the traffic and decides, the second notes the frame as shown.
void RemoteTick(const std::string& key, const std::string& stream_id) {
    int width = 0;
    int height = 0;
    bool render = false;
    bool base = false;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        if (!state.running || !state.video_sources.count(key) || !InConnectedRoomLocked(state)) {
            return;
        }
        auto played = state.played.find(stream_id);
        auto stream = state.room->content.streams.find(stream_id);
        // A stream that is not played, has left the room or has its camera off neither shows nor
        // counts anything.
        if (played == state.played.end() || stream == state.room->content.streams.end() ||
            !stream->second.camera_on) {
            return;
        }
        PlayedStream& play = played->second;
        width = state.fake.remote_width;
        height = state.fake.remote_height;
        // A member of the in-memory room sends at the default target.
        const kivo_video_config sender{width, height, width, height, state.fake.remote_fps, 0, 0};
        // Half of each side is a quarter of the bytes: 921,600 for 640 x 360 gives 230,400 for the
        // base layer.
        const size_t raw = static_cast<size_t>(width) * height * 4;
        base = play.base_layer;
        // Counted before the render check, so a muted stream still shows received traffic.
        play.received.AddVideo(base ? EncodedBaseLayerFrameBytes(sender, raw / 4)
                                    : EncodedVideoFrameBytes(sender, raw));
        render = state.custom_render && !play.mute_video && !state.mute_all_video;
    }
    if (!render) {
        return;
    }
    Painter& painter = PainterFor(key, stream_id, width, height);
    std::vector<unsigned char>& full = painter.pattern->Paint(++painter.frames);
    // Declared outside the branch because `pixels` may refer to its bytes until the callback
    // returns.
    HalfFrame half;
    if (base) {
        half = HalveFrame(full.data(), width, height, static_cast<size_t>(width) * 4);
        width = half.width;
        height = half.height;
    }
    std::vector<unsigned char>& pixels = base ? half.pixels : full;
    FrameNews news = FrameNews::kNone;
    {
        // The mutex was free during painting, so the stream may have been stopped; then its frame
        // is not shown. The iterator from the first part must not be reused.
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        auto& played = EngineCore::Get().state().played;
        auto play = played.find(stream_id);
        if (play == played.end()) {
            return;
        }
        news = NoteShownFrameLocked(&play->second, width, height);
    }
    Planes planes(pixels.data(), pixels.size());
    emit::custom_video_render_remote_frame_data(
        planes.data, planes.length, BgraParam(width, height, width * 4), stream_id.c_str());
    PostFrameNews(news, stream_id, width, height);
}

// Paints the frame that belongs to the player's position, for players that DesiredSourcesLocked
// gives a timer.
void PlayerTick(const std::string& key, int index) {
    int width = 0;
    int height = 0;
    uint32_t number = 0;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        // The list may have become shorter since the timer was set, so the index is checked before
        // use.
        if (!state.running || !state.video_sources.count(key) ||
            index >= static_cast<int>(state.media_players.size())) {
            return;
        }
        const MediaPlayer& player = state.media_players[index];
        if (player.state != KIVO_MEDIA_PLAYER_STATE_PLAYING || !player.video_data) {
            return;
        }
        width = state.fake.remote_width;
        height = state.fake.remote_height;
        const int fps = ClampFps(state.fake.remote_fps);
        // Taken from the position, not counted, so it follows the player wherever that stands: at
        // 15 fps, 0 ms is frame 1 and 2000 ms is frame 31.
        number = static_cast<uint32_t>(PlayerPositionLocked(player, SteadyMs()) * fps / 1000 + 1);
        path = player.path;
    }
    std::vector<unsigned char>& pixels =
        PainterFor(key, path, width, height).pattern->Paint(number);
    Planes planes(pixels.data(), pixels.size());
    emit::media_player_video_frame(planes.const_data(), planes.length,
                                   BgraParam(width, height, width * 4), index);
}

// "capture/1" calls CaptureTick with channel 1; a remote key's whole remainder is the stream id,
// slashes included.
void Tick(const std::string& key) {
    if (StartsWith(key, kCapturePrefix)) {
        CaptureTick(key, std::atoi(key.c_str() + std::strlen(kCapturePrefix)));
    } else if (StartsWith(key, kRemotePrefix)) {
        RemoteTick(key, key.substr(std::strlen(kRemotePrefix)));
    } else if (StartsWith(key, kPlayerPrefix)) {
        PlayerTick(key, std::atoi(key.c_str() + std::strlen(kPlayerPrefix)));
    }
}

// Builds key to fps for the sources that should run now and changes no state, so it can be asked
// at any time under the mutex.
void DesiredSourcesLocked(const EngineState& state, std::map<std::string, int>* desired) {
    if (!state.running) {
        return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        const ChannelState& ch = state.channels[channel];
        // A publishing channel ticks with its camera off too: its side
        // information still leaves on the channel's beat.
        if (!ch.stream_id.empty() || (ch.preview && (ch.camera_on || ch.custom_capture))) {
            (*desired)[kCapturePrefix + std::to_string(channel)] = ClampFps(ch.video.fps);
        }
    }
    // With a relay the frames arrive through DeliverRelayVideo, and a timer would play the stream
    // twice.
    if (InConnectedRoomLocked(state) && !state.room->link) {
        for (const auto& played : state.played) {
            if (state.room->content.streams.count(played.first)) {
                (*desired)[kRemotePrefix + played.first] = ClampFps(state.fake.remote_fps);
            }
        }
    }
    for (size_t index = 0; index < state.media_players.size(); ++index) {
        const MediaPlayer& player = state.media_players[index];
        // A player that has `playback` set gets no timer here.
        if (player.state == KIVO_MEDIA_PLAYER_STATE_PLAYING && player.video_data &&
            !player.playback) {
            (*desired)[kPlayerPrefix + std::to_string(index)] = ClampFps(state.fake.remote_fps);
        }
    }
}

// Tells the app to start or stop its capture when the wanted state differs from the one last told,
// so repeated refreshes post nothing new.
void RefreshCustomCaptureLocked(EngineState* state) {
    for (int channel = 0; channel < kChannelCount; ++channel) {
        ChannelState& ch = state->channels[channel];
        const bool run =
            state->running && ch.custom_capture && (ch.preview || !ch.stream_id.empty());
        if (run == ch.custom_capture_started) {
            continue;
        }
        // Stored when the event is posted, not when it runs; otherwise a second refresh in between
        // would post it again.
        ch.custom_capture_started = run;
        const auto id = static_cast<kivo_publish_channel>(channel);
        EngineCore::Get().PostEvent([run, id] {
            if (run) {
                emit::custom_video_capture_start(id);
            } else {
                emit::custom_video_capture_stop(id);
            }
        });
    }
}

}  // namespace

// Zeroed first, so the strides of the unused planes are 0.
kivo_video_frame_param BgraParam(int width, int height, int stride) {
    kivo_video_frame_param param;
    std::memset(&param, 0, sizeof(param));
    param.format = KIVO_VIDEO_FRAME_FORMAT_BGRA32;
    param.strides[0] = stride;
    param.width = width;
    param.height = height;
    return param;
}

// Call with the mutex held after a change that may start, stop or retime a source; with nothing
// changed it does nothing. A new rate replaces the source: going from 15 to 30 fps cancels the
// timer, erases the painter and starts a fresh one, so frame numbers begin at 1 again.
void RefreshMediaLocked(EngineState* state) {
    EngineCore& core = EngineCore::Get();
    std::map<std::string, int> desired;
    DesiredSourcesLocked(*state, &desired);
    auto& sources = state->video_sources;
    for (auto source = sources.begin(); source != sources.end();) {
        auto wanted = desired.find(source->first);
        if (wanted != desired.end() && wanted->second == source->second.fps) {
            ++source;
            continue;
        }
        core.CancelTimer(Lane::kVideo, &source->second.timer);
        // A restarted channel reports its first frame again.
        if (StartsWith(source->first, kCapturePrefix)) {
            state->channels[std::atoi(source->first.c_str() + std::strlen(kCapturePrefix))]
                .first_frame_sent = false;
        }
        // Copied, because the map entry is erased below before the posted task reads the key.
        const std::string key = source->first;
        // The painters belong to the lane, so they are erased there. This also closes a machine
        // camera the painter held.
        core.Post(Lane::kVideo, [key] { Painters().erase(key); });
        source = sources.erase(source);
    }
    for (const auto& wanted : desired) {
        if (sources.count(wanted.first)) {
            continue;
        }
        const std::string key = wanted.first;
        VideoSource source;
        source.fps = wanted.second;
        // Whole milliseconds: 15 fps gives a period of 66 ms, slightly faster than asked.
        source.timer = core.AddTimer(Lane::kVideo, 1000 / wanted.second, [key] { Tick(key); });
        sources[key] = source;
    }
    RefreshCustomCaptureLocked(state);
}

// Call it once the lane has stopped, as it touches the painters from outside. It also ends the
// numbering of custom frames, whose keys have no timer and are erased nowhere else.
void ForgetVideoLaneState() {
    Painters().clear();
}

// Decodes before locking, counts and filters under the mutex, then posts the callback to the lane.
void DeliverRelayVideo(uint64_t session, std::shared_ptr<MessageBuffer> message) {
    WireVideo video;
    if (!DecodeVideo(message->view(), &video)) {
        LogWarning("malformed video message from the relay dropped");
        return;
    }
    FrameNews news = FrameNews::kNone;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        auto played = state.played.find(video.stream_id);
        // A message from an earlier session, or for a stream no longer played, is dropped whole.
        if (!SessionRoomLocked(&state, session) || played == state.played.end()) {
            return;
        }
        // Passed on before the video checks, so muted or dropped video does not lose it.
        if (!video.sei.empty()) {
            PostPlayerSei(video.stream_id, video.sei);
        }
        PlayedStream& play = played->second;
        // A message that carried side information alone ends here.
        if (video.width == 0) {
            return;
        }
        // The figure comes from the sender, so it is capped at the size of the message that really
        // arrived.
        play.received.AddVideo(std::min<size_t>(video.encoded_bytes, message->size()));
        // Frames dropped here have already been counted as received.
        if (!state.custom_render || play.mute_video || state.mute_all_video ||
            play.pending_frames >= kMaxPendingFrames) {
            return;
        }
        // Paired with the decrement in the posted task: each frame posted must give its place
        // back.
        ++play.pending_frames;
        news = NoteShownFrameLocked(&play, static_cast<int>(video.width),
                                    static_cast<int>(video.height));
    }
    // Holding `message` keeps the pixels alive until the callback is done, without copying them.
    EngineCore::Get().Post(Lane::kVideo, [message, video, news] {
        {
            std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
            auto& played = EngineCore::Get().state().played;
            auto play = played.find(video.stream_id);
            // Play was stopped while the frame waited; its counter went with the entry, so there
            // is nothing to give back.
            if (play == played.end()) {
                return;
            }
            // The place is free before the callback runs, so while one frame is shown two more may
            // wait.
            --play->second.pending_frames;
        }
        Planes planes(reinterpret_cast<unsigned char*>(message->data() + video.pixels_offset),
                      static_cast<size_t>(video.stride) * video.height);
        emit::custom_video_render_remote_frame_data(
            planes.data, planes.length,
            BgraParam(static_cast<int>(video.width), static_cast<int>(video.height),
                      static_cast<int>(video.stride)),
            video.stream_id.c_str());
        PostFrameNews(news, video.stream_id, static_cast<int>(video.width),
                      static_cast<int>(video.height));
    });
}

// Takes a frame from the app, captured or processed by it. A return of 0 means accepted or dropped
// for lack of room; rendering and sending happen later on the lane.
int SendCustomFrame(const unsigned char* data,
                    unsigned int length,
                    const kivo_video_frame_param& param,
                    int channel,
                    bool processed) {
    // A zero or negative stride becomes 0 and fails the row check below.
    const uint64_t stride = param.strides[0] > 0 ? static_cast<uint64_t>(param.strides[0]) : 0;
    // The order matters: both sides are known to be positive before they enter unsigned
    // arithmetic, which is done in 64 bits. A 640 x 360 frame needs a stride of at least 2560 and,
    // with that stride, 921,600 bytes.
    if (!ValidChannel(channel) || !data || param.width <= 0 || param.height <= 0 ||
        param.width > kMaxCustomSide || param.height > kMaxCustomSide ||
        stride < 4ull * param.width || length < stride * param.height) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    // Bytes past the last row are not copied.
    const size_t bytes = static_cast<size_t>(stride * param.height);
    CaptureJob job;
    {
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        EngineState& state = EngineCore::Get().state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        ChannelState& ch = state.channels[channel];
        if (!(processed ? ch.custom_processing : ch.custom_capture)) {
            return KIVO_ERROR_INVALID_PARAMETER;
        }
        // Tested before DecideOutputsLocked, so a dropped frame leaves the pending side
        // information for the next one.
        if (ch.pending_custom_frames >= kMaxPendingFrames) {
            return 0;  // the lane is behind: this frame is dropped, as a real encoder would
        }
        ++ch.pending_custom_frames;
        DecideOutputsLocked(state, &ch, &job);
        job.width = param.width;
        job.height = param.height;
    }
    // The app may reuse its buffer once this call returns, so the lane gets a copy, made with the
    // mutex released.
    auto frame = std::make_shared<std::vector<unsigned char>>(data, data + bytes);
    const std::string key = std::string("custom/") + std::to_string(channel);
    EngineCore::Get().Post(Lane::kVideo, [job, frame, channel, stride, key] {
        {
            std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
            --EngineCore::Get().state().channels[channel].pending_custom_frames;
        }
        Planes planes(frame->data(), frame->size());
        const kivo_video_frame_param out =
            BgraParam(job.width, job.height, static_cast<int>(stride));
        // job.process is not looked at here, so a processed frame is shown and sent instead of
        // going round to the app again.
        if (job.render) {
            emit::custom_video_render_captured_frame_data(
                planes.data, planes.length, out, static_cast<kivo_video_flip_mode>(job.flip),
                static_cast<kivo_publish_channel>(channel));
        }
        size_t sei_sent = 0;
        if (job.count) {
            WireVideo header;
            header.stream_id = job.stream_id;
            header.width = job.width;
            header.height = job.height;
            header.stride = static_cast<uint32_t>(stride);
            // This painter has no pattern; it just keeps the channel's count of custom frames,
            // apart from that of the generated ones.
            header.frame_number = ++Painters()[key].frames;
            header.time_ms = WallMs();
            if (SendsLayer(job) && !job.sei.empty()) {
                header.sei = job.sei[0];
                sei_sent = 1;
            }
            // Shares the copy made above, so the full layer costs no second one.
            CountSent(job, channel, SendVideoFrame(job, &header, frame->data(),
                                                   [&] { return ShareVector(frame); }));
        }
        if (job.link) {
            SendSeiAlone(job.link.get(), job.stream_id, job.sei, sei_sent);
        }
    });
    return 0;
}

}  // namespace strata
}  // namespace kivo
