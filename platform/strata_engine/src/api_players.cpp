// Exported: media players and audio-effect players.
#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/clock.h"
#include "platform/strata_engine/src/effect_players.h"
#include "platform/strata_engine/src/media_players.h"
#include "platform/strata_engine/src/media_sources.h"

using namespace kivo::strata;

namespace {

// Sets one field of a media player (and refreshes its video).
template <typename Change>
int SetOnPlayer(int index, const Change& change) {
    return WithMediaPlayer(index, [&](MediaPlayer* player) {
        change(player);
        RefreshMediaLocked(&EngineCore::Get().state());
        return 0;
    });
}

}  // namespace

extern "C" {

int kivo_strata_create_media_player(void) {
    KIVO_STRATA_CALL(ArgList());
    return CreateMediaPlayer();
}

int kivo_strata_destroy_media_player(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return DestroyMediaPlayer(index);
}

int kivo_strata_media_player_load_resource(const char* path, int index) {
    KIVO_STRATA_CALL(ArgList().Text(path).Int(index));
    return LoadMediaResource(path, index);
}

int kivo_strata_media_player_start(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return StartMediaPlayer(index);
}

int kivo_strata_media_player_stop(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return StopMediaPlayer(index);
}

int kivo_strata_media_player_pause(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return PauseMediaPlayer(index);
}

int kivo_strata_media_player_resume(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return ResumeMediaPlayer(index);
}

int kivo_strata_media_player_seek_to(unsigned long long millisecond, int index) {
    KIVO_STRATA_CALL(ArgList().Int(static_cast<long long>(millisecond)).Int(index));
    return SeekMediaPlayer(millisecond, index);
}

int kivo_strata_media_player_enable_repeat(bool enable, int index) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) { player->repeat = enable; });
}

int kivo_strata_media_player_enable_aux(bool enable, int index) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(index));
    return SetOnPlayer(index, [](MediaPlayer*) {});
}

int kivo_strata_media_player_mute_local_audio(bool mute, int index) {
    KIVO_STRATA_CALL(ArgList().Bool(mute).Int(index));
    return SetOnPlayer(index, [](MediaPlayer*) {});
}

int kivo_strata_media_player_set_player_canvas(kivo_canvas* canvas, int index) {
    KIVO_STRATA_CALL(ArgList().Pointer(canvas).Int(index));
    return SetOnPlayer(index, [](MediaPlayer*) {});
}

int kivo_strata_media_player_set_volume(int volume, int index) {
    KIVO_STRATA_CALL(ArgList().Int(volume).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) {
        player->play_volume = volume;
        player->publish_volume = volume;
    });
}

int kivo_strata_media_player_set_play_volume(int volume, int index) {
    KIVO_STRATA_CALL(ArgList().Int(volume).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) { player->play_volume = volume; });
}

int kivo_strata_media_player_set_publish_volume(int volume, int index) {
    KIVO_STRATA_CALL(ArgList().Int(volume).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) { player->publish_volume = volume; });
}

int kivo_strata_media_player_get_play_volume(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return static_cast<int>(
        ReadMediaPlayer(index, [](const MediaPlayer& player) { return player.play_volume; }));
}

int kivo_strata_media_player_get_publish_volume(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return static_cast<int>(
        ReadMediaPlayer(index, [](const MediaPlayer& player) { return player.publish_volume; }));
}

int kivo_strata_media_player_set_progress_interval(unsigned long long millisecond, int index) {
    KIVO_STRATA_CALL(ArgList().Int(static_cast<long long>(millisecond)).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) {
        player->progress_interval_ms = millisecond < 20 ? 20 : millisecond;
    });
}

unsigned long long kivo_strata_media_player_get_total_duration(int index) {
    KIVO_STRATA_NOTE(ArgList().Int(index));
    return ReadMediaPlayer(index, [](const MediaPlayer& player) { return player.duration_ms; });
}

unsigned long long kivo_strata_media_player_get_current_progress(int index) {
    KIVO_STRATA_NOTE(ArgList().Int(index));
    return ReadMediaPlayer(
        index, [](const MediaPlayer& player) { return PlayerPositionLocked(player, SteadyMs()); });
}

unsigned int kivo_strata_media_player_get_audio_track_count(int index) {
    KIVO_STRATA_NOTE(ArgList().Int(index));
    return static_cast<unsigned int>(
        ReadMediaPlayer(index, [](const MediaPlayer& player) { return player.loaded ? 1 : 0; }));
}

int kivo_strata_media_player_set_audio_track_index(unsigned int track_index, int index) {
    KIVO_STRATA_CALL(ArgList().Int(track_index).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) { player->audio_track = track_index; });
}

int kivo_strata_media_player_set_voice_changer_param(kivo_media_player_audio_channel audio_channel,
                                                     float pitch,
                                                     int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_channel).Double(pitch).Int(index));
    return SetOnPlayer(index, [](MediaPlayer*) {});
}

kivo_media_player_state kivo_strata_media_player_get_current_state(int index) {
    KIVO_STRATA_NOTE(ArgList().Int(index));
    return static_cast<kivo_media_player_state>(ReadMediaPlayer(
        index,
        [](const MediaPlayer& player) { return static_cast<unsigned long long>(player.state); },
        KIVO_MEDIA_PLAYER_STATE_NO_PLAY));
}

int kivo_strata_media_player_enable_video_data(bool enable,
                                               kivo_video_frame_format format,
                                               int index) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(format).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) { player->video_data = enable; });
}

int kivo_strata_media_player_enable_audio_data(bool enable, int index) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(index));
    return SetOnPlayer(index, [&](MediaPlayer* player) { player->audio_data = enable; });
}

int kivo_strata_media_player_take_snapshot(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return TakeMediaPlayerSnapshot(index);
}

int kivo_strata_media_player_enable_accurate_seek(bool enable,
                                                  kivo_accurate_seek_config* config,
                                                  int index) {
    KIVO_STRATA_CALL(ArgList()
                         .Bool(enable)
                         .Int(config ? static_cast<long long>(config->time_out) : -1)
                         .Int(index));
    return SetOnPlayer(index, [](MediaPlayer*) {});
}

int kivo_strata_media_player_set_network_resource_max_cache(unsigned int time,
                                                            unsigned int size,
                                                            int index) {
    KIVO_STRATA_CALL(ArgList().Int(time).Int(size).Int(index));
    return SetOnPlayer(index, [](MediaPlayer*) {});
}

int kivo_strata_media_player_get_network_resource_cache(kivo_network_resource_cache* cache,
                                                        int index) {
    KIVO_STRATA_CALL(ArgList().Pointer(cache).Int(index));
    if (!cache) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return SetOnPlayer(index, [&](MediaPlayer*) { *cache = kivo_network_resource_cache{0, 0}; });
}

int kivo_strata_media_player_set_network_buffer_threshold(unsigned int threshold, int index) {
    KIVO_STRATA_CALL(ArgList().Int(threshold).Int(index));
    return SetOnPlayer(index, [](MediaPlayer*) {});
}

int kivo_strata_create_audio_effect_player(void) {
    KIVO_STRATA_CALL(ArgList());
    return CreateEffectPlayer();
}

int kivo_strata_destroy_audio_effect_player(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return DestroyEffectPlayer(index);
}

int kivo_strata_audio_effect_player_start(unsigned int audio_effect_id,
                                          const char* path,
                                          kivo_audio_effect_play_config* config,
                                          int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_effect_id).Text(path).Pointer(config).Int(index));
    return StartEffect(audio_effect_id, path, index);
}

int kivo_strata_audio_effect_player_stop(unsigned int audio_effect_id, int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_effect_id).Int(index));
    return SetEffectState(audio_effect_id, false, KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING,
                          KIVO_AUDIO_EFFECT_PLAY_STATE_NO_PLAY, index);
}

int kivo_strata_audio_effect_player_pause(unsigned int audio_effect_id, int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_effect_id).Int(index));
    return SetEffectState(audio_effect_id, false, KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING,
                          KIVO_AUDIO_EFFECT_PLAY_STATE_PAUSING, index);
}

int kivo_strata_audio_effect_player_resume(unsigned int audio_effect_id, int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_effect_id).Int(index));
    return SetEffectState(audio_effect_id, false, KIVO_AUDIO_EFFECT_PLAY_STATE_PAUSING,
                          KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING, index);
}

int kivo_strata_audio_effect_player_stop_all(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return SetEffectState(0, true, KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING,
                          KIVO_AUDIO_EFFECT_PLAY_STATE_NO_PLAY, index);
}

int kivo_strata_audio_effect_player_pause_all(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return SetEffectState(0, true, KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING,
                          KIVO_AUDIO_EFFECT_PLAY_STATE_PAUSING, index);
}

int kivo_strata_audio_effect_player_resume_all(int index) {
    KIVO_STRATA_CALL(ArgList().Int(index));
    return SetEffectState(0, true, KIVO_AUDIO_EFFECT_PLAY_STATE_PAUSING,
                          KIVO_AUDIO_EFFECT_PLAY_STATE_PLAYING, index);
}

int kivo_strata_audio_effect_player_seek_to(unsigned int audio_effect_id,
                                            unsigned long long millisecond,
                                            int index) {
    KIVO_STRATA_CALL(
        ArgList().Int(audio_effect_id).Int(static_cast<long long>(millisecond)).Int(index));
    return SeekEffect(audio_effect_id, index);
}

int kivo_strata_audio_effect_player_set_volume(unsigned int audio_effect_id,
                                               int volume,
                                               int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_effect_id).Int(volume).Int(index));
    return SetEffectVolume(volume, index);
}

int kivo_strata_audio_effect_player_set_volume_all(int volume, int index) {
    KIVO_STRATA_CALL(ArgList().Int(volume).Int(index));
    return SetEffectVolume(volume, index);
}

unsigned long long kivo_strata_audio_effect_player_get_total_duration(unsigned int audio_effect_id,
                                                                      int index) {
    KIVO_STRATA_NOTE(ArgList().Int(audio_effect_id).Int(index));
    return 1000;
}

unsigned long long kivo_strata_audio_effect_player_get_current_progress(
    unsigned int audio_effect_id,
    int index) {
    KIVO_STRATA_NOTE(ArgList().Int(audio_effect_id).Int(index));
    return 0;
}

int kivo_strata_audio_effect_player_load_resource(unsigned int audio_effect_id,
                                                  const char* path,
                                                  int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_effect_id).Text(path).Int(index));
    return LoadEffect(audio_effect_id, path, index);
}

int kivo_strata_audio_effect_player_unload_resource(unsigned int audio_effect_id, int index) {
    KIVO_STRATA_CALL(ArgList().Int(audio_effect_id).Int(index));
    return UnloadEffect(audio_effect_id, index);
}

}  // extern "C"
