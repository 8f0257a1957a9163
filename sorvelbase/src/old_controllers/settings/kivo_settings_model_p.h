// The private part of the settings model: the INI object, the list models,
// the check actions and the video-quality state. A QObject child of the
// model; main thread only.
#pragma once

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringListModel>
#include <QVariant>
#include <QVector>

#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_video_quality.h"

class QAction;
class QSettings;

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
    QStringListModel* videoQualityListModel() const { return m_videoQualityListModel; }
    QStringListModel* screenListModel() const { return m_screenListModel; }

    // Video quality.
    void parseParams(const QVariantMap& config);
    static bool checkIfResolutionValid(QSize size);
    static bool checkIfBitrateValid(uint bitrate);
    static bool checkIfFramerateValid(uint framerate);
    bool resetQualityLevel();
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
    void unitVirtualStreamManager();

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
    QVector<KivoSharpnessLevel> m_sharpnessLevels;
    QVector<KivoSharpnessLevel> m_cameraSharpnessLevels;
    QStringListModel* m_sharpnessModel = nullptr;
    QStringListModel* m_recordAreaModel = nullptr;
    QStringListModel* m_recordFormatModel = nullptr;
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
    KivoSettingsModel* q_ptr;
};
