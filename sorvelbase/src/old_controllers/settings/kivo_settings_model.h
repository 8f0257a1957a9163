// The user's settings of the in-room library over one INI file: recording,
// system sound, watermark, danmaku, start-window values, camera video
// options, video-quality presets, screens and UI language.
//
// One model per process, created and owned by the settings controller. Every
// getter reads the file when asked (only the check actions keep a state of
// their own, taken from the file once). Slots ending in _fromui take a change
// made on a settings page, those ending in _fromext a change reported by the
// device service; signals ending in _toui push a state to a page. The INI
// path must be registered (QSettings::setPath) before the model is built.
// Main thread only.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_video_quality.h"

class QAction;
class QStringListModel;
class KivoSettingsModelPrivate;

class KivoSettingsModel : public QObject {
    Q_OBJECT
    Q_DECLARE_PRIVATE(KivoSettingsModel)

  public:
    // The stored UI language; any other stored number is answered unchanged.
    enum Language : int {
        kLanguageSimplifiedChinese = 0,
        kLanguageTraditionalChinese = 1,
        kLanguageEnglish = 2,
        kLanguageJapanese = 3,
        kLanguageKorean = 4,
    };

    // `name` names the file (and its organisation and application); `config`
    // is the "video_quality" object of the settings configuration.
    KivoSettingsModel(const QString& name, const QVariantMap& config, QObject* parent);
    ~KivoSettingsModel() override;

    // Removes every key from the file; actions and list models keep their state.
    void clear();

    // Start-up and launch.
    bool isAutoRunInited() const;  // false once on a fresh file, then true
    void setAppLanuchTime(qint64 secondsSinceEpoch);
    qint64 appLanuchTime();

    // Audio and recording.
    bool isNoiseSuppressEnabled() const;
    int recordArea() const;
    int recordFormat() const;
    QString recordPath() const;
    void setRecordPath(const QString& path);
    bool isOpenFolderEnabled() const;

    // Check actions: system sound, watermark and danmaku.
    QAction* systemSoundAction();
    QAction* watermarkAction();
    QAction* danmakuAction();
    bool enableSystemSound(bool enable);  // always true
    bool enableWatermark(bool enable);    // false when unchanged
    bool enableDanmaku(bool enable);      // false when unchanged
    bool isSystemSoundEnabled();
    bool isWatermarkEnabled();
    bool isDanmakuEnabled();
    void setSystemComputerVoiceEnabled(bool enabled);
    bool systemComputerVoiceEnabled() const;

    // Developer environment.
    void setEnvironmentMode(int mode);
    int environmentMode() const;
    bool environmentModeHasSeted() const;

    // Start windows.
    void setQuickJoinName(QString name);
    void setLoginName(QString name);
    void setCountryCode(QString code);
    QString quickJoinName() const;
    QString loginName() const;
    QString countryCode() const;
    void setScheduleMode(int mode);
    void setCalenderIndex(int index);
    int scheduleMode() const;
    int calendarIndex() const;
    void setScheduleDisplayAll(bool enable);
    void enableTitleBarRedHint(bool enable);
    void enableAccountMenuRedHint(bool enable);
    void enableHostCamera(bool enable);
    void enableHostMicphone(bool enable);
    void enableAttendeeCamera(bool enable);
    void enableAttendeeMicphone(bool enable);
    void enableConferenceOptionExpand(bool enable);
    bool isScheduleDisplayAll() const;
    bool isHostCameraEnabled() const;
    bool isHostMicphoneEnabled() const;
    bool isAttendeeCameraEnabled() const;
    bool isAttendeeMicphoneEnabled() const;
    bool isConferenceOptionExpand() const;
    bool isTitleBarRedHintEnaled();
    bool isAccountMenuRedHintEnabled();

    // Advertisement bookkeeping under a group the caller names.
    void setAdvertisementsId(const QString& group, int id);
    int advertisementsId(const QString& group) const;
    void setAdvertisementsOldCloseTimeStamp(const QString& group, quint64 stamp);
    quint64 advertisementsOldCloseTimeStamp(const QString& group) const;

    // Devices. Each kind has a list of the devices as the device service
    // reported them (a removed one stays, marked), an offered list (with the
    // default entry first when two or more are present) and a current ID
    // stored as "default_device" of its group.
    KivoDeviceStringListModel* cameraListModel();
    KivoDeviceStringListModel* microphoneListModel();
    KivoDeviceStringListModel* speakerListModel();
    QVector<KivoDeviceModel> availableCameras();
    QVector<KivoDeviceModel> availableMicrophone();
    QVector<KivoDeviceModel> availableSpeaker();
    QString currentCamera() const;
    // The device service's default device while the default entry is current.
    QString currentMicrophone() const;
    QString currentSpeaker() const;
    bool setCurrentCamera(const QString& id);
    bool setCurrentMicrophone(const QString& id);
    bool setCurrentSpeaker(const QString& id);
    void applyCurrentSettings();
    int currentMicrophoneVolume() const;
    int currentSpeakerVolume() const;
    bool setCurrentMicrophoneVolume(int volume);
    bool setCurrentSpeakerVolume(int volume);
    QAction* microphoneEnableAction();
    QAction* speakerEnableAction();
    bool isMicrophoneEnabled();
    bool isSpeakerEnabled();
    bool enableMicrophone(bool enable);
    bool enableSpeaker(bool enable);
    QAction* microphoneAGCAction();
    bool isMicrophoneAGCEnabled();
    bool enableMicrophoneAGC(bool enable);
    QAction* disableCameraEnterRoomAction();
    QAction* microphoneAutoMutedEnterRoomAction();
    bool isDisableCameraEnterRoomEnabled();
    bool isMicrophoneAutoMutedEnterRoomEnabled();
    QAction* microphoneTestAction();
    QAction* speakerTestAction();

    // Publish quality. An index out-parameter (may be null) receives the
    // position of the first equal list entry, or -1.
    QVector<QSize> supportedResolution() const;
    QSize currentResolution(int* index) const;
    bool setResolution(QSize size);
    bool setResolutionIndex(int index);
    QVector<uint> supportedBitrate() const;
    uint currentBitrate(int* index) const;
    bool setBitrate(uint bitrate);
    bool setBitrateIndex(int index);
    QVector<uint> supportedFramerate() const;
    uint currentFramerate(int* index) const;
    bool setFramerate(uint framerate);
    bool setFramerateIndex(int index);
    QVector<int> supportedVideoQualityLevel() const;
    KivoVideoQuality currentVideoQuality(int* index) const;
    bool setVideoQualityLevel(int level);
    bool setVideoQualityIndex(int index);
    QVariantMap takeVideoQualitySnapshot() const;

    // Camera picture.
    void setCameraSharpness(int index);
    int cameraSharpness() const;
    bool isCameraMirrorEnabled() const;
    bool isCameraFillEnabled() const;
    bool isSyncCameraPushMirror();
    QString cameraAlias(const QString& id) const;
    void setCameraAlias(const QString& id, const QString& alias);
    // 1920 x 1080 unless a stored size lies within 1 x 1 .. 1920 x 1080.
    QSize cameraCaptureResolution(const QString& id);
    void setCameraCaptureResolution(const QString& id, QSize size);

    // Screens.
    void setScreenNames(const QStringList& rows);
    bool isScreenAutoDetected();
    bool isMultiScreenSelected() const;
    QAction* screenAutoDetectAction();
    bool enableScreenAutoDetect(bool enable);  // false when unchanged
    void setPrimaryScreenWindowName(const QString& name);
    QString primaryScreenWindowName() const;

    // UI language.
    void setCurrentLanguage(Language language);
    Language currentLanguage() const;
    bool isLanguageIsChinese() const;
    bool isLinkLanguageIsChinese() const;
    QStringListModel* languageListModel();
    bool languagePendingChanged() const;

  signals:
    void cameraPushMirrorChanged(bool enabled);
    void currentCameraChanged(const QString& id);
    void currentCameraSharpnessChanged(int index);
    void currentCameraMirrorChanged(bool enabled);
    void currentCameraFillModeChanged(bool enabled);
    void currentMicrophoneChanged(const QString& id);
    void currentMicrophoneVolumeChanged(const QString& id, int volume);
    void microphoneAGCStateChanged(bool enabled);
    void currentSpeakerChanged(const QString& id);
    void currentSpeakerVolumeChanged(const QString& id, int volume);
    void currentSuppressNoiseChanged(bool enabled);
    void currentRecordSavePathChanged(const QString& location);
    void currentResolutionChanged(QSize resolution);
    void currentBitrateChanged(uint bitrate);
    void currentFramerateChanged(uint framerate);
    void currentVideoQualityLevelChanged(int level);
    void screenModeSelChanged(int index);

  public slots:
    bool syncCameraPushMirror(bool enabled);
    bool enableDisableCameraEnterRoom(bool enabled);
    bool enableMicrophoneAutoMutedEnterRoom(bool enabled);
    // Index -10 restores the stored choice.
    void setCurrentCamera_fromui(int index);
    void setCurrentMicrophone_fromui(int index);
    void setCurrentSpeaker_fromui(int index);
    // Page volumes are kept within 0 to 100.
    void setCurrentMicrophoneVolume_fromui(int volume);
    void setCurrentSpeakerVolume_fromui(int volume);
    void enableMicrophoneAGC_fromui(bool checked);
    void setSelfMainStreamQuality(QVariantMap qualities);
    void onUpdateScreenNamesRequest();
    void setCurrentCameraSharpness_fromui(int index);
    void enableVideoMirror_fromui(bool enabled);
    void enableVideoFill_fromui(bool enabled);

  private:
    KivoSettingsModelPrivate* d_ptr;
};
