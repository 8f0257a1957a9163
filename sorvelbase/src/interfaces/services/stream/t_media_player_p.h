// The private part of TMediaPlayer: owns the engine player and listens to it
// on the engine's threads. The engine player shares its ownership (it is the
// player's handler), so it may outlive the facade; the facade detaches
// itself on destruction and events find no owner from then on.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/kivo_strata_media_player_imp.h"
#include "interfaces/services/stream/bgra_frame.h"

class TMediaPlayer;

class TMediaPlayerPrivate : public QObject,
                            public KIVO::STRATA::IKivoMediaPlayerEventHandler,
                            public KIVO::STRATA::IKivoMediaPlayerVideoHandler,
                            public KIVO::STRATA::IKivoMediaPlayerAudioHandler,
                            public std::enable_shared_from_this<TMediaPlayerPrivate> {
    Q_OBJECT
  public:
    explicit TMediaPlayerPrivate(TMediaPlayer* owner);
    ~TMediaPlayerPrivate() override;

    // Main thread.
    void loadResource(const QString& path);
    void seekTo(qulonglong millisecond);
    // Stops and destroys the engine player, if one lives.
    void releasePlayer();
    void detachOwner();
    // The engine player while it lives (an engine destroyed meanwhile took
    // its players with it).
    std::shared_ptr<KIVO::STRATA::KivoStrataMediaPlayerImp> player() const;

    QString resourcePath;

    // Engine threads.
    void onMediaPlayerStateUpdate(KIVO::STRATA::IKivoMediaPlayer* player,
                                  KIVO::STRATA::KivoMediaPlayerState state,
                                  int errorCode) override;
    void onMediaPlayerPlayingProgress(KIVO::STRATA::IKivoMediaPlayer* player,
                                      unsigned long long millisecond) override;
    void onVideoFrame(KIVO::STRATA::IKivoMediaPlayer* player,
                      const unsigned char** data,
                      unsigned int* dataLength,
                      KIVO::STRATA::KivoVideoFrameParam param) override;

  private:
    // Runs `emitter` with the facade, under the owner lock, while it lives.
    template <typename Emitter>
    void withOwner(Emitter emitter);
    bool isOwnPlayer(KIVO::STRATA::IKivoMediaPlayer* player) const;

    static bgra_frame::UnusableFrames s_unusableFrames;

    std::recursive_mutex m_ownerMutex;
    QPointer<TMediaPlayer> m_owner;
    std::weak_ptr<KIVO::STRATA::KivoStrataMediaPlayerImp> m_player;
    std::atomic<int> m_playerIndex{-1};  // read by engine events
    std::atomic<bool> m_loadPending{false};
};
