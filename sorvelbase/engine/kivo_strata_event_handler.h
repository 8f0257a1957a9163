// The engine's listener interfaces. The application installs a listener
// through the engine's setter for it (IKivoStrataEngine); the callback centre
// keeps a strong reference until the listener is replaced, cleared with an
// empty pointer or dropped with the engine, and calls it on the engine
// library's threads, one operation per library callback, several at a time
// and with none of the centre's locks held (so an operation may call the
// engine again). A listener that needs the main thread hands the work over
// itself. Pointers and texts passed in are valid during the call only.
// Every operation has an empty body, so a listener overrides only what it
// needs.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/kivo_strata_define.h"

namespace KIVO {
namespace STRATA {

class IKivoEventHandler {
  public:
    virtual ~IKivoEventHandler() = default;

    virtual void onDebugError(int errorCode, const std::string& funcName, const std::string& info) {
        (void)errorCode, (void)funcName, (void)info;
    }
    virtual void onEngineStateUpdate(KivoEngineState state) { (void)state; }
    virtual void onRoomStateUpdate(const std::string& roomID,
                                   KivoRoomState state,
                                   int errorCode,
                                   const std::string& extendedData) {
        (void)roomID, (void)state, (void)errorCode, (void)extendedData;
    }
    virtual void onRoomUserUpdate(const std::string& roomID,
                                  KivoUpdateType updateType,
                                  const std::vector<KivoUser>& userList) {
        (void)roomID, (void)updateType, (void)userList;
    }
    virtual void onRoomOnlineUserCountUpdate(const std::string& roomID, int count) {
        (void)roomID, (void)count;
    }
    // A room stream update arrives twice: first with the extended data, then
    // without it, on the same listener with the same list.
    virtual void onRoomStreamUpdate(const std::string& roomID,
                                    KivoUpdateType updateType,
                                    const std::vector<KivoStream>& streamList) {
        (void)roomID, (void)updateType, (void)streamList;
    }
    virtual void onRoomStreamUpdate(const std::string& roomID,
                                    KivoUpdateType updateType,
                                    const std::vector<KivoStream>& streamList,
                                    const std::string& extendedData) {
        (void)roomID, (void)updateType, (void)streamList, (void)extendedData;
    }
    virtual void onRoomStreamExtraInfoUpdate(const std::string& roomID,
                                             const std::vector<KivoStream>& streamList) {
        (void)roomID, (void)streamList;
    }
    virtual void onRoomExtraInfoUpdate(const std::string& roomID,
                                       const std::vector<KivoRoomExtraInfo>& roomExtraInfoList) {
        (void)roomID, (void)roomExtraInfoList;
    }
    virtual void onPublisherStateUpdate(const std::string& streamID,
                                        KivoPublisherState state,
                                        int errorCode,
                                        const std::string& extendedData) {
        (void)streamID, (void)state, (void)errorCode, (void)extendedData;
    }
    virtual void onPublisherQualityUpdate(const std::string& streamID,
                                          const KivoPublishStreamQuality& quality) {
        (void)streamID, (void)quality;
    }
    virtual void onPublisherCapturedAudioFirstFrame() {}
    virtual void onPublisherCapturedVideoFirstFrame(KivoPublishChannel channel) { (void)channel; }
    virtual void onPublisherRenderVideoFirstFrame(KivoPublishChannel channel) { (void)channel; }
    virtual void onPublisherVideoSizeChanged(int width, int height, KivoPublishChannel channel) {
        (void)width, (void)height, (void)channel;
    }
    virtual void onPublisherRelayCDNStateUpdate(const std::string& streamID,
                                                const std::vector<KivoStreamRelayCDNInfo>& infoList) {
        (void)streamID, (void)infoList;
    }
    virtual void onPlayerStateUpdate(const std::string& streamID,
                                     KivoPlayerState state,
                                     int errorCode,
                                     const std::string& extendedData) {
        (void)streamID, (void)state, (void)errorCode, (void)extendedData;
    }
    virtual void onPlayerQualityUpdate(const std::string& streamID,
                                       const KivoPlayStreamQuality& quality) {
        (void)streamID, (void)quality;
    }
    virtual void onPlayerMediaEvent(const std::string& streamID, KivoPlayerMediaEvent event) {
        (void)streamID, (void)event;
    }
    virtual void onPlayerRecvAudioFirstFrame(const std::string& streamID) { (void)streamID; }
    virtual void onPlayerRecvVideoFirstFrame(const std::string& streamID) { (void)streamID; }
    virtual void onPlayerRenderVideoFirstFrame(const std::string& streamID) { (void)streamID; }
    virtual void onPlayerVideoSizeChanged(const std::string& streamID, int width, int height) {
        (void)streamID, (void)width, (void)height;
    }
    virtual void onPlayerRecvSEI(const std::string& streamID,
                                 const unsigned char* data,
                                 unsigned int dataLength) {
        (void)streamID, (void)data, (void)dataLength;
    }
    virtual void onMixerRelayCDNStateUpdate(const std::string& taskID,
                                            const std::vector<KivoStreamRelayCDNInfo>& infoList) {
        (void)taskID, (void)infoList;
    }
    virtual void onMixerSoundLevelUpdate(const std::unordered_map<unsigned int, float>& soundLevels) {
        (void)soundLevels;
    }
    virtual void onAudioDeviceStateChanged(KivoUpdateType updateType,
                                           KivoAudioDeviceType deviceType,
                                           const KivoDeviceInfo& deviceInfo) {
        (void)updateType, (void)deviceType, (void)deviceInfo;
    }
    virtual void onAudioDeviceVolumeChanged(KivoAudioDeviceType deviceType,
                                            const std::string& deviceID,
                                            int volume) {
        (void)deviceType, (void)deviceID, (void)volume;
    }
    virtual void onVideoDeviceStateChanged(KivoUpdateType updateType,
                                           const KivoDeviceInfo& deviceInfo) {
        (void)updateType, (void)deviceInfo;
    }
    virtual void onCapturedSoundLevelUpdate(float soundLevel) { (void)soundLevel; }
    virtual void onRemoteSoundLevelUpdate(const std::unordered_map<std::string, float>& soundLevels) {
        (void)soundLevels;
    }
    virtual void onCapturedAudioSpectrumUpdate(const std::vector<float>& audioSpectrum) {
        (void)audioSpectrum;
    }
    virtual void onRemoteAudioSpectrumUpdate(
        const std::unordered_map<std::string, std::vector<float>>& audioSpectrums) {
        (void)audioSpectrums;
    }
    virtual void onDeviceError(int errorCode, const std::string& deviceName) {
        (void)errorCode, (void)deviceName;
    }
    virtual void onRemoteCameraStateUpdate(const std::string& streamID, KivoRemoteDeviceState state) {
        (void)streamID, (void)state;
    }
    virtual void onRemoteMicStateUpdate(const std::string& streamID, KivoRemoteDeviceState state) {
        (void)streamID, (void)state;
    }
    virtual void onIMRecvBroadcastMessage(const std::string& roomID,
                                          std::vector<KivoBroadcastMessageInfo> messageList) {
        (void)roomID, (void)messageList;
    }
    virtual void onIMRecvBarrageMessage(const std::string& roomID,
                                        std::vector<KivoBarrageMessageInfo> messageList) {
        (void)roomID, (void)messageList;
    }
    virtual void onIMRecvCustomCommand(const std::string& roomID,
                                       KivoUser fromUser,
                                       const std::string& command) {
        (void)roomID, (void)fromUser, (void)command;
    }
    virtual void onPerformanceStatusUpdate(const KivoPerformanceStatus& status) { (void)status; }
    virtual void onNetworkModeChanged(KivoNetworkMode mode) { (void)mode; }
    virtual void onNetworkSpeedTestError(int errorCode, KivoNetworkSpeedTestType type) {
        (void)errorCode, (void)type;
    }
    virtual void onNetworkSpeedTestQualityUpdate(const KivoNetworkSpeedTestQuality& quality,
                                                 KivoNetworkSpeedTestType type) {
        (void)quality, (void)type;
    }
};

// Raw frames of the local capture and of every played stream. The plane
// pointers are the engine's buffers.
class IKivoCustomVideoRenderHandler {
  public:
    virtual ~IKivoCustomVideoRenderHandler() = default;

    virtual void onCapturedVideoFrameRawData(unsigned char** data,
                                             unsigned int* dataLength,
                                             KivoVideoFrameParam param,
                                             KivoVideoFlipMode flipMode,
                                             KivoPublishChannel channel) {
        (void)data, (void)dataLength, (void)param, (void)flipMode, (void)channel;
    }
    virtual void onRemoteVideoFrameRawData(unsigned char** data,
                                           unsigned int* dataLength,
                                           KivoVideoFrameParam param,
                                           const std::string& streamID) {
        (void)data, (void)dataLength, (void)param, (void)streamID;
    }
    virtual void onRemoteVideoFrameEncodedData(const unsigned char* data,
                                               unsigned int dataLength,
                                               KivoVideoEncodedFrameParam param,
                                               unsigned long long referenceTimeMillisecond,
                                               const std::string& streamID) {
        (void)data, (void)dataLength, (void)param, (void)referenceTimeMillisecond, (void)streamID;
    }
};

// The engine asks the application to start or stop feeding custom frames.
class IKivoCustomVideoCaptureHandler {
  public:
    virtual ~IKivoCustomVideoCaptureHandler() = default;

    virtual void onStart(KivoPublishChannel channel) { (void)channel; }
    virtual void onStop(KivoPublishChannel channel) { (void)channel; }
    virtual void onEncodedDataTrafficControl(KivoTrafficControlInfo trafficControlInfo,
                                             KivoPublishChannel channel) {
        (void)trafficControlInfo, (void)channel;
    }
};

class IKivoCustomVideoProcessHandler {
  public:
    virtual ~IKivoCustomVideoProcessHandler() = default;

    virtual void onCapturedUnprocessedRawData(const unsigned char** data,
                                              unsigned int* dataLength,
                                              KivoVideoFrameParam param,
                                              unsigned long long referenceTimeMillisecond,
                                              KivoPublishChannel channel) {
        (void)data, (void)dataLength, (void)param, (void)referenceTimeMillisecond, (void)channel;
    }
    virtual void onCapturedUnprocessedCVPixelBuffer(void* buffer,
                                                    unsigned long long referenceTimeMillisecond,
                                                    KivoPublishChannel channel) {
        (void)buffer, (void)referenceTimeMillisecond, (void)channel;
    }
};

class IKivoAudioMixingHandler {
  public:
    virtual ~IKivoAudioMixingHandler() = default;

    // Fill the buffers and set the lengths and parameters.
    virtual void onAudioMixingCopyData(KivoAudioMixingData* data) { (void)data; }
};

class IKivoAudioDataHandler {
  public:
    virtual ~IKivoAudioDataHandler() = default;

    virtual void onCapturedAudioData(const unsigned char* data,
                                     unsigned int dataLength,
                                     KivoAudioFrameParam param) {
        (void)data, (void)dataLength, (void)param;
    }
    virtual void onPlaybackAudioData(const unsigned char* data,
                                     unsigned int dataLength,
                                     KivoAudioFrameParam param) {
        (void)data, (void)dataLength, (void)param;
    }
    virtual void onMixedAudioData(const unsigned char* data,
                                  unsigned int dataLength,
                                  KivoAudioFrameParam param) {
        (void)data, (void)dataLength, (void)param;
    }
    virtual void onPlayerAudioData(const unsigned char* data,
                                   unsigned int dataLength,
                                   KivoAudioFrameParam param,
                                   const std::string& streamID) {
        (void)data, (void)dataLength, (void)param, (void)streamID;
    }
};

class IKivoDataRecordEventHandler {
  public:
    virtual ~IKivoDataRecordEventHandler() = default;

    virtual void onCapturedDataRecordStateUpdate(KivoDataRecordState state,
                                                 int errorCode,
                                                 KivoDataRecordConfig config,
                                                 KivoPublishChannel channel) {
        (void)state, (void)errorCode, (void)config, (void)channel;
    }
    virtual void onCapturedDataRecordProgressUpdate(KivoDataRecordProgress progress,
                                                    KivoDataRecordConfig config,
                                                    KivoPublishChannel channel) {
        (void)progress, (void)config, (void)channel;
    }
};

// A listener may change the frame parameters; the change goes back to the
// engine.
class IKivoCustomAudioProcessHandler {
  public:
    virtual ~IKivoCustomAudioProcessHandler() = default;

    virtual void onProcessCapturedAudioData(unsigned char* data,
                                            unsigned int dataLength,
                                            KivoAudioFrameParam* param) {
        (void)data, (void)dataLength, (void)param;
    }
    virtual void onProcessRemoteAudioData(unsigned char* data,
                                          unsigned int dataLength,
                                          KivoAudioFrameParam* param,
                                          const std::string& streamID) {
        (void)data, (void)dataLength, (void)param, (void)streamID;
    }
};

}  // namespace STRATA
}  // namespace KIVO
