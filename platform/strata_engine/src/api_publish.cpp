// Exported: publishing, preview and the capture configuration.
#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/publishing.h"
#include "platform/strata_engine/src/text.h"

using namespace kivo::strata;

namespace {

constexpr int kMaxSide = 4096;
constexpr int kMaxFps = 1000;

bool ValidVideoConfig(const kivo_video_config& config) {
    auto side = [](int value) { return value >= 2 && value <= kMaxSide; };
    return side(config.capture_width) && side(config.capture_height) && side(config.encode_width) &&
           side(config.encode_height) && config.fps >= 1 && config.fps <= kMaxFps &&
           config.bitrate >= 0;
}

std::string VideoConfigJson(const kivo_video_config& config) {
    return JsonObject()
        .Int("capture_width", config.capture_width)
        .Int("capture_height", config.capture_height)
        .Int("encode_width", config.encode_width)
        .Int("encode_height", config.encode_height)
        .Int("fps", config.fps)
        .Int("bitrate", config.bitrate)
        .Int("codec_id", config.codec_id)
        .Text();
}

int PostCdnResult(const char* stream_id) {
    const std::string id = Text(stream_id);
    int seq = -1;
    WhileRunning([&](EngineState&) {
        seq = EngineCore::Get().NextSeqLocked();
        return 0;
    });
    if (seq > 0) {
        EngineCore::Get().PostEvent(
            [=] { emit::publisher_update_cdn_url_result(id.c_str(), 0, seq); });
    }
    return seq;
}

}  // namespace

extern "C" {

int kivo_strata_start_publishing_stream(const char* stream_id, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Int(channel));
    return StartPublishing(stream_id, channel);
}

int kivo_strata_stop_publishing_stream(kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(channel));
    return StopPublishing(channel);
}

int kivo_strata_set_stream_extra_info(const char* extra_info, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Text(extra_info).Int(channel));
    return SetStreamExtraInfo(extra_info, channel);
}

int kivo_strata_start_preview(kivo_canvas* canvas, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Pointer(canvas).Int(channel));
    if (!ValidChannel(channel)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return WhileRunning([&](EngineState& state) {
        state.channels[channel].preview = true;
        RefreshMediaLocked(&state);
        return 0;
    });
}

int kivo_strata_stop_preview(kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(channel));
    return OnChannel(channel, [](EngineState&, ChannelState& ch) { ch.preview = false; });
}

int kivo_strata_set_video_config(kivo_video_config config, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Raw(VideoConfigJson(config)).Int(channel));
    if (!ValidVideoConfig(config)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return OnChannel(channel, [&](EngineState&, ChannelState& ch) { ch.video = config; });
}

kivo_video_config kivo_strata_get_video_config(kivo_publish_channel channel) {
    KIVO_STRATA_NOTE(ArgList().Int(channel));
    const int index = ValidChannel(channel) ? channel : 0;
    return WithState([&](EngineState& state) { return state.channels[index].video; });
}

int kivo_strata_set_video_mirror_mode(kivo_video_mirror_mode mirror_mode,
                                      kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(mirror_mode).Int(channel));
    if (mirror_mode < KIVO_VIDEO_MIRROR_MODE_ONLY_PREVIEW_MIRROR ||
        mirror_mode > KIVO_VIDEO_MIRROR_MODE_ONLY_PUBLISH_MIRROR) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return OnChannel(channel,
                     [&](EngineState&, ChannelState& ch) { ch.mirror_mode = mirror_mode; });
}

int kivo_strata_set_audio_config_by_channel(kivo_audio_config config,
                                            kivo_publish_channel channel) {
    KIVO_STRATA_CALL(
        ArgList().Int(config.bitrate).Int(config.channel).Int(config.codec_id).Int(channel));
    if (config.bitrate < 0 || config.channel < 1 || config.channel > 2) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return OnChannel(channel, [&](EngineState&, ChannelState& ch) { ch.audio = config; });
}

kivo_audio_config kivo_strata_get_audio_config_by_channel(kivo_publish_channel channel) {
    KIVO_STRATA_NOTE(ArgList().Int(channel));
    const int index = ValidChannel(channel) ? channel : 0;
    return WithState([&](EngineState& state) { return state.channels[index].audio; });
}

int kivo_strata_set_publish_stream_encryption_key(const char* key, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Str(key && *key ? "***" : "").Int(channel));
    return ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_take_publish_stream_snapshot(kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(channel));
    if (!ValidChannel(channel)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return WhileRunning([&](EngineState& state) {
        const ChannelState& ch = state.channels[channel];
        const int error_code =
            ch.preview || !ch.stream_id.empty() ? 0 : KIVO_ERROR_PUBLISH_NOT_IN_ROOM;
        EngineCore::Get().PostEvent(
            [=] { emit::publisher_take_snapshot_result(error_code, channel, nullptr); });
        return 0;
    });
}

int kivo_strata_mute_publish_stream_audio(bool mute, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(mute).Int(channel));
    return OnChannel(channel, [&](EngineState& state, ChannelState& ch) {
        ch.mute_audio = mute;
        SendStreamStatesLocked(&state);
    });
}

int kivo_strata_mute_publish_stream_video(bool mute, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(mute).Int(channel));
    return OnChannel(channel, [&](EngineState& state, ChannelState& ch) {
        ch.mute_video = mute;
        SendStreamStatesLocked(&state);
    });
}

int kivo_strata_enable_traffic_control_by_channel(bool enable,
                                                  int property,
                                                  kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(property).Int(channel));
    return ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_set_min_video_bitrate_for_traffic_control_by_channel(
    int bitrate,
    kivo_traffic_control_min_video_bitrate_mode mode,
    kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(bitrate).Int(mode).Int(channel));
    return ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_set_traffic_control_focus_on_by_channel(kivo_traffic_control_focus_on_mode mode,
                                                        kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(mode).Int(channel));
    return ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_set_capture_volume(int volume) {
    KIVO_STRATA_CALL(ArgList().Int(volume));
    return WithState([&](EngineState& state) {
        state.capture_volume = volume < 0 ? 0 : volume > 200 ? 200 : volume;
        return 0;
    });
}

int kivo_strata_set_audio_capture_stereo_mode(kivo_audio_capture_stereo_mode mode) {
    KIVO_STRATA_CALL(ArgList().Int(mode));
    return 0;
}

int kivo_strata_add_publish_cdn_url(const char* stream_id, const char* target_url) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Text(target_url));
    return PostCdnResult(stream_id);
}

int kivo_strata_remove_publish_cdn_url(const char* stream_id, const char* target_url) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Text(target_url));
    return PostCdnResult(stream_id);
}

int kivo_strata_enable_publish_direct_to_cdn(bool enable,
                                             kivo_cdn_config* config,
                                             kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Pointer(config).Int(channel));
    return ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_set_publish_watermark(kivo_watermark* watermark,
                                      bool is_preview_visible,
                                      kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Pointer(watermark).Bool(is_preview_visible).Int(channel));
    return ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_set_sei_config(kivo_sei_config config) {
    KIVO_STRATA_CALL(ArgList().Int(config.type));
    return 0;
}

int kivo_strata_send_sei(const unsigned char* data,
                         unsigned int data_length,
                         kivo_publish_channel channel) {
    std::string shown;
    if (data) {
        shown.assign(reinterpret_cast<const char*>(data), data_length > 256 ? 256 : data_length);
    }
    KIVO_STRATA_CALL(ArgList().Str(shown).Int(data_length).Int(channel));
    return SendSei(data, data_length, channel);
}

int kivo_strata_enable_hardware_encoder(bool enable) {
    KIVO_STRATA_CALL(ArgList().Bool(enable));
    return 0;
}

int kivo_strata_set_capture_pipeline_scale_mode(kivo_capture_pipeline_scale_mode mode) {
    KIVO_STRATA_CALL(ArgList().Int(mode));
    return 0;
}

int kivo_strata_enable_check_poc(bool enable) {
    KIVO_STRATA_CALL(ArgList().Bool(enable));
    return 0;
}

}  // extern "C"
