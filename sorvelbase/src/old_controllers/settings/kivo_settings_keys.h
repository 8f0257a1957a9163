// The settings file's groups and keys and the settings page keys, exported
// for the library's hosts. Set by static initialisation when the library is
// loaded.
#pragma once

#include <QString>

// Groups.
extern const QString kCameraGroup;
// The model keeps more than the microphone choice here: mixed system sound, gain control and the
// muted-on-entry flag are also stored under this group. Like its neighbours this is a QString
// object, so a namespace-scope object of another source file must not read it during its own
// initialisation: the order between source files is not fixed.
extern const QString kMicrophoneGroup;
extern const QString kSharingScreenGroup;
// Shares the key kDefaultDevice with the camera and microphone groups; the group alone keeps the
// three choices apart.
extern const QString kSpeakerGroup;
extern const QString kAudioAdvanceGroup;
extern const QString kVideoQualityGroup;
extern const QString kDanmakuGroup;
extern const QString kRecordGroup;
extern const QString kScreenGroup;
// The switch itself is the key kOpen inside this group and counts as on while the key is missing.
// kDanmakuGroup works the same way.
extern const QString kWatermarkGroup;
extern const QString kAdvertGroup;
extern const QString kHomeGroup;
extern const QString kAccessibilityGroup;
extern const QString kPersonalCenterGroup;
extern const QString kConferenceCreateGroup;
extern const QString kTestGroup;
extern const QString kKivoHeadAdvertisements;
extern const QString kKivoAccountAdvertisements;
extern const QString kKivoAdvertisementsClose;
extern const QString kAppGroup;

// Keys.
extern const QString kDefaultDevice;
extern const QString kAlias;
extern const QString kCaptureResolution;
// Read with a fallback of true, so gain control is on with a fresh file.
extern const QString kEnableAGC;
// Belongs to kCameraGroup and falls back to false.
extern const QString kDisableCameraEnterRoom;
extern const QString kSyncCameraPushMirror;
// Belongs to kMicrophoneGroup and falls back to false.
extern const QString kEnableAutoMutedEnterRoom;
extern const QString kEnableSystemSound;
extern const QString kEnableSystemSoundOnSharingScreen;
extern const QString kResolution;
extern const QString kBitrate;
extern const QString kFramerate;
// Means nothing without its group, since the watermark and the danmaku both use it.
extern const QString kOpen;
extern const QString kPos;
extern const QString kData;
extern const QString kPath;
extern const QString kArea;
extern const QString kFormat;
extern const QString kOpenFolderEnabled;
extern const QString kCalendarIndex;
extern const QString kSharpness;
extern const QString kVideoMirrorMode;
extern const QString kVideoFillMode;
extern const QString kEnableAutoDetect;
extern const QString kPrimaryWindowName;
extern const QString kScheduleMode;
extern const QString kScheduleDisplayAll;
extern const QString kHostCamera;
extern const QString kHostMicrphone;
extern const QString kAttendeeCamera;
extern const QString kAttendeeMicrphone;
extern const QString kOptionExpand;
extern const QString kEnvironment;
extern const QString kLanguage;
extern const QString kEnvironmentSeted;
extern const QString kAdvertisementsId;
extern const QString kAdvertisementsCloseTimeStamp;
extern const QString kAutoRunInited;
extern const QString kAppLanuchTime;
extern const QString kSuppressNoise;

// Settings pages.
extern const QString kSettingsItemKeyCamera;
extern const QString kSettingsItemKeyAudio;
extern const QString kSettingsItemKeyVideoQuality;
extern const QString kSettingsItemKeyNetwork;
extern const QString kSettingsItemKeyRecord;
extern const QString kSettingsItemKeyAccessibility;
extern const QString kSettingsItemKeyStatistics;
extern const QString kSettingsItemKeyWatermark;
extern const QString kSettingsItemFeedBack;
extern const QString kSettingsItemSecurity;
extern const QString kSettingsItemKeyAbout;
