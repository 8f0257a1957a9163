// TShareMediaPlayerHandler: the sharer's side of a media-file share. It owns
// one TMediaPlayer, offers the media page four actions (play, volume,
// position in ms, length in s), shares the file once it has loaded and its
// first picture is known (2000 ms at most), and hands on the decoded frames,
// the play state and, every 500 ms while playing and five times after a
// pause, a request to send state and position to the other members. A file
// left paused then repeats its picture, state and position once a second:
// a member who comes in later has no other way to see it as it stands.
//
// A failed load shows its tooltip and shares nothing. Setting an action's
// data or checked state reaches the handler's reactions directly; its own
// position updates do not seek. Main thread: the player's signals arrive
// queued. The player lives from the first call that needs it until
// clear(true) or the handler's end.
#pragma once

#include <memory>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include "common/models/share_model.h"
#include "engine/kivo_strata_define.h"
#include "interfaces/services/stream/t_custom_frames.h"

class QAction;
class TMediaPlayer;

namespace sorvel {
namespace inroom {
namespace mgr {

class TMediaStepTimer;

class TShareMediaPlayerHandler : public QObject {
    Q_OBJECT
  public:
    static constexpr int kProgressSyncMs = 500;
    static constexpr int kPauseRepeatMs = 500;
    static constexpr int kFirstFrameWaitMs = 2000;
    static constexpr unsigned kPauseRepeats = 5;
    static constexpr int kPausedKeepMs = 1000;

    explicit TShareMediaPlayerHandler(QObject* parent);
    ~TShareMediaPlayerHandler() override;

    // Stops what plays and loads anew; the result arrives later. The share
    // is titled `title`, or the path's file name when it is empty.
    void loadResource(const QString& path, const QString& title = QString());
    bool startPlay();
    void resumePlay();
    void pausePlay();
    // Also releases the engine's player: a load must follow before playing.
    void stopPlay();
    // stopPlay(), and with destroyPlayer the player goes (later).
    void clear(bool destroyPlayer);

    QAction* getPlayAction() const { return m_playAction; }
    QAction* getVolumeAction() const { return m_volumeAction; }
    QAction* getProgressAction() const { return m_progressAction; }
    QAction* getProgressMaxAction() const { return m_lengthAction; }
    // The picture the share shows before play starts; null before a frame.
    QImage firstFrame() const { return m_open.firstFramePicture; }
    // Created on first use.
    TMediaPlayer* player();

    // Engine state 1 → 2 (playing), 2 → 3 (paused), anything else → 1.
    static TShareModel::VideoPlayState convertStrataPlayState(KIVO::STRATA::KivoMediaPlayerState state);

  signals:
    void videoFrameReady(std::shared_ptr<TCustomVideoFrame> frame);
    void audioFrameReady(std::shared_ptr<TCustomAudioFrame> frame);
    void syncStateAndProgressRequest(TShareModel::VideoPlayState state, quint64 millisecond);
    void playStateChanged(TShareModel::VideoPlayState state);

  private slots:
    void onMediaPlayActionToggled(bool checked);
    void onMediaProgressValueChanged();
    void onMediaVolumeValueChanged();
    void onPlayStateChanged(KIVO::STRATA::KivoMediaPlayerState state);
    void onPlayProgressChanged(quint64 millisecond);
    void onProgressSyncTimeout();
    void onPauseTimeout();
    void onVideoFrameCheckerTimeout();
    void onLoadResourceResult(int errorCode);
    void onVideoFrameReady(std::shared_ptr<TCustomVideoFrame> frame);

  private:
    struct PauseInfo {
        std::shared_ptr<TCustomVideoFrame> frame;
        quint64 position = 0;
        quint32 sendCount = 0;
        // The five repeats went out: the slow ones keep the picture up.
        bool keeping = false;
        void clear() {
            frame.reset();
            position = 0;
            sendCount = 0;
            keeping = false;
        }
    };
    struct OpenResult {
        bool loadFinished = false;
        bool firstFrameReady = false;
        QImage firstFramePicture;
        bool playStarted = false;
        QString title;
        void reset() {
            loadFinished = firstFrameReady = playStarted = false;
            firstFramePicture = QImage();
            title.clear();
        }
        bool isFinished() const { return loadFinished && firstFrameReady; }
    };

    void initPlayerActions();
    // The pause's repeats from their first, quick ones.
    void startPauseRepeats();
    void stopPauseRepeats();
    void sendPausedState();
    bool isAudioFile();
    void checkIfLoadFinished();
    void connectProgressAction();

    TMediaStepTimer* m_progressSyncTimer;
    TMediaStepTimer* m_pauseTimer;
    TMediaStepTimer* m_videoFrameCheckerTimer;
    PauseInfo m_pauseInfo;
    OpenResult m_open;
    // Frames of the file played before a load may still wait in the queue:
    // they are dropped until a marker queued by the load comes through.
    quint64 m_loadGeneration = 0;
    bool m_dropQueuedFrames = false;
    std::shared_ptr<TCustomVideoFrame> m_lastFrame;
    std::shared_ptr<TCustomVideoFrame> m_emptyFrame;
    QPointer<TMediaPlayer> m_player;
    QPointer<QAction> m_playAction;
    QPointer<QAction> m_volumeAction;
    QPointer<QAction> m_progressAction;
    QPointer<QAction> m_lengthAction;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
