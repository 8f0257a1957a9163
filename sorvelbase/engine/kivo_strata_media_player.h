// The engine's media players (a file or network resource played locally and
// optionally mixed into the published stream) and audio-effect players
// (short sounds by effect ID), with their listeners. The engine creates and
// destroys them (IKivoStrataEngine::createMediaPlayer and the others); the
// application holds raw pointers it never deletes. Listeners are called on
// the engine library's threads with no lock of the player held, so they may
// call the player again; event handlers are held weakly (an owner that lets
// go of its handler simply stops hearing), video and audio handlers strongly.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/kivo_strata_define.h"

namespace KIVO {
namespace STRATA {

class IKivoMediaPlayer;
class IKivoAudioEffectPlayer;

struct KivoAccurateSeekConfig {
    unsigned long long timeout = 5000;  // ms
};

struct KivoAudioEffectPlayConfig {
    int playCount = 1;
    bool isPublishOut = false;  // also mixed into the published stream
};

struct KivoNetworkResourceCache {
    unsigned int time = 0;
    unsigned int size = 0;
};

class IKivoMediaPlayerEventHandler {
  public:
    virtual ~IKivoMediaPlayerEventHandler() = default;

    virtual void onMediaPlayerStateUpdate(IKivoMediaPlayer* player,
                                          KivoMediaPlayerState state,
                                          int errorCode) {
        (void)player, (void)state, (void)errorCode;
    }
    virtual void onMediaPlayerNetworkEvent(IKivoMediaPlayer* player,
                                           KivoMediaPlayerNetworkEvent event) {
        (void)player, (void)event;
    }
    virtual void onMediaPlayerPlayingProgress(IKivoMediaPlayer* player,
                                              unsigned long long millisecond) {
        (void)player, (void)millisecond;
    }
    virtual void onMediaPlayerRecvSEI(IKivoMediaPlayer* player,
                                      const unsigned char* data,
                                      unsigned int dataLength) {
        (void)player, (void)data, (void)dataLength;
    }
};

class IKivoMediaPlayerVideoHandler {
  public:
    virtual ~IKivoMediaPlayerVideoHandler() = default;

    virtual void onVideoFrame(IKivoMediaPlayer* player,
                              const unsigned char** data,
                              unsigned int* dataLength,
                              KivoVideoFrameParam param) {
        (void)player, (void)data, (void)dataLength, (void)param;
    }
};

class IKivoMediaPlayerAudioHandler {
  public:
    virtual ~IKivoMediaPlayerAudioHandler() = default;

    virtual void onAudioFrame(IKivoMediaPlayer* player,
                              const unsigned char* data,
                              unsigned int dataLength,
                              KivoAudioFrameParam param) {
        (void)player, (void)data, (void)dataLength, (void)param;
    }
};

class IKivoAudioEffectPlayerEventHandler {
  public:
    virtual ~IKivoAudioEffectPlayerEventHandler() = default;

    virtual void onAudioEffectPlayStateUpdate(IKivoAudioEffectPlayer* player,
                                              unsigned int audioEffectID,
                                              KivoAudioEffectPlayState state,
                                              int errorCode) {
        (void)player, (void)audioEffectID, (void)state, (void)errorCode;
    }
};

// Result callbacks are called at most once each (seek) or for every later
// result until replaced (load, snapshot), on an engine thread.
class IKivoMediaPlayer {
  public:
    virtual void setEventHandler(std::shared_ptr<IKivoMediaPlayerEventHandler> handler) = 0;
    // An empty handler turns the player's video data off.
    virtual void setVideoHandler(std::shared_ptr<IKivoMediaPlayerVideoHandler> handler,
                                 KivoVideoFrameFormat format) = 0;
    virtual void setAudioHandler(std::shared_ptr<IKivoMediaPlayerAudioHandler> handler) = 0;
    virtual void loadResource(const std::string& path, std::function<void(int errorCode)> callback) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seekTo(unsigned long long millisecond, std::function<void(int errorCode)> callback) = 0;
    virtual void enableRepeat(bool enable) = 0;
    virtual void enableAux(bool enable) = 0;
    virtual void muteLocalAudio(bool mute) = 0;
    virtual void setPlayerCanvas(KivoCanvas* canvas) = 0;
    virtual void setVolume(int volume) = 0;
    virtual void setPlayVolume(int volume) = 0;
    virtual void setPublishVolume(int volume) = 0;
    virtual void setProgressInterval(unsigned long long millisecond) = 0;
    virtual int getPlayVolume() = 0;
    virtual int getPublishVolume() = 0;
    virtual unsigned long long getTotalDuration() = 0;
    virtual unsigned long long getCurrentProgress() = 0;
    virtual unsigned int getAudioTrackCount() = 0;
    virtual void setAudioTrackIndex(unsigned int index) = 0;
    virtual void setVoiceChangerParam(KivoMediaPlayerAudioChannel channel, float pitch) = 0;
    virtual KivoMediaPlayerState getCurrentState() = 0;
    virtual int getIndex() = 0;
    virtual void takeSnapshot(std::function<void(int errorCode, void* image)> callback) = 0;
    // A null configuration means a time-out of 5000 ms.
    virtual void enableAccurateSeek(bool enable, KivoAccurateSeekConfig* config) = 0;
    virtual void setNetworkResourceMaxCache(unsigned int time, unsigned int size) = 0;
    // Allocated with new; the caller deletes it.
    virtual KivoNetworkResourceCache* getNetworkResourceCache() = 0;
    virtual void setNetworkBufferThreshold(unsigned int threshold) = 0;

  protected:
    virtual ~IKivoMediaPlayer() = default;
};

class IKivoAudioEffectPlayer {
  public:
    virtual void setEventHandler(std::shared_ptr<IKivoAudioEffectPlayerEventHandler> handler) = 0;
    // An empty path goes to the library as a null text.
    virtual void start(unsigned int audioEffectID,
                       const std::string& path,
                       KivoAudioEffectPlayConfig* config) = 0;
    virtual void stop(unsigned int audioEffectID) = 0;
    virtual void pause(unsigned int audioEffectID) = 0;
    virtual void resume(unsigned int audioEffectID) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void seekTo(unsigned int audioEffectID,
                        unsigned long long millisecond,
                        std::function<void(int errorCode)> callback) = 0;
    virtual void setVolume(unsigned int audioEffectID, int volume) = 0;
    virtual void setVolumeAll(int volume) = 0;
    virtual unsigned long long getTotalDuration(unsigned int audioEffectID) = 0;
    virtual unsigned long long getCurrentProgress(unsigned int audioEffectID) = 0;
    virtual void loadResource(unsigned int audioEffectID,
                              const std::string& path,
                              std::function<void(int errorCode)> callback) = 0;
    virtual void unloadResource(unsigned int audioEffectID) = 0;
    virtual int getIndex() = 0;

  protected:
    virtual ~IKivoAudioEffectPlayer() = default;
};

}  // namespace STRATA
}  // namespace KIVO
