// The engine wrapper's enumerations and records, as the application sees the
// audio/video engine: plain structures with std::string texts, std::vector
// lists and nested records. Every enumeration has the engine library's 32-bit
// values, so a value crosses to the library and back unchanged; each is an
// int, so any 32-bit value the library sends is a valid value here.
// KivoStrataConvert (kivo_strata_convert.h) turns these into the library's
// fixed-layout records and back.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace KIVO {
namespace STRATA {

enum KivoScenario : int { KivoScenarioGeneral = 0, KivoScenarioCommunication = 1, KivoScenarioLive = 2 };
enum KivoLanguage : int { KivoLanguageEnglish = 0, KivoLanguageChinese = 1 };
enum KivoEngineState : int { KivoEngineStateStart = 0, KivoEngineStateStop = 1 };
// A zero-initialised value reads as disconnected. The publisher and player states below follow the
// same scheme: 0 idle, 1 requested, 2 running.
enum KivoRoomState : int {
    KivoRoomStateDisconnected = 0,
    KivoRoomStateConnecting = 1,
    KivoRoomStateConnected = 2
};
enum KivoUpdateType : int { KivoUpdateTypeAdd = 0, KivoUpdateTypeDelete = 1 };
enum KivoPublisherState : int {
    KivoPublisherStateNoPublish = 0,
    KivoPublisherStatePublishRequesting = 1,
    KivoPublisherStatePublishing = 2
};
enum KivoPlayerState : int {
    KivoPlayerStateNoPlay = 0,
    KivoPlayerStatePlayRequesting = 1,
    KivoPlayerStatePlaying = 2
};
// The events come in pairs, a break and its end: 0 and 1 for audio, 2 and 3 for video.
enum KivoPlayerMediaEvent : int {
    KivoPlayerMediaEventAudioBreakOccur = 0,
    KivoPlayerMediaEventAudioBreakResume = 1,
    KivoPlayerMediaEventVideoBreakOccur = 2,
    KivoPlayerMediaEventVideoBreakResume = 3
};
// 0 main (camera and microphone), 1 auxiliary, 2 record.
enum KivoPublishChannel : int {
    KivoPublishChannelMain = 0,
    KivoPublishChannelAux = 1,
    KivoPublishChannelThird = 2,
    KivoPublishChannelFourth = 3
};
// The numbers are not a bit mask of preview and publish: 0 mirrors the preview only, 1 both, 2
// neither and 3 the published picture only. Compare with the names, and don't test bits.
enum KivoVideoMirrorMode : int {
    KivoVideoMirrorModeOnlyPreviewMirror = 0,
    KivoVideoMirrorModeBothMirror = 1,
    KivoVideoMirrorModeNoMirror = 2,
    KivoVideoMirrorModeOnlyPublishMirror = 3
};
enum KivoViewMode : int { KivoViewModeAspectFit = 0, KivoViewModeAspectFill = 1, KivoViewModeScaleToFill = 2 };
enum KivoAudioDeviceType : int { KivoAudioDeviceTypeInput = 0, KivoAudioDeviceTypeOutput = 1 };
enum KivoAudioRoute : int {
    KivoAudioRouteSpeaker = 0,
    KivoAudioRouteHeadphone = 1,
    KivoAudioRouteBluetooth = 2,
    KivoAudioRouteReceiver = 3,
    KivoAudioRouteExternalUSB = 4
};
// The values jump from 1 to 9, so they can't serve as an index into a dense table, and a switch
// needs a default branch for numbers without a name.
enum KivoRemoteDeviceState : int {
    KivoRemoteDeviceStateOpen = 0,
    KivoRemoteDeviceStateGenericError = 1,
    KivoRemoteDeviceStateDisable = 9,
    KivoRemoteDeviceStateMute = 10
};
// The stream service uses 0 default, 2 L3 and 3 RTC.
enum KivoStreamResourceMode : int {
    KivoStreamResourceModeDefault = 0,
    KivoStreamResourceModeOnlyCDN = 1,
    KivoStreamResourceModeOnlyL3 = 2,
    KivoStreamResourceModeOnlyRTC = 3
};
// A play configuration that names no layer carries 99 (the engine's default).
enum KivoPlayerVideoLayer : int {
    KivoPlayerVideoLayerAuto = 0,
    KivoPlayerVideoLayerBase = 1,
    KivoPlayerVideoLayerBaseExtend = 2,
    KivoPlayerVideoLayerDefault = 99
};
enum KivoVideoStreamType : int { KivoVideoStreamTypeDefault = 0, KivoVideoStreamTypeSmall = 1, KivoVideoStreamTypeBig = 2 };
// The YUV formats are not one range: 1 to 3 and 8 are YUV, while 4 to 7 are the 32-bit RGB orders.
// A test such as "below 4" would miss I422.
enum KivoVideoFrameFormat : int {
    KivoVideoFrameFormatUnknown = 0,
    KivoVideoFrameFormatI420 = 1,
    KivoVideoFrameFormatNV12 = 2,
    KivoVideoFrameFormatNV21 = 3,
    KivoVideoFrameFormatBGRA32 = 4,
    KivoVideoFrameFormatRGBA32 = 5,
    KivoVideoFrameFormatARGB32 = 6,
    KivoVideoFrameFormatABGR32 = 7,
    KivoVideoFrameFormatI422 = 8
};
// These values do combine as bits: X is 1, Y is 2, and XY is 3, which is 1 | 2.
enum KivoVideoFlipMode : int { KivoVideoFlipModeNone = 0, KivoVideoFlipModeX = 1, KivoVideoFlipModeY = 2, KivoVideoFlipModeXY = 3 };
// The custom capture, process and render records start at raw data (1), not at the zero value,
// which stands for unknown.
enum KivoVideoBufferType : int {
    KivoVideoBufferTypeUnknown = 0,
    KivoVideoBufferTypeRawData = 1,
    KivoVideoBufferTypeEncodedData = 2,
    KivoVideoBufferTypeCVPixelBuffer = 3
};
// RGB is 0 here, so a zeroed value means RGB and not "unset". The numbers are unrelated to those
// of KivoVideoFrameFormat.
enum KivoVideoFrameFormatSeries : int { KivoVideoFrameFormatSeriesRGB = 0, KivoVideoFrameFormatSeriesYUV = 1 };
// KivoVideoEncodedFrameParam uses this type, whereas KivoVideoConfig and the quality records hold
// the codec as a plain int. Going from those to this type needs a cast.
enum KivoVideoCodecID : int {
    KivoVideoCodecIDDefault = 0,
    KivoVideoCodecIDSVC = 1,
    KivoVideoCodecIDVP8 = 2,
    KivoVideoCodecIDH265 = 3
};
// Has the same four numbers as KivoAudioEffectPlayState, but the two are separate types and one
// doesn't convert to the other implicitly.
enum KivoMediaPlayerState : int {
    KivoMediaPlayerStateNoPlay = 0,
    KivoMediaPlayerStatePlaying = 1,
    KivoMediaPlayerStatePausing = 2,
    KivoMediaPlayerStatePlayEnded = 3
};
enum KivoMediaPlayerNetworkEvent : int { KivoMediaPlayerNetworkEventBufferBegin = 0, KivoMediaPlayerNetworkEventBufferEnded = 1 };
enum KivoMediaPlayerAudioChannel : int {
    KivoMediaPlayerAudioChannelLeft = 0,
    KivoMediaPlayerAudioChannelRight = 1,
    KivoMediaPlayerAudioChannelAll = 2
};
enum KivoAudioEffectPlayState : int {
    KivoAudioEffectPlayStateNoPlay = 0,
    KivoAudioEffectPlayStatePlaying = 1,
    KivoAudioEffectPlayStatePausing = 2,
    KivoAudioEffectPlayStatePlayEnded = 3
};
enum KivoDataRecordState : int { KivoDataRecordStateNoRecord = 0, KivoDataRecordStateRecording = 1, KivoDataRecordStateSuccess = 2 };
enum KivoDataRecordType : int {
    KivoDataRecordTypeDefault = 0,
    KivoDataRecordTypeOnlyAudio = 1,
    KivoDataRecordTypeOnlyVideo = 2,
    KivoDataRecordTypeAudioAndVideo = 3
};
// Zero is offline and 1 is unknown, so a zeroed value claims there is no network. Start from
// KivoNetworkModeUnknown where nothing has been measured.
enum KivoNetworkMode : int { KivoNetworkModeOffline = 0, KivoNetworkModeUnknown = 1, KivoNetworkModeEthernet = 2, KivoNetworkModeWifi = 3 };
enum KivoNetworkSpeedTestType : int { KivoNetworkSpeedTestTypeUplink = 0, KivoNetworkSpeedTestTypeDownlink = 1 };
enum KivoStreamRelayCDNState : int {
    KivoStreamRelayCDNStateNoRelay = 0,
    KivoStreamRelayCDNStateRelayRequesting = 1,
    KivoStreamRelayCDNStateRelaying = 2
};
// Runs from aggressive (0) to soft (2), the reverse of KivoANSMode below. A number carried from
// one to the other turns the strongest setting into the weakest.
enum KivoAECMode : int { KivoAECModeAggressive = 0, KivoAECModeMedium = 1, KivoAECModeSoft = 2 };
enum KivoANSMode : int { KivoANSModeSoft = 0, KivoANSModeMedium = 1, KivoANSModeAggressive = 2 };
enum KivoVolumeType : int { KivoVolumeTypeLocal = 0, KivoVolumeTypeRemote = 1 };
// Only "none" has a name, but the fixed int type lets other numbers be cast to this type and
// passed on. The same holds for KivoReverbPreset.
enum KivoVoiceChangerPreset : int { KivoVoiceChangerPresetNone = 0 };
enum KivoReverbPreset : int { KivoReverbPresetNone = 0 };
enum KivoCapturePipelineScaleMode : int { KivoCapturePipelineScaleModePre = 0, KivoCapturePipelineScaleModePost = 1 };
enum KivoAudioCaptureStereoMode : int {
    KivoAudioCaptureStereoModeNone = 0,
    KivoAudioCaptureStereoModeAlways = 1,
    KivoAudioCaptureStereoModeAdaptive = 2
};
enum KivoTrafficControlMinVideoBitrateMode : int {
    KivoTrafficControlMinVideoBitrateModeNoVideo = 0,
    KivoTrafficControlMinVideoBitrateModeUltraLowFPS = 1
};
enum KivoTrafficControlFocusOnMode : int { KivoTrafficControlFocusOnLocalOnly = 0, KivoTrafficControlFocusOnRemote = 1 };
enum KivoSEIType : int { KivoSEITypeNalu = 0, KivoSEITypeUserUnregister = 1 };
enum KivoMixerInputContentType : int { KivoMixerInputContentTypeAudio = 0, KivoMixerInputContentTypeVideo = 1 };
enum KivoAudioSourceType : int { KivoAudioSourceTypeDefault = 0, KivoAudioSourceTypeCustom = 1, KivoAudioSourceTypeMediaPlayer = 2 };
// Every construction in the system uses preset 2 (640 x 360).
enum KivoVideoPreset : int {
    // The values index kPresets in the KivoVideoConfig constructor. A new preset needs a table row
    // at the same position and a higher bound in the range check there.
    KivoVideoPreset180P = 0,
    KivoVideoPreset270P = 1,
    KivoVideoPreset360P = 2,
    KivoVideoPreset540P = 3,
    KivoVideoPreset720P = 4,
    KivoVideoPreset1080P = 5
};
enum KivoAudioPreset : int {
    // The values index kPresets in the KivoAudioConfig constructor, under the same rule:
    // enumerator, row and bound change together.
    KivoAudioPresetBasicQuality = 0,
    KivoAudioPresetStandardQuality = 1,
    KivoAudioPresetStandardQualityStereo = 2,
    KivoAudioPresetHighQuality = 3,
    KivoAudioPresetHighQualityStereo = 4
};

// ---- Users, streams and messages ----

struct KivoUser {
    // Texts are held at full length here; cutting to the library's field width happens only in
    // KivoStrataConvert.
    std::string userID;
    std::string userName;

    // Has to be spelled out because the two-argument constructor below suppresses the implicit
    // default one, which the records holding a KivoUser member rely on.
    KivoUser() = default;
    // Takes the texts by value and moves them in, so a temporary argument is not copied and a
    // named string is copied once.
    KivoUser(std::string id, std::string name) : userID(std::move(id)), userName(std::move(name)) {}
    // Declaring the move operations would delete the implicit copy operations, so both copies are
    // requested explicitly. Without them the records that contain a KivoUser could not be copied
    // either.
    KivoUser(const KivoUser&) = default;
    KivoUser& operator=(const KivoUser&) = default;
    KivoUser(KivoUser&&) = default;
    // Moves member by member, so a text added to KivoUser must be added here too, or assignment
    // from a temporary would leave the old value in place. Afterwards the source's texts are valid
    // but unspecified.
    KivoUser& operator=(KivoUser&& other) noexcept {
        userID = std::move(other.userID);
        userName = std::move(other.userName);
        return *this;
    }
};

// Built from the library's record by KivoStrataConvert::I2OStream, which replaces all three
// members.
struct KivoStream {
    KivoUser user;
    std::string streamID;
    std::string extraInfo;
};

// updateUser is a full copy of the user, not a reference into a user list.
struct KivoRoomExtraInfo {
    std::string key;
    std::string value;
    KivoUser updateUser;
    unsigned long long updateTime = 0;
};

struct KivoStreamRelayCDNInfo {
    std::string url;
    // Starts as "no relay", so an untouched record doesn't report a running relay.
    KivoStreamRelayCDNState state = KivoStreamRelayCDNStateNoRelay;
    int updateReason = 0;
    unsigned long long stateTime = 0;
};

struct KivoBroadcastMessageInfo {
    std::string message;
    // A number here, but a string in KivoBarrageMessageInfo, so code that tracks message IDs can't
    // use one key type for both.
    unsigned long long messageID = 0;
    unsigned long long sendTime = 0;
    KivoUser fromUser;
};

struct KivoBarrageMessageInfo {
    std::string message;
    std::string messageID;
    unsigned long long sendTime = 0;
    KivoUser fromUser;
};

// O2IRoomConfig passes a maxMemberCount of 0 on as it is; no limit is put in its place on the way.
struct KivoRoomConfig {
    int maxMemberCount = 0;
    bool isUserStatusNotify = false;
    std::string token;
};

// ---- Devices and measurements ----

struct KivoDeviceInfo {
    std::string deviceID;
    std::string deviceName;
};

// The byte totals are doubles, which represent whole numbers exactly up to 2^53. Compare the rates
// with a tolerance, since they need not be whole.
struct KivoPublishStreamQuality {
    double videoCaptureFPS = 0;
    double videoEncodeFPS = 0;
    double videoSendFPS = 0;
    double videoKBPS = 0;
    double audioCaptureFPS = 0;
    double audioSendFPS = 0;
    double audioKBPS = 0;
    int rtt = 0;
    double packetLostRate = 0;
    int level = 0;
    bool isHardwareEncode = false;
    int videoCodecID = 0;
    double totalSendBytes = 0;
    double audioSendBytes = 0;
    double videoSendBytes = 0;
};

// The zeros are start values, so a fresh record can't be told from a measurement of 0.
struct KivoPlayStreamQuality {
    double videoRecvFPS = 0;
    double videoDejitterFPS = 0;
    double videoDecodeFPS = 0;
    double videoRenderFPS = 0;
    double videoKBPS = 0;
    double videoBreakRate = 0;
    double audioRecvFPS = 0;
    double audioDejitterFPS = 0;
    double audioDecodeFPS = 0;
    double audioRenderFPS = 0;
    double audioKBPS = 0;
    double audioBreakRate = 0;
    int rtt = 0;
    double packetLostRate = 0;
    int peerToPeerDelay = 0;
    double peerToPeerPacketLostRate = 0;
    int level = 0;
    int delay = 0;
    int avTimestampDiff = 0;
    bool isHardwareDecode = false;
    int videoCodecID = 0;
    double totalRecvBytes = 0;
    double audioRecvBytes = 0;
    double videoRecvBytes = 0;
};

struct KivoPerformanceStatus {
    double cpuUsageApp = 0;
    double cpuUsageSystem = 0;
    double memoryUsageApp = 0;
    double memoryUsageSystem = 0;
    double memoryUsedApp = 0;
};

struct KivoNetworkSpeedTestQuality {
    unsigned int connectCost = 0;
    unsigned int rtt = 0;
    double packetLostRate = 0;
};

struct KivoTestNetworkConnectivityResult {
    unsigned int connectCost = 0;
};

// In the probe records an errorCode of 0 is also the initial value, so it says something only once
// a result has been filled in.
struct KivoNetworkProbeHttpResult {
    int errorCode = 0;
    unsigned int requestCostTime = 0;
};
struct KivoNetworkProbeTcpResult {
    int errorCode = 0;
    unsigned int rtt = 0;
    unsigned int connectCost = 0;
};
struct KivoNetworkProbeUdpResult {
    int errorCode = 0;
    unsigned int rtt = 0;
};
struct KivoNetworkProbeTracerouteResult {
    int errorCode = 0;
    unsigned int tracerouteCost = 0;
};
// Each pointer is null when that probe gave no result; valid during the
// result callback only.
struct KivoNetworkProbeResult {
    // The record doesn't own what its pointers refer to, and copying it copies the addresses only.
    // To keep a result after the callback, test each pointer for null and copy the record behind
    // it.
    KivoNetworkProbeHttpResult* httpProbeResult = nullptr;
    KivoNetworkProbeTcpResult* tcpProbeResult = nullptr;
    KivoNetworkProbeUdpResult* udpProbeResult = nullptr;
    KivoNetworkProbeTracerouteResult* tracerouteResult = nullptr;
};

struct KivoDataRecordProgress {
    unsigned long long duration = 0;
    unsigned long long currentFileSize = 0;
};

struct KivoTrafficControlInfo {
    int fps = 0;
    int bitrate = 0;
    int width = 0;
    int height = 0;
};

// ---- Configurations ----

// Built from a preset: capture and encode size both the preset's, 15 fps,
// codec 0. An unknown preset leaves every field but the codec as it was.
struct KivoVideoConfig {
    // Capture and encode size are separate fields, so a caller can change one after construction
    // to capture and encode at different sizes.
    int captureWidth = 0;
    int captureHeight = 0;
    int encodeWidth = 0;
    int encodeHeight = 0;
    int fps = 0;
    int bitrate = 0;  // kbps
    int codecID = 0;

    // The default argument makes this the default constructor as well, so a plain KivoVideoConfig
    // is 640 x 360 at 15 fps and 600 kbps, not zeros. Being explicit, it doesn't turn a preset
    // into a configuration implicitly, and "= {}" doesn't compile.
    explicit KivoVideoConfig(KivoVideoPreset preset = KivoVideoPreset360P) {
        struct Size {
            int width, height, bitrate;
        };
        // Rows are width, height and kbps in the order of KivoVideoPreset. Preset 3 reads row 3
        // and gives 960 x 540 at 1200 kbps. Static, so the table is set up once and not per
        // construction.
        static const Size kPresets[] = {{320, 180, 300},  {480, 270, 400},  {640, 360, 600},
                                        {960, 540, 1200}, {1280, 720, 1500}, {1920, 1080, 3000}};
        codecID = 0;
        const int index = static_cast<int>(preset);
        // The enumeration is an int underneath, so a cast can bring in any number. The early
        // return prevents a read outside the six rows and leaves sizes, fps and bitrate at 0.
        if (index < 0 || index > 5)
            return;
        captureWidth = encodeWidth = kPresets[index].width;
        captureHeight = encodeHeight = kPresets[index].height;
        bitrate = kPresets[index].bitrate;
        // Set after the range check, so an unknown preset keeps 0 fps.
        fps = 15;
    }
};

// Built from a preset: codec 0, and the preset's bitrate and channels.
struct KivoAudioConfig {
    int bitrate = 0;  // kbps
    int channel = 0;
    int codecID = 0;

    // Without an argument this gives preset 1: 48 kbps, one channel, codec 0.
    explicit KivoAudioConfig(KivoAudioPreset preset = KivoAudioPresetStandardQuality) {
        struct Values {
            int bitrate, channel;
        };
        // Rows are kbps and channels in the order of KivoAudioPreset: preset 4 gives 192 kbps with
        // 2 channels. The stereo presets are 2 and 4.
        static const Values kPresets[] = {{16, 1}, {48, 1}, {56, 2}, {128, 1}, {192, 2}};
        codecID = 0;
        const int index = static_cast<int>(preset);
        // For a number outside the five rows, bitrate and channel stay 0.
        if (index < 0 || index > 4)
            return;
        bitrate = kPresets[index].bitrate;
        channel = kPresets[index].channel;
    }
};

struct KivoCDNConfig {
    std::string url;
    std::string authParam;
};

// Position plus size, whereas the library's records hold edges. Conversion adds them, so x 10 with
// width 100 ends at 110; width and height are not right and bottom.
struct KivoRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct KivoWatermark {
    std::string imageURL;
    KivoRect layout;
};

struct KivoSEIConfig {
    KivoSEIType type = KivoSEITypeNalu;
};

struct KivoCanvas {
    // An untyped platform view, not owned here. The conversion hands on this same pointer, null
    // included.
    void* view = nullptr;
    KivoViewMode viewMode = KivoViewModeAspectFit;
    int backgroundColor = 0;
};

struct KivoCustomAudioProcessConfig {
    int sampleRate = 0;
    int channel = 0;
    int samples = 0;
};

// The path of a recording must stay below kDataRecordPathLimit bytes (see
// IKivoStrataEngine::startRecordingCapturedData).
struct KivoDataRecordConfig {
    std::string filePath;
    KivoDataRecordType recordType = KivoDataRecordTypeDefault;
};

// By default an audio input with an empty rectangle, so a video input needs both contentType and
// layout set.
struct KivoMixerInput {
    std::string streamID;
    KivoMixerInputContentType contentType = KivoMixerInputContentTypeAudio;
    KivoRect layout;
    unsigned int soundLevelID = 0;
    bool isAudioFocus = false;
};

struct KivoMixerOutput {
    std::string target;
};

// Unlike KivoAudioConfig this has no presets: every field is 0 until the caller sets it.
struct KivoMixerAudioConfig {
    int bitrate = 0;
    int channel = 0;
    int codecID = 0;
    int mixMode = 0;
};

// Starts at zeros too, so size, frame rate and bitrate all have to be filled in.
struct KivoMixerVideoConfig {
    int width = 0;
    int height = 0;
    int fps = 0;
    int bitrate = 0;
};

// Copying a task duplicates its texts, lists and map, but both copies then point to the same
// watermark.
struct KivoMixerTask {
    std::string taskID;
    KivoMixerAudioConfig audioConfig;
    KivoMixerVideoConfig videoConfig;
    std::vector<KivoMixerInput> inputList;
    std::vector<KivoMixerOutput> outputList;
    // The watermark must outlive each use of the task and of its copies.
    KivoWatermark* watermark = nullptr;  // not owned; null for none
    std::string backgroundImageURL;
    bool enableSoundLevel = false;
    // Keys are unique and the iteration order is unspecified, so nothing may depend on the order
    // of the options.
    std::unordered_map<std::string, std::string> advancedConfig;
};

struct KivoPlayerConfig {
    KivoStreamResourceMode resourceMode = KivoStreamResourceModeDefault;
    // Copies of the configuration share this record, which the caller must keep alive while they
    // are in use.
    KivoCDNConfig* cdnConfig = nullptr;  // not owned; null for none
    // Starts at 99, not at 0, because 0 is a real choice (Auto).
    KivoPlayerVideoLayer videoLayer = KivoPlayerVideoLayerDefault;
};

struct KivoCustomVideoRenderConfig {
    KivoVideoBufferType bufferType = KivoVideoBufferTypeRawData;
    KivoVideoFrameFormatSeries frameFormatSeries = KivoVideoFrameFormatSeriesRGB;
    bool enableEngineRender = false;
};

struct KivoCustomVideoCaptureConfig {
    KivoVideoBufferType bufferType = KivoVideoBufferTypeRawData;
};

struct KivoCustomVideoProcessConfig {
    KivoVideoBufferType bufferType = KivoVideoBufferTypeRawData;
};

struct KivoCustomAudioConfig {
    KivoAudioSourceType sourceType = KivoAudioSourceTypeDefault;
};

// Both arrays have seven entries, so numDelays must stay within 0 to 7. Nothing in this record
// enforces that.
struct KivoReverbEchoParam {
    float inGain = 0;
    float outGain = 0;
    int numDelays = 0;
    int delay[7] = {};
    float decay[7] = {};
};

struct KivoReverbAdvancedParam {
    float roomSize = 0;
    float reverberance = 0;
    float damping = 0;
    bool wetOnly = false;
    float wetGain = 0;
    float dryGain = 0;
    float toneLow = 0;
    float toneHigh = 0;
    float preDelay = 0;
    float stereoWidth = 0;
};

struct KivoReverbParam {
    float roomSize = 0;
    float reverberance = 0;
    float damping = 0;
    float dryWetRatio = 0;
};

struct KivoNetworkProbeConfig {
    bool enableTraceroute = false;
};

// Uplink and downlink are chosen independently, and both are off until set.
struct KivoNetworkSpeedTestConfig {
    bool testUplink = false;
    unsigned int expectedUplinkBitrate = 0;
    bool testDownlink = false;
    unsigned int expectedDownlinkBitrate = 0;
};

// ---- Frames and audio ----

struct KivoVideoFrameParam {
    KivoVideoFrameFormat format = KivoVideoFrameFormatUnknown;
    // One entry for each of up to four planes. The converter copies all four, so the zeros of
    // unused entries reach the library.
    int strides[4] = {};
    int width = 0;
    int height = 0;
    int rotation = 0;
};

struct KivoVideoEncodedFrameParam {
    KivoVideoCodecID codecID = KivoVideoCodecIDDefault;
    bool isKeyFrame = false;
    int width = 0;
    int height = 0;
    int rotation = 0;
    // An address kept as a 64-bit integer, so the field has the same width on 32-bit and 64-bit
    // platforms. The record neither owns nor copies the bytes, which must stay valid while it is
    // in use.
    unsigned long long seiDataAddress = 0;
    unsigned int seiDataLength = 0;
};

struct KivoAudioFrameParam {
    int sampleRate = 0;
    // One channel by default, while the sample rate has no usable default and must be set.
    int channel = 1;
};

// The engine's buffers: the listener fills them and sets the lengths.
struct KivoAudioMixingData {
    // Copying this record copies the pointers, so both copies lead to the same buffers. Audio and
    // SEI data have separate lengths, each starting at 0.
    unsigned char* audioData = nullptr;
    unsigned int audioDataLength = 0;
    KivoAudioFrameParam param;
    unsigned char* SEIData = nullptr;
    unsigned int SEIDataLength = 0;
};

}  // namespace STRATA
}  // namespace KIVO
