// KivoStrataEngineBridge: the one place that calls the engine library's
// exported functions. Each method takes the library's own records and types
// (its callers convert), makes one call and hands the result code to the
// library's debug-report functions by a fixed rule:
// - "reports": after every call, the API-result report; on a non-zero code
//   also the debug-error report, and in the test environment the debug
//   message box in the language of the last setDebugVerbose;
// - "failures only" (frame and sample methods): nothing on success, the
//   debug-error report on failure, so a successful frame costs no text;
// - "returns": no report; the result (often a sequence number) is returned.
// Texts are NUL-terminated UTF-8 owned by the caller for the call.
//
// One object for the process (GetInstance(), thread-safe first use). No
// lock: the report settings are atomics, written by init and setDebugVerbose
// on the main thread and read by reports on any thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/strata_engine/kivo_strata_engine.h"

namespace KIVO {
namespace STRATA {

// Module numbers of the debug reports.
enum KivoBridgeModule {
    // The numbers are written out because debugText() hands them to
    // kivo_strata_get_print_debug_info as plain ints. The sequence has gaps (nothing between 4 and
    // 6, 8 and 10, or 12 and 14), so a new entry needs its explicit value and the existing ones
    // must keep theirs.
    kBridgeModuleEngine = 1,
    kBridgeModuleRoom = 2,
    kBridgeModulePublisher = 3,
    kBridgeModulePlayer = 4,
    kBridgeModuleDevice = 6,
    kBridgeModulePreprocess = 7,
    kBridgeModuleMediaPlayer = 8,
    kBridgeModuleRecorder = 10,
    // Used for custom video rendering and capture, and also for sending processed video frames.
    // The switch that turns video processing on, enableCustomVideoProcessing, reports under module
    // 12 instead, so one feature can show up under two module numbers.
    kBridgeModuleCustomVideoIO = 11,
    kBridgeModuleCustomProcess = 12,
    kBridgeModuleAudioEffectPlayer = 14,
    kBridgeModuleNetwork = 15,
};

// Result codes the wrapper reports of its own.
enum KivoWrapperError {
    // These values travel through the same int code parameter as the library's own results, so
    // they must be non-zero: the report methods take 0 as success and would skip both the message
    // box and the debug-error report.
    kWrapperErrorEventHandlerAlreadySet = 1000008,
    kWrapperErrorInvalidParameter = 1000015,
    // Chosen by createMediaPlayer() when the library returns index -1. It appears only in the
    // report; the caller still receives -1.
    kWrapperErrorNoFreeMediaPlayer = 1008030,
    kWrapperErrorNoFreeAudioEffectPlayer = 1014004,
};

// Settings that decide how far a report goes. Each field is atomic by itself, but there is no
// joint update: a report running during setDebugVerbose may see one new value and one old one,
// though never a half-written value. The brace initialisers are needed because std::atomic cannot
// be copied, and before C++17 the "= value" form would not compile.
struct KivoStrataEngineBridgePri {
    // Held as an int and cast back to kivo_language where the message box is shown.
    std::atomic<int> language{KIVO_LANGUAGE_ENGLISH};
    std::atomic<bool> verbose{true};
    // One of the three conditions for the message box. KivoStrataEngineBridge::init sets it from
    // isTestEnv before the engine is created, so a failing creation already follows the new value.
    std::atomic<bool> testEnvironment{false};
    // Second switch for the message box, tested together with testEnvironment. While it keeps its
    // default of true, the box depends on the code and the environment alone.
    std::atomic<bool> popupAllowed{true};
    // When true, code 0 also goes to the debug-error report, and the failures-only methods build
    // and send a text on each call. With the default of false, success stays out of that report.
    std::atomic<bool> reportEveryCall{false};

    // Puts language, verbose and testEnvironment back to their defaults, so that values from an
    // earlier engine do not carry over to the next one. popupAllowed and reportEveryCall are not
    // part of the reset and keep their values.
    void init() {
        language = KIVO_LANGUAGE_ENGLISH;
        verbose = true;
        testEnvironment = false;
    }
};

// Most methods are a single expression: the library call is the last argument of a private
// reporting helper, which returns the code unchanged. To add one, pick the helper by what the
// library returns. A result code can go through reports() or failures(); a sequence number, an
// index or a queried value must not, because a non-zero number there would be reported as an
// error.
class KivoStrataEngineBridge {
  public:
    // The object is built on the first call and, as a function-local static, destroyed during
    // program exit. Code that runs in later static destructors must not call it, since its
    // settings are gone by then. Callers get a plain pointer and must not delete it.
    static KivoStrataEngineBridge* GetInstance() {
        static KivoStrataEngineBridge instance;
        return &instance;
    }

    // Only allocates the settings and makes no library call, so obtaining the instance before
    // init() has no effect on the engine. The constructor is public; a separately built object
    // would have its own report settings while still driving the same library functions.
    KivoStrataEngineBridge() : m_pri(new KivoStrataEngineBridgePri) {}
    KivoStrataEngineBridge(const KivoStrataEngineBridge&) = delete;
    KivoStrataEngineBridge& operator=(const KivoStrataEngineBridge&) = delete;

    // ---- life cycle and reports ----

    int init(unsigned int appID, const char* appSign, bool isTestEnv, kivo_scenario scenario) {
        // The reset comes first, because it also sets testEnvironment to false; done later it
        // would wipe out the value stored from isTestEnv. It also returns the message-box language
        // to English, so a language given to setDebugVerbose before init() does not last for the
        // bridge's own boxes, and setDebugVerbose has to be called again afterwards.
        m_pri->init();
        // Tells the library which language wrapper is calling. It is set before the engine is
        // created, so the creation call already runs with it.
        kivo_strata_set_platform_language(KIVO_PLATFORM_LANGUAGE_CPP);
        // Stored before the engine call so that the report below can use it. With isTestEnv true
        // and a creation result of 5, the report sends the API result, shows the message box in
        // English and then sends the debug error. With isTestEnv false, the box is left out and
        // the other two remain.
        m_pri->testEnvironment = isTestEnv;
        const int code = kivo_strata_engine_init(appID, appSign, isTestEnv, scenario);
        // Reported as "createEngine", not "init". The name given to a report is a separate string
        // and need not match the bridge method, so renaming a method here does not change the
        // report, and the string should be changed only on purpose.
        printDebugInfoAndPopupWhenError(kBridgeModuleEngine, "createEngine", code);
        return code;
    }

    // The returned code covers only the request, as the library function is the asynchronous form.
    // The report settings are left alone, so reports made after this call still use the
    // environment and language of the last init() and setDebugVerbose().
    int uninitAsync() {
        return reports(kBridgeModuleEngine, "destroyEngine", kivo_strata_engine_uninit_async());
    }

    // Public because callers also report codes that did not come from a library call, such as the
    // KivoWrapperError values. The text is built before any condition is tested, so each call pays
    // for it even on success. Code 0 normally yields one report; a non-zero code yields two, or
    // three steps when the message box is allowed.
    void printDebugInfoAndPopupWhenError(int module, const char* funcName, int code) {
        const std::string info = debugText(module, funcName, code);
        // Sent for every code, 0 included, and ahead of the box and the debug error. This
        // unconditional step is what separates this method from printDebugInfo().
        kivo_strata_trigger_on_api_called_result(code, funcName, info.c_str());
        // All three must hold: with code 0, outside the test environment, or with popupAllowed
        // false, no box is shown. The other two reports do not depend on the environment.
        if (code != 0 && m_pri->testEnvironment && m_pri->popupAllowed) {
            // load() gives the plain int that the cast to the enum needs. The language is read at
            // this moment, so a change made by setDebugVerbose applies from the next box on.
            kivo_strata_show_debug_message_box(static_cast<kivo_language>(m_pri->language.load()),
                                               code, funcName, info.c_str());
        }
        // Code 0 gets here only when reportEveryCall is set. The condition is the exact opposite
        // of the early return in printDebugInfo(), and the two should be changed together so that
        // both families of methods agree on what counts as a debug error.
        if (m_pri->reportEveryCall || code != 0)
            kivo_strata_trigger_on_debug_error(code, funcName, info.c_str());
    }

    // The quiet counterpart for methods called once per frame or sample block. It sends neither
    // the API-result report nor a message box, so a failing frame in the test environment does not
    // open a box for each frame.
    void printDebugInfo(int module, const char* funcName, int code) {
        if (!m_pri->reportEveryCall && code == 0)
            return;
        // Built after the early return on purpose: the library lookup and the string copy happen
        // only when there is something to send. Moving this line up would add that cost to each
        // successful frame.
        const std::string info = debugText(module, funcName, code);
        kivo_strata_trigger_on_debug_error(code, funcName, info.c_str());
    }

    // Sends the report of a successful "createEngine" for a request that finds the engine already
    // there; no library engine call is made. Since the code is 0, the message box cannot appear,
    // whatever the environment. What goes out is the API-result report, plus the debug-error
    // report if reportEveryCall is set.
    void printDebugInfoAndPopupWhenAlreadyInit() {
        printDebugInfoAndPopupWhenError(kBridgeModuleEngine, "createEngine", 0);
    }

    // The values are kept twice: here for the bridge's own message boxes, and in the library
    // through the call below. Both must be updated together, or the box would come in a different
    // language from the one the library was given. The method itself makes no report.
    void setDebugVerbose(bool verbose, kivo_language language) {
        m_pri->verbose = verbose;
        m_pri->language = language;
        kivo_strata_set_debug_verbose(verbose, language);
    }

    // ---- utilities ----

    int uploadLog() { return kivo_strata_upload_log(); }
    // The text goes over as a C string, so it ends at the first NUL even if the std::string is
    // longer. The returned pointer is passed on as the library gives it: the bridge neither copies
    // nor frees it.
    const char* callExperimentalAPI(const std::string& params) {
        return kivo_strata_call_experimental_api(params.c_str());
    }

    // ---- room ----

    int loginRoom(const char* roomID, kivo_user user, kivo_room_config* config) {
        // The user record is passed by value, while config is a pointer to the caller's record
        // that must stay valid until the call returns. A null config is handed on as it is.
        return reports(kBridgeModuleRoom, "loginRoom", kivo_strata_login_room(roomID, user, config));
    }
    // Takes no user, unlike loginRoom. Its own report name keeps the two kinds of login apart in
    // the reports.
    int loginMultiRoom(const char* roomID, kivo_room_config* config) {
        return reports(kBridgeModuleRoom, "loginMultiRoom",
                       kivo_strata_login_multi_room(roomID, config));
    }
    int logoutRoom(const char* roomID) {
        return reports(kBridgeModuleRoom, "logoutRoom", kivo_strata_logout_room(roomID));
    }
    // The room being left comes first and the room being entered second. Both are const char*, so
    // the compiler does not notice when they are swapped.
    int switchRoom(const char* fromRoomID, const char* toRoomID, kivo_room_config* config) {
        return reports(kBridgeModuleRoom, "switchRoom",
                       kivo_strata_switch_room(fromRoomID, toRoomID, config));
    }
    // The result goes back without any report, so a caller that wants a failure to be seen has to
    // examine the value itself. Room, key and value are all const char*, which makes their order
    // worth checking at each call.
    int setRoomExtraInfo(const char* roomID, const char* key, const char* value) {
        return kivo_strata_set_room_extra_info(roomID, key, value);
    }

    // ---- publishing ----

    int startPublishingStream(const char* streamID, kivo_publish_channel channel) {
        // The stream ID is given only at the start. Stopping, muting and configuring name the
        // channel instead, so a caller must remember which channel it published on.
        return reports(kBridgeModulePublisher, "startPublishingStream",
                       kivo_strata_start_publishing_stream(streamID, channel));
    }
    int stopPublishingStream(kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "stopPublishingStream",
                       kivo_strata_stop_publishing_stream(channel));
    }
    // canvas is a pointer to the caller's record and is handed on unchanged, null included.
    int startPreview(kivo_canvas* canvas, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "startPreview",
                       kivo_strata_start_preview(canvas, channel));
    }
    int stopPreview(kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "stopPreview", kivo_strata_stop_preview(channel));
    }
    // The configuration is copied into the call, so the caller's record may change or go away
    // afterwards. The matching query is getVideoConfig() with the same channel.
    int setVideoConfig(kivo_video_config config, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "setVideoConfig",
                       kivo_strata_set_video_config(config, channel));
    }
    int setVideoMirrorMode(kivo_video_mirror_mode mode, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "setVideoMirrorMode",
                       kivo_strata_set_video_mirror_mode(mode, channel));
    }
    // Calls the library function that takes a channel but reports the public name without that
    // suffix. Report names follow the wrapper's methods, not the exported functions.
    int setAudioConfig(kivo_audio_config config, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "setAudioConfig",
                       kivo_strata_set_audio_config_by_channel(config, channel));
    }
    // The key is passed to the library call only. The report receives the module number, the
    // method name and the result code, so the key is not among the values given to the report
    // functions. The same holds for the arguments of the other reporting methods.
    int setPublishStreamEncryptionKey(const char* key, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "setPublishStreamEncryptionKey",
                       kivo_strata_set_publish_stream_encryption_key(key, channel));
    }
    int takePublishStreamSnapshot(kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "takePublishStreamSnapshot",
                       kivo_strata_take_publish_stream_snapshot(channel));
    }
    // Here the flag comes first and the channel second; in the playing methods the stream ID comes
    // first and the flag second.
    int mutePublishStreamAudio(bool mute, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "mutePublishStreamAudio",
                       kivo_strata_mute_publish_stream_audio(mute, channel));
    }
    int mutePublishStreamVideo(bool mute, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "mutePublishStreamVideo",
                       kivo_strata_mute_publish_stream_video(mute, channel));
    }
    // property is a plain int, so the compiler does not check that it holds a value the library
    // knows. It is passed along with enable in both directions, when switching on and when
    // switching off.
    int enableTrafficControl(bool enable, int property, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "enableTrafficControl",
                       kivo_strata_enable_traffic_control_by_channel(enable, property, channel));
    }
    // Takes the bitrate, the mode and the channel in the order the library expects. The bitrate is
    // not checked here; a rejected value shows up as a non-zero code and is reported as a failure.
    int setMinVideoBitrateForTrafficControl(int bitrate,
                                            kivo_traffic_control_min_video_bitrate_mode mode,
                                            kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "setMinVideoBitrateForTrafficControl",
                       kivo_strata_set_min_video_bitrate_for_traffic_control_by_channel(
                           bitrate, mode, channel));
    }
    int setTrafficControlFocusOn(kivo_traffic_control_focus_on_mode mode,
                                 kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "setTrafficControlFocusOn",
                       kivo_strata_set_traffic_control_focus_on_by_channel(mode, channel));
    }
    // Has no channel argument, unlike most of the publishing methods. The volume goes through
    // without a range check.
    int setCaptureVolume(int volume) {
        return reports(kBridgeModulePublisher, "setCaptureVolume",
                       kivo_strata_set_capture_volume(volume));
    }
    int setAudioCaptureStereoMode(kivo_audio_capture_stereo_mode mode) {
        return reports(kBridgeModulePublisher, "setAudioCaptureStereoMode",
                       kivo_strata_set_audio_capture_stereo_mode(mode));
    }
    // config is handed on in both cases, whether enable is true or false. It is the caller's
    // record and must stay valid for the duration of the call.
    int enablePublishDirectToCDN(bool enable, kivo_cdn_config* config, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "enablePublishDirectToCDN",
                       kivo_strata_enable_publish_direct_to_cdn(enable, config, channel));
    }
    // preview and channel are separate choices: preview is a flag passed next to the watermark
    // pointer, and channel says which publisher is meant. A null watermark is passed on unchanged.
    int setPublishWatermark(kivo_watermark* watermark, bool preview, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "setPublishWatermark",
                       kivo_strata_set_publish_watermark(watermark, preview, channel));
    }
    int setSEIConfig(kivo_sei_config config) {
        return reports(kBridgeModulePublisher, "setSEIConfig", kivo_strata_set_sei_config(config));
    }
    // The bytes are given with a length, so they may contain zeros and need no terminator. This
    // method uses reports(), not failures(), so each call builds a report text even when it
    // succeeds, which matters if it is called very often.
    int sendSEI(const unsigned char* data, unsigned int length, kivo_publish_channel channel) {
        return reports(kBridgeModulePublisher, "sendSEI", kivo_strata_send_sei(data, length, channel));
    }
    int enableHardwareEncoder(bool enable) {
        return reports(kBridgeModulePublisher, "enableHardwareEncoder",
                       kivo_strata_enable_hardware_encoder(enable));
    }
    int setCapturePipelineScaleMode(kivo_capture_pipeline_scale_mode mode) {
        return reports(kBridgeModulePublisher, "setCapturePipelineScaleMode",
                       kivo_strata_set_capture_pipeline_scale_mode(mode));
    }
    int enableCheckPoc(bool enable) {
        return reports(kBridgeModulePublisher, "enableCheckPoc", kivo_strata_enable_check_poc(enable));
    }
    // Not routed through reports(): the value goes back as the library gave it, and a non-zero
    // number here need not mean a failure.
    int setStreamExtraInfo(const char* extraInfo, kivo_publish_channel channel) {
        return kivo_strata_set_stream_extra_info(extraInfo, channel);
    }
    // The stream ID is first and the target second, the same order as in removePublishCdnUrl. Both
    // calls return the library's value unreported.
    int addPublishCdnUrl(const char* streamID, const char* targetURL) {
        return kivo_strata_add_publish_cdn_url(streamID, targetURL);
    }
    int removePublishCdnUrl(const char* streamID, const char* targetURL) {
        return kivo_strata_remove_publish_cdn_url(streamID, targetURL);
    }
    // Returns the record by value, so the caller gets its own copy. No result code comes with it,
    // and nothing is reported.
    kivo_video_config getVideoConfig(kivo_publish_channel channel) {
        return kivo_strata_get_video_config(channel);
    }
    kivo_audio_config getAudioConfig(kivo_publish_channel channel) {
        return kivo_strata_get_audio_config_by_channel(channel);
    }

    // ---- playing ----

    int startPlayingStream(const char* streamID, kivo_canvas* canvas) {
        // The stream ID is the key for the later playing calls: stopping, volume, mute and layer
        // settings all name the stream again instead of a channel.
        return reports(kBridgeModulePlayer, "startPlayingStream",
                       kivo_strata_start_playing_stream(streamID, canvas));
    }
    // Calls a different library function from startPlayingStream, with the config passed by value.
    // The two also report different names, so a report shows which form was used.
    int startPlayingStreamWithConfig(const char* streamID,
                                     kivo_canvas* canvas,
                                     kivo_player_config config) {
        return reports(kBridgeModulePlayer, "startPlayingStreamWithConfig",
                       kivo_strata_start_playing_stream_with_config(streamID, canvas, config));
    }
    int stopPlayingStream(const char* streamID) {
        return reports(kBridgeModulePlayer, "stopPlayingStream",
                       kivo_strata_stop_playing_stream(streamID));
    }
    // Counterpart of setPublishStreamEncryptionKey, but chosen by stream ID instead of channel.
    // Both arguments are const char*, stream first and key second, so a swap would compile.
    int setPlayStreamDecryptionKey(const char* streamID, const char* key) {
        return reports(kBridgeModulePlayer, "setPlayStreamDecryptionKey",
                       kivo_strata_set_play_stream_decryption_key(streamID, key));
    }
    int takePlayStreamSnapshot(const char* streamID) {
        return reports(kBridgeModulePlayer, "takePlayStreamSnapshot",
                       kivo_strata_take_play_stream_snapshot(streamID));
    }
    int setPlayVolume(const char* streamID, int volume) {
        return reports(kBridgeModulePlayer, "setPlayVolume",
                       kivo_strata_set_play_volume(streamID, volume));
    }
    // A single library call covers all streams; the bridge keeps no list of streams and does not
    // loop over setPlayVolume().
    int setAllPlayStreamVolume(int volume) {
        return reports(kBridgeModulePlayer, "setAllPlayStreamVolume",
                       kivo_strata_set_all_play_stream_volume(volume));
    }
    int setPlayStreamVideoLayer(const char* streamID, kivo_player_video_layer layer) {
        return reports(kBridgeModulePlayer, "setPlayStreamVideoLayer",
                       kivo_strata_set_play_stream_video_layer(streamID, layer));
    }
    int setPlayStreamVideoType(const char* streamID, kivo_video_stream_type type) {
        return reports(kBridgeModulePlayer, "setPlayStreamVideoType",
                       kivo_strata_set_play_stream_video_type(streamID, type));
    }
    // Both limits are unsigned and go through without being compared, minimum first. A negative
    // int passed by mistake turns into a large value: with a 32-bit unsigned int, -1 becomes
    // 4294967295.
    int setPlayStreamBufferIntervalRange(const char* streamID, unsigned int minimum,
                                         unsigned int maximum) {
        return reports(kBridgeModulePlayer, "setPlayStreamBufferIntervalRange",
                       kivo_strata_set_play_stream_buffer_interval_range(streamID, minimum, maximum));
    }
    int setPlayStreamFocusOn(const char* streamID) {
        return reports(kBridgeModulePlayer, "setPlayStreamFocusOn",
                       kivo_strata_set_play_stream_focus_on(streamID));
    }
    // Acts on one stream, while muteAllPlayStreamAudio makes a separate library call without a
    // stream ID. The bridge remembers neither setting, so a caller that needs them later has to
    // keep them itself.
    int mutePlayStreamAudio(const char* streamID, bool mute) {
        return reports(kBridgeModulePlayer, "mutePlayStreamAudio",
                       kivo_strata_mute_play_stream_audio(streamID, mute));
    }
    int mutePlayStreamVideo(const char* streamID, bool mute) {
        return reports(kBridgeModulePlayer, "mutePlayStreamVideo",
                       kivo_strata_mute_play_stream_video(streamID, mute));
    }
    int muteAllPlayStreamAudio(bool mute) {
        return reports(kBridgeModulePlayer, "muteAllPlayStreamAudio",
                       kivo_strata_mute_all_play_stream_audio(mute));
    }
    int muteAllPlayStreamVideo(bool mute) {
        return reports(kBridgeModulePlayer, "muteAllPlayStreamVideo",
                       kivo_strata_mute_all_play_stream_video(mute));
    }
    int enableHardwareDecoder(bool enable) {
        return reports(kBridgeModulePlayer, "enableHardwareDecoder",
                       kivo_strata_enable_hardware_decoder(enable));
    }

    // ---- mixing ----

    int startMixerTask(kivo_mixer_task task) { return kivo_strata_start_mixer_task(task); }
    // Takes the whole task record by value, as startMixerTask does, instead of an ID. The value is
    // returned without a report, so the caller must look at it.
    int stopMixerTask(kivo_mixer_task task) { return kivo_strata_stop_mixer_task(task); }

    // ---- devices and monitors ----

    int muteMicrophone(bool mute) {
        return reports(kBridgeModuleDevice, "muteMicrophone", kivo_strata_mute_microphone(mute));
    }
    int muteSpeaker(bool mute) {
        return reports(kBridgeModuleDevice, "muteSpeaker", kivo_strata_mute_speaker(mute));
    }
    // A device is named by its type together with its ID in this group of methods; the same pair
    // has to be used when muting, setting the volume or monitoring it.
    int useAudioDevice(kivo_audio_device_type type, const char* deviceID) {
        return reports(kBridgeModuleDevice, "useAudioDevice",
                       kivo_strata_use_audio_device(type, deviceID));
    }
    int setAudioDeviceVolume(kivo_audio_device_type type, const char* deviceID, int volume) {
        return reports(kBridgeModuleDevice, "setAudioDeviceVolume",
                       kivo_strata_set_audio_device_volume(type, deviceID, volume));
    }
    // Started for one type and device ID; stopAudioDeviceVolumeMonitor must be given the same pair
    // to refer to this monitor.
    int startAudioDeviceVolumeMonitor(kivo_audio_device_type type, const char* deviceID) {
        return reports(kBridgeModuleDevice, "startAudioDeviceVolumeMonitor",
                       kivo_strata_start_audio_device_volume_monitor(type, deviceID));
    }
    int stopAudioDeviceVolumeMonitor(kivo_audio_device_type type, const char* deviceID) {
        return reports(kBridgeModuleDevice, "stopAudioDeviceVolumeMonitor",
                       kivo_strata_stop_audio_device_volume_monitor(type, deviceID));
    }
    int muteAudioDevice(kivo_audio_device_type type, const char* deviceID, bool mute) {
        return reports(kBridgeModuleDevice, "muteAudioDevice",
                       kivo_strata_mute_audio_device(type, deviceID, mute));
    }
    int enableAudioCaptureDevice(bool enable) {
        return reports(kBridgeModuleDevice, "enableAudioCaptureDevice",
                       kivo_strata_enable_audio_capture_device(enable));
    }
    // Chosen by channel, whereas enableAudioCaptureDevice has no channel argument.
    int enableCamera(bool enable, kivo_publish_channel channel) {
        return reports(kBridgeModuleDevice, "enableCamera", kivo_strata_enable_camera(enable, channel));
    }
    int useVideoDevice(const char* deviceID, kivo_publish_channel channel) {
        return reports(kBridgeModuleDevice, "useVideoDevice",
                       kivo_strata_use_video_device(deviceID, channel));
    }
    // The interval is unsigned and passed on without a range check, as in the spectrum and
    // performance monitors below. Each of the three has its own stop method that takes no
    // argument.
    int startSoundLevelMonitor(unsigned int millisecond) {
        return reports(kBridgeModuleDevice, "startSoundLevelMonitor",
                       kivo_strata_start_sound_level_monitor(millisecond));
    }
    int stopSoundLevelMonitor() {
        return reports(kBridgeModuleDevice, "stopSoundLevelMonitor",
                       kivo_strata_stop_sound_level_monitor());
    }
    int startAudioSpectrumMonitor(unsigned int millisecond) {
        return reports(kBridgeModuleDevice, "startAudioSpectrumMonitor",
                       kivo_strata_start_audio_spectrum_monitor(millisecond));
    }
    int stopAudioSpectrumMonitor() {
        return reports(kBridgeModuleDevice, "stopAudioSpectrumMonitor",
                       kivo_strata_stop_audio_spectrum_monitor());
    }
    int enableHeadphoneMonitor(bool enable) {
        return reports(kBridgeModuleDevice, "enableHeadphoneMonitor",
                       kivo_strata_enable_headphone_monitor(enable));
    }
    int setHeadphoneMonitorVolume(int volume) {
        return reports(kBridgeModuleDevice, "setHeadphoneMonitorVolume",
                       kivo_strata_set_headphone_monitor_volume(volume));
    }
    int enableMixSystemPlayout(bool enable) {
        return reports(kBridgeModuleDevice, "enableMixSystemPlayout",
                       kivo_strata_enable_mix_system_playout(enable));
    }
    int setMixSystemPlayoutVolume(int volume) {
        return reports(kBridgeModuleDevice, "setMixSystemPlayoutVolume",
                       kivo_strata_set_mix_system_playout_volume(volume));
    }
    int enableMixEnginePlayout(bool enable) {
        return reports(kBridgeModuleDevice, "enableMixEnginePlayout",
                       kivo_strata_enable_mix_engine_playout(enable));
    }
    int startPerformanceMonitor(unsigned int millisecond) {
        return reports(kBridgeModuleDevice, "startPerformanceMonitor",
                       kivo_strata_start_performance_monitor(millisecond));
    }
    int stopPerformanceMonitor() {
        return reports(kBridgeModuleDevice, "stopPerformanceMonitor",
                       kivo_strata_stop_performance_monitor());
    }
    // Asks the library on each call. The bridge holds no copy of the mute state, so there is
    // nothing here to keep in step with muteMicrophone(). No report is made, because true is an
    // answer and not an error code.
    bool isMicrophoneMuted() { return kivo_strata_is_microphone_muted(); }
    bool isSpeakerMuted() { return kivo_strata_is_speaker_muted(); }
    // The list comes from the library and its length is written to *count, so count must point to
    // an int. The caller gives the list back through freeAudioDeviceList() when it has finished
    // reading it, and must not use delete or free() on it.
    kivo_device_info* getAudioDeviceList(kivo_audio_device_type type, int* count) {
        return kivo_strata_get_audio_device_list(type, count);
    }
    void freeAudioDeviceList(kivo_device_info* list) { kivo_strata_free_audio_device_list(list); }
    // Hands on the library's pointer without copying it. A caller that wants to keep the text
    // should copy it at once into its own string.
    const char* getDefaultAudioDeviceID(kivo_audio_device_type type) {
        return kivo_strata_get_default_audio_device_id(type);
    }
    // The volume itself is the return value, so it must not be passed through reports(): a volume
    // of 50 would be reported as error 50.
    int getAudioDeviceVolume(kivo_audio_device_type type, const char* deviceID) {
        return kivo_strata_get_audio_device_volume(type, deviceID);
    }
    bool isAudioDeviceMuted(kivo_audio_device_type type, const char* deviceID) {
        return kivo_strata_is_audio_device_muted(type, deviceID);
    }
    // Same pattern as the audio list, but it has its own release function. A list obtained here
    // goes to freeVideoDeviceList(), not to the audio one.
    kivo_device_info* getVideoDeviceList(int* count) { return kivo_strata_get_video_device_list(count); }
    void freeVideoDeviceList(kivo_device_info* list) { kivo_strata_free_video_device_list(list); }
    const char* getDefaultVideoDeviceID() { return kivo_strata_get_default_video_device_id(); }

    // ---- audio pre-processing and effects ----

    int enableAEC(bool enable) {
        return reports(kBridgeModulePreprocess, "enableAEC", kivo_strata_enable_aec(enable));
    }
    int setAECMode(kivo_aec_mode mode) {
        return reports(kBridgeModulePreprocess, "setAECMode", kivo_strata_set_aec_mode(mode));
    }
    int enableAGC(bool enable) {
        return reports(kBridgeModulePreprocess, "enableAGC", kivo_strata_enable_agc(enable));
    }
    int enableANS(bool enable) {
        return reports(kBridgeModulePreprocess, "enableANS", kivo_strata_enable_ans(enable));
    }
    int enableTransientANS(bool enable) {
        return reports(kBridgeModulePreprocess, "enableTransientANS",
                       kivo_strata_enable_transient_ans(enable));
    }
    int setANSMode(kivo_ans_mode mode) {
        return reports(kBridgeModulePreprocess, "setANSMode", kivo_strata_set_ans_mode(mode));
    }
    int enableAudioMixing(bool enable) {
        return reports(kBridgeModulePreprocess, "enableAudioMixing",
                       kivo_strata_enable_audio_mixing(enable));
    }
    int muteLocalAudioMixing(bool mute) {
        return reports(kBridgeModulePreprocess, "muteLocalAudioMixing",
                       kivo_strata_mute_local_audio_mixing(mute));
    }
    // The library function with a type argument is used, so the caller decides through type which
    // volume is meant. The report carries only the method name, not the type.
    int setAudioMixingVolume(int volume, kivo_volume_type type) {
        return reports(kBridgeModulePreprocess, "setAudioMixingVolume",
                       kivo_strata_set_audio_mixing_volume_with_type(volume, type));
    }
    // The index and the gain differ in type but convert silently into each other, so a swapped
    // pair compiles and the gain loses its fraction: 1.5 would become band 1.
    int setAudioEqualizerGain(int bandIndex, float bandGain) {
        return reports(kBridgeModulePreprocess, "setAudioEqualizerGain",
                       kivo_strata_set_audio_equalizer_gain(bandIndex, bandGain));
    }
    int setVoiceChangerPreset(kivo_voice_changer_preset preset) {
        return reports(kBridgeModulePreprocess, "setVoiceChangerPreset",
                       kivo_strata_set_voice_changer_preset(preset));
    }
    int setVoiceChangerParam(float pitch) {
        return reports(kBridgeModulePreprocess, "setVoiceChangerParam",
                       kivo_strata_set_voice_changer_param(pitch));
    }
    int setReverbPreset(kivo_reverb_preset preset) {
        return reports(kBridgeModulePreprocess, "setReverbPreset",
                       kivo_strata_set_reverb_preset(preset));
    }
    // Overload for the advanced record. The type of the argument alone decides between this and
    // the next method, and the two reach different library functions. Both report
    // "setReverbParam", so the report name does not tell which one ran.
    int setReverbParam(kivo_reverb_advanced_param param) {
        return reports(kBridgeModulePreprocess, "setReverbParam",
                       kivo_strata_set_reverb_advanced_param(param));
    }
    int setReverbParam(kivo_reverb_param param) {
        return reports(kBridgeModulePreprocess, "setReverbParam", kivo_strata_set_reverb_param(param));
    }
    int setReverbEchoParam(kivo_reverb_echo_param param) {
        return reports(kBridgeModulePreprocess, "setReverbEchoParam",
                       kivo_strata_set_reverb_echo_param(param));
    }
    // angle is passed along even when enable is false; the bridge does not replace or drop it.
    int enableVirtualStereo(bool enable, int angle) {
        return reports(kBridgeModulePreprocess, "enableVirtualStereo",
                       kivo_strata_enable_virtual_stereo(enable, angle));
    }

    // ---- messages (sequence numbers) ----

    int sendBroadcastMessage(const char* roomID, const char* message) {
        // The returned number identifies the message and is not an error code. Sent through
        // reports(), message number 7 would be treated as error 7 and, in the test environment,
        // would open a message box.
        return kivo_strata_send_broadcast_message(roomID, message);
    }
    int sendBarrageMessage(const char* roomID, const char* message) {
        return kivo_strata_send_barrage_message(roomID, message);
    }
    // users points to the first of count records, and the bridge cannot check that the two agree,
    // so count must not exceed the real array length. A null pointer and a count of 0 are passed
    // on as they are.
    int sendCustomCommand(const char* roomID, const char* command, kivo_user* users,
                          unsigned int count) {
        return kivo_strata_send_custom_command(roomID, command, users, count);
    }

    // ---- media players (the last argument is the player's index) ----

    int createMediaPlayer() {
        // The result is a player index, with -1 meaning that none was created. It must not be
        // reported directly: index 2 is a success, but as a result code it would count as a
        // failure.
        const int index = kivo_strata_create_media_player();
        // Turns the index into a result code for the report. Index 0 or 2 gives code 0, a plain
        // success; index -1 gives 1008030, which triggers the debug-error report and, in the test
        // environment, the message box.
        printDebugInfoAndPopupWhenError(kBridgeModuleMediaPlayer, "createMediaPlayer",
                                        index == -1 ? kWrapperErrorNoFreeMediaPlayer : 0);
        // The caller gets the index and not the reported code, so it has to test for -1 before
        // using the value with the other player methods.
        return index;
    }
    // The library call is evaluated as an argument, so the player is already destroyed when the
    // report is made. The bridge keeps no record of indexes; the owner of the index must stop
    // using it.
    int destroyMediaPlayer(int index) {
        return mediaPlayer("destroyMediaPlayer", kivo_strata_destroy_media_player(index));
    }
    int mediaPlayerEnableVideoData(bool enable, kivo_video_frame_format format, int index) {
        return mediaPlayer("mediaPlayerEnableVideoData",
                           kivo_strata_media_player_enable_video_data(enable, format, index));
    }
    int mediaPlayerEnableAudioData(bool enable, int index) {
        return mediaPlayer("mediaPlayerEnableAudioData",
                           kivo_strata_media_player_enable_audio_data(enable, index));
    }
    // Start, stop, pause and resume each report under their own name, but the report does not
    // carry the index. With several players in use, it does not show which one failed.
    int mediaPlayerStart(int index) {
        return mediaPlayer("mediaPlayerStart", kivo_strata_media_player_start(index));
    }
    int mediaPlayerStop(int index) {
        return mediaPlayer("mediaPlayerStop", kivo_strata_media_player_stop(index));
    }
    int mediaPlayerPause(int index) {
        return mediaPlayer("mediaPlayerPause", kivo_strata_media_player_pause(index));
    }
    int mediaPlayerResume(int index) {
        return mediaPlayer("mediaPlayerResume", kivo_strata_media_player_resume(index));
    }
    int mediaPlayerEnableRepeat(bool enable, int index) {
        return mediaPlayer("mediaPlayerEnableRepeat",
                           kivo_strata_media_player_enable_repeat(enable, index));
    }
    int mediaPlayerEnableAUX(bool enable, int index) {
        return mediaPlayer("mediaPlayerEnableAUX", kivo_strata_media_player_enable_aux(enable, index));
    }
    int mediaPlayerMuteLocal(bool mute, int index) {
        return mediaPlayer("mediaPlayerMuteLocal",
                           kivo_strata_media_player_mute_local_audio(mute, index));
    }
    int mediaPlayerSetPlayerCanvas(kivo_canvas* canvas, int index) {
        return mediaPlayer("mediaPlayerSetPlayerCanvas",
                           kivo_strata_media_player_set_player_canvas(canvas, index));
    }
    // Three separate settings exist: this one, the play volume and the publish volume. Only the
    // last two have a matching query below, so a value set here cannot be read back through this
    // class.
    int mediaPlayerSetVolume(int volume, int index) {
        return mediaPlayer("mediaPlayerSetVolume", kivo_strata_media_player_set_volume(volume, index));
    }
    int mediaPlayerSetPlayVolume(int volume, int index) {
        return mediaPlayer("mediaPlayerSetPlayVolume",
                           kivo_strata_media_player_set_play_volume(volume, index));
    }
    int mediaPlayerSetPublishVolume(int volume, int index) {
        return mediaPlayer("mediaPlayerSetPublishVolume",
                           kivo_strata_media_player_set_publish_volume(volume, index));
    }
    int mediaPlayerSetProgressInterval(unsigned long long millisecond, int index) {
        return mediaPlayer("mediaPlayerSetProgressInterval",
                           kivo_strata_media_player_set_progress_interval(millisecond, index));
    }
    // Two integers stand side by side, the track first and the player last. They convert into each
    // other without an error, so a swapped call would address another player.
    int mediaPlayerSetAudioTrackIndex(unsigned int trackIndex, int index) {
        return mediaPlayer("mediaPlayerSetAudioTrackIndex",
                           kivo_strata_media_player_set_audio_track_index(trackIndex, index));
    }
    int mediaPlayerSetVoiceChangerParam(kivo_media_player_audio_channel channel, float pitch,
                                        int index) {
        return mediaPlayer("mediaPlayerSetVoiceChangerParam",
                           kivo_strata_media_player_set_voice_changer_param(channel, pitch, index));
    }
    // Lacks the mediaPlayer prefix of its neighbours, and the report uses the same short name.
    // Only the module number 8 marks it as a media-player call.
    int takeSnapshot(int index) {
        return mediaPlayer("takeSnapshot", kivo_strata_media_player_take_snapshot(index));
    }
    // config is a pointer to the caller's record and is passed on whether enable is true or false.
    int mediaPlayerEnableAccurateSeek(bool enable, kivo_accurate_seek_config* config, int index) {
        return mediaPlayer("mediaPlayerEnableAccurateSeek",
                           kivo_strata_media_player_enable_accurate_seek(enable, config, index));
    }
    // Both limits are unsigned and given in the order time, size. Nothing here would notice a
    // swap.
    int mediaPlayerSetNetWorkResourceMaxCache(unsigned int time, unsigned int size, int index) {
        return mediaPlayer("mediaPlayerSetNetWorkResourceMaxCache",
                           kivo_strata_media_player_set_network_resource_max_cache(time, size, index));
    }
    // cache is an output: the library fills in the caller's record during the call, so it must
    // point to a real record. The return value is the result code, not the amount cached.
    int mediaPlayerGetNetWorkResourceCache(kivo_network_resource_cache* cache, int index) {
        return mediaPlayer("mediaPlayerGetNetWorkResourceCache",
                           kivo_strata_media_player_get_network_resource_cache(cache, index));
    }
    int mediaPlayerSetNetWorkBufferThreshold(unsigned int threshold, int index) {
        return mediaPlayer("mediaPlayerSetNetWorkBufferThreshold",
                           kivo_strata_media_player_set_network_buffer_threshold(threshold, index));
    }
    // Calls the library's load-resource function and returns its value unreported, unlike most of
    // the methods above. The callback kind media_player_load_resource is registered with
    // registerMediaPlayerLoadFileResult.
    int mediaPlayerPreload(const char* path, int index) {
        return kivo_strata_media_player_load_resource(path, index);
    }
    // Returned without a report, as with preloading. The callback kind media_player_seek_to is
    // registered with registerMediaPlayerSeekToResult.
    int mediaPlayerSeekTo(unsigned long long millisecond, int index) {
        return kivo_strata_media_player_seek_to(millisecond, index);
    }
    int mediaPlayerGetPlayVolume(int index) { return kivo_strata_media_player_get_play_volume(index); }
    int mediaPlayerGetPublishVolume(int index) {
        return kivo_strata_media_player_get_publish_volume(index);
    }
    // Returns the library's unsigned 64-bit value as it is. Being unsigned, it cannot carry a
    // negative error mark, and no report is made.
    unsigned long long mediaPlayerGetTotalDuration(int index) {
        return kivo_strata_media_player_get_total_duration(index);
    }
    unsigned long long mediaPlayerGetCurrentProgress(int index) {
        return kivo_strata_media_player_get_current_progress(index);
    }
    unsigned int mediaPlayerGetAudioTrackCount(int index) {
        return kivo_strata_media_player_get_audio_track_count(index);
    }
    kivo_media_player_state mediaPlayerGetCurrentState(int index) {
        return kivo_strata_media_player_get_current_state(index);
    }

    // ---- audio-effect players (the last argument is the player's index) ----

    int createAudioEffectPlayer() {
        // Works like createMediaPlayer(): the index is the result, and -1 means that no player was
        // created.
        const int index = kivo_strata_create_audio_effect_player();
        // The index is again turned into a code for the report. Index 0 gives code 0 and -1 gives
        // 1014004, which differs from the media player's code, so the two shortages can be told
        // apart.
        printDebugInfoAndPopupWhenError(kBridgeModuleAudioEffectPlayer, "createAudioEffectPlayer",
                                        index == -1 ? kWrapperErrorNoFreeAudioEffectPlayer : 0);
        return index;
    }
    int destroyAudioEffectPlayer(int index) {
        return effectPlayer("destroyAudioEffectPlayer", kivo_strata_destroy_audio_effect_player(index));
    }
    // Two numbers are involved: id names the effect and index names the player that plays it. id
    // comes first and index last in these methods, and since both are integers, a swap would
    // compile.
    int audioEffectPlayerStart(unsigned int id, const char* path,
                               kivo_audio_effect_play_config* config, int index) {
        return effectPlayer("audioEffectPlayerStart",
                            kivo_strata_audio_effect_player_start(id, path, config, index));
    }
    int audioEffectPlayerStop(unsigned int id, int index) {
        return effectPlayer("audioEffectPlayerStop", kivo_strata_audio_effect_player_stop(id, index));
    }
    int audioEffectPlayerPause(unsigned int id, int index) {
        return effectPlayer("audioEffectPlayerPause", kivo_strata_audio_effect_player_pause(id, index));
    }
    int audioEffectPlayerResume(unsigned int id, int index) {
        return effectPlayer("audioEffectPlayerResume",
                            kivo_strata_audio_effect_player_resume(id, index));
    }
    // The "All" forms take the player index only. They affect that one player; effects in another
    // player need a call with its own index.
    int audioEffectPlayerStopAll(int index) {
        return effectPlayer("audioEffectPlayerStopAll", kivo_strata_audio_effect_player_stop_all(index));
    }
    int audioEffectPlayerPauseAll(int index) {
        return effectPlayer("audioEffectPlayerPauseAll",
                            kivo_strata_audio_effect_player_pause_all(index));
    }
    int audioEffectPlayerResumeAll(int index) {
        return effectPlayer("audioEffectPlayerResumeAll",
                            kivo_strata_audio_effect_player_resume_all(index));
    }
    // Takes three integers in a row: effect, volume, player. Setting effect 4 to volume 60 on
    // player 0 is written (4, 60, 0), and any other order compiles as well.
    int audioEffectPlayerSetVolume(unsigned int id, int volume, int index) {
        return effectPlayer("audioEffectPlayerSetVolume",
                            kivo_strata_audio_effect_player_set_volume(id, volume, index));
    }
    int audioEffectPlayerSetVolumeAll(int volume, int index) {
        return effectPlayer("audioEffectPlayerSetVolumeAll",
                            kivo_strata_audio_effect_player_set_volume_all(volume, index));
    }
    // Reports its result, while audioEffectPlayerLoadResource() below returns the library's value
    // unreported. The pair therefore differs in how a failure becomes visible.
    int audioEffectPlayerUnloadResource(unsigned int id, int index) {
        return effectPlayer("audioEffectPlayerUnloadResource",
                            kivo_strata_audio_effect_player_unload_resource(id, index));
    }
    // Returned without a report, as the value may be a number other than a result code. The
    // callback kind audio_effect_player_seek_to is registered with
    // registerAudioEffectPlayerSeekToCallback.
    int audioEffectPlayerSeekTo(unsigned int id, unsigned long long millisecond, int index) {
        return kivo_strata_audio_effect_player_seek_to(id, millisecond, index);
    }
    int audioEffectPlayerLoadResource(unsigned int id, const char* path, int index) {
        return kivo_strata_audio_effect_player_load_resource(id, path, index);
    }
    unsigned long long audioEffectPlayerGetTotalDuration(unsigned int id, int index) {
        return kivo_strata_audio_effect_player_get_total_duration(id, index);
    }
    unsigned long long audioEffectPlayerGetCurrentProgress(unsigned int id, int index) {
        return kivo_strata_audio_effect_player_get_current_progress(id, index);
    }

    // ---- captured-data recording, custom audio input and output ----

    int startRecordingCapturedData(kivo_data_record_config config, kivo_publish_channel channel) {
        // config is copied into the call. Recording is tied to the channel, so
        // stopRecordingCapturedData must name the same one.
        return reports(kBridgeModuleRecorder, "startRecordingCapturedData",
                       kivo_strata_start_recording_captured_data(config, channel));
    }
    int stopRecordingCapturedData(kivo_publish_channel channel) {
        return reports(kBridgeModuleRecorder, "stopRecordingCapturedData",
                       kivo_strata_stop_recording_captured_data(channel));
    }
    // Reported under the recorder's module number 10, although the methods that send and fetch the
    // custom audio data report under 12. Someone filtering reports by module has to look at both.
    int enableCustomAudioIO(bool enable, kivo_custom_audio_config* config,
                            kivo_publish_channel channel) {
        return reports(kBridgeModuleRecorder, "enableCustomAudioIO",
                       kivo_strata_enable_custom_audio_io(enable, config, channel));
    }

    // ---- custom video ----

    int enableCustomVideoRender(bool enable, kivo_custom_video_render_config* config) {
        return reports(kBridgeModuleCustomVideoIO, "enableCustomVideoRender",
                       kivo_strata_enable_custom_video_render(enable, config));
    }
    int enableCustomVideoCapture(bool enable, kivo_custom_video_capture_config* config,
                                 kivo_publish_channel channel) {
        return reports(kBridgeModuleCustomVideoIO, "enableCustomVideoCapture",
                       kivo_strata_enable_custom_video_capture(enable, config, channel));
    }
    int customVideoCaptureSetFillMode(kivo_view_mode mode, kivo_publish_channel channel) {
        return reports(kBridgeModuleCustomVideoIO, "customVideoCaptureSetFillMode",
                       kivo_strata_set_custom_video_capture_fill_mode(mode, channel));
    }
    // Reports under module 12, while the two methods that send back processed frames report under
    // module 11.
    int enableCustomVideoProcessing(bool enable, kivo_custom_video_process_config* config,
                                    kivo_publish_channel channel) {
        return reports(kBridgeModuleCustomProcess, "enableCustomVideoProcessing",
                       kivo_strata_enable_custom_video_processing(enable, config, channel));
    }
    // Goes through failures(), so a successful frame builds no text. data must hold length bytes
    // for the duration of the call, and param describes how they are laid out.
    int customVideoCaptureSendRawData(const unsigned char* data, unsigned int length,
                                      kivo_video_frame_param param, unsigned long long referenceTime,
                                      kivo_publish_channel channel) {
        return failures(kBridgeModuleCustomVideoIO, "customVideoCaptureSendRawData",
                        kivo_strata_send_custom_video_capture_raw_data(
                            data, length, param, referenceTime, kReferenceTimeScale, channel));
    }
    // Passes referenceTime without a time scale, unlike the raw-data method above, which adds
    // kReferenceTimeScale. The two library functions have different argument lists, so the scale
    // cannot simply be copied over.
    int customVideoCaptureSendEncodedFrameData(const unsigned char* data, unsigned int length,
                                               kivo_video_encoded_frame_param param,
                                               unsigned long long referenceTime,
                                               kivo_publish_channel channel) {
        return failures(kBridgeModuleCustomVideoIO, "customVideoCaptureSendEncodedFrameData",
                        kivo_strata_send_custom_video_capture_encoded_data(data, length, param,
                                                                           referenceTime, channel));
    }
    // data and lengths are parallel arrays: lengths[i] belongs to data[i]. No number of entries is
    // passed, so both arrays must be as long as the frame described by param requires.
    int sendCustomVideoProcessedRawData(const unsigned char** data, unsigned int* lengths,
                                        kivo_video_frame_param param,
                                        unsigned long long referenceTime,
                                        kivo_publish_channel channel) {
        return failures(kBridgeModuleCustomVideoIO, "sendCustomVideoProcessedRawData",
                        kivo_strata_send_custom_video_processed_raw_data(data, lengths, param,
                                                                         referenceTime, channel));
    }
    // The buffer is a void*, which keeps Core Video types out of this header. The price is that
    // the compiler accepts any pointer, so the caller must make sure it really is a pixel buffer.
    int sendCustomVideoProcessedCVPixelBuffer(void* buffer, unsigned long long referenceTime,
                                              kivo_publish_channel channel) {
        return failures(kBridgeModuleCustomVideoIO, "sendCustomVideoProcessedCVPixelBuffer",
                        kivo_strata_send_custom_video_processed_cv_pixel_buffer(buffer, referenceTime,
                                                                                channel));
    }

    // ---- custom audio processing and audio data ----

    int enableCustomAudioCaptureProcessing(bool enable, kivo_custom_audio_process_config* config) {
        return reports(kBridgeModuleCustomProcess, "enableCustomAudioCaptureProcessing",
                       kivo_strata_enable_custom_audio_capture_processing(enable, config));
    }
    int enableCustomAudioRemoteProcessing(bool enable, kivo_custom_audio_process_config* config) {
        return reports(kBridgeModuleCustomProcess, "enableCustomAudioRemoteProcessing",
                       kivo_strata_enable_custom_audio_remote_processing(enable, config));
    }
    // Uses one call with a flag for on and off. The observer methods below instead split this into
    // a start with mask and param, and a stop without arguments.
    int enableAudioDataCallback(bool enable, unsigned int mask, kivo_audio_frame_param param) {
        return reports(kBridgeModuleCustomProcess, "enableAudioDataCallback",
                       kivo_strata_enable_audio_data_callback(enable, mask, param));
    }
    int startAudioDataObserver(unsigned int mask, kivo_audio_frame_param param) {
        return reports(kBridgeModuleCustomProcess, "startAudioDataObserver",
                       kivo_strata_start_audio_data_observer(mask, param));
    }
    int stopAudioDataObserver() {
        return reports(kBridgeModuleCustomProcess, "stopAudioDataObserver",
                       kivo_strata_stop_audio_data_observer());
    }
    // length and configLength are both unsigned ints next to each other, the data length first.
    // The bytes are not copied by the bridge, so the buffer must stay valid until the call
    // returns.
    int sendCustomAudioCaptureAACData(unsigned char* data, unsigned int length,
                                      unsigned int configLength, unsigned long long referenceTime,
                                      kivo_audio_frame_param param, kivo_publish_channel channel) {
        return failures(kBridgeModuleCustomProcess, "sendCustomAudioCaptureAACData",
                        kivo_strata_send_custom_audio_capture_aac_data(data, length, configLength,
                                                                       referenceTime, param, channel));
    }
    // Unlike the AAC method, it has no reference time and no config length. Its report name is
    // different too, so failures of the two formats can be told apart.
    int sendCustomAudioCapturePCMData(unsigned char* data, unsigned int length,
                                      kivo_audio_frame_param param, kivo_publish_channel channel) {
        return failures(kBridgeModuleCustomProcess, "sendCustomAudioCapturePCMData",
                        kivo_strata_send_custom_audio_capture_pcm_data(data, length, param, channel));
    }
    // Here data is the destination: the library writes into the caller's buffer. length must not
    // be larger than that buffer, as nothing in the bridge can check it. On a non-zero code the
    // caller should not count on the contents.
    int fetchCustomAudioRenderPCMData(unsigned char* data, unsigned int length,
                                      kivo_audio_frame_param param) {
        return failures(kBridgeModuleCustomProcess, "fetchCustomAudioRenderPCMData",
                        kivo_strata_fetch_custom_audio_render_pcm_data(data, length, param));
    }

    // ---- network ----

    int startNetworkProbe(kivo_network_probe_config config) {
        // The value goes back unreported, although stopping the probe and both speed-test methods
        // report failures. The caller has to judge this result itself.
        return kivo_strata_start_network_probe(config);
    }
    // The failures-only rule applies here too: a successful stop sends nothing, and a failing one
    // sends the debug error but neither the API result nor a message box.
    int stopNetworkProbe() {
        return failures(kBridgeModuleNetwork, "stopNetworkProbe", kivo_strata_stop_network_probe());
    }
    int startNetworkSpeedTest(kivo_network_speed_test_config config) {
        return failures(kBridgeModuleNetwork, "startNetworkSpeedTest",
                        kivo_strata_start_network_speed_test(config));
    }
    int stopNetworkSpeedTest() {
        return failures(kBridgeModuleNetwork, "stopNetworkSpeedTest",
                        kivo_strata_stop_network_speed_test());
    }

    // ---- callback registrations ----
    // Each passes a library callback (or null to remove it) and a context to
    // one registration function of the library.

#define KIVO_BRIDGE_REGISTER(method, kind)                                                     \
    void register##method(void* callback, void* context) {                                    \
        kivo_register_##kind##_callback(reinterpret_cast<kivo_##kind##_callback>(callback), \
                                        context);                                            \
    }
    // The first name becomes part of the method name, the second selects the library's function
    // and type: this line defines registerOnCallErrorCallback, which casts to
    // kivo_debug_error_callback and calls kivo_register_debug_error_callback. The callback arrives
    // as void*, so the compiler cannot check its signature; a function of another type would
    // compile, but calling it is undefined behaviour. The bridge stores neither pointer, so the
    // caller keeps the context alive while registered. A wrong second name also compiles as long
    // as that kind exists, so check both when adding a line.
    KIVO_BRIDGE_REGISTER(OnCallErrorCallback, debug_error)
    KIVO_BRIDGE_REGISTER(EngineStateCallback, engine_state_update)
    KIVO_BRIDGE_REGISTER(UploadLogResultCallback, upload_log_result)
    KIVO_BRIDGE_REGISTER(RoomStreamUpdateCallback, room_stream_update)
    KIVO_BRIDGE_REGISTER(RoomStreamExtraInfoUpdateCallback, room_stream_extra_info_update)
    KIVO_BRIDGE_REGISTER(RoomStateUpdateCallback, room_state_update)
    KIVO_BRIDGE_REGISTER(RoomUserStateUpdateCallback, room_user_update)
    KIVO_BRIDGE_REGISTER(RoomOnlineUserCountUpdateCallback, room_online_user_count_update)
    KIVO_BRIDGE_REGISTER(RoomExtraInfoUpdateCallback, room_extra_info_update)
    KIVO_BRIDGE_REGISTER(RoomSetRoomExtraInfoResultCallback, room_set_room_extra_info_result)
    KIVO_BRIDGE_REGISTER(PublisherStateUpdateCallback, publisher_state_update)
    KIVO_BRIDGE_REGISTER(PublisherQualityUpdateCallback, publisher_quality_update)
    KIVO_BRIDGE_REGISTER(PublisherRecvAudioCapturedFirstFrameCallback,
                         publisher_captured_audio_first_frame)
    KIVO_BRIDGE_REGISTER(PublisherRecvVideoCapturedFirstFrameCallback,
                         publisher_captured_video_first_frame)
    KIVO_BRIDGE_REGISTER(PublisherRenderVideoFirstFrameCallback, publisher_render_video_first_frame)
    KIVO_BRIDGE_REGISTER(PublisherVideoSizeChangedCallback, publisher_video_size_changed)
    KIVO_BRIDGE_REGISTER(PublisherUpdatePublishCdnUrlCallback, publisher_update_cdn_url_result)
    KIVO_BRIDGE_REGISTER(PublisherRelayCDNStateUpdateCallback, publisher_relay_cdn_state_update)
    KIVO_BRIDGE_REGISTER(PublisherUpdateStreamExtraInfoResultCallback,
                         publisher_update_stream_extra_info_result)
    KIVO_BRIDGE_REGISTER(PublisherTakeSnapshotResultCallback, publisher_take_snapshot_result)
    KIVO_BRIDGE_REGISTER(PlayerStateUpdateCallback, player_state_update)
    KIVO_BRIDGE_REGISTER(PlayerQualityUpdateCallback, player_quality_update)
    KIVO_BRIDGE_REGISTER(PlayerMediaEventCallback, player_media_event)
    KIVO_BRIDGE_REGISTER(PlayerRecvAudioFirstFrameCallback, player_recv_audio_first_frame)
    KIVO_BRIDGE_REGISTER(PlayerRecvVideoFirstFrameCallback, player_recv_video_first_frame)
    KIVO_BRIDGE_REGISTER(PlayerRenderVideoFirstFrameCallback, player_render_video_first_frame)
    KIVO_BRIDGE_REGISTER(PlayerVideoSizeChangedCallback, player_video_size_changed)
    KIVO_BRIDGE_REGISTER(PlayerRecvSEICallback, player_recv_sei)
    KIVO_BRIDGE_REGISTER(PlayerTakeSnapshotResultCallback, player_take_snapshot_result)
    KIVO_BRIDGE_REGISTER(AudioRouteChangeCallback, audio_route_change)
    KIVO_BRIDGE_REGISTER(AudioDeviceStateChangedCallback, audio_device_state_changed)
    KIVO_BRIDGE_REGISTER(AudioDeviceVolumeChangedCallback, audio_device_volume_changed)
    KIVO_BRIDGE_REGISTER(VideoDeviceStateChangedCallback, video_device_state_changed)
    KIVO_BRIDGE_REGISTER(DeviceErrorCallback, device_error)
    KIVO_BRIDGE_REGISTER(RemoteCameraStateUpdateCallback, remote_camera_state_update)
    KIVO_BRIDGE_REGISTER(RemoteMicStateUpdateCallback, remote_mic_state_update)
    KIVO_BRIDGE_REGISTER(CapturedSoundLevelUpdateCallback, captured_sound_level_update)
    KIVO_BRIDGE_REGISTER(RemoteSoundLevelUpdateCallback, remote_sound_level_update)
    KIVO_BRIDGE_REGISTER(CapturedAudioSpectrumUpdateCallback, captured_audio_spectrum_update)
    KIVO_BRIDGE_REGISTER(RemoteAudioSpectrumUpdateCallback, remote_audio_spectrum_update)
    KIVO_BRIDGE_REGISTER(IMSendBroadcastMessageResultCallback, im_send_broadcast_message_result)
    KIVO_BRIDGE_REGISTER(IMRecvBroadcasMessageCallback, im_recv_broadcast_message)
    KIVO_BRIDGE_REGISTER(IMSendBarrageMessageResultCallback, im_send_barrage_message_result)
    KIVO_BRIDGE_REGISTER(IMRecvBarrageMessageResultCallback, im_recv_barrage_message)
    KIVO_BRIDGE_REGISTER(IMSendCustomCommandResultCallback, im_send_custom_command_result)
    KIVO_BRIDGE_REGISTER(IMRecvCustomCommandCallback, im_recv_custom_command)
    KIVO_BRIDGE_REGISTER(MixerSoundLevelUpdateCallback, mixer_sound_level_update)
    KIVO_BRIDGE_REGISTER(AutoMixerSoundLevelUpdateCallback, auto_mixer_sound_level_update)
    KIVO_BRIDGE_REGISTER(MixerRelayCDNStateUpdateCallback, mixer_relay_cdn_state_update)
    KIVO_BRIDGE_REGISTER(MediaPlayerStateUpdateCallback, media_player_state_update)
    KIVO_BRIDGE_REGISTER(MediaPlayerNetworkEventCallback, media_player_network_event)
    KIVO_BRIDGE_REGISTER(MediaPlayerPlayingProgressCallback, media_player_playing_progress)
    KIVO_BRIDGE_REGISTER(MediaPlayerRecvSEICallback, media_player_recv_sei)
    KIVO_BRIDGE_REGISTER(MediaPlayerSeekToResult, media_player_seek_to)
    KIVO_BRIDGE_REGISTER(MediaPlayerLoadFileResult, media_player_load_resource)
    KIVO_BRIDGE_REGISTER(MediaPlayerAudioDataCallback, media_player_audio_frame)
    KIVO_BRIDGE_REGISTER(MediaPlayerVideoDataCallback, media_player_video_frame)
    KIVO_BRIDGE_REGISTER(MediaPlayerTakeSnapshotResultCallback, media_player_take_snapshot_result)
    KIVO_BRIDGE_REGISTER(AudioEffectPlayStateUpdateCallback, audio_effect_play_state_update)
    KIVO_BRIDGE_REGISTER(AudioEffectPlayerLoadResourceCallback, audio_effect_player_load_resource)
    KIVO_BRIDGE_REGISTER(AudioEffectPlayerSeekToCallback, audio_effect_player_seek_to)
    KIVO_BRIDGE_REGISTER(CustomVideoRenderLocalFrameDataCallback,
                         custom_video_render_captured_frame_data)
    KIVO_BRIDGE_REGISTER(CustomVideoRenderRemoteFrameDataCallback,
                         custom_video_render_remote_frame_data)
    KIVO_BRIDGE_REGISTER(CustomVideoRenderLocalFrameEncodedDataCallback,
                         custom_video_render_captured_frame_encoded_data)
    KIVO_BRIDGE_REGISTER(CustomVideoRenderRemoteFrameEncodedDataCallback,
                         custom_video_render_remote_frame_encoded_data)
    KIVO_BRIDGE_REGISTER(CustomVideoProcessCapturedRawDataCallback,
                         custom_video_process_captured_unprocessed_raw_data)
    KIVO_BRIDGE_REGISTER(CustomVideoProcessCapturedCVPixelBufferCallback,
                         custom_video_process_captured_unprocessed_cvpixelbuffer)
    KIVO_BRIDGE_REGISTER(CustomVideoCaptureStartCallback, custom_video_capture_start)
    KIVO_BRIDGE_REGISTER(CustomVideoCaptureStopCallback, custom_video_capture_stop)
    KIVO_BRIDGE_REGISTER(CustomVideoCaptureEncodedDataTrafficControlCallback,
                         custom_video_capture_encoded_data_traffic_control)
    KIVO_BRIDGE_REGISTER(AudioMixingCopyDataCallback, copy_audio_mixing_data)
    KIVO_BRIDGE_REGISTER(OnCapturedAudioDataCallback, captured_audio_data)
    KIVO_BRIDGE_REGISTER(OnPlaybackAudioDataCallback, playback_audio_data)
    KIVO_BRIDGE_REGISTER(OnMixedAudioDataCallback, mixed_audio_data)
    KIVO_BRIDGE_REGISTER(OnPlayerAudioDataCallback, player_audio_data)
    KIVO_BRIDGE_REGISTER(RecordingCapturedDataStateUpdateCallback, captured_data_record_state_update)
    KIVO_BRIDGE_REGISTER(RecordingCapturedDataProgressUpdateCallback,
                         captured_data_record_progress_update)
    KIVO_BRIDGE_REGISTER(ProcessCapturedAudioDataCallback, process_captured_audio_data)
    KIVO_BRIDGE_REGISTER(ProcessRemoteAudioDataCallback, process_remote_audio_data)
    KIVO_BRIDGE_REGISTER(PerformanceStatueUpdateCallback, performance_status_update)
    KIVO_BRIDGE_REGISTER(NetworkModeChangedCallback, network_mode_changed)
    KIVO_BRIDGE_REGISTER(TestNetworkConnectivityCallback, test_network_connectivity)
    KIVO_BRIDGE_REGISTER(NetworkSpeedTestQualityUpdateCallback, network_speed_test_quality_update)
    KIVO_BRIDGE_REGISTER(NetworkSpeedTestErrorCallback, network_speed_test_error)
    KIVO_BRIDGE_REGISTER(NetworkProbeResultCallback, network_probe_result)
    KIVO_BRIDGE_REGISTER(EngineUninitCallback, engine_uninit)
#undef KIVO_BRIDGE_REGISTER

    // The manual mixer's and the automatic mixer's results share a callback.
    void registerMixerStartResultCallback(void* callback, void* context) {
        // Cast once and used for both registrations, so the manual and the automatic mixer deliver
        // to the same function with the same context. Written out because the macro makes only one
        // registration per method.
        auto function = reinterpret_cast<kivo_mixer_start_result_callback>(callback);
        kivo_register_mixer_start_result_callback(function, context);
        // Must stay paired with the line above. When callback is null, both registrations are
        // removed; dropping only one would leave the other pointing to a context that its owner
        // may since have destroyed.
        kivo_register_auto_mixer_start_result_callback(function, context);
    }
    // Follows the same pattern for the stop results: one function and one context, registered
    // twice and removed together.
    void registerMixerStopResultCallback(void* callback, void* context) {
        auto function = reinterpret_cast<kivo_mixer_stop_result_callback>(callback);
        kivo_register_mixer_stop_result_callback(function, context);
        kivo_register_auto_mixer_stop_result_callback(function, context);
    }
    // Only ever called with nulls, to remove the registration.
    void registerOnApiCalledResultCallback(void* callback, void* /*context*/) {
        // The context argument is accepted only so that this method has the same signature as the
        // other registrations. It is ignored, and the library receives a null context.
        kivo_register_api_called_result_callback(
            reinterpret_cast<kivo_api_called_result_callback>(callback), nullptr);
    }

  private:
    // Passed only by customVideoCaptureSendRawData, next to its referenceTime. Changing it would
    // change how the library reads the times of raw frames, while the frame methods that pass no
    // scale would stay as they are.
    static constexpr unsigned int kReferenceTimeScale = 1000;

    // Fetches the library's text for a module, a method and a code, and copies it. The copy keeps
    // the text independent of the library's buffer while further library calls are made with it.
    // The returned pointer is not freed here.
    static std::string debugText(int module, const char* funcName, int code) {
        const char* info = kivo_strata_get_print_debug_info(module, funcName, code);
        // A null result becomes an empty string, because constructing std::string from a null
        // pointer is undefined behaviour. The report functions therefore get a valid C string in
        // either case.
        return info ? std::string(info) : std::string();
    }

    // The library call stands in the argument list, so it has finished before this body runs, and
    // code is its result. The code is returned unchanged, which lets a public method be one return
    // statement.
    int reports(int module, const char* funcName, int code) {
        printDebugInfoAndPopupWhenError(module, funcName, code);
        return code;
    }
    // Has the same shape as reports(), so moving a method from one rule to the other means
    // changing only the helper's name. Use it where calls come so often that a text per success
    // would be too costly.
    int failures(int module, const char* funcName, int code) {
        printDebugInfo(module, funcName, code);
        return code;
    }
    // Fills in module 8 for the player methods. The index is not a parameter here and so does not
    // become part of the report.
    int mediaPlayer(const char* funcName, int code) {
        return reports(kBridgeModuleMediaPlayer, funcName, code);
    }
    // The same shortcut with module 14, so the module number of the effect player methods is set
    // in one place.
    int effectPlayer(const char* funcName, int code) {
        return reports(kBridgeModuleAudioEffectPlayer, funcName, code);
    }

    // Owns the report settings for the lifetime of the bridge. It is set in the constructor and
    // not replaced afterwards, so the methods use it without a null test; init() resets the values
    // inside it instead of allocating a new object, which would pull it away from reports running
    // on other threads.
    std::unique_ptr<KivoStrataEngineBridgePri> m_pri;
};

}  // namespace STRATA
}  // namespace KIVO
