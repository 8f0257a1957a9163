// Exported: playing remote streams.
#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/playing.h"
#include "platform/strata_engine/src/text.h"

using namespace kivo::strata;

namespace {

// Changes a played stream's settings; 0 also for a stream not played.
template <typename Change>
int OnPlayed(const char* stream_id, const Change& change) {
    const std::string id = Text(stream_id);
    return WhileRunning([&](EngineState& state) {
        auto played = state.played.find(id);
        if (played != state.played.end()) {
            change(played->second);
        }
        return 0;
    });
}

}  // namespace

extern "C" {

int kivo_strata_start_playing_stream(const char* stream_id, kivo_canvas* canvas) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Pointer(canvas));
    return StartPlaying(stream_id);
}

int kivo_strata_start_playing_stream_with_config(const char* stream_id,
                                                 kivo_canvas* canvas,
                                                 kivo_player_config config) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Pointer(canvas).Raw(
        JsonObject()
            .Int("resource_mode", config.resource_mode)
            .Raw("cdn_config", config.cdn_config ? "true" : "null")
            .Int("video_layer", config.video_layer)
            .Text()));
    return StartPlaying(stream_id, config.video_layer);
}

int kivo_strata_stop_playing_stream(const char* stream_id) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id));
    return StopPlaying(stream_id);
}

int kivo_strata_set_play_stream_decryption_key(const char* stream_id, const char* key) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Str(key && *key ? "***" : ""));
    return 0;
}

int kivo_strata_take_play_stream_snapshot(const char* stream_id) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id));
    const std::string id = Text(stream_id);
    return WhileRunning([&](EngineState& state) {
        auto played = state.played.find(id);
        const int error_code =
            played != state.played.end() && played->second.state == KIVO_PLAYER_STATE_PLAYING
                ? 0
                : KIVO_ERROR_PLAY_NOT_IN_ROOM;
        EngineCore::Get().PostEvent(
            [=] { emit::player_take_snapshot_result(error_code, id.c_str(), nullptr); });
        return 0;
    });
}

int kivo_strata_set_play_volume(const char* stream_id, int volume) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Int(volume));
    return OnPlayed(stream_id, [&](PlayedStream& played) { played.volume = volume; });
}

int kivo_strata_set_all_play_stream_volume(int volume) {
    KIVO_STRATA_CALL(ArgList().Int(volume));
    return WhileRunning([&](EngineState& state) {
        for (auto& played : state.played) {
            played.second.volume = volume;
        }
        return 0;
    });
}

int kivo_strata_set_play_stream_video_layer(const char* stream_id, kivo_player_video_layer layer) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Int(layer));
    return SetPlayLayer(stream_id, layer);
}

int kivo_strata_set_play_stream_video_type(const char* stream_id, kivo_video_stream_type type) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Int(type));
    return 0;
}

int kivo_strata_set_play_stream_buffer_interval_range(const char* stream_id,
                                                      unsigned int min_buffer_interval,
                                                      unsigned int max_buffer_interval) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Int(min_buffer_interval).Int(max_buffer_interval));
    return min_buffer_interval <= max_buffer_interval ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_set_play_stream_focus_on(const char* stream_id) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id));
    return 0;
}

int kivo_strata_mute_play_stream_audio(const char* stream_id, bool mute) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Bool(mute));
    return OnPlayed(stream_id, [&](PlayedStream& played) { played.mute_audio = mute; });
}

int kivo_strata_mute_play_stream_video(const char* stream_id, bool mute) {
    KIVO_STRATA_CALL(ArgList().Text(stream_id).Bool(mute));
    return OnPlayed(stream_id, [&](PlayedStream& played) { played.mute_video = mute; });
}

int kivo_strata_mute_all_play_stream_audio(bool mute) {
    KIVO_STRATA_CALL(ArgList().Bool(mute));
    return WithState([&](EngineState& state) {
        state.mute_all_audio = mute;
        return 0;
    });
}

int kivo_strata_mute_all_play_stream_video(bool mute) {
    KIVO_STRATA_CALL(ArgList().Bool(mute));
    return WithState([&](EngineState& state) {
        state.mute_all_video = mute;
        return 0;
    });
}

int kivo_strata_enable_hardware_decoder(bool enable) {
    KIVO_STRATA_CALL(ArgList().Bool(enable));
    return 0;
}

}  // extern "C"
