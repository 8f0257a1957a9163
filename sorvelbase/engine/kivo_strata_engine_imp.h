// KivoStrataEngineImp: the only IKivoStrataEngine. It keeps no state: each
// operation converts its arguments (KivoStrataConvert), makes one bridge
// call, and leaves result callbacks and listeners with the callback centre,
// which calls them later on the engine library's threads. A callback keyed
// by its argument (a snapshot's channel or stream) is stored before the
// call; one keyed by the returned sequence number after it, the centre
// keeping an answer that came first (kivo_strata_result_map.h). A call that
// returns no sequence number (the engine refused it) stores nothing.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/kivo_internal_callback_center.h"
#include "engine/kivo_singleton.h"
#include "engine/kivo_strata_convert.h"
#include "engine/kivo_strata_engine_bridge.h"
#include "engine/kivo_strata_engine_interface.h"
#include "engine/kivo_strata_media_player_imp.h"

namespace KIVO {
namespace STRATA {

// Carries public engine calls into the native library and ties the later answers to the caller's
// callbacks, using two shared objects: bridge() for the calls, and center() for listeners, pending
// callbacks and players. init connects the centre to the library before starting the engine and
// uinitAsync disconnects it before stopping, so the other operations belong between the two. Enums
// cross by numeric value, records cross as local copies made for the call, and an optional record
// the caller leaves out crosses as a null pointer. Players go beyond plain forwarding: creating
// one also registers an object with the centre, which then holds it for the caller.
class KivoStrataEngineImp : public IKivoStrataEngine {
  public:
    KivoStrataEngineImp() = default;
    ~KivoStrataEngineImp() override = default;
    KivoStrataEngineImp(const KivoStrataEngineImp&) = delete;
    KivoStrataEngineImp& operator=(const KivoStrataEngineImp&) = delete;

    // ---- life cycle (KivoStrataSDKInternal) ----

    bool init(unsigned int appID, std::string appSign, bool isTestEnv, KivoScenario scenario,
              std::shared_ptr<IKivoEventHandler> handler) {
        // The callbacks and the handler are put in place before the engine starts, because the
        // library reports on its own threads and may raise an event while init is still running.
        // In the other order such an event could find nobody listening.
        center()->registerCallback();
        // Sets the handler directly and not through setEventHandler, whose check would refuse a
        // second handler and keep the first. A null handler is accepted here; one can then be
        // supplied later through setEventHandler.
        center()->setIKivoEventHandler(std::move(handler));
        const int code = bridge()->init(appID, appSign.c_str(), isTestEnv,
                                        static_cast<kivo_scenario>(scenario));
        // Zero is the only success code. Any other value undoes the two steps above, so that a
        // failed start does not leave the centre connected: a code of 5, for instance, unregisters
        // the callbacks, clears the handler data and returns false.
        if (code != 0) {
            center()->unregisterCallback();
            center()->clearHandlerData();
        }
        return code == 0;
    }

    void uinitAsync(std::function<void()> completion) {
        // Stored before the shutdown is requested: uninitAsync only starts the work, and the end
        // of it may be reported from another thread at any moment after that call.
        center()->setKivoDestroyCompletionCallback(std::move(completion));
        // The centre is disconnected and its handler data cleared before the engine is told to
        // stop, so that the application's listeners are out of the way while it shuts down.
        center()->unregisterCallback();
        center()->clearHandlerData();
        bridge()->uninitAsync();
        // Kept until after the bridge call, so this registration is still in place while
        // uninitAsync itself is being called.
        center()->unRegisterApiCalledResultCallback();
    }

    // ---- IKivoStrataEngine ----

    void setEventHandler(std::shared_ptr<IKivoEventHandler> handler) override {
        // Only replacing one live handler by another is refused. With handler A installed, passing
        // B reports the error and A stays; passing null first removes A, and B is then accepted.
        // The refusal is reported through the bridge, since the method has no return value.
        if (handler && center()->getIKivoEventHandler()) {
            bridge()->printDebugInfoAndPopupWhenError(kBridgeModuleEngine, "setEventHandler",
                                                      kWrapperErrorEventHandlerAlreadySet);
            return;
        }
        center()->setIKivoEventHandler(std::move(handler));
    }
    // The sequence number is dropped here, as there is no callback to store under it. Use the
    // overload below to learn the outcome.
    void uploadLog() override { bridge()->uploadLog(); }
    void uploadLog(std::function<void(int)> callback) override {
        // The number must be taken from this very call, because it is the only link between the
        // request and its answer. The same pattern of call, test and insert recurs in the other
        // methods that store a callback by sequence number.
        const int seq = bridge()->uploadLog();
        // Zero and negative values mean there will be no answer to wait for. The callback is then
        // released when the method returns, without having been called, so callers must not rely
        // on it running after every request.
        if (seq > 0)
            center()->insertKivoUploadLogResultCallback(seq, std::move(callback));
    }
    void setDebugVerbose(bool enable, KivoLanguage language) override {
        bridge()->setDebugVerbose(enable, static_cast<kivo_language>(language));
    }
    std::string callExperimentalApi(const std::string& params) override {
        return text::fromLibrary(bridge()->callExperimentalAPI(params));
    }

    void loginRoom(const std::string& roomID, const KivoUser& user) override {
        // The null last argument says that no room configuration was given; the overload below
        // passes the address of a converted one.
        bridge()->loginRoom(roomID.c_str(), KivoStrataConvert::O2IUser(user), nullptr);
    }
    void loginRoom(const std::string& roomID, const KivoUser& user,
                   const KivoRoomConfig& config) override {
        // The converted copy needs a name because the bridge takes its address. It must stay in
        // scope until loginRoom returns.
        kivo_room_config library = KivoStrataConvert::O2IRoomConfig(config);
        bridge()->loginRoom(roomID.c_str(), KivoStrataConvert::O2IUser(user), &library);
    }
    void loginMultiRoom(const std::string& roomID, KivoRoomConfig* config) override {
        // Left unset when config is null. That is harmless only because the call below then passes
        // a null pointer and not this record's address, so the two tests on config must stay in
        // step.
        kivo_room_config library;
        if (config)
            library = KivoStrataConvert::O2IRoomConfig(*config);
        bridge()->loginMultiRoom(roomID.c_str(), config ? &library : nullptr);
    }
    void logoutRoom(const std::string& roomID) override { bridge()->logoutRoom(roomID.c_str()); }
    void switchRoom(const std::string& fromRoomID, const std::string& toRoomID,
                    KivoRoomConfig* config) override {
        // Same rule as in loginMultiRoom: the record is filled and its address passed under the
        // same condition, so a switch without a configuration hands over a null pointer.
        kivo_room_config library;
        if (config)
            library = KivoStrataConvert::O2IRoomConfig(*config);
        bridge()->switchRoom(fromRoomID.c_str(), toRoomID.c_str(), config ? &library : nullptr);
    }
    void setRoomExtraInfo(const std::string& roomID, const std::string& key,
                          const std::string& value, std::function<void(int)> callback) override {
        // The callback is stored under the sequence number alone, not under the room or the key.
        // Two updates of the same key that return 7 and 8 therefore keep separate callbacks, and
        // each gets its own answer.
        const int seq = bridge()->setRoomExtraInfo(roomID.c_str(), key.c_str(), value.c_str());
        if (seq > 0)
            center()->insertKivoRoomSetRoomExtraInfoCallback(seq, std::move(callback));
    }

    void startPublishingStream(const std::string& streamID, KivoPublishChannel channel) override {
        bridge()->startPublishingStream(streamID.c_str(), lib(channel));
    }
    void stopPublishingStream(KivoPublishChannel channel) override {
        bridge()->stopPublishingStream(lib(channel));
    }
    void setStreamExtraInfo(const std::string& extraInfo, std::function<void(int)> callback,
                            KivoPublishChannel channel) override {
        const int seq = bridge()->setStreamExtraInfo(extraInfo.c_str(), lib(channel));
        if (seq > 0)
            center()->insertKivoPublisherSetStreamExtraInfoCallback(seq, std::move(callback));
    }
    void startPreview(KivoCanvas* canvas, KivoPublishChannel channel) override {
        // The record starts out zeroed and is overwritten only when the caller gave a canvas.
        // Without one the library receives a null pointer, not a zeroed canvas, so it can tell the
        // two cases apart.
        kivo_canvas library{};
        if (canvas)
            library = KivoStrataConvert::O2ICanvas(*canvas);
        bridge()->startPreview(canvas ? &library : nullptr, lib(channel));
    }
    void stopPreview(KivoPublishChannel channel) override { bridge()->stopPreview(lib(channel)); }
    void setVideoConfig(KivoVideoConfig config, KivoPublishChannel channel) override {
        bridge()->setVideoConfig(KivoStrataConvert::O2IVideoConfig(config), lib(channel));
    }
    KivoVideoConfig getVideoConfig(KivoPublishChannel channel) override {
        // Reads the configuration back from the library on every call, as no copy is kept on this
        // side. What comes back is the library's current value, which need not be the last one
        // passed to setVideoConfig.
        return KivoStrataConvert::I2OVideoConfig(bridge()->getVideoConfig(lib(channel)));
    }
    void setVideoMirrorMode(KivoVideoMirrorMode mode, KivoPublishChannel channel) override {
        bridge()->setVideoMirrorMode(static_cast<kivo_video_mirror_mode>(mode), lib(channel));
    }
    void setAudioConfigByChannel(KivoAudioConfig config, KivoPublishChannel channel) override {
        bridge()->setAudioConfig(KivoStrataConvert::O2IAudioConfig(config), lib(channel));
    }
    KivoAudioConfig getAudioConfigByChannel(KivoPublishChannel channel) override {
        return KivoStrataConvert::I2OAudioConfig(bridge()->getAudioConfig(lib(channel)));
    }
    void setPublishStreamEncryptionKey(const std::string& key, KivoPublishChannel channel) override {
        // The key crosses as zero-terminated text, so it ends at its first zero byte: the four
        // bytes a, b, 0, c arrive as "ab". Binary keys have to be put into a text form without
        // zero bytes beforehand. The same holds for setPlayStreamDecryptionKey.
        bridge()->setPublishStreamEncryptionKey(key.c_str(), lib(channel));
    }
    void takePublishStreamSnapshot(std::function<void(int, void*)> callback,
                                   KivoPublishChannel channel) override {
        // Must come before the bridge call. There is no sequence number to match the answer with,
        // only the channel, and the answer can arrive on a library thread before
        // takePublishStreamSnapshot returns. Storing the callback afterwards could miss it.
        center()->insertKivoPublisherTakeSnapshotCallback(static_cast<int>(channel),
                                                          std::move(callback));
        bridge()->takePublishStreamSnapshot(lib(channel));
    }
    void mutePublishStreamAudio(bool mute, KivoPublishChannel channel) override {
        bridge()->mutePublishStreamAudio(mute, lib(channel));
    }
    void mutePublishStreamVideo(bool mute, KivoPublishChannel channel) override {
        bridge()->mutePublishStreamVideo(mute, lib(channel));
    }
    void enableTrafficControlByChannel(bool enable, int property, KivoPublishChannel channel) override {
        bridge()->enableTrafficControl(enable, property, lib(channel));
    }
    void setMinVideoBitrateForTrafficControlByChannel(int bitrate,
                                                      KivoTrafficControlMinVideoBitrateMode mode,
                                                      KivoPublishChannel channel) override {
        bridge()->setMinVideoBitrateForTrafficControl(
            bitrate, static_cast<kivo_traffic_control_min_video_bitrate_mode>(mode), lib(channel));
    }
    void setTrafficControlFocusOnByChannel(KivoTrafficControlFocusOnMode mode,
                                           KivoPublishChannel channel) override {
        bridge()->setTrafficControlFocusOn(static_cast<kivo_traffic_control_focus_on_mode>(mode),
                                           lib(channel));
    }
    void setCaptureVolume(int volume) override { bridge()->setCaptureVolume(volume); }
    void setAudioCaptureStereoMode(KivoAudioCaptureStereoMode mode) override {
        bridge()->setAudioCaptureStereoMode(static_cast<kivo_audio_capture_stereo_mode>(mode));
    }
    void addPublishCdnUrl(const std::string& streamID, const std::string& targetURL,
                          std::function<void(int)> callback) override {
        // Adding and removing a URL share one kind of callback in the centre, since both answers
        // are a single int. The sequence number keeps them apart, so an add with number 3 and a
        // remove with number 4 can be pending together.
        const int seq = bridge()->addPublishCdnUrl(streamID.c_str(), targetURL.c_str());
        if (seq > 0)
            center()->insertKivoPublisherUpdateCdnUrlCallback(seq, std::move(callback));
    }
    void removePublishCdnUrl(const std::string& streamID, const std::string& targetURL,
                             std::function<void(int)> callback) override {
        const int seq = bridge()->removePublishCdnUrl(streamID.c_str(), targetURL.c_str());
        if (seq > 0)
            center()->insertKivoPublisherUpdateCdnUrlCallback(seq, std::move(callback));
    }
    void enablePublishDirectToCdn(bool enable, KivoCDNConfig* config,
                                  KivoPublishChannel channel) override {
        // config is handled independently of enable: a record given together with enable set to
        // false is still converted and passed. When config is null the record stays unset and its
        // address is not used.
        kivo_cdn_config library;
        if (config)
            library = KivoStrataConvert::O2ICDNConfig(*config);
        bridge()->enablePublishDirectToCDN(enable, config ? &library : nullptr, lib(channel));
    }
    void setPublishWatermark(KivoWatermark* watermark, bool isPreviewVisible,
                             KivoPublishChannel channel) override {
        kivo_watermark library;
        if (watermark)
            library = KivoStrataConvert::O2IWatermark(*watermark);
        // A null watermark is a valid argument and reaches the library as a null pointer, together
        // with the visibility flag and the channel.
        bridge()->setPublishWatermark(watermark ? &library : nullptr, isPreviewVisible,
                                      lib(channel));
    }
    void setSeiConfig(KivoSEIConfig config) override {
        bridge()->setSEIConfig(KivoStrataConvert::O2SEIConfig(config));
    }
    void sendSei(const unsigned char* data, unsigned int length, KivoPublishChannel channel) override {
        // The buffer is handed over as it is, without a copy or a length check here. The caller
        // must keep at least length readable bytes at data until the call returns.
        bridge()->sendSEI(data, length, lib(channel));
    }
    void enableHardwareEncoder(bool enable) override { bridge()->enableHardwareEncoder(enable); }
    void setCapturePipelineScaleMode(KivoCapturePipelineScaleMode mode) override {
        bridge()->setCapturePipelineScaleMode(static_cast<kivo_capture_pipeline_scale_mode>(mode));
    }

    void startPlayingStream(const std::string& streamID, KivoCanvas* canvas) override {
        kivo_canvas library{};
        if (canvas)
            library = KivoStrataConvert::O2ICanvas(*canvas);
        bridge()->startPlayingStream(streamID.c_str(), canvas ? &library : nullptr);
    }
    void startPlayingStreamWithConfig(const std::string& streamID, KivoCanvas* canvas,
                                      KivoPlayerConfig config) override {
        kivo_canvas libraryCanvas{};
        if (canvas)
            libraryCanvas = KivoStrataConvert::O2ICanvas(*canvas);
        // Declared at function level and not inside the test below, because the player record will
        // hold its address. In a narrower scope that pointer would dangle by the time the bridge
        // call reads it.
        kivo_cdn_config cdn;
        std::memset(&cdn, 0, sizeof(cdn));
        if (config.cdnConfig)
            cdn = KivoStrataConvert::O2ICDNConfig(*config.cdnConfig);
        kivo_player_config library;
        // Clears the whole record first, so that any field not assigned below reaches the library
        // as zero and not as leftover stack content.
        std::memset(&library, 0, sizeof(library));
        library.resource_mode = static_cast<kivo_stream_resource_mode>(config.resourceMode);
        // Points at the local copy only when the caller supplied a CDN configuration. Otherwise
        // the pointer is null, which keeps "no CDN configuration" distinct from one whose fields
        // are all zero.
        library.cdn_config = config.cdnConfig ? &cdn : nullptr;
        library.video_layer = static_cast<kivo_player_video_layer>(config.videoLayer);
        // The canvas travels as its own argument and is not part of the player record. Canvas and
        // CDN configuration are optional independently, so all four combinations can occur.
        bridge()->startPlayingStreamWithConfig(streamID.c_str(), canvas ? &libraryCanvas : nullptr,
                                               library);
    }
    void stopPlayingStream(const std::string& streamID) override {
        bridge()->stopPlayingStream(streamID.c_str());
    }
    void setPlayStreamDecryptionKey(const std::string& streamID, const std::string& key) override {
        bridge()->setPlayStreamDecryptionKey(streamID.c_str(), key.c_str());
    }
    void takePlayStreamSnapshot(const std::string& streamID,
                                std::function<void(int, void*)> callback) override {
        // Stored first for the same reason as in takePublishStreamSnapshot, here under the stream
        // ID. Requests for two different streams can thus be pending at the same time, each with
        // its own callback.
        center()->insertKivoPlayerTakeSnapshotCallback(streamID, std::move(callback));
        bridge()->takePlayStreamSnapshot(streamID.c_str());
    }
    void setPlayVolume(const std::string& streamID, int volume) override {
        bridge()->setPlayVolume(streamID.c_str(), volume);
    }
    void setAllPlayStreamVolume(int volume) override { bridge()->setAllPlayStreamVolume(volume); }
    void setPlayStreamVideoLayer(const std::string& streamID, KivoPlayerVideoLayer layer) override {
        bridge()->setPlayStreamVideoLayer(streamID.c_str(), static_cast<kivo_player_video_layer>(layer));
    }
    void setPlayStreamVideoType(const std::string& streamID, KivoVideoStreamType type) override {
        bridge()->setPlayStreamVideoType(streamID.c_str(), static_cast<kivo_video_stream_type>(type));
    }
    void setPlayStreamBufferIntervalRange(const std::string& streamID, unsigned int minimum,
                                          unsigned int maximum) override {
        bridge()->setPlayStreamBufferIntervalRange(streamID.c_str(), minimum, maximum);
    }
    void setPlayStreamFocusOn(const std::string& streamID) override {
        bridge()->setPlayStreamFocusOn(streamID.c_str());
    }
    void mutePlayStreamAudio(const std::string& streamID, bool mute) override {
        bridge()->mutePlayStreamAudio(streamID.c_str(), mute);
    }
    void mutePlayStreamVideo(const std::string& streamID, bool mute) override {
        bridge()->mutePlayStreamVideo(streamID.c_str(), mute);
    }
    void muteAllPlayStreamAudio(bool mute) override { bridge()->muteAllPlayStreamAudio(mute); }
    void muteAllPlayStreamVideo(bool mute) override { bridge()->muteAllPlayStreamVideo(mute); }
    void enableHardwareDecoder(bool enable) override { bridge()->enableHardwareDecoder(enable); }
    void enableCheckPoc(bool enable) override { bridge()->enableCheckPoc(enable); }

    void startMixerTask(KivoMixerTask task,
                        std::function<void(int, std::string)> callback) override {
        // Starting and stopping need the same task record, so both go through one helper and the
        // flag selects the bridge call. The callback slot that does not belong to the chosen
        // direction gets nullptr and is not looked at.
        StartOrStopMixerTask(true, std::move(task), std::move(callback), nullptr);
    }
    void stopMixerTask(KivoMixerTask task, std::function<void(int)> callback) override {
        StartOrStopMixerTask(false, std::move(task), nullptr, std::move(callback));
    }

    void muteMicrophone(bool mute) override { bridge()->muteMicrophone(mute); }
    bool isMicrophoneMuted() override { return bridge()->isMicrophoneMuted(); }
    void muteSpeaker(bool mute) override { bridge()->muteSpeaker(mute); }
    bool isSpeakerMuted() override { return bridge()->isSpeakerMuted(); }
    std::vector<KivoDeviceInfo> getAudioDeviceList(KivoAudioDeviceType type) override {
        // Starts at zero so that the copy below reads no entries if the bridge leaves the count
        // untouched.
        int count = 0;
        kivo_device_info* list = bridge()->getAudioDeviceList(lib(type), &count);
        // The array belongs to the library, so its entries are converted into our own vector
        // before it is released. Nothing may read list after the free call that follows.
        std::vector<KivoDeviceInfo> devices = deviceList(list, count);
        // The list has to go back through the function that matches its origin: audio lists here,
        // video lists through freeVideoDeviceList.
        bridge()->freeAudioDeviceList(list);
        return devices;
    }
    std::string getDefaultAudioDeviceId(KivoAudioDeviceType type) override {
        return text::fromLibrary(bridge()->getDefaultAudioDeviceID(lib(type)));
    }
    void useAudioDevice(KivoAudioDeviceType type, const std::string& deviceID) override {
        bridge()->useAudioDevice(lib(type), deviceID.c_str());
    }
    int getAudioDeviceVolume(KivoAudioDeviceType type, const std::string& deviceID) override {
        return bridge()->getAudioDeviceVolume(lib(type), deviceID.c_str());
    }
    void setAudioDeviceVolume(KivoAudioDeviceType type, const std::string& deviceID,
                              int volume) override {
        bridge()->setAudioDeviceVolume(lib(type), deviceID.c_str(), volume);
    }
    void startAudioDeviceVolumeMonitor(KivoAudioDeviceType type, const std::string& deviceID) override {
        bridge()->startAudioDeviceVolumeMonitor(lib(type), deviceID.c_str());
    }
    void stopAudioDeviceVolumeMonitor(KivoAudioDeviceType type, const std::string& deviceID) override {
        bridge()->stopAudioDeviceVolumeMonitor(lib(type), deviceID.c_str());
    }
    void muteAudioDevice(KivoAudioDeviceType type, const std::string& deviceID, bool mute) override {
        bridge()->muteAudioDevice(lib(type), deviceID.c_str(), mute);
    }
    bool isAudioDeviceMuted(KivoAudioDeviceType type, const std::string& deviceID) override {
        return bridge()->isAudioDeviceMuted(lib(type), deviceID.c_str());
    }
    void enableAudioCaptureDevice(bool enable) override { bridge()->enableAudioCaptureDevice(enable); }
    void enableCamera(bool enable, KivoPublishChannel channel) override {
        bridge()->enableCamera(enable, lib(channel));
    }
    void useVideoDevice(const std::string& deviceID, KivoPublishChannel channel) override {
        bridge()->useVideoDevice(deviceID.c_str(), lib(channel));
    }
    std::vector<KivoDeviceInfo> getVideoDeviceList() override {
        int count = 0;
        kivo_device_info* list = bridge()->getVideoDeviceList(&count);
        // Same order as for audio devices: convert first, release second. The returned vector does
        // not refer to the library's array.
        std::vector<KivoDeviceInfo> devices = deviceList(list, count);
        bridge()->freeVideoDeviceList(list);
        return devices;
    }
    std::string getDefaultVideoDeviceId() override {
        return text::fromLibrary(bridge()->getDefaultVideoDeviceID());
    }
    void startSoundLevelMonitor(unsigned int millisecond) override {
        bridge()->startSoundLevelMonitor(millisecond);
    }
    void stopSoundLevelMonitor() override { bridge()->stopSoundLevelMonitor(); }
    void startAudioSpectrumMonitor(unsigned int millisecond) override {
        bridge()->startAudioSpectrumMonitor(millisecond);
    }
    void stopAudioSpectrumMonitor() override { bridge()->stopAudioSpectrumMonitor(); }
    void enableHeadphoneMonitor(bool enable) override { bridge()->enableHeadphoneMonitor(enable); }
    void setHeadphoneMonitorVolume(int volume) override { bridge()->setHeadphoneMonitorVolume(volume); }
    void enableMixSystemPlayout(bool enable) override { bridge()->enableMixSystemPlayout(enable); }
    void setMixSystemPlayoutVolume(int volume) override { bridge()->setMixSystemPlayoutVolume(volume); }
    void enableMixEnginePlayout(bool enable) override { bridge()->enableMixEnginePlayout(enable); }

    void enableAec(bool enable) override { bridge()->enableAEC(enable); }
    void setAecMode(KivoAECMode mode) override { bridge()->setAECMode(static_cast<kivo_aec_mode>(mode)); }
    void enableAgc(bool enable) override { bridge()->enableAGC(enable); }
    void enableAns(bool enable) override { bridge()->enableANS(enable); }
    void enableTransientAns(bool enable) override { bridge()->enableTransientANS(enable); }
    void setAnsMode(KivoANSMode mode) override { bridge()->setANSMode(static_cast<kivo_ans_mode>(mode)); }
    void enableAudioMixing(bool enable) override { bridge()->enableAudioMixing(enable); }
    void setAudioMixingHandler(std::shared_ptr<IKivoAudioMixingHandler> handler) override {
        // Only installs the listener; no bridge call is made. Mixing itself is switched by
        // enableAudioMixing, and neither method calls the other, so an application needs both. A
        // null handler is passed on as well.
        center()->setIKivoAudioMixingHandler(std::move(handler));
    }
    void muteLocalAudioMixing(bool mute) override { bridge()->muteLocalAudioMixing(mute); }
    void setAudioMixingVolumeWithType(int volume, KivoVolumeType type) override {
        bridge()->setAudioMixingVolume(volume, static_cast<kivo_volume_type>(type));
    }
    void setAudioEqualizerGain(int bandIndex, float bandGain) override {
        bridge()->setAudioEqualizerGain(bandIndex, bandGain);
    }
    void setVoiceChangerPreset(KivoVoiceChangerPreset preset) override {
        bridge()->setVoiceChangerPreset(static_cast<kivo_voice_changer_preset>(preset));
    }
    void setVoiceChangerParam(float pitch) override { bridge()->setVoiceChangerParam(pitch); }
    void setReverbPreset(KivoReverbPreset preset) override {
        bridge()->setReverbPreset(static_cast<kivo_reverb_preset>(preset));
    }
    void setReverbAdvancedParam(KivoReverbAdvancedParam param) override {
        kivo_reverb_advanced_param library;
        std::memset(&library, 0, sizeof(library));
        library.room_size = param.roomSize;
        library.reverberance = param.reverberance;
        library.damping = param.damping;
        library.wet_only = param.wetOnly ? 1 : 0;
        library.wet_gain = param.wetGain;
        library.dry_gain = param.dryGain;
        library.tone_low = param.toneLow;
        library.tone_high = param.toneHigh;
        library.pre_delay = param.preDelay;
        library.stereo_width = param.stereoWidth;
        bridge()->setReverbParam(library);
    }
    void setReverbEchoParam(KivoReverbEchoParam param) override {
        kivo_reverb_echo_param library;
        library.in_gain = param.inGain;
        library.out_gain = param.outGain;
        library.num_delays = param.numDelays;
        // All seven slots are copied whatever numDelays says, so both arrays must have at least
        // seven elements. With numDelays at 2, slots 0 to 6 still cross and num_delays tells the
        // library that the count is 2.
        for (int i = 0; i < 7; ++i) {
            library.delay[i] = param.delay[i];
            library.decay[i] = param.decay[i];
        }
        bridge()->setReverbEchoParam(library);
    }
    void enableVirtualStereo(bool enable, int angle) override {
        bridge()->enableVirtualStereo(enable, angle);
    }

    void sendBroadcastMessage(const std::string& roomID, const std::string& message,
                              std::function<void(int, unsigned long long)> callback) override {
        // Broadcast answers carry a 64-bit number next to the error code, while barrage answers
        // carry a string. The callback types differ, so each kind of message has its own insert
        // function in the centre; do not swap them.
        const int seq = bridge()->sendBroadcastMessage(roomID.c_str(), message.c_str());
        if (seq > 0)
            center()->insertKivoIMSendBroadcastMessageCallback(seq, std::move(callback));
    }
    void sendBarrageMessage(const std::string& roomID, const std::string& message,
                            std::function<void(int, std::string)> callback) override {
        const int seq = bridge()->sendBarrageMessage(roomID.c_str(), message.c_str());
        if (seq > 0)
            center()->insertKivoIMSendBarrageMessageCallback(seq, std::move(callback));
    }
    void sendCustomCommand(const std::string& roomID, const std::string& command,
                           std::vector<KivoUser> toUserList,
                           std::function<void(int)> callback) override {
        // The converted users must sit next to each other in memory, as the library takes a
        // pointer and a count. The vector is local and lives past the bridge call.
        std::vector<kivo_user> users;
        users.reserve(toUserList.size());
        for (const KivoUser& user : toUserList)
            users.push_back(KivoStrataConvert::O2IUser(user));
        // An empty recipient list is sent as a null pointer with count 0, because data() of an
        // empty vector need not be null. Two recipients give the address of the first record and
        // count 2.
        const int seq = bridge()->sendCustomCommand(roomID.c_str(), command.c_str(),
                                                    users.empty() ? nullptr : users.data(),
                                                    static_cast<unsigned int>(users.size()));
        if (seq > 0)
            center()->insertKivoIMSendCustomCommandCallback(seq, std::move(callback));
    }

    IKivoMediaPlayer* createMediaPlayer() override {
        const int index = bridge()->createMediaPlayer();
        // The library signals failure by index -1. No player object is created or registered then,
        // and the caller gets null, so the result has to be tested before use.
        if (index == -1)
            return nullptr;
        auto player = std::make_shared<KivoStrataMediaPlayerImp>(index);
        // Registration is what keeps the player alive: the local shared_ptr ends with this method,
        // and the raw pointer returned below is usable only as long as the centre holds the
        // object. The caller must not delete it, but hand it to destroyMediaPlayer.
        center()->insertKivoStrataMediaPlayerImp(index, player);
        return player.get();
    }
    void destroyMediaPlayer(IKivoMediaPlayer*& player) override {
        if (!player)
            return;
        // Read into a local first, because erasing the entry below may destroy the player, after
        // which it can no longer be asked for its index.
        const int index = player->getIndex();
        // An index the centre does not know is ignored, so the library is not told to destroy a
        // player that was not registered here.
        if (!center()->getKivoStrataMediaPlayerImp(index))
            return;
        // The library's player goes first and the wrapper is dropped afterwards, so the wrapper
        // stays registered until the library has returned from the destroy call.
        bridge()->destroyMediaPlayer(index);
        center()->eraseKivoStrataMediaPlayerImp(index);
    }
    IKivoAudioEffectPlayer* createAudioEffectPlayer() override {
        const int index = bridge()->createAudioEffectPlayer();
        // Works like createMediaPlayer: -1 yields null, and otherwise the centre's shared_ptr owns
        // the object behind the raw pointer.
        if (index == -1)
            return nullptr;
        auto player = std::make_shared<KivoStrataAudioEffectPlayerImp>(index);
        center()->insertKivoStrataAudioEffectPlayerImp(index, player);
        return player.get();
    }
    void destroyAudioEffectPlayer(IKivoAudioEffectPlayer*& player) override {
        if (!player)
            return;
        const int index = player->getIndex();
        // Looked up among the audio effect players and not among the media players, since each
        // kind has its own insert, lookup and erase functions. The index must be used with the
        // functions of its own kind.
        if (!center()->getKivoStrataAudioEffectPlayerImp(index))
            return;
        bridge()->destroyAudioEffectPlayer(index);
        center()->eraseKivoStrataAudioEffectPlayerImp(index);
    }

    int startRecordingCapturedData(KivoDataRecordConfig config, KivoPublishChannel channel) override {
        // The limit itself is already too long: the longest accepted path is one byte shorter than
        // kDataRecordPathLimit. size() counts bytes, so a path in UTF-8 with non-ASCII letters
        // reaches the limit with fewer characters.
        if (config.filePath.size() >= kDataRecordPathLimit) {
            bridge()->printDebugInfoAndPopupWhenError(kBridgeModuleRecorder,
                                                      "startRecordingCapturedData",
                                                      kWrapperErrorInvalidParameter);
            // The error is both reported through the bridge and returned, and no recording is
            // started. A caller therefore sees the refusal at once, without waiting for an event
            // from the data record handler.
            return kWrapperErrorInvalidParameter;
        }
        return bridge()->startRecordingCapturedData(KivoStrataConvert::O2IDataRecordConfig(config),
                                                    lib(channel));
    }
    void stopRecordingCapturedData(KivoPublishChannel channel) override {
        bridge()->stopRecordingCapturedData(lib(channel));
    }
    void setDataRecordEventHandler(std::shared_ptr<IKivoDataRecordEventHandler> handler) override {
        center()->setIKivoDataRecordEventHandler(std::move(handler));
    }
    void startPerformanceMonitor(unsigned int millisecond) override {
        bridge()->startPerformanceMonitor(millisecond);
    }
    void stopPerformanceMonitor() override { bridge()->stopPerformanceMonitor(); }
    void startNetworkProbe(KivoNetworkProbeConfig config,
                           std::function<void(int, const KivoNetworkProbeResult&)> callback) override {
        kivo_network_probe_config library;
        // Written out as 1 or 0 because the library's record uses an integer flag.
        library.enable_traceroute = config.enableTraceroute ? 1 : 0;
        const int seq = bridge()->startNetworkProbe(library);
        if (seq > 0)
            center()->insertKivoNetworkProbeResultCallback(seq, std::move(callback));
    }
    void stopNetworkProbe() override { bridge()->stopNetworkProbe(); }
    void startNetworkSpeedTest(KivoNetworkSpeedTestConfig config) override {
        kivo_network_speed_test_config library;
        // Zeroes the record so that fields and padding not written below have a defined value when
        // it is handed over.
        std::memset(&library, 0, sizeof(library));
        library.test_uplink = config.testUplink ? 1 : 0;
        library.expected_uplink_bitrate = config.expectedUplinkBitrate;
        library.test_downlink = config.testDownlink ? 1 : 0;
        library.expected_downlink_bitrate = config.expectedDownlinkBitrate;
        bridge()->startNetworkSpeedTest(library);
    }
    void stopNetworkSpeedTest() override { bridge()->stopNetworkSpeedTest(); }

    void enableCustomVideoRender(bool enable, KivoCustomVideoRenderConfig* config) override {
        kivo_custom_video_render_config library;
        // Cleared up front because the fields are filled only when a configuration is given.
        std::memset(&library, 0, sizeof(library));
        if (config) {
            library.buffer_type = static_cast<kivo_video_buffer_type>(config->bufferType);
            library.frame_format_series =
                static_cast<kivo_video_frame_format_series>(config->frameFormatSeries);
            library.enable_engine_render = config->enableEngineRender ? 1 : 0;
        }
        // As with the other optional records, a missing configuration is sent as null and the
        // zeroed record is not shown to the library. This only switches custom rendering; the
        // handler that receives the frames is set separately through setCustomVideoRenderHandler.
        bridge()->enableCustomVideoRender(enable, config ? &library : nullptr);
    }
    void setCustomVideoRenderHandler(std::shared_ptr<IKivoCustomVideoRenderHandler> handler) override {
        center()->setIKivoCustomVideoRenderHandler(std::move(handler));
    }
    void enableCustomVideoCapture(bool enable, KivoCustomVideoCaptureConfig* config,
                                  KivoPublishChannel channel) override {
        kivo_custom_video_capture_config library;
        // The test protects against reading a null config. The UNKNOWN value chosen in that case
        // does not reach the library, because the call below then passes a null pointer instead of
        // this record.
        library.buffer_type =
            config ? static_cast<kivo_video_buffer_type>(config->bufferType) : KIVO_VIDEO_BUFFER_TYPE_UNKNOWN;
        bridge()->enableCustomVideoCapture(enable, config ? &library : nullptr, lib(channel));
    }
    void setCustomVideoCaptureHandler(std::shared_ptr<IKivoCustomVideoCaptureHandler> handler) override {
        center()->setIKivoCustomVideoCaptureHandler(std::move(handler));
    }
    int sendCustomVideoCaptureRawData(const unsigned char* data, unsigned int length,
                                      KivoVideoFrameParam param, unsigned long long referenceTime,
                                      KivoPublishChannel channel) override {
        // The result code comes straight back from the library in the same call, so there is no
        // callback to store. The frame stays the caller's, and data must remain readable for
        // length bytes while the call runs.
        return bridge()->customVideoCaptureSendRawData(
            data, length, KivoStrataConvert::O2IVideoFrameParam(param), referenceTime, lib(channel));
    }
    int sendCustomVideoCaptureEncodedData(const unsigned char* data, unsigned int length,
                                          KivoVideoEncodedFrameParam param,
                                          unsigned long long referenceTime,
                                          KivoPublishChannel channel) override {
        return bridge()->customVideoCaptureSendEncodedFrameData(
            data, length, KivoStrataConvert::O2IVideoEncodedFrameParam(param), referenceTime,
            lib(channel));
    }
    void setCustomVideoCaptureFillMode(KivoViewMode mode, KivoPublishChannel channel) override {
        bridge()->customVideoCaptureSetFillMode(static_cast<kivo_view_mode>(mode), lib(channel));
    }
    void enableCustomVideoProcessing(bool enable, KivoCustomVideoProcessConfig* config,
                                     KivoPublishChannel channel) override {
        kivo_custom_video_process_config library;
        // Follows enableCustomVideoCapture: UNKNOWN merely gives the field a value when config is
        // null, and the library sees a null pointer in that case.
        library.buffer_type =
            config ? static_cast<kivo_video_buffer_type>(config->bufferType) : KIVO_VIDEO_BUFFER_TYPE_UNKNOWN;
        bridge()->enableCustomVideoProcessing(enable, config ? &library : nullptr, lib(channel));
    }
    void setCustomVideoProcessHandler(std::shared_ptr<IKivoCustomVideoProcessHandler> handler) override {
        center()->setIKivoCustomVideoProcessHandler(std::move(handler));
    }
    int sendCustomVideoProcessedRawData(const unsigned char** data, unsigned int* lengths,
                                        KivoVideoFrameParam param, unsigned long long referenceTime,
                                        KivoPublishChannel channel) override {
        return bridge()->sendCustomVideoProcessedRawData(
            data, lengths, KivoStrataConvert::O2IVideoFrameParam(param), referenceTime, lib(channel));
    }
    int sendCustomVideoProcessedCvPixelBuffer(void* buffer, unsigned long long referenceTime,
                                              KivoPublishChannel channel) override {
        // The buffer is an opaque pointer here and no reference is taken on it. The caller must
        // hold its own reference at least until the call returns.
        return bridge()->sendCustomVideoProcessedCVPixelBuffer(buffer, referenceTime, lib(channel));
    }
    void enableCustomAudioCaptureProcessing(bool enable, KivoCustomAudioProcessConfig* config) override {
        // Zeroed here and overwritten as a whole when config is given. Capture and remote
        // processing have separate switches with separate configurations, but share the one
        // handler set by setCustomAudioProcessHandler.
        kivo_custom_audio_process_config library{};
        if (config)
            library = KivoStrataConvert::O2ICustomAudioProcessConfig(*config);
        bridge()->enableCustomAudioCaptureProcessing(enable, config ? &library : nullptr);
    }
    void enableCustomAudioRemoteProcessing(bool enable, KivoCustomAudioProcessConfig* config) override {
        kivo_custom_audio_process_config library{};
        if (config)
            library = KivoStrataConvert::O2ICustomAudioProcessConfig(*config);
        bridge()->enableCustomAudioRemoteProcessing(enable, config ? &library : nullptr);
    }
    void setCustomAudioProcessHandler(std::shared_ptr<IKivoCustomAudioProcessHandler> handler) override {
        center()->setIKivoCustomAudioProcessHandler(std::move(handler));
    }
    void enableAudioDataCallback(bool enable, unsigned int mask, KivoAudioFrameParam param) override {
        // The mask goes through unchanged, so its bits must already be in the library's numbering.
        // The frames go to the listener installed by setAudioDataHandler, which this call does not
        // install.
        bridge()->enableAudioDataCallback(enable, mask, KivoStrataConvert::O2IAudioFrameParam(param));
    }
    void startAudioDataObserver(unsigned int mask, KivoAudioFrameParam param) override {
        bridge()->startAudioDataObserver(mask, KivoStrataConvert::O2IAudioFrameParam(param));
    }
    void stopAudioDataObserver() override { bridge()->stopAudioDataObserver(); }
    void setAudioDataHandler(std::shared_ptr<IKivoAudioDataHandler> handler) override {
        center()->setIKivoAudioDataHandler(std::move(handler));
    }
    void enableCustomAudioIO(bool enable, KivoCustomAudioConfig* config,
                             KivoPublishChannel channel) override {
        kivo_custom_audio_config library;
        // DEFAULT stands in only so that a null config is not read. The library gets a null
        // pointer then, not a record that asks for the default source.
        library.source_type =
            config ? static_cast<kivo_audio_source_type>(config->sourceType) : KIVO_AUDIO_SOURCE_TYPE_DEFAULT;
        bridge()->enableCustomAudioIO(enable, config ? &library : nullptr, lib(channel));
    }
    int sendCustomAudioCaptureAacData(unsigned char* data, unsigned int length,
                                      unsigned int configLength, unsigned long long referenceTime,
                                      KivoAudioFrameParam param, KivoPublishChannel channel) override {
        return bridge()->sendCustomAudioCaptureAACData(data, length, configLength, referenceTime,
                                                       KivoStrataConvert::O2IAudioFrameParam(param),
                                                       lib(channel));
    }
    int sendCustomAudioCapturePcmData(unsigned char* data, unsigned int length,
                                      KivoAudioFrameParam param, KivoPublishChannel channel) override {
        return bridge()->sendCustomAudioCapturePCMData(
            data, length, KivoStrataConvert::O2IAudioFrameParam(param), lib(channel));
    }
    int fetchCustomAudioRenderPcmData(unsigned char* data, unsigned int length,
                                      KivoAudioFrameParam param) override {
        // The caller provides the buffer and must make it at least length bytes long, as length is
        // passed on unchecked. The int is the library's own result code.
        return bridge()->fetchCustomAudioRenderPCMData(data, length,
                                                       KivoStrataConvert::O2IAudioFrameParam(param));
    }
    void setReverbParam(KivoReverbParam param) override {
        kivo_reverb_param library;
        library.room_size = param.roomSize;
        library.reverberance = param.reverberance;
        library.damping = param.damping;
        library.dry_wet_ratio = param.dryWetRatio;
        bridge()->setReverbParam(library);
    }

  private:
    // Fetched anew for each call instead of being kept in a member, which is why the engine object
    // has no pointer that could outlive the bridge.
    static KivoStrataEngineBridge* bridge() { return KivoStrataEngineBridge::GetInstance(); }
    static KivoInternalCallbackCenter* center() {
        // Relies on getting the same object each time in spite of the name CreateInstance: a
        // callback stored through one call of center() can be found by its answer only if the
        // centre that receives it is that same instance.
        return KivoSingleton<KivoInternalCallbackCenter>::CreateInstance();
    }
    // A plain cast with no table, so the two enums must keep equal numbers: a channel with value 1
    // becomes the library's channel 1. Renumbering one side would still compile and would silently
    // address another channel.
    static kivo_publish_channel lib(KivoPublishChannel channel) {
        return static_cast<kivo_publish_channel>(channel);
    }
    // The overload is chosen by the argument's enum type, so a device type cannot end up as a
    // channel by mistake. The same need for matching numbers applies.
    static kivo_audio_device_type lib(KivoAudioDeviceType type) {
        return static_cast<kivo_audio_device_type>(type);
    }

    static std::vector<KivoDeviceInfo> deviceList(const kivo_device_info* list, int count) {
        std::vector<KivoDeviceInfo> devices;
        // A null list gives an empty vector even with a positive count, and a zero or negative
        // count ends the loop at once. The array is only read here; releasing it stays with the
        // caller, which knows the matching free function.
        for (int i = 0; list && i < count; ++i)
            devices.push_back(KivoStrataConvert::I2ODeviceInfo(list[i]));
        return devices;
    }

    // The record and its arrays live for the call only: the library copies
    // what it keeps.
    void StartOrStopMixerTask(bool start, KivoMixerTask task,
                              std::function<void(int, std::string)> startCallback,
                              std::function<void(int)> stopCallback) {
        kivo_mixer_task library;
        // Zeroing matters beyond tidiness: watermark is assigned below only when the task has one,
        // and otherwise must read as null.
        std::memset(&library, 0, sizeof(library));
        text::copyTo(library.task_id, task.taskID);

        std::vector<kivo_mixer_input> inputs;
        inputs.reserve(task.inputList.size());
        for (const KivoMixerInput& input : task.inputList)
            inputs.push_back(KivoStrataConvert::O2IMixerInput(input));
        // Taken only after the last push_back, since growing the vector could move its elements
        // and leave the pointer stale. A task with no inputs sends null and count 0; three inputs
        // send the address of the first and count 3.
        library.input_list = inputs.empty() ? nullptr : inputs.data();
        library.input_list_count = static_cast<int>(inputs.size());

        std::vector<kivo_mixer_output> outputs;
        outputs.reserve(task.outputList.size());
        for (const KivoMixerOutput& output : task.outputList)
            outputs.push_back(KivoStrataConvert::O2IMixerOutput(output));
        // Same rule for the outputs: fill the vector completely, then take the address, and leave
        // the vector untouched until the bridge call is over.
        library.output_list = outputs.empty() ? nullptr : outputs.data();
        library.output_list_count = static_cast<int>(outputs.size());

        library.audio_config = KivoStrataConvert::O2IMixerAudioConfig(task.audioConfig);
        library.video_config = KivoStrataConvert::O2IMixerVideoConfig(task.videoConfig);

        // Lives at function level because the record keeps its address. Moved inside the test, it
        // would be gone before startMixerTask or stopMixerTask reads it.
        kivo_watermark watermark;
        if (task.watermark) {
            watermark = KivoStrataConvert::O2IWatermark(*task.watermark);
            library.watermark = &watermark;
        }
        text::copyTo(library.background_image_url, task.backgroundImageURL);
        library.enable_sound_level = task.enableSoundLevel ? 1 : 0;
        // The joined text is a temporary that lasts until the end of this statement, so it is
        // copied into the record's own storage instead of being pointed to.
        text::copyTo(library.advanced_config, advancedConfigText(task.advancedConfig));

        // The record is identical for both directions. Only the bridge call and the callback's
        // type differ: start answers with a code and a string, stop with a code alone, hence two
        // stores in the centre.
        if (start) {
            const int seq = bridge()->startMixerTask(library);
            if (seq > 0)
                center()->insertKivoMixerStartCallback(seq, std::move(startCallback));
        } else {
            // A stop request has a sequence number of its own, independent of the one its start
            // returned. The two requests belong together through the task ID in the record, not
            // through these numbers.
            const int seq = bridge()->stopMixerTask(library);
            if (seq > 0)
                center()->insertKivoMixerStopCallback(seq, std::move(stopCallback));
        }
    }

  public:
    // "key=value" per entry in the map's order, joined by ";": {a: 1} gives
    // "a=1", an empty map an empty text.
    static std::string advancedConfigText(
        const std::unordered_map<std::string, std::string>& config) {
        std::string textOut;
        // An unordered map has no fixed order, so {a: 1, b: 2} may come out as "a=1;b=2" or
        // "b=2;a=1". Do not compare the results as text or give a meaning to the position of an
        // entry.
        for (const auto& entry : config) {
            // Puts the separator before every entry but the first. Testing the text for emptiness
            // is enough, because even an entry with empty key and value adds "=", so the text is
            // never empty after the first round and no trailing ";" appears.
            if (!textOut.empty())
                textOut += ';';
            textOut += entry.first + "=" + entry.second;
        }
        return textOut;
    }
};

}  // namespace STRATA
}  // namespace KIVO
