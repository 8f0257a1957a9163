// TStreamStatus: the live state of one played or local stream, with its
// latest video frame. Created without a parent and always held in a
// QSharedPointer (TStreamStatusSharedPointer); only the stream service
// changes it, on the main thread, and its signals are emitted synchronously
// inside the setters. A holder that outlives the stream keeps a frozen,
// valid object.
#pragma once

#include <QHash>
#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "engine/kivo_strata_define.h"

class TStreamStatus : public QObject {
    Q_OBJECT
  public:
    explicit TStreamStatus(const QString& streamID);
    ~TStreamStatus() override;

    const QString& streamID() const { return m_streamID; }
    // Replaces the ID (logged); emits nothing.
    void updateStreamId(const QString& streamID);

    bool playing() const { return m_playingVideo || m_playingAudio; }
    bool playingVideo() const { return m_playingVideo; }
    // Emits playingVideoChanged on every call.
    void setPlayingVideo(bool playing);
    bool playingAudio() const { return m_playingAudio; }
    void setPlayingAudio(bool playing) { m_playingAudio = playing; }
    bool usingBaseLayer() const { return m_usingBaseLayer; }
    void setUsingBaseLayer(bool using_) { m_usingBaseLayer = using_; }
    float soundLevel() const { return m_soundLevel; }
    // Emits soundLevelUpdate on every call.
    void setSoundLevel(float level);

    // Keeps the image and its size (a null image clears both) and emits
    // frameAvailable with it.
    void presentFrame(const QImage& frame);
    const QImage& currentFrame() const { return m_currentFrame; }
    int currentFrameWidth() const { return m_currentFrameWidth; }
    int currentFrameHeight() const { return m_currentFrameHeight; }

    // Whether a tile may show the stream's frames: true unless every holder
    // that reported says none of its tiles is on screen. Emits
    // onScreenChanged when the answer changes.
    bool isOnScreen() const;
    void setOnScreenFor(const QObject* holder, bool onScreen);
    void forgetOnScreenOf(const QObject* holder);

    KIVO::STRATA::KivoStreamResourceMode playStreamSourceMode() const { return m_sourceMode; }
    void setPlayStreamSourceMode(KIVO::STRATA::KivoStreamResourceMode mode) { m_sourceMode = mode; }

  signals:
    void frameAvailable(QImage frame);
    void soundLevelUpdate(float soundLevel);
    void playingVideoChanged(bool playing);
    void onScreenChanged(bool onScreen);

  private:
    void announceOnScreenAfter(bool before);

    QString m_streamID;
    bool m_playingVideo = false;
    bool m_playingAudio = false;
    bool m_usingBaseLayer = false;
    float m_soundLevel = 0;
    QImage m_currentFrame;
    int m_currentFrameWidth = 0;
    int m_currentFrameHeight = 0;
    QHash<const QObject*, bool> m_onScreenFor;
    KIVO::STRATA::KivoStreamResourceMode m_sourceMode = KIVO::STRATA::KivoStreamResourceModeOnlyL3;
};

typedef QSharedPointer<TStreamStatus> TStreamStatusSharedPointer;
Q_DECLARE_METATYPE(TStreamStatusSharedPointer)
