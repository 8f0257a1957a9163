// IKivoStrataEngine: the audio/video engine as the application sees it. The
// one engine object is created and destroyed only through KivoStrataSDK
// (kivo_strata_sdk.h); the application holds it as a raw pointer it never
// deletes and looks it up with KivoStrataSDK::getEngine() at each use.
//
// Threads: called on the main thread, except the custom frame and sample
// operations (sendCustom*, fetchCustomAudioRenderPcmData), which run on the
// threads that produce or consume the media.
//
// Results: the engine library's codes, 0 for success; failures are also
// reported to the library's debug-error path. A result callback is called at
// most once, on an engine thread, and dropped uncalled when the engine is
// destroyed first; an empty callback asks for no result. Listener setters
// take shared pointers; an empty pointer removes the listener.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/kivo_strata_define.h"
#include "engine/kivo_strata_event_handler.h"
#include "engine/kivo_strata_media_player.h"

namespace KIVO {
namespace STRATA {

// Declares the operations through which an application joins rooms, publishes and plays streams,
// drives audio and video devices and exchanges custom media, while holding no state or code of its
// own. A session runs from a room login to streams started on a publish channel or played into a
// canvas, and back through the matching stop and logout calls. Outgoing media is largely addressed
// by publish channel and incoming media by stream ID, so the two families are not interchangeable.
// Settings travel as structs, and unsolicited events arrive through the handlers installed by the
// setters. The functions are pure virtual, so an implementation must override the whole set before
// it can be instantiated.
class IKivoStrataEngine {
  public:
    // Refused (code 1000008) while another handler is set: clear it first.
    virtual void setEventHandler(std::shared_ptr<IKivoEventHandler> handler) = 0;
    virtual void uploadLog() = 0;
    // The callback may run on an engine thread after the calling function has returned, so it must
    // not capture references to locals. It can also be dropped uncalled, so cleanup that has to
    // happen cannot depend on it running. The same holds for the other result callbacks below.
    virtual void uploadLog(std::function<void(int errorCode)> callback) = 0;
    virtual void setDebugVerbose(bool enable, KivoLanguage language) = 0;
    virtual std::string callExperimentalApi(const std::string& params) = 0;

    virtual void loginRoom(const std::string& roomID, const KivoUser& user) = 0;
    // The config overload takes the struct by const reference, so unlike loginMultiRoom it has no
    // way to be given a null config.
    virtual void loginRoom(const std::string& roomID,
                           const KivoUser& user,
                           const KivoRoomConfig& config) = 0;
    // Takes no user, unlike loginRoom, so the identity for this room cannot be supplied or changed
    // here.
    virtual void loginMultiRoom(const std::string& roomID, KivoRoomConfig* config) = 0;
    // Leaves the one room named. An application that has entered several rooms has to keep their
    // IDs and call this once for each.
    virtual void logoutRoom(const std::string& roomID) = 0;
    // Both IDs are plain strings, so swapping them compiles without a warning: the room being left
    // comes first, the room being entered second.
    virtual void switchRoom(const std::string& fromRoomID,
                            const std::string& toRoomID,
                            KivoRoomConfig* config) = 0;
    virtual void setRoomExtraInfo(const std::string& roomID,
                                  const std::string& key,
                                  const std::string& value,
                                  std::function<void(int errorCode)> callback) = 0;

    // Ties a stream ID to a channel. Later calls such as stopPublishingStream and sendSei name
    // just the channel, so the caller must remember which channel it used: a stream started on one
    // channel is not stopped by passing another.
    virtual void startPublishingStream(const std::string& streamID, KivoPublishChannel channel) = 0;
    virtual void stopPublishingStream(KivoPublishChannel channel) = 0;
    // The callback sits before the channel here and in takePublishStreamSnapshot, whereas
    // setRoomExtraInfo and the CDN calls take it last.
    virtual void setStreamExtraInfo(const std::string& extraInfo,
                                    std::function<void(int errorCode)> callback,
                                    KivoPublishChannel channel) = 0;
    virtual void startPreview(KivoCanvas* canvas, KivoPublishChannel channel) = 0;
    virtual void stopPreview(KivoPublishChannel channel) = 0;
    virtual void setVideoConfig(KivoVideoConfig config, KivoPublishChannel channel) = 0;
    // Returns a copy, so editing the result changes nothing in the engine until it is handed to
    // setVideoConfig for the same channel. To change one field, read the config, edit it and set
    // it back; a freshly built struct would also replace the other fields with its own defaults.
    virtual KivoVideoConfig getVideoConfig(KivoPublishChannel channel) = 0;
    virtual void setVideoMirrorMode(KivoVideoMirrorMode mode, KivoPublishChannel channel) = 0;
    virtual void setAudioConfigByChannel(KivoAudioConfig config, KivoPublishChannel channel) = 0;
    // Also a copy: pass the edited struct to setAudioConfigByChannel for it to take effect.
    virtual KivoAudioConfig getAudioConfigByChannel(KivoPublishChannel channel) = 0;
    // The key is a secret: it goes to the engine and nowhere else.
    virtual void setPublishStreamEncryptionKey(const std::string& key, KivoPublishChannel channel) = 0;
    // The image is an untyped pointer, so the compiler cannot check the cast the callback makes.
    // Test errorCode for 0 before touching the image, and hand any user interface work to the main
    // thread, because the callback runs on an engine thread.
    virtual void takePublishStreamSnapshot(std::function<void(int errorCode, void* image)> callback,
                                           KivoPublishChannel channel) = 0;
    // Acts on one channel's outgoing audio. muteMicrophone takes no channel, and muteAudioDevice
    // names a device, so undoing a mute means calling the same method that set it.
    virtual void mutePublishStreamAudio(bool mute, KivoPublishChannel channel) = 0;
    virtual void mutePublishStreamVideo(bool mute, KivoPublishChannel channel) = 0;
    // The property is a plain int rather than an enum, so the compiler accepts a value of the
    // wrong kind without complaint.
    virtual void enableTrafficControlByChannel(bool enable, int property, KivoPublishChannel channel) = 0;
    virtual void setMinVideoBitrateForTrafficControlByChannel(
        int bitrate, KivoTrafficControlMinVideoBitrateMode mode, KivoPublishChannel channel) = 0;
    virtual void setTrafficControlFocusOnByChannel(KivoTrafficControlFocusOnMode mode,
                                                   KivoPublishChannel channel) = 0;
    virtual void setCaptureVolume(int volume) = 0;
    virtual void setAudioCaptureStereoMode(KivoAudioCaptureStereoMode mode) = 0;
    // Addresses the stream by ID rather than by channel. Keep the same stream ID and URL pair,
    // since removePublishCdnUrl needs both to name the target again.
    virtual void addPublishCdnUrl(const std::string& streamID,
                                  const std::string& targetURL,
                                  std::function<void(int errorCode)> callback) = 0;
    virtual void removePublishCdnUrl(const std::string& streamID,
                                     const std::string& targetURL,
                                     std::function<void(int errorCode)> callback) = 0;
    virtual void enablePublishDirectToCdn(bool enable,
                                          KivoCDNConfig* config,
                                          KivoPublishChannel channel) = 0;
    virtual void setPublishWatermark(KivoWatermark* watermark,
                                     bool isPreviewVisible,
                                     KivoPublishChannel channel) = 0;
    virtual void setSeiConfig(KivoSEIConfig config) = 0;
    // The length is passed explicitly and counts bytes, so the payload may contain zero bytes. Do
    // not derive it with strlen: the four bytes 1, 0, 2, 3 would be measured as 1.
    virtual void sendSei(const unsigned char* data, unsigned int length, KivoPublishChannel channel) = 0;
    virtual void enableHardwareEncoder(bool enable) = 0;
    virtual void setCapturePipelineScaleMode(KivoCapturePipelineScaleMode mode) = 0;

    // The stream ID given here is the key for the later per-stream calls, such as setPlayVolume,
    // mutePlayStreamVideo and stopPlayingStream.
    virtual void startPlayingStream(const std::string& streamID, KivoCanvas* canvas) = 0;
    virtual void startPlayingStreamWithConfig(const std::string& streamID,
                                              KivoCanvas* canvas,
                                              KivoPlayerConfig config) = 0;
    virtual void stopPlayingStream(const std::string& streamID) = 0;
    // The key is a secret: it goes to the engine and nowhere else.
    virtual void setPlayStreamDecryptionKey(const std::string& streamID, const std::string& key) = 0;
    virtual void takePlayStreamSnapshot(const std::string& streamID,
                                        std::function<void(int errorCode, void* image)> callback) = 0;
    virtual void setPlayVolume(const std::string& streamID, int volume) = 0;
    virtual void setAllPlayStreamVolume(int volume) = 0;
    virtual void setPlayStreamVideoLayer(const std::string& streamID, KivoPlayerVideoLayer layer) = 0;
    virtual void setPlayStreamVideoType(const std::string& streamID, KivoVideoStreamType type) = 0;
    // The minimum comes first, and both bounds have the same type, so a swapped pair still
    // compiles. They are unsigned: with a 32-bit unsigned int, a negative value such as -1 arrives
    // as 4294967295 instead of being rejected by the compiler.
    virtual void setPlayStreamBufferIntervalRange(const std::string& streamID,
                                                  unsigned int minBufferInterval,
                                                  unsigned int maxBufferInterval) = 0;
    virtual void setPlayStreamFocusOn(const std::string& streamID) = 0;
    virtual void mutePlayStreamAudio(const std::string& streamID, bool mute) = 0;
    virtual void mutePlayStreamVideo(const std::string& streamID, bool mute) = 0;
    virtual void muteAllPlayStreamAudio(bool mute) = 0;
    virtual void muteAllPlayStreamVideo(bool mute) = 0;
    virtual void enableHardwareDecoder(bool enable) = 0;
    virtual void enableCheckPoc(bool enable) = 0;

    // The task is passed by value, so edits to the caller's copy after the call do not reach the
    // engine. Keep a copy of the task, because stopMixerTask takes a whole task rather than an ID.
    virtual void startMixerTask(KivoMixerTask task,
                                std::function<void(int errorCode, std::string extendedData)> callback) = 0;
    virtual void stopMixerTask(KivoMixerTask task, std::function<void(int errorCode)> callback) = 0;

    virtual void muteMicrophone(bool mute) = 0;
    virtual bool isMicrophoneMuted() = 0;
    virtual void muteSpeaker(bool mute) = 0;
    virtual bool isSpeakerMuted() = 0;
    // Returns a list by value, a snapshot that does not follow devices plugged in or removed
    // later. The type must accompany the device ID in the calls below, so store the two together.
    virtual std::vector<KivoDeviceInfo> getAudioDeviceList(KivoAudioDeviceType type) = 0;
    virtual std::string getDefaultAudioDeviceId(KivoAudioDeviceType type) = 0;
    virtual void useAudioDevice(KivoAudioDeviceType type, const std::string& deviceID) = 0;
    // The volume comes back as a bare int with no separate error value, so the result alone does
    // not tell the caller that the lookup failed.
    virtual int getAudioDeviceVolume(KivoAudioDeviceType type, const std::string& deviceID) = 0;
    virtual void setAudioDeviceVolume(KivoAudioDeviceType type,
                                      const std::string& deviceID,
                                      int volume) = 0;
    virtual void startAudioDeviceVolumeMonitor(KivoAudioDeviceType type,
                                               const std::string& deviceID) = 0;
    virtual void stopAudioDeviceVolumeMonitor(KivoAudioDeviceType type,
                                              const std::string& deviceID) = 0;
    virtual void muteAudioDevice(KivoAudioDeviceType type, const std::string& deviceID, bool mute) = 0;
    virtual bool isAudioDeviceMuted(KivoAudioDeviceType type, const std::string& deviceID) = 0;
    virtual void enableAudioCaptureDevice(bool enable) = 0;
    // Takes a channel, whereas enableAudioCaptureDevice does not: video capture is switched per
    // publish channel and audio capture for the engine as a whole.
    virtual void enableCamera(bool enable, KivoPublishChannel channel) = 0;
    virtual void useVideoDevice(const std::string& deviceID, KivoPublishChannel channel) = 0;
    virtual std::vector<KivoDeviceInfo> getVideoDeviceList() = 0;
    virtual std::string getDefaultVideoDeviceId() = 0;
    // The time is in milliseconds and unsigned, so half a second is 500. Pair it with
    // stopSoundLevelMonitor; the spectrum monitor has a start and stop pair of its own.
    virtual void startSoundLevelMonitor(unsigned int millisecond) = 0;
    virtual void stopSoundLevelMonitor() = 0;
    virtual void startAudioSpectrumMonitor(unsigned int millisecond) = 0;
    virtual void stopAudioSpectrumMonitor() = 0;
    virtual void enableHeadphoneMonitor(bool enable) = 0;
    virtual void setHeadphoneMonitorVolume(int volume) = 0;
    virtual void enableMixSystemPlayout(bool enable) = 0;
    virtual void setMixSystemPlayoutVolume(int volume) = 0;
    virtual void enableMixEnginePlayout(bool enable) = 0;

    virtual void enableAec(bool enable) = 0;
    // Selecting a mode is a separate call from enableAec, just as setAnsMode is separate from
    // enableAns, so a caller that wants both the switch and a given mode has to make both calls.
    virtual void setAecMode(KivoAECMode mode) = 0;
    virtual void enableAgc(bool enable) = 0;
    virtual void enableAns(bool enable) = 0;
    virtual void enableTransientAns(bool enable) = 0;
    virtual void setAnsMode(KivoANSMode mode) = 0;
    virtual void enableAudioMixing(bool enable) = 0;
    virtual void setAudioMixingHandler(std::shared_ptr<IKivoAudioMixingHandler> handler) = 0;
    virtual void muteLocalAudioMixing(bool mute) = 0;
    virtual void setAudioMixingVolumeWithType(int volume, KivoVolumeType type) = 0;
    // Sets one band per call, so a full equalizer curve takes a call for each band.
    virtual void setAudioEqualizerGain(int bandIndex, float bandGain) = 0;
    virtual void setVoiceChangerPreset(KivoVoiceChangerPreset preset) = 0;
    virtual void setVoiceChangerParam(float pitch) = 0;
    virtual void setReverbPreset(KivoReverbPreset preset) = 0;
    virtual void setReverbAdvancedParam(KivoReverbAdvancedParam param) = 0;
    virtual void setReverbEchoParam(KivoReverbEchoParam param) = 0;
    virtual void enableVirtualStereo(bool enable, int angle) = 0;

    // The message ID is an integer here but a string in sendBarrageMessage, so IDs from the two
    // cannot share one typed key. Read it only when errorCode is 0.
    virtual void sendBroadcastMessage(
        const std::string& roomID,
        const std::string& message,
        std::function<void(int errorCode, unsigned long long messageID)> callback) = 0;
    virtual void sendBarrageMessage(const std::string& roomID,
                                    const std::string& message,
                                    std::function<void(int errorCode, std::string messageID)> callback) = 0;
    // No recipients: every other member of the room.
    virtual void sendCustomCommand(const std::string& roomID,
                                   const std::string& command,
                                   std::vector<KivoUser> toUserList,
                                   std::function<void(int errorCode)> callback) = 0;

    // Null when the engine has no free player. The engine owns the player;
    // destroy it with destroyMediaPlayer and drop the pointer.
    virtual IKivoMediaPlayer* createMediaPlayer() = 0;
    // Takes the pointer by reference, so the argument must be a variable: passing the result of
    // createMediaPlayer() directly does not compile. Only that variable can be updated by the
    // call. Other copies of the pointer keep their old value and must not be used afterwards.
    virtual void destroyMediaPlayer(IKivoMediaPlayer*& player) = 0;
    virtual IKivoAudioEffectPlayer* createAudioEffectPlayer() = 0;
    // Follows the same by-reference form as destroyMediaPlayer, so drop other copies of the effect
    // player pointer as well.
    virtual void destroyAudioEffectPlayer(IKivoAudioEffectPlayer*& player) = 0;

    // 0, or 1000015 for a path of kDataRecordPathLimit bytes or more (then
    // nothing is recorded: a cut path would record into another file).
    virtual int startRecordingCapturedData(KivoDataRecordConfig config, KivoPublishChannel channel) = 0;
    // Takes the channel that was given to startRecordingCapturedData; the recording is identified
    // by channel, not by file path.
    virtual void stopRecordingCapturedData(KivoPublishChannel channel) = 0;
    virtual void setDataRecordEventHandler(std::shared_ptr<IKivoDataRecordEventHandler> handler) = 0;
    virtual void startPerformanceMonitor(unsigned int millisecond) = 0;
    virtual void stopPerformanceMonitor() = 0;
    // The result reaches the callback by reference, so copy it if it is needed after the callback
    // returns or on another thread.
    virtual void startNetworkProbe(
        KivoNetworkProbeConfig config,
        std::function<void(int errorCode, const KivoNetworkProbeResult& result)> callback) = 0;
    virtual void stopNetworkProbe() = 0;
    virtual void startNetworkSpeedTest(KivoNetworkSpeedTestConfig config) = 0;
    virtual void stopNetworkSpeedTest() = 0;

    virtual void enableCustomVideoRender(bool enable, KivoCustomVideoRenderConfig* config) = 0;
    virtual void setCustomVideoRenderHandler(std::shared_ptr<IKivoCustomVideoRenderHandler> handler) = 0;
    virtual void enableCustomVideoCapture(bool enable,
                                          KivoCustomVideoCaptureConfig* config,
                                          KivoPublishChannel channel) = 0;
    virtual void setCustomVideoCaptureHandler(
        std::shared_ptr<IKivoCustomVideoCaptureHandler> handler) = 0;
    // Returns its result code directly, so the thread producing the frames can react to a failure
    // at once without a callback. The length is in bytes and must describe the buffer actually
    // passed, as the pointer carries no size.
    virtual int sendCustomVideoCaptureRawData(const unsigned char* data,
                                              unsigned int dataLength,
                                              KivoVideoFrameParam param,
                                              unsigned long long referenceTimeMillisecond,
                                              KivoPublishChannel channel) = 0;
    virtual int sendCustomVideoCaptureEncodedData(const unsigned char* data,
                                                  unsigned int dataLength,
                                                  KivoVideoEncodedFrameParam param,
                                                  unsigned long long referenceTimeMillisecond,
                                                  KivoPublishChannel channel) = 0;
    virtual void setCustomVideoCaptureFillMode(KivoViewMode mode, KivoPublishChannel channel) = 0;
    virtual void enableCustomVideoProcessing(bool enable,
                                             KivoCustomVideoProcessConfig* config,
                                             KivoPublishChannel channel) = 0;
    virtual void setCustomVideoProcessHandler(
        std::shared_ptr<IKivoCustomVideoProcessHandler> handler) = 0;
    // Unlike sendCustomVideoCaptureRawData, data and dataLength are arrays, one entry per plane.
    // For a tightly packed 640x480 I420 frame the lengths are 307200, 76800 and 76800. No plane
    // count is passed, so both arrays must match the format that param describes.
    virtual int sendCustomVideoProcessedRawData(const unsigned char** data,
                                                unsigned int* dataLength,
                                                KivoVideoFrameParam param,
                                                unsigned long long referenceTimeMillisecond,
                                                KivoPublishChannel channel) = 0;
    // The void pointer lets this header compile on platforms without Core Video. There is no frame
    // parameter because a CVPixelBuffer carries its own size and pixel format.
    virtual int sendCustomVideoProcessedCvPixelBuffer(void* buffer,
                                                      unsigned long long referenceTimeMillisecond,
                                                      KivoPublishChannel channel) = 0;
    virtual void enableCustomAudioCaptureProcessing(bool enable,
                                                    KivoCustomAudioProcessConfig* config) = 0;
    virtual void enableCustomAudioRemoteProcessing(bool enable,
                                                   KivoCustomAudioProcessConfig* config) = 0;
    virtual void setCustomAudioProcessHandler(
        std::shared_ptr<IKivoCustomAudioProcessHandler> handler) = 0;
    // The mask combines several choices in one unsigned value with bitwise OR: bits 1 and 4
    // together give 5. Adding a flag that is already present would carry into another bit, as 5 +
    // 1 gives 6, so use OR rather than addition.
    virtual void enableAudioDataCallback(bool enable,
                                         unsigned int callbackBitMask,
                                         KivoAudioFrameParam param) = 0;
    virtual void startAudioDataObserver(unsigned int observerBitMask, KivoAudioFrameParam param) = 0;
    virtual void stopAudioDataObserver() = 0;
    virtual void setAudioDataHandler(std::shared_ptr<IKivoAudioDataHandler> handler) = 0;
    virtual void enableCustomAudioIO(bool enable,
                                     KivoCustomAudioConfig* config,
                                     KivoPublishChannel channel) = 0;
    // dataLength and configLength are neighbouring parameters of the same type, so swapping them
    // compiles. This call also takes a reference time, which sendCustomAudioCapturePcmData does
    // not.
    virtual int sendCustomAudioCaptureAacData(unsigned char* data,
                                              unsigned int dataLength,
                                              unsigned int configLength,
                                              unsigned long long referenceTimeMillisecond,
                                              KivoAudioFrameParam param,
                                              KivoPublishChannel channel) = 0;
    virtual int sendCustomAudioCapturePcmData(unsigned char* data,
                                              unsigned int dataLength,
                                              KivoAudioFrameParam param,
                                              KivoPublishChannel channel) = 0;
    // The direction is reversed here: data is the caller's buffer to be filled, and dataLength is
    // its size in bytes, not in samples. As an example, 10 ms of 16-bit stereo at 48 kHz is 480 x
    // 2 x 2 = 1920 bytes.
    virtual int fetchCustomAudioRenderPcmData(unsigned char* data,
                                              unsigned int dataLength,
                                              KivoAudioFrameParam param) = 0;
    virtual void setReverbParam(KivoReverbParam param) = 0;

  protected:
    // Only the engine container deletes the engine, through its own type.
    virtual ~IKivoStrataEngine() = default;
};

}  // namespace STRATA
}  // namespace KIVO
