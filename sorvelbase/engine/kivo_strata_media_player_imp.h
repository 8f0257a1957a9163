// The one object per library player index behind IKivoMediaPlayer and
// IKivoAudioEffectPlayer. The callback centre owns them (its two player maps)
// and calls their kivo_on_* entries on the engine library's threads after
// looking the player up by index.
//
// Each object has one mutex guarding its handlers and stored callbacks. It
// is held only to copy or replace them: listeners and callbacks run after it
// is released, so one that calls the player back (or a handler setter on the
// main thread meanwhile) cannot deadlock.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/kivo_strata_convert.h"
#include "engine/kivo_strata_engine_bridge.h"
#include "engine/kivo_strata_media_player.h"
#include "engine/kivo_strata_result_map.h"

namespace KIVO {
namespace STRATA {

class KivoStrataMediaPlayerImp : public IKivoMediaPlayer {
  public:
    explicit KivoStrataMediaPlayerImp(int index) : m_seekCallbacks(true), m_index(index) {}
    ~KivoStrataMediaPlayerImp() override = default;

    void setEventHandler(std::shared_ptr<IKivoMediaPlayerEventHandler> handler) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_eventHandler = handler;
    }

    void setVideoHandler(std::shared_ptr<IKivoMediaPlayerVideoHandler> handler,
                         KivoVideoFrameFormat format) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        bridge()->mediaPlayerEnableVideoData(handler != nullptr,
                                             static_cast<kivo_video_frame_format>(format), m_index);
        m_videoHandler = std::move(handler);
    }

    void setAudioHandler(std::shared_ptr<IKivoMediaPlayerAudioHandler> handler) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        bridge()->mediaPlayerEnableAudioData(handler != nullptr, m_index);
        m_audioHandler = std::move(handler);
    }

    // The callback is stored before the library call, so a result the
    // library gives at once still finds it.
    void loadResource(const std::string& path, std::function<void(int)> callback) override {
        if (callback) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_loadResourceCallback = std::move(callback);
        }
        bridge()->mediaPlayerPreload(path.c_str(), m_index);
    }

    void start() override { bridge()->mediaPlayerStart(m_index); }
    void stop() override { bridge()->mediaPlayerStop(m_index); }
    void pause() override { bridge()->mediaPlayerPause(m_index); }
    void resume() override { bridge()->mediaPlayerResume(m_index); }

    void seekTo(unsigned long long millisecond, std::function<void(int)> callback) override {
        const int seq = bridge()->mediaPlayerSeekTo(millisecond, m_index);
        if (seq > 0)
            m_seekCallbacks.insert(seq, std::move(callback));
    }

    void enableRepeat(bool enable) override { bridge()->mediaPlayerEnableRepeat(enable, m_index); }
    void enableAux(bool enable) override { bridge()->mediaPlayerEnableAUX(enable, m_index); }
    void muteLocalAudio(bool mute) override { bridge()->mediaPlayerMuteLocal(mute, m_index); }

    void setPlayerCanvas(KivoCanvas* canvas) override {
        kivo_canvas library{};
        if (canvas)
            library = KivoStrataConvert::O2ICanvas(*canvas);
        bridge()->mediaPlayerSetPlayerCanvas(canvas ? &library : nullptr, m_index);
    }

    void setVolume(int volume) override { bridge()->mediaPlayerSetVolume(volume, m_index); }
    void setPlayVolume(int volume) override { bridge()->mediaPlayerSetPlayVolume(volume, m_index); }
    void setPublishVolume(int volume) override {
        bridge()->mediaPlayerSetPublishVolume(volume, m_index);
    }
    void setProgressInterval(unsigned long long millisecond) override {
        bridge()->mediaPlayerSetProgressInterval(millisecond, m_index);
    }
    int getPlayVolume() override { return bridge()->mediaPlayerGetPlayVolume(m_index); }
    int getPublishVolume() override { return bridge()->mediaPlayerGetPublishVolume(m_index); }
    unsigned long long getTotalDuration() override {
        return bridge()->mediaPlayerGetTotalDuration(m_index);
    }
    unsigned long long getCurrentProgress() override {
        return bridge()->mediaPlayerGetCurrentProgress(m_index);
    }
    unsigned int getAudioTrackCount() override {
        return bridge()->mediaPlayerGetAudioTrackCount(m_index);
    }
    void setAudioTrackIndex(unsigned int index) override {
        bridge()->mediaPlayerSetAudioTrackIndex(index, m_index);
    }
    void setVoiceChangerParam(KivoMediaPlayerAudioChannel channel, float pitch) override {
        bridge()->mediaPlayerSetVoiceChangerParam(
            static_cast<kivo_media_player_audio_channel>(channel), pitch, m_index);
    }
    KivoMediaPlayerState getCurrentState() override {
        return static_cast<KivoMediaPlayerState>(bridge()->mediaPlayerGetCurrentState(m_index));
    }
    int getIndex() override { return m_index; }

    void takeSnapshot(std::function<void(int, void*)> callback) override {
        if (callback) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_snapshotCallback = std::move(callback);
        }
        bridge()->takeSnapshot(m_index);
    }

    void enableAccurateSeek(bool enable, KivoAccurateSeekConfig* config) override {
        kivo_accurate_seek_config library;
        library.time_out = config ? config->timeout : kDefaultAccurateSeekTimeoutMs;
        bridge()->mediaPlayerEnableAccurateSeek(enable, &library, m_index);
    }

    void setNetworkResourceMaxCache(unsigned int time, unsigned int size) override {
        bridge()->mediaPlayerSetNetWorkResourceMaxCache(time, size, m_index);
    }

    KivoNetworkResourceCache* getNetworkResourceCache() override {
        kivo_network_resource_cache library;
        std::memset(&library, 0, sizeof(library));
        bridge()->mediaPlayerGetNetWorkResourceCache(&library, m_index);
        KivoNetworkResourceCache* cache = new KivoNetworkResourceCache;
        cache->time = library.time;
        cache->size = library.size;
        return cache;
    }

    void setNetworkBufferThreshold(unsigned int threshold) override {
        bridge()->mediaPlayerSetNetWorkBufferThreshold(threshold, m_index);
    }

    // ---- from the callback centre, on engine threads ----

    void kivo_on_media_player_state_update(kivo_media_player_state state, int errorCode) {
        if (auto handler = eventHandler())
            handler->onMediaPlayerStateUpdate(this, static_cast<KivoMediaPlayerState>(state),
                                              errorCode);
    }
    void kivo_on_media_player_network_event(kivo_media_player_network_event event) {
        if (auto handler = eventHandler())
            handler->onMediaPlayerNetworkEvent(this, static_cast<KivoMediaPlayerNetworkEvent>(event));
    }
    void kivo_on_media_player_playing_progress(unsigned long long millisecond) {
        if (auto handler = eventHandler())
            handler->onMediaPlayerPlayingProgress(this, millisecond);
    }
    void kivo_on_media_player_recv_sei(const unsigned char* data, unsigned int length) {
        if (auto handler = eventHandler())
            handler->onMediaPlayerRecvSEI(this, data, length);
    }
    void kivo_on_mediaplayer_seek_to_result(int seq, int errorCode) {
        m_seekCallbacks.answer(seq, errorCode);
    }
    void kivo_on_mediaplayer_load_file_result(int errorCode) {
        if (auto callback = copied(m_loadResourceCallback))
            callback(errorCode);
    }
    void kivo_on_media_player_audio_frame(const unsigned char* data,
                                          unsigned int length,
                                          kivo_audio_frame_param param) {
        if (auto handler = copied(m_audioHandler))
            handler->onAudioFrame(this, data, length, KivoStrataConvert::I2OAudioFrameParam(param));
    }
    void kivo_on_media_player_video_frame(const unsigned char** data,
                                          unsigned int* lengths,
                                          kivo_video_frame_param param) {
        if (auto handler = copied(m_videoHandler))
            handler->onVideoFrame(this, data, lengths, KivoStrataConvert::I2OVideoFrameParam(param));
    }
    void kivo_on_media_player_take_snapshot_result(int errorCode, void* image) {
        if (auto callback = copied(m_snapshotCallback))
            callback(errorCode, image);
    }

  private:
    static constexpr unsigned long long kDefaultAccurateSeekTimeoutMs = 5000;

    static KivoStrataEngineBridge* bridge() { return KivoStrataEngineBridge::GetInstance(); }

    std::shared_ptr<IKivoMediaPlayerEventHandler> eventHandler() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_eventHandler.lock();
    }
    // A copy of a guarded member, taken under the lock and used after it.
    template <typename T>
    T copied(const T& member) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return member;
    }

    std::shared_ptr<IKivoMediaPlayerVideoHandler> m_videoHandler;
    std::weak_ptr<IKivoMediaPlayerEventHandler> m_eventHandler;
    std::shared_ptr<IKivoMediaPlayerAudioHandler> m_audioHandler;
    std::function<void(int)> m_loadResourceCallback;
    std::function<void(int, void*)> m_snapshotCallback;
    KivoResultMap<int, int> m_seekCallbacks;
    std::mutex m_mutex;
    const int m_index;
};

class KivoStrataAudioEffectPlayerImp : public IKivoAudioEffectPlayer {
  public:
    explicit KivoStrataAudioEffectPlayerImp(int index)
        : m_loadResourceCallbacks(true), m_seekCallbacks(true), m_index(index) {}
    ~KivoStrataAudioEffectPlayerImp() override = default;

    void setEventHandler(std::shared_ptr<IKivoAudioEffectPlayerEventHandler> handler) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_eventHandler = handler;
    }

    void start(unsigned int id, const std::string& path, KivoAudioEffectPlayConfig* config) override {
        kivo_audio_effect_play_config library;
        std::memset(&library, 0, sizeof(library));
        if (config) {
            library.play_count = config->playCount;
            library.is_publish_out = config->isPublishOut ? 1 : 0;
        }
        bridge()->audioEffectPlayerStart(id, path.empty() ? nullptr : path.c_str(),
                                         config ? &library : nullptr, m_index);
    }
    void stop(unsigned int id) override { bridge()->audioEffectPlayerStop(id, m_index); }
    void pause(unsigned int id) override { bridge()->audioEffectPlayerPause(id, m_index); }
    void resume(unsigned int id) override { bridge()->audioEffectPlayerResume(id, m_index); }
    void stopAll() override { bridge()->audioEffectPlayerStopAll(m_index); }
    void pauseAll() override { bridge()->audioEffectPlayerPauseAll(m_index); }
    void resumeAll() override { bridge()->audioEffectPlayerResumeAll(m_index); }

    void seekTo(unsigned int id, unsigned long long millisecond,
                std::function<void(int)> callback) override {
        const int seq = bridge()->audioEffectPlayerSeekTo(id, millisecond, m_index);
        if (seq > 0)
            m_seekCallbacks.insert(seq, std::move(callback));
    }
    void setVolume(unsigned int id, int volume) override {
        bridge()->audioEffectPlayerSetVolume(id, volume, m_index);
    }
    void setVolumeAll(int volume) override { bridge()->audioEffectPlayerSetVolumeAll(volume, m_index); }
    unsigned long long getTotalDuration(unsigned int id) override {
        return bridge()->audioEffectPlayerGetTotalDuration(id, m_index);
    }
    unsigned long long getCurrentProgress(unsigned int id) override {
        return bridge()->audioEffectPlayerGetCurrentProgress(id, m_index);
    }
    void loadResource(unsigned int id, const std::string& path,
                      std::function<void(int)> callback) override {
        const int seq = bridge()->audioEffectPlayerLoadResource(id, path.c_str(), m_index);
        if (seq > 0)
            m_loadResourceCallbacks.insert(seq, std::move(callback));
    }
    void unloadResource(unsigned int id) override {
        bridge()->audioEffectPlayerUnloadResource(id, m_index);
    }
    int getIndex() override { return m_index; }

    // ---- from the callback centre, on engine threads ----

    void kivo_on_audio_effect_play_state_update(unsigned int id,
                                                kivo_audio_effect_play_state state,
                                                int errorCode) {
        std::shared_ptr<IKivoAudioEffectPlayerEventHandler> handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            handler = m_eventHandler.lock();
        }
        if (handler)
            handler->onAudioEffectPlayStateUpdate(this, id, static_cast<KivoAudioEffectPlayState>(state),
                                                  errorCode);
    }
    void kivo_on_audio_effect_player_load_resource(int seq, int errorCode) {
        m_loadResourceCallbacks.answer(seq, errorCode);
    }
    void kivo_on_audio_effect_player_seek_to(int seq, int errorCode) {
        m_seekCallbacks.answer(seq, errorCode);
    }

  private:
    static KivoStrataEngineBridge* bridge() { return KivoStrataEngineBridge::GetInstance(); }

    std::weak_ptr<IKivoAudioEffectPlayerEventHandler> m_eventHandler;
    KivoResultMap<int, int> m_loadResourceCallbacks;
    KivoResultMap<int, int> m_seekCallbacks;
    std::mutex m_mutex;
    const int m_index;
};

}  // namespace STRATA
}  // namespace KIVO
