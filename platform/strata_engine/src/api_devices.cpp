// Exported: devices, monitors and the audio processing switches.
#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/devices.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/monitors.h"
#include "platform/strata_engine/src/publishing.h"

using namespace kivo::strata;

namespace {

// The call is valid for input and output devices only.
template <typename Use>
int OnAudioDevice(int device_type, const Use& use) {
    DeviceKind kind;
    return AudioKindOf(device_type, &kind) ? use(kind) : KIVO_ERROR_INVALID_PARAMETER;
}

}  // namespace

extern "C" {

int kivo_strata_mute_microphone(bool mute) {
    KIVO_STRATA_CALL(ArgList().Bool(mute));
    return WithState([&](EngineState& state) {
        state.microphone_muted = mute;
        SendStreamStatesLocked(&state);
        return 0;
    });
}

bool kivo_strata_is_microphone_muted(void) {
    KIVO_STRATA_NOTE(ArgList());
    return WithState([](EngineState& state) { return state.microphone_muted; });
}

int kivo_strata_mute_speaker(bool mute) {
    KIVO_STRATA_CALL(ArgList().Bool(mute));
    return WithState([&](EngineState& state) {
        state.speaker_muted = mute;
        return 0;
    });
}

bool kivo_strata_is_speaker_muted(void) {
    KIVO_STRATA_NOTE(ArgList());
    return WithState([](EngineState& state) { return state.speaker_muted; });
}

kivo_device_info* kivo_strata_get_audio_device_list(kivo_audio_device_type device_type,
                                                    int* device_count) {
    KIVO_STRATA_NOTE(ArgList().Int(device_type));
    DeviceKind kind;
    if (!AudioKindOf(device_type, &kind)) {
        kind = DeviceKind::kMicrophone;  // still a list the caller can free
    }
    return HandOutDeviceList(kind, device_count);
}

void kivo_strata_free_audio_device_list(kivo_device_info* device_list) {
    KIVO_STRATA_NOTE(ArgList().Pointer(device_list));
    FreeDeviceList(device_list);
}

const char* kivo_strata_get_default_audio_device_id(kivo_audio_device_type device_type) {
    KIVO_STRATA_NOTE(ArgList().Int(device_type));
    DeviceKind kind;
    return AudioKindOf(device_type, &kind) ? DefaultDeviceId(kind) : "";
}

int kivo_strata_use_audio_device(kivo_audio_device_type device_type, const char* device_id) {
    KIVO_STRATA_CALL(ArgList().Int(device_type).Text(device_id));
    return OnAudioDevice(device_type, [&](DeviceKind kind) { return UseDevice(kind, device_id); });
}

int kivo_strata_get_audio_device_volume(kivo_audio_device_type device_type, const char* device_id) {
    KIVO_STRATA_CALL(ArgList().Int(device_type).Text(device_id));
    return OnAudioDevice(device_type,
                         [&](DeviceKind kind) { return DeviceVolume(kind, device_id); });
}

int kivo_strata_set_audio_device_volume(kivo_audio_device_type device_type,
                                        const char* device_id,
                                        int volume) {
    KIVO_STRATA_CALL(ArgList().Int(device_type).Text(device_id).Int(volume));
    return OnAudioDevice(device_type,
                         [&](DeviceKind kind) { return SetDeviceVolume(kind, device_id, volume); });
}

int kivo_strata_start_audio_device_volume_monitor(kivo_audio_device_type device_type,
                                                  const char* device_id) {
    KIVO_STRATA_CALL(ArgList().Int(device_type).Text(device_id));
    return OnAudioDevice(device_type, [](DeviceKind) { return 0; });
}

int kivo_strata_stop_audio_device_volume_monitor(kivo_audio_device_type device_type,
                                                 const char* device_id) {
    KIVO_STRATA_CALL(ArgList().Int(device_type).Text(device_id));
    return OnAudioDevice(device_type, [](DeviceKind) { return 0; });
}

int kivo_strata_mute_audio_device(kivo_audio_device_type device_type,
                                  const char* device_id,
                                  bool mute) {
    KIVO_STRATA_CALL(ArgList().Int(device_type).Text(device_id).Bool(mute));
    return OnAudioDevice(device_type, [&](DeviceKind) { return MuteDevice(device_id, mute); });
}

bool kivo_strata_is_audio_device_muted(kivo_audio_device_type device_type, const char* device_id) {
    KIVO_STRATA_NOTE(ArgList().Int(device_type).Text(device_id));
    return IsDeviceMuted(device_id);
}

int kivo_strata_enable_audio_capture_device(bool enable) {
    KIVO_STRATA_CALL(ArgList().Bool(enable));
    return WithState([&](EngineState& state) {
        state.audio_capture_enabled = enable;
        SendStreamStatesLocked(&state);
        return 0;
    });
}

int kivo_strata_enable_camera(bool enable, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(channel));
    if (!ValidChannel(channel)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return WithState([&](EngineState& state) {
        state.channels[channel].camera_on = enable;
        SendStreamStatesLocked(&state);
        RefreshMediaLocked(&state);
        return 0;
    });
}

int kivo_strata_use_video_device(const char* device_id, kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Text(device_id).Int(channel));
    return ValidChannel(channel) ? UseDevice(DeviceKind::kCamera, device_id)
                                 : KIVO_ERROR_INVALID_PARAMETER;
}

kivo_device_info* kivo_strata_get_video_device_list(int* device_count) {
    KIVO_STRATA_NOTE(ArgList());
    return HandOutDeviceList(DeviceKind::kCamera, device_count);
}

void kivo_strata_free_video_device_list(kivo_device_info* device_list) {
    KIVO_STRATA_NOTE(ArgList().Pointer(device_list));
    FreeDeviceList(device_list);
}

const char* kivo_strata_get_default_video_device_id(void) {
    KIVO_STRATA_NOTE(ArgList());
    return DefaultDeviceId(DeviceKind::kCamera);
}

int kivo_strata_start_sound_level_monitor(unsigned int millisecond) {
    KIVO_STRATA_CALL(ArgList().Int(millisecond));
    return StartMonitor(MonitorKind::kSoundLevel, millisecond);
}

int kivo_strata_stop_sound_level_monitor(void) {
    KIVO_STRATA_CALL(ArgList());
    return StopMonitor(MonitorKind::kSoundLevel);
}

int kivo_strata_start_audio_spectrum_monitor(unsigned int millisecond) {
    KIVO_STRATA_CALL(ArgList().Int(millisecond));
    return StartMonitor(MonitorKind::kSpectrum, millisecond);
}

int kivo_strata_stop_audio_spectrum_monitor(void) {
    KIVO_STRATA_CALL(ArgList());
    return StopMonitor(MonitorKind::kSpectrum);
}

int kivo_strata_start_performance_monitor(unsigned int millisecond) {
    KIVO_STRATA_CALL(ArgList().Int(millisecond));
    return StartMonitor(MonitorKind::kPerformance, millisecond);
}

int kivo_strata_stop_performance_monitor(void) {
    KIVO_STRATA_CALL(ArgList());
    return StopMonitor(MonitorKind::kPerformance);
}

KIVO_STRATA_ACCEPT(kivo_strata_enable_headphone_monitor(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_set_headphone_monitor_volume(int volume), ArgList().Int(volume))
KIVO_STRATA_ACCEPT(kivo_strata_enable_mix_system_playout(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_set_mix_system_playout_volume(int volume), ArgList().Int(volume))
KIVO_STRATA_ACCEPT(kivo_strata_enable_mix_engine_playout(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_enable_aec(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_set_aec_mode(kivo_aec_mode mode), ArgList().Int(mode))
KIVO_STRATA_ACCEPT(kivo_strata_enable_agc(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_enable_ans(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_enable_transient_ans(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_set_ans_mode(kivo_ans_mode mode), ArgList().Int(mode))
KIVO_STRATA_ACCEPT(kivo_strata_enable_audio_mixing(bool enable), ArgList().Bool(enable))
KIVO_STRATA_ACCEPT(kivo_strata_mute_local_audio_mixing(bool mute), ArgList().Bool(mute))
KIVO_STRATA_ACCEPT(kivo_strata_set_audio_mixing_volume_with_type(int volume, kivo_volume_type type),
                   ArgList().Int(volume).Int(type))
KIVO_STRATA_ACCEPT(kivo_strata_set_audio_equalizer_gain(int band_index, float band_gain),
                   ArgList().Int(band_index).Double(band_gain))
KIVO_STRATA_ACCEPT(kivo_strata_set_voice_changer_preset(kivo_voice_changer_preset preset),
                   ArgList().Int(preset))
KIVO_STRATA_ACCEPT(kivo_strata_set_voice_changer_param(float pitch), ArgList().Double(pitch))
KIVO_STRATA_ACCEPT(kivo_strata_set_reverb_preset(kivo_reverb_preset preset), ArgList().Int(preset))
KIVO_STRATA_ACCEPT(kivo_strata_set_reverb_advanced_param(kivo_reverb_advanced_param param),
                   ArgList().Double(param.room_size).Int(param.wet_only))
KIVO_STRATA_ACCEPT(kivo_strata_set_reverb_param(kivo_reverb_param param),
                   ArgList().Double(param.room_size).Double(param.dry_wet_ratio))
KIVO_STRATA_ACCEPT(kivo_strata_set_reverb_echo_param(kivo_reverb_echo_param param),
                   ArgList().Double(param.in_gain).Int(param.num_delays))
KIVO_STRATA_ACCEPT(kivo_strata_enable_virtual_stereo(bool enable, int angle),
                   ArgList().Bool(enable).Int(angle))

}  // extern "C"
