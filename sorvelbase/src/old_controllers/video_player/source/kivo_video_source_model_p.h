// The data of a KivoVideoSourceModel. Its QObject parent is the model, which
// also owns it; tiles reach it through d_func() for the per-tile small-zone
// flags and the icon and description signals. Main thread.
#pragma once

#include <QAction>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QSize>
#include <QString>

#include "old_controllers/video_player/source/kivo_video_source_model.h"

class KivoVideoSourceModelPrivate : public QObject {
    Q_OBJECT

  public:
    explicit KivoVideoSourceModelPrivate(KivoVideoSourceModel* model);

    // The model emits isAllPlayerInSmallViewChanged on the first flag of a
    // tile and whenever the answer changes.
    void addPlayerSmallRenderZoneFlag(quint64 playerId, bool small);
    void removePlayerSmallRenderZoneFlag(quint64 playerId);
    bool IsAllSmallRenderZone() const;
    // The model emits onScreenChanged whenever isOnScreen's answer changes.
    void setPlayerOnScreen(quint64 playerId, bool onScreen);
    void removePlayerOnScreen(quint64 playerId);

    KivoVideoSourceModel* q_ptr;
    QImage frame;
    qint64 frameTimestamp = 0;
    bool keepLastFrame = false;
    QSize resolution{16, 9};
    float soundLevel = 0;
    bool soundLevelAboveThreshold = false;
    int quality = 3;
    QString statString;
    QString backgroundIconName;
    KivoVideoSourceModel::SourceState sourceState = KivoVideoSourceModel::kSourceStateInitial;
    bool audioOnly = false;
    qint64 weight = 0;
    QString id;
    QString name;
    QString description;
    bool mirror = false;
    QAction* closeAction;
    bool closeable = false;
    QMap<int, bool> checkedMarks;
    QMap<QString, QSharedPointer<QAction>> actions;
    bool presented = false;
    QMap<quint64, bool> smallRenderZones;
    QMap<quint64, bool> onScreenPlayers;

  signals:
    void closeableChanged_p(bool closeable);
    void resolutionChanged_p(QSize resolution);
    void descriptionChanged_p(QString desc);
    void backgroundIconChanged_p(QString iconName);
};
