// Exported: custom video and audio, audio data, recording of captured data.
#include <chrono>
#include <cstring>

#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/audio_pump.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/publishing.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/video_pump.h"

using namespace kivo::strata;

namespace {

// The period of the progress timer that a recording runs.
constexpr int kRecordProgressMs = 1000;

// For the call log; of the strides it holds just the first plane's.
std::string FrameParamJson(const kivo_video_frame_param& param) {
    return JsonObject()
        .Int("format", param.format)
        .Int("stride", param.strides[0])
        .Int("width", param.width)
        .Int("height", param.height)
        .Text();
}

// The callback and the observer each have their own switch, mask and format, so stopping one
// leaves the other as it was. Mask and format are overwritten on disabling too.
int SetAudioData(bool enable, unsigned int mask, kivo_audio_frame_param param, bool observer) {
    return WithState([&](EngineState& state) {
        AudioData& audio = state.audio_data;
        if (observer) {
            audio.observer = enable;
            audio.observer_mask = mask;
            audio.observer_param = param;
        } else {
            audio.callback_enabled = enable;
            audio.callback_mask = mask;
            audio.callback_param = param;
        }
        return 0;
    });
}

// Recording writes no file; it reports its states and a progress a second.
// Guarded by the engine mutex.
struct Recording {
    // Non-zero is what the stop call takes as a recording under way.
    uint64_t timer = 0;
    unsigned long long started_ms = 0;
};
// Indexed by the publish channel, so ValidChannel has to pass before an entry is touched.
Recording g_recordings[kChannelCount];

// Both callers hold the engine mutex, which is not recursive, so the application's handler is
// handed to PostEvent and not called here. The capture is by value because the event can outlive
// the `config` the caller refers to.
void PostRecordState(int state, const kivo_data_record_config& config, int channel) {
    EngineCore::Get().PostEvent([=] {
        emit::captured_data_record_state_update(static_cast<kivo_data_record_state>(state), 0,
                                                config, static_cast<kivo_publish_channel>(channel));
    });
}

}  // namespace

extern "C" {

// Needs a running engine, a valid channel and a file path that is not empty. The path is checked
// although nothing is written to it, so a bad call fails at once.
int kivo_strata_start_recording_captured_data(kivo_data_record_config config,
                                              kivo_publish_channel channel) {
    // This can return from the function: when a forced result is queued, neither the checks nor
    // the state changes below take place. It stands first so that calls with bad arguments are
    // logged too.
    KIVO_STRATA_CALL(
        ArgList().Str(FieldText(config.file_path)).Int(config.record_type).Int(channel));
    if (!ValidChannel(channel) || FieldText(config.file_path).empty()) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return WhileRunning([&](EngineState&) {
        EngineCore& core = EngineCore::Get();
        Recording& recording = g_recordings[channel];
        // A second start on the same channel replaces the first recording's timer. The duration
        // begins again at zero, and no success state is reported for the recording it replaces.
        core.CancelTimer(Lane::kEvents, &recording.timer);
        // The steady clock keeps the duration right when the system time is changed. The timer's
        // lambda carries its own copy of this start time, as it does of `config` and `channel`.
        const auto started = std::chrono::steady_clock::now();
        PostRecordState(KIVO_DATA_RECORD_STATE_RECORDING, config, channel);
        recording.timer = core.AddTimer(Lane::kEvents, kRecordProgressMs, [=] {
            kivo_data_record_progress progress;
            progress.duration = static_cast<unsigned long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started)
                    .count());
            // Made up from the duration, 100 for each millisecond: after 3000 ms the report says
            // 300000.
            progress.current_file_size = progress.duration * 100;
            emit::captured_data_record_progress_update(progress, config, channel);
        });
        return 0;
    });
}

// Unlike the start it does not ask for a running engine, so a recording can still be ended after
// the engine has stopped.
int kivo_strata_stop_recording_captured_data(kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(channel));
    if (!ValidChannel(channel)) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return WithState([&](EngineState&) {
        Recording& recording = g_recordings[channel];
        // Stopping a channel that records nothing is accepted with 0 and reports no state.
        if (recording.timer != 0) {
            EngineCore::Get().CancelTimer(Lane::kEvents, &recording.timer);
            kivo_data_record_config config;
            // The configuration given at the start is not kept, so the success state carries a
            // zeroed one. A handler has to tell recordings apart by the channel.
            std::memset(&config, 0, sizeof(config));
            PostRecordState(KIVO_DATA_RECORD_STATE_SUCCESS, config, channel);
        }
        return 0;
    });
}

// The configuration is just logged, with -1 standing for null; the switch alone is stored.
// OnChannel refuses a bad channel, then sets the switch and refreshes the media under one lock.
int kivo_strata_enable_custom_audio_io(bool enable,
                                       kivo_custom_audio_config* config,
                                       kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(config ? config->source_type : -1).Int(channel));
    return OnChannel(channel, [&](EngineState&, ChannelState& ch) { ch.custom_audio_io = enable; });
}

// One switch for the whole engine, not one per channel.
int kivo_strata_enable_custom_video_render(bool enable, kivo_custom_video_render_config* config) {
    KIVO_STRATA_CALL(ArgList()
                         .Bool(enable)
                         .Int(config ? config->buffer_type : -1)
                         .Int(config ? config->frame_format_series : -1));
    return WithState([&](EngineState& state) {
        state.custom_render = enable;
        // A null configuration keeps the one set before, so rendering can be switched off and on
        // again without passing it anew.
        if (config) {
            state.render_config = *config;
        }
        RefreshMediaLocked(&state);
        return 0;
    });
}

// Like the audio switch above, it stores just the flag for the channel; the buffer type goes to
// the log and nowhere else.
int kivo_strata_enable_custom_video_capture(bool enable,
                                            kivo_custom_video_capture_config* config,
                                            kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(config ? config->buffer_type : -1).Int(channel));
    return OnChannel(channel, [&](EngineState&, ChannelState& ch) { ch.custom_capture = enable; });
}

// The mode is logged and not kept, so the channel alone decides the result.
int kivo_strata_set_custom_video_capture_fill_mode(kivo_view_mode mode,
                                                   kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Int(mode).Int(channel));
    return ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

int kivo_strata_enable_custom_video_processing(bool enable,
                                               kivo_custom_video_process_config* config,
                                               kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(config ? config->buffer_type : -1).Int(channel));
    return OnChannel(channel,
                     [&](EngineState&, ChannelState& ch) { ch.custom_processing = enable; });
}

// The reference time and its scale end in the log; SendCustomFrame gets the data, its length, the
// format and the channel. The last argument is false for a captured frame and true for a processed
// one.
int kivo_strata_send_custom_video_capture_raw_data(const unsigned char* data,
                                                   unsigned int data_length,
                                                   kivo_video_frame_param param,
                                                   unsigned long long reference_time,
                                                   unsigned int reference_time_scale,
                                                   kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList()
                         .Int(data_length)
                         .Raw(FrameParamJson(param))
                         .Int(static_cast<long long>(reference_time))
                         .Int(reference_time_scale)
                         .Int(channel));
    return SendCustomFrame(data, data_length, param, channel, false);
}

// Accepting a frame takes non-null data, a length above zero and a valid channel. The codec and
// the time are logged and do not affect the result.
int kivo_strata_send_custom_video_capture_encoded_data(const unsigned char* data,
                                                       unsigned int data_length,
                                                       kivo_video_encoded_frame_param param,
                                                       unsigned long long reference_time,
                                                       kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList()
                         .Int(data_length)
                         .Int(param.codec_id)
                         .Int(static_cast<long long>(reference_time))
                         .Int(channel));
    // No decoder here: encoded frames are taken and not shown.
    return data && data_length > 0 && ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

// Data and lengths come as arrays, of which the first entry of each is passed on, so both arrays
// need at least one.
int kivo_strata_send_custom_video_processed_raw_data(const unsigned char** data,
                                                     unsigned int* data_length,
                                                     kivo_video_frame_param param,
                                                     unsigned long long reference_time,
                                                     kivo_publish_channel channel) {
    // Logging comes before the null check below, so it has to guard `data_length` itself and
    // writes 0 for null.
    KIVO_STRATA_CALL(ArgList()
                         .Int(data_length ? data_length[0] : 0)
                         .Raw(FrameParamJson(param))
                         .Int(static_cast<long long>(reference_time))
                         .Int(channel));
    if (!data || !data_length) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    return SendCustomFrame(data[0], data_length[0], param, channel, true);
}

// Refuses every buffer, null or not; a forced result is the one way to get another answer.
int kivo_strata_send_custom_video_processed_cv_pixel_buffer(void* buffer,
                                                            unsigned long long reference_time,
                                                            kivo_publish_channel channel) {
    KIVO_STRATA_CALL(
        ArgList().Pointer(buffer).Int(static_cast<long long>(reference_time)).Int(channel));
    return KIVO_ERROR_INVALID_PARAMETER;  // no pixel buffers on this platform
}

// Stores the switch and, when one is given, the configuration. Null leaves the earlier
// configuration in force. The engine need not run, so this can be set up in advance.
int kivo_strata_enable_custom_audio_capture_processing(bool enable,
                                                       kivo_custom_audio_process_config* config) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Pointer(config));
    return WithState([&](EngineState& state) {
        state.audio_data.capture_processing = enable;
        if (config) {
            state.audio_data.capture_processing_config = *config;
        }
        return 0;
    });
}

// Has its own switch and configuration beside the capture ones, so either kind of processing can
// be turned off without changing the other.
int kivo_strata_enable_custom_audio_remote_processing(bool enable,
                                                      kivo_custom_audio_process_config* config) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Pointer(config));
    return WithState([&](EngineState& state) {
        state.audio_data.remote_processing = enable;
        if (config) {
            state.audio_data.remote_processing_config = *config;
        }
        return 0;
    });
}

// Fills the callback's half of the audio data settings. Each call replaces mask and format as a
// whole, so a bit left out of the new mask is switched off.
int kivo_strata_enable_audio_data_callback(bool enable,
                                           unsigned int callback_bit_mask,
                                           kivo_audio_frame_param param) {
    KIVO_STRATA_CALL(
        ArgList().Bool(enable).Int(callback_bit_mask).Int(param.sample_rate).Int(param.channel));
    return SetAudioData(enable, callback_bit_mask, param, false);
}

// Starting an observer that already runs replaces its mask and format; no stop is needed in
// between.
int kivo_strata_start_audio_data_observer(unsigned int observer_bit_mask,
                                          kivo_audio_frame_param param) {
    KIVO_STRATA_CALL(ArgList().Int(observer_bit_mask).Int(param.sample_rate).Int(param.channel));
    return SetAudioData(true, observer_bit_mask, param, true);
}

// Clears the observer's mask and format along with its switch, so nothing of the old settings
// shows up later. Stopping when none was started is accepted.
int kivo_strata_stop_audio_data_observer(void) {
    KIVO_STRATA_CALL(ArgList());
    return SetAudioData(false, 0, kivo_audio_frame_param{0, 0}, true);
}

// `config_length` is logged and not compared with `data_length`. The result depends on the data
// pointer, the length and the channel.
int kivo_strata_send_custom_audio_capture_aac_data(unsigned char* data,
                                                   unsigned int data_length,
                                                   unsigned int config_length,
                                                   unsigned long long reference_time_millisecond,
                                                   kivo_audio_frame_param param,
                                                   kivo_publish_channel channel) {
    KIVO_STRATA_CALL(ArgList()
                         .Int(data_length)
                         .Int(config_length)
                         .Int(static_cast<long long>(reference_time_millisecond))
                         .Int(param.sample_rate)
                         .Int(channel));
    // No decoder here: the packets are taken and not heard.
    return data && data_length > 0 && ValidChannel(channel) ? 0 : KIVO_ERROR_INVALID_PARAMETER;
}

// Makes no checks of its own: the arguments go to SendCustomPcm as they came, and its result is
// returned.
int kivo_strata_send_custom_audio_capture_pcm_data(unsigned char* data,
                                                   unsigned int data_length,
                                                   kivo_audio_frame_param param,
                                                   kivo_publish_channel channel) {
    KIVO_STRATA_CALL(
        ArgList().Int(data_length).Int(param.sample_rate).Int(param.channel).Int(channel));
    return SendCustomPcm(data, data_length, param, channel);
}

// `data_length` counts bytes and the buffer must hold that many. At 48 kHz, mono and 16-bit, 10 ms
// is 480 samples or 960 bytes. A length of 0 writes nothing and still returns 0.
int kivo_strata_fetch_custom_audio_render_pcm_data(unsigned char* data,
                                                   unsigned int data_length,
                                                   kivo_audio_frame_param param) {
    KIVO_STRATA_CALL(ArgList().Int(data_length).Int(param.sample_rate).Int(param.channel));
    if (!data) {
        return KIVO_ERROR_INVALID_PARAMETER;
    }
    // Zero bytes are silence in signed PCM, so the caller can play the buffer as it is. The format
    // in `param` plays no part in filling it.
    std::memset(data, 0, data_length);  // the stand-in renders no remote audio of its own
    return 0;
}

}  // extern "C"
