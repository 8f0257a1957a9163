// TMediaPlayer: plays one media file through a media player of the
// audio/video engine and hands its video frames to the application (the
// media-share logic owns one per shared file).
//
// Operations run on the main thread; without an engine player, commands do
// nothing and queries answer 0. loadResource creates the engine player when
// there is none; stop() and the destructor release it. Signals are emitted on
// the engine's threads: connect queued. Video frames are copied (BGRA frames
// only; see bgra_frame.h), so a receiver owns what it gets. audioFrameReady
// is never emitted by this player.
#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "engine/kivo_strata_define.h"
#include "interfaces/services/stream/t_custom_frames.h"

class TMediaPlayerPrivate;

class TMediaPlayer : public QObject {
    Q_OBJECT
  public:
    // Load failure: no engine player could be created.
    static constexpr int kErrorNoMediaPlayer = 1008001;

    explicit TMediaPlayer(QObject* parent = nullptr);
    // Stops and destroys the engine player; later engine events reach nothing.
    ~TMediaPlayer() override;

    void loadResource(const QString& path);
    void start();
    void stop();
    void pause();
    void resume();
    void seekTo(qulonglong millisecond);
    void enableRepeat(bool enabled);
    void enableAux(bool enabled);
    void muteLocal(bool mute);
    void setVolume(int volume);
    void setPlayVolume(int volume);
    void setPublishVolume(int volume);
    void setProgressInterval(qulonglong millisecond);
    int getPlayVolume();
    int getPublishVolume();
    qulonglong getTotalDuration();
    qulonglong getCurrentProgress();
    KIVO::STRATA::KivoMediaPlayerState getCurrentState();
    int getIndex();
    QString resourcePath() const;

  signals:
    void loadResourceResult(int errorCode);
    void seekToResult(int errorCode);
    void playStateChanged(KIVO::STRATA::KivoMediaPlayerState state);
    void playProgressChanged(qulonglong millisecond);
    void videoFrameReady(TCustomVideoFrameSharedPtr frame);
    void audioFrameReady(TCustomAudioFrameSharedPtr frame);

  private:
    friend class TMediaPlayerPrivate;
    std::shared_ptr<TMediaPlayerPrivate> d;
};
