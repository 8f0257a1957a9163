// The private part of the settings model: the INI object, the list models,
// the check actions and the video-quality state. A QObject child of the
// model; main thread only.
#pragma once

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringListModel>
#include <QVariant>
#include <QVector>

#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_video_quality.h"

class QAction;
class QSettings;
class ITDeviceService;
class KivoVideoSourceModel;
class KivoSecurityInfoModel;
class KivoStreamInfoModel;

using KivoSharpnessLevel = QPair<QString, QSize>;

class KivoSettingsModelPrivate : public QObject {
    Q_OBJECT
    Q_DECLARE_PUBLIC(KivoSettingsModel)

  public:
    explicit KivoSettingsModelPrivate(KivoSettingsModel* q);
    ~KivoSettingsModelPrivate() override;

    void init(const QString& name, const QVariantMap& config);

    // One value of one group; the group is opened and closed around it.
    QVariant value(const QString& group, const QString& key, const QVariant& fallback) const;
    bool contains(const QString& group, const QString& key) const;
    void setValue(const QString& group, const QString& key, const QVariant& value);
    // Logs one warning when the file could not be read or written.
    void checkStatus(const char* moment) const;

    QStringListModel* recordAreaModel();
    QStringListModel* recordFormatModel() const { return m_recordFormatModel; }
    QStringListModel* sharpnessModel() const { return m_sharpnessModel; }
    // The presets' names in the wordings loaded now: the model may be made
    // before the interface language is.
    QStringListModel* videoQualityListModel();
    QStringListModel* screenListModel() const { return m_screenListModel; }
    // The statistics and security tables, made on first call (children of
    // the settings model).
    KivoStreamInfoModel* streamInfoModel();
    KivoSecurityInfoModel* securityInfoModel();

    // Video quality.
    void parseParams(const QVariantMap& config);
    static bool checkIfResolutionValid(QSize size);
    static bool checkIfBitrateValid(uint bitrate);
    static bool checkIfFramerateValid(uint framerate);
    bool resetQualityLevel();
    // One name per preset, in the presets' order: the level's wording, or
    // the size of a preset between the named levels.
    QStringList qualityLevelNames() const;
    // Bitrate or frame rate: accepted when it differs from the current one and
    // lies within the offered range; then stored, made current, shown on the
    // page through `toui` and the level recomputed.
    bool applyRangedValue(uint value,
                          uint KivoVideoQuality::*field,
                          const QVector<uint>& offered,
                          const QString& key,
                          const char* logLine,
                          void (KivoSettingsModelPrivate::*toui)(uint, int));
    // Unblocks this object's signals and answers whether they were blocked.
    bool forceSignals();
    void updateCameraSharpness(const QString& id);
    void updatePreviewPlayParams() {}
    void initVirtualStreamManager();
    // The settings preview's source ("self_preview", bound to a stream by
    // the controller), made on first call.
    QSharedPointer<KivoVideoSourceModel> videoPlayerSource();
    void unitVirtualStreamManager();

    // Devices.
    void updateDeviceList();
    void connectDeviceSignals(bool connect);
    void connectAGCAction();
    static QVector<KivoDeviceModel> availableDevices(QVector<KivoDeviceModel>& devices);
    static int indexOfDevice(const QString& id, const QVector<KivoDeviceModel>& list);
    static void updateDeviceState(QVector<KivoDeviceModel>& devices,
                                  const QString& id,
                                  const QString& name,
                                  int state);
    static bool resetDeviceListModel(KivoDeviceStringListModel* model,
                                     const QVector<KivoDeviceModel>& list);
    static int tryResetCurrentDevice(const QVector<KivoDeviceModel>& list,
                                     QString& current,
                                     bool& reset);

    // What the three device kinds differ in.
    struct DeviceKind {
        QVector<KivoDeviceModel>* devices;
        QString* current;
        KivoDeviceStringListModel* (KivoSettingsModel::*listModel)();
        bool (KivoSettingsModel::*setCurrent)(const QString&);
        void (KivoSettingsModel::*changed)(const QString&);
        void (ITDeviceService::*apply)(const QString&);
        const char* word;  // of the log lines
        QString group;
    };
    DeviceKind cameraKind();
    DeviceKind microphoneKind();
    DeviceKind speakerKind();
    // The shared steps log under `function`, the signature of the slot that
    // called them.
    // A device added or removed: lists, current device and page follow.
    void deviceStateChanged(const char* function,
                            const DeviceKind& kind,
                            const QString& id,
                            const QString& name,
                            int state);
    // A row chosen on a page (-10: the stored choice).
    void deviceChosenFromUi(const char* function, const DeviceKind& kind, int index);
    // What microphone and speaker volumes differ in.
    struct VolumeKind {
        QString (KivoSettingsModel::*current)() const;
        QAction** action;
        bool (ITDeviceService::*enabled)();
        int* last;
        KivoDeviceStringListModel* (KivoSettingsModel::*listModel)();
        void (KivoDeviceStringListModel::*toui)(int);
        void (KivoSettingsModel::*changed)(const QString&, int);
    };
    // A volume the device service reports for the current device.
    void deviceVolumeChanged(const char* function,
                             const VolumeKind& kind,
                             const QString& id,
                             unsigned int volume,
                             bool muted);

    // The watermark and danmaku check actions: created on first request from
    // the group's stored "open"; storeSwitch sets the action, writes the value
    // and logs `logLine` as written by `function`.
    QAction* switchAction(QAction** slot,
                          const QString& group,
                          const char* logLine,
                          const char* function);
    bool enableSwitch(QAction* action,
                      const QString& group,
                      bool enabled,
                      const char* logLine,
                      const char* function);
    void storeSwitch(QAction* action,
                     const QString& group,
                     bool enabled,
                     const char* logLine,
                     const char* function);

  signals:
    void currentResolutionChanged_toui(QSize resolution, int index);
    void currentBitrateChanged_toui(uint bitrate, int index);
    void currentFramerateChanged_toui(uint framerate, int index);
    void currentVideoQualityLevelChanged_toui(int level, int index);
    void selfMainStreamQualityChanged_toui(QVariantMap qualities);
    void screenListChanged_toui(QStringListModel* names, int index);

  public slots:
    void onCameraStateChanged_fromext(const QString& id, const QString& name, int state);
    void onMicrophoneStateChanged_fromext(const QString& id, const QString& name, int state);
    void onMicrophoneVolumeChanged_fromext(const QString& id, unsigned int volume, bool muted);
    void onSpeakerStateChanged_fromext(const QString& id, const QString& name, int state);
    void onSpeakerVolumeChanged_fromext(const QString& id, unsigned int volume, bool muted);
    void screenModeSelChanged_fromui(int index);
    void enableScreenAutoDetect_fromui(bool checked);
    void setQualityLevel_fromui(int index);
    void setResolution_fromui(int index);
    void setFramerate_fromui(int fps);
    void setBitrate_fromui(int br);
    void enableNoiseSuppress_fromui(bool enabled);
    void setCurrentRecordArea_fromui(int index);
    void setCurrentRecordFormat_fromui(int index);
    void setCurrentRecordSavePath_fromui(QString path);
    void enableRecordOpenFolder_fromui(bool enabled);

  public:
    bool m_deviceSignalsConnected = false;
    QVector<KivoDeviceModel> m_cameras;
    KivoDeviceStringListModel* m_cameraListModel = nullptr;
    QString m_currentCamera;
    QVector<KivoSharpnessLevel> m_sharpnessLevels;
    QVector<KivoSharpnessLevel> m_cameraSharpnessLevels;
    QStringListModel* m_sharpnessModel = nullptr;
    QAction* m_disableCameraEnterRoomAction = nullptr;
    QStringListModel* m_recordAreaModel = nullptr;
    QStringListModel* m_recordFormatModel = nullptr;
    QVector<KivoDeviceModel> m_microphones;
    KivoDeviceStringListModel* m_microphoneListModel = nullptr;
    QString m_currentMicrophone;
    int m_microphoneVolume = -1;
    QAction* m_microphoneEnableAction = nullptr;
    QAction* m_microphoneAGCAction = nullptr;
    QAction* m_autoMutedEnterRoomAction = nullptr;
    QAction* m_microphoneTestAction = nullptr;
    QVector<KivoDeviceModel> m_speakers;
    KivoDeviceStringListModel* m_speakerListModel = nullptr;
    QString m_currentSpeaker;
    int m_speakerVolume = -1;
    QAction* m_speakerEnableAction = nullptr;
    QAction* m_speakerTestAction = nullptr;
    QStringListModel* m_videoQualityListModel = nullptr;
    QVector<QSize> m_resolutions;
    QVector<uint> m_bitrates;
    QVector<uint> m_framerates;
    QVector<KivoVideoQuality> m_qualityLevels;
    KivoVideoQuality m_defaultQuality;
    KivoVideoQuality m_currentQuality;
    QStringListModel* m_screenListModel = nullptr;
    QAction* m_systemSoundAction = nullptr;
    QAction* m_watermarkAction = nullptr;
    QAction* m_danmakuAction = nullptr;
    int m_screenMode = 0;
    QAction* m_screenAutoDetectAction = nullptr;
    QSettings* m_settings = nullptr;
    mutable bool m_statusWarned = false;
    QStringListModel* m_languageListModel = nullptr;
    bool m_languagePendingChanged = false;
    QSharedPointer<KivoVideoSourceModel> m_videoPlayerSource;
    KivoStreamInfoModel* m_streamInfoModel = nullptr;
    KivoSecurityInfoModel* m_securityInfoModel = nullptr;
    KivoSettingsModel* q_ptr;
};
