// KivoInternalCallbackCenter: the one receiver of the engine library's
// callbacks. For each library callback it has a static function of the same
// name that converts the library's records (KivoStrataConvert; a null text
// is empty, a null list is empty), finds the receiver and calls it, on the
// library's thread: the installed listeners (kivo_strata_event_handler.h),
// the result callbacks the engine's operations left behind, and the player
// objects (kivo_strata_media_player_imp.h).
//
// Ownership: the centre holds strong references to its listeners and is the
// only owner of the player objects. Nothing it holds goes to the library: the
// library gets the static functions and the centre's address as context.
//
// Threads: every member has its own mutex, held only to copy, replace,
// insert or erase; nothing is called with a lock held, so a receiver may
// call the engine or the centre again, and no two of the centre's locks are
// held at once. A listener replaced while one of its calls runs lives until
// that call returns. One process-wide object (KivoSingleton), never
// destroyed.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/kivo_singleton.h"
#include "engine/kivo_strata_convert.h"
#include "engine/kivo_strata_engine_bridge.h"
#include "engine/kivo_strata_event_handler.h"
#include "engine/kivo_strata_media_player_imp.h"
#include "engine/kivo_strata_result_map.h"

namespace KIVO {
namespace STRATA {

// A member and the mutex that guards it alone.
template <typename T>
class KivoGuarded {
  public:
    // The copy is made under the lock and handed out, so for a shared_ptr the caller holds a
    // strong reference of its own and can use the listener after the lock is gone, even if set()
    // replaces it meanwhile. Returning a reference to m_value instead would let another thread
    // change it under the reader.
    T get() const {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_value;
    }
    void set(T value) {
        // Declared before the inner block so that it is destroyed after the lock_guard. A
        // listener's destructor can run code that calls the centre or waits for another thread,
        // and that must not happen while the mutex is held.
        T old;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            old = std::move(m_value);
            m_value = std::move(value);
        }
        // `old` (perhaps the last reference to a listener) goes outside the lock.
    }
    // Reads and empties the member in one locked step, so of two threads that call it at the same
    // time one gets the stored value and the other an empty one. A get() followed by set(T())
    // would let both see it. kivo_on_engine_uninit relies on this to run the completion callback
    // once.
    T take() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        T value = std::move(m_value);
        // A moved-from std::function is valid but its content is unspecified, so the member is
        // reset explicitly. Without this line a later take() might find something callable again.
        m_value = T();
        return value;
    }

  private:
    T m_value{};
    // It is mutable because the const get() has to lock it too. Each KivoGuarded has its own, so
    // copying or replacing one listener does not hold up access to another.
    mutable std::recursive_mutex m_mutex;
};

// Player objects by library index. An index already present keeps its object.
template <typename Player>
class KivoPlayerMap {
  public:
    // emplace leaves an index that is already mapped alone: with player A at 3, insert(3, B) keeps
    // A and does not store B. The caller is not told, so to replace a player the index has to be
    // erased first.
    void insert(int index, std::shared_ptr<Player> player) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_players.emplace(index, std::move(player));
    }
    // An unknown index gives an empty pointer, which the static player callbacks test before they
    // forward. A found player comes back as a strong reference, so it survives an erase() on
    // another thread until the caller lets go of it.
    std::shared_ptr<Player> get(int index) const {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto found = m_players.find(index);
        return found == m_players.end() ? nullptr : found->second;
    }
    std::shared_ptr<Player> erase(int index) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // get() locks m_mutex a second time on the same thread, which is why the mutex is
        // recursive; with a plain std::mutex this call would be undefined behaviour, typically a
        // deadlock. Holding the lock over both steps also keeps another thread from changing the
        // entry between lookup and removal.
        std::shared_ptr<Player> player = get(index);
        m_players.erase(index);
        // The returned reference keeps the object alive past the removal. If it is the last one,
        // the player is destroyed in the caller, after the lock is released. For an unknown index
        // the pointer is empty and nothing was removed.
        return player;
    }
    void clear() {
        // The contents are swapped into a local that sits outside the locked block, so the players
        // are destroyed after the mutex is free. A player destructor that asks this map for an
        // index then finds it emptied by the swap, not half torn down.
        std::unordered_map<int, std::shared_ptr<Player>> players;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            players.swap(m_players);
        }
    }

  private:
    std::unordered_map<int, std::shared_ptr<Player>> m_players;
    mutable std::recursive_mutex m_mutex;
};

// A network-probe answer with its partial results copied, so it can wait for
// a callback stored later; view() points a KivoNetworkProbeResult at them.
struct KivoNetworkProbeAnswer {
    // Each flag says whether the record of the same name below was filled. The flags are needed
    // because the records are held by value, and a default record cannot be told from a real
    // answer that happens to have the same values.
    bool hasHttp = false, hasTcp = false, hasUdp = false, hasTraceroute = false;
    KivoNetworkProbeHttpResult http;
    KivoNetworkProbeTcpResult tcp;
    KivoNetworkProbeUdpResult udp;
    KivoNetworkProbeTracerouteResult traceroute;

    // Parts that are absent become null pointers and the others point into this object, so the
    // result is usable only while this answer lives and stays where it is. With only hasTcp set,
    // for instance, tcpProbeResult is &tcp and the other three pointers are null.
    KivoNetworkProbeResult view() {
        KivoNetworkProbeResult result;
        result.httpProbeResult = hasHttp ? &http : nullptr;
        result.tcpProbeResult = hasTcp ? &tcp : nullptr;
        result.udpProbeResult = hasUdp ? &udp : nullptr;
        result.tracerouteResult = hasTraceroute ? &traceroute : nullptr;
        return result;
    }
};

class KivoInternalCallbackCenter {
  public:
    // Result maps by what the callback is given: a code, a code and a text...
    using CodeResults = KivoResultMap<int, int>;
    using TextResults = KivoResultMap<int, int, std::string>;
    using BroadcastResults = KivoResultMap<int, int, unsigned long long>;
    using ChannelSnapshots = KivoResultMap<int, int, void*>;          // by publish channel
    using StreamSnapshots = KivoResultMap<std::string, int, void*>;   // by stream ID
    using ProbeCallback = std::function<void(int, const KivoNetworkProbeResult&)>;

    // Ten of the thirteen result maps are constructed with true. The two snapshot maps, whose keys
    // are a channel and a stream ID, and the connectivity map are left to their default
    // construction. A new map has to be put in one of the two groups deliberately, as forgetting
    // it here compiles.
    KivoInternalCallbackCenter()
        : m_roomSetRoomExtraInfo(true),
          m_publisherSetStreamExtraInfo(true),
          m_publisherUpdateCdnUrl(true),
          m_imSendBroadcastMessage(true),
          m_imSendBarrageMessage(true),
          m_imSendCustomCommand(true),
          m_mixerStart(true),
          m_mixerStop(true),
          m_networkProbeResult(true),
          m_uploadLogResult(true) {}

    // ---- life cycle ----

    // 86 registrations: engine-uninit with a null context first (the one
    // that unregisterCallback leaves), then every other one with the centre
    // as context.
    void registerCallback() {
        // Engine-uninit is registered by hand and kept out of registrations(), because
        // unregisterCallback clears whatever that list contains. The library's shutdown notice has
        // to get through even after that, since it is what runs the destroy completion callback.
        KivoStrataEngineBridge* bridge = KivoStrataEngineBridge::GetInstance();
        bridge->registerEngineUninitCallback(fn(&kivo_on_engine_uninit), nullptr);
        // Each entry's method pointer is called on the bridge with the untyped function pointer.
        // The callbacks leave the context argument unused and find the centre through center(), so
        // the pointer passed here does not decide which centre receives a call.
        for (const Registration& registration : registrations())
            (bridge->*registration.method)(registration.callback, this);
    }

    // Nulls to every registration but engine-uninit, and to the two that the
    // centre never makes (87 in all).
    void unregisterCallback() {
        KivoStrataEngineBridge* bridge = KivoStrataEngineBridge::GetInstance();
        // It walks the same list as registerCallback, so an entry added to registrations() is both
        // set and cleared without further code in either method.
        for (const Registration& registration : registrations())
            (bridge->*registration.method)(nullptr, nullptr);
        // These two have no entry in registrations(), so the loop does not reach them and they are
        // cleared by name.
        bridge->registerAudioRouteChangeCallback(nullptr, nullptr);
        bridge->registerAutoMixerSoundLevelUpdateCallback(nullptr, nullptr);
    }

    // This registration is neither in registrations() nor among the two that unregisterCallback
    // clears by name, so unregisterCallback leaves it as it is. Whoever wants it cleared has to
    // call this method as well.
    void unRegisterApiCalledResultCallback() {
        KivoStrataEngineBridge::GetInstance()->registerOnApiCalledResultCallback(nullptr, nullptr);
    }

    // Drops everything held but the destroy completion callback; dropped
    // result callbacks are never called.
    void clearHandlerData() {
        // The members are emptied one after the other, each under its own lock, so the whole is
        // not atomic. A callback that arrives in between may find the event listener gone and a
        // player still there. The callbacks that forward to a listener or player test for an empty
        // pointer, so such a mixed state means a dropped call and not a null dereference.
        m_eventHandler.set(nullptr);
        m_roomSetRoomExtraInfo.clear();
        m_publisherSetStreamExtraInfo.clear();
        m_publisherUpdateCdnUrl.clear();
        m_publisherTakeSnapshot.clear();
        m_playerTakeSnapshot.clear();
        m_imSendBroadcastMessage.clear();
        m_imSendBarrageMessage.clear();
        m_imSendCustomCommand.clear();
        m_mixerStart.clear();
        m_mixerStop.clear();
        // Players end here, except one that a running callback or a caller of the getter still
        // holds; that one ends when its last reference is let go.
        m_mediaPlayers.clear();
        m_audioEffectPlayers.clear();
        m_customVideoRenderHandler.set(nullptr);
        m_customVideoProcessHandler.set(nullptr);
        m_customVideoCaptureHandler.set(nullptr);
        m_audioDataHandler.set(nullptr);
        m_audioMixingHandler.set(nullptr);
        m_dataRecordEventHandler.set(nullptr);
        m_customAudioProcessHandler.set(nullptr);
        m_testNetworkConnectivity.clear();
        m_networkProbeResult.clear();
        m_uploadLogResult.clear();
    }

    // clearHandlerData spares this value because kivo_on_engine_uninit has yet to take it out and
    // run it. Setting it again before then replaces the earlier callback, which the centre does
    // not call any more; setting an empty function cancels it.
    void setKivoDestroyCompletionCallback(std::function<void()> callback) {
        m_destroyCompletion.set(std::move(callback));
    }
    // Returns a copy and leaves the stored callback in place. A caller that runs the copy
    // therefore does not keep kivo_on_engine_uninit from running the stored one later.
    std::function<void()> getKivoDestroyCompletionCallback() const {
        return m_destroyCompletion.get();
    }

    // ---- listeners (an empty pointer clears) ----

#define KIVO_CENTER_LISTENER(Interface, member)                                              \
    void set##Interface(std::shared_ptr<Interface> handler) { member.set(std::move(handler)); } \
    std::shared_ptr<Interface> get##Interface() const { return member.get(); }
    // The macro names both methods after the interface, so this line yields setIKivoEventHandler
    // and getIKivoEventHandler. The getter hands out a strong reference, and the setter lets go of
    // the previous listener through KivoGuarded::set. A new kind of listener needs a line here, a
    // member at the end of the class and a line in clearHandlerData; without the last it would
    // outlive the cleanup.
    KIVO_CENTER_LISTENER(IKivoEventHandler, m_eventHandler)
    KIVO_CENTER_LISTENER(IKivoCustomVideoRenderHandler, m_customVideoRenderHandler)
    KIVO_CENTER_LISTENER(IKivoCustomVideoProcessHandler, m_customVideoProcessHandler)
    KIVO_CENTER_LISTENER(IKivoCustomVideoCaptureHandler, m_customVideoCaptureHandler)
    KIVO_CENTER_LISTENER(IKivoAudioDataHandler, m_audioDataHandler)
    KIVO_CENTER_LISTENER(IKivoAudioMixingHandler, m_audioMixingHandler)
    KIVO_CENTER_LISTENER(IKivoDataRecordEventHandler, m_dataRecordEventHandler)
    KIVO_CENTER_LISTENER(IKivoCustomAudioProcessHandler, m_customAudioProcessHandler)
#undef KIVO_CENTER_LISTENER

    // ---- result callbacks: insert, get, erase per map ----

#define KIVO_CENTER_RESULTS(Stem, Map, member)                                            \
    void insertKivo##Stem##Callback(const Map::KeyType& key, Map::Callback callback) {        \
        member.insert(key, std::move(callback));                                              \
    }                                                                                         \
    Map::Callback getKivo##Stem##Callback(const Map::KeyType& key) const {                    \
        return member.get(key);                                                               \
    }                                                                                         \
    Map::Callback eraseKivo##Stem##Callback(const Map::KeyType& key) { return member.erase(key); }
    KIVO_CENTER_RESULTS(UploadLogResult, CodeResults, m_uploadLogResult)
    KIVO_CENTER_RESULTS(RoomSetRoomExtraInfo, CodeResults, m_roomSetRoomExtraInfo)
    KIVO_CENTER_RESULTS(PublisherSetStreamExtraInfo, CodeResults, m_publisherSetStreamExtraInfo)
    KIVO_CENTER_RESULTS(PublisherUpdateCdnUrl, CodeResults, m_publisherUpdateCdnUrl)
    KIVO_CENTER_RESULTS(PublisherTakeSnapshot, ChannelSnapshots, m_publisherTakeSnapshot)
    KIVO_CENTER_RESULTS(PlayerTakeSnapshot, StreamSnapshots, m_playerTakeSnapshot)
    KIVO_CENTER_RESULTS(IMSendBroadcastMessage, BroadcastResults, m_imSendBroadcastMessage)
    KIVO_CENTER_RESULTS(IMSendBarrageMessage, TextResults, m_imSendBarrageMessage)
    KIVO_CENTER_RESULTS(IMSendCustomCommand, CodeResults, m_imSendCustomCommand)
    KIVO_CENTER_RESULTS(MixerStart, TextResults, m_mixerStart)
    KIVO_CENTER_RESULTS(MixerStop, CodeResults, m_mixerStop)
#undef KIVO_CENTER_RESULTS

    void insertKivoNetworkProbeResultCallback(int seq, ProbeCallback callback) {
        // An empty callback is turned away here because the lambda below is itself callable
        // whatever it wraps. Stored around an empty function, it would look like a valid entry and
        // throw std::bad_function_call when the answer came.
        if (!callback)
            return;
        // The map stores functions that take a KivoNetworkProbeAnswer by value, so the user's
        // callback is wrapped. `answer` is the lambda's own parameter and lives until the callback
        // returns, which keeps the pointers made by view() valid for that time and no longer. A
        // callback that wants the partial results later has to copy them.
        m_networkProbeResult.insert(seq, [callback](int code, KivoNetworkProbeAnswer answer) {
            callback(code, answer.view());
        });
    }
    // What comes back is a new wrapper around the stored function, not the callable that was
    // inserted. If the map gives nothing callable, probeCallback passes that on as an empty
    // function, which the caller can test.
    ProbeCallback getKivoNetworkProbeResultCallback(int seq) const {
        return probeCallback(m_networkProbeResult.get(seq));
    }
    // The wrapper holds its own copy of the function that the map gave up, so it can still be
    // called after the entry is gone.
    ProbeCallback eraseKivoNetworkProbeResultCallback(int seq) {
        return probeCallback(m_networkProbeResult.erase(seq));
    }
    // This result record is passed by value, so unlike the probe callbacks the stored function can
    // be handed out as it is, without a wrapper that rebuilds pointers.
    std::function<void(int, KivoTestNetworkConnectivityResult)> getKivoTestNetworkConnectivityCallback(
        int seq) const {
        return m_testNetworkConnectivity.get(seq);
    }
    std::function<void(int, KivoTestNetworkConnectivityResult)>
    eraseKivoTestNetworkConnectivityCallback(int seq) {
        return m_testNetworkConnectivity.erase(seq);
    }

    // ---- player objects ----

    void insertKivoStrataMediaPlayerImp(int index, std::shared_ptr<KivoStrataMediaPlayerImp> player) {
        // An entry that exists wins over the new one, so if an index is used again while its old
        // player is still mapped, the library's callbacks keep going to the old object. Erase the
        // index before its successor is inserted.
        m_mediaPlayers.insert(index, std::move(player));
    }
    std::shared_ptr<KivoStrataMediaPlayerImp> getKivoStrataMediaPlayerImp(int index) const {
        return m_mediaPlayers.get(index);
    }
    // Once the index is erased, later callbacks for it are ignored. A callback that is already
    // past its lookup finishes on its own reference, so the returned pointer need not be the last
    // one and the player may live a little longer than it.
    std::shared_ptr<KivoStrataMediaPlayerImp> eraseKivoStrataMediaPlayerImp(int index) {
        return m_mediaPlayers.erase(index);
    }
    // Effect players have a map of their own, so index 0 here and index 0 among the media players
    // are two different objects. Looking in the wrong map finds nothing or a player of the other
    // kind's number.
    void insertKivoStrataAudioEffectPlayerImp(int index,
                                              std::shared_ptr<KivoStrataAudioEffectPlayerImp> player) {
        m_audioEffectPlayers.insert(index, std::move(player));
    }
    std::shared_ptr<KivoStrataAudioEffectPlayerImp> getKivoStrataAudioEffectPlayerImp(int index) const {
        return m_audioEffectPlayers.get(index);
    }
    std::shared_ptr<KivoStrataAudioEffectPlayerImp> eraseKivoStrataAudioEffectPlayerImp(int index) {
        return m_audioEffectPlayers.erase(index);
    }

    // ---- the library's callbacks: events ----

    static void kivo_on_debug_error(int code, const char* funcName, const char* info, void*) {
        // The event callbacks follow this pattern: take a strong reference, drop the event if
        // there is no listener, convert, call. The reference lives for the whole if statement, so
        // the listener cannot be destroyed during its own call even if it is replaced from another
        // thread or from inside the call. Texts reach the listener in converted form, not as the
        // library's pointers.
        if (auto handler = eventHandler())
            handler->onDebugError(code, text::fromLibrary(funcName), text::fromLibrary(info));
    }
    static void kivo_on_engine_state_update(kivo_engine_state state, void*) {
        // The enumeration is cast and not mapped through a table, so the library's type and the
        // public one must give the same numbers the same meaning. The same condition holds for the
        // other enumeration casts in this class; a value inserted on one side alone shifts the
        // meaning without a compile error.
        if (auto handler = eventHandler())
            handler->onEngineStateUpdate(static_cast<KivoEngineState>(state));
    }
    static void kivo_on_room_stream_update(const char* roomID, kivo_update_type type,
                                           const kivo_stream* streams, unsigned int count,
                                           const char* extendedData, void*) {
        // Leaving early when nobody listens saves converting the whole stream list.
        auto handler = eventHandler();
        if (!handler)
            return;
        const std::string room = text::fromLibrary(roomID);
        const std::vector<KivoStream> list = toList(streams, count, &KivoStrataConvert::I2OStream);
        const KivoUpdateType updateType = static_cast<KivoUpdateType>(type);
        // The listener has two overloads and both are called for one library update, the one with
        // the extended data first. A listener that implements both sees the same change twice and
        // must not count it as two. The list is converted once and serves both calls.
        handler->onRoomStreamUpdate(room, updateType, list, text::fromLibrary(extendedData));
        handler->onRoomStreamUpdate(room, updateType, list);
    }
    static void kivo_on_room_stream_extra_info_update(const char* roomID, const kivo_stream* streams,
                                                      unsigned int count, void*) {
        // A null stream list does not suppress the event. The listener is called with an empty
        // vector, because toList looks at the pointer before it looks at the count.
        if (auto handler = eventHandler())
            handler->onRoomStreamExtraInfoUpdate(
                text::fromLibrary(roomID), toList(streams, count, &KivoStrataConvert::I2OStream));
    }
    static void kivo_on_room_state_update(const char* roomID, kivo_room_state state, int code,
                                          const char* extendedData, void*) {
        if (auto handler = eventHandler())
            handler->onRoomStateUpdate(text::fromLibrary(roomID), static_cast<KivoRoomState>(state),
                                       code, text::fromLibrary(extendedData));
    }
    static void kivo_on_user_update(const char* roomID, kivo_update_type type, const kivo_user* users,
                                    unsigned int count, void*) {
        if (auto handler = eventHandler())
            handler->onRoomUserUpdate(text::fromLibrary(roomID), static_cast<KivoUpdateType>(type),
                                      toList(users, count, &KivoStrataConvert::I2OUser));
    }
    static void kivo_on_room_online_user_count_update(const char* roomID, int count, void*) {
        if (auto handler = eventHandler())
            handler->onRoomOnlineUserCountUpdate(text::fromLibrary(roomID), count);
    }
    static void kivo_on_room_extra_info_update(const char* roomID, const kivo_room_extra_info* infos,
                                               unsigned int count, void*) {
        if (auto handler = eventHandler())
            handler->onRoomExtraInfoUpdate(text::fromLibrary(roomID),
                                           toList(infos, count, &KivoStrataConvert::I2ORoomExtraInfo));
    }
    static void kivo_on_publisher_state_update(const char* streamID, kivo_publisher_state state,
                                               int code, const char* extendedData, void*) {
        if (auto handler = eventHandler())
            handler->onPublisherStateUpdate(text::fromLibrary(streamID),
                                            static_cast<KivoPublisherState>(state), code,
                                            text::fromLibrary(extendedData));
    }
    static void kivo_on_publisher_quality_update(const char* streamID,
                                                 kivo_publish_stream_quality quality, void*) {
        if (auto handler = eventHandler())
            handler->onPublisherQualityUpdate(text::fromLibrary(streamID),
                                              KivoStrataConvert::I2OPushlishQuality(quality));
    }
    // Unlike the two video first-frame events that follow, this one carries no channel, so a
    // listener cannot tell from the call itself which channel it concerns.
    static void kivo_on_publisher_captured_audio_first_frame(void*) {
        if (auto handler = eventHandler())
            handler->onPublisherCapturedAudioFirstFrame();
    }
    static void kivo_on_publisher_captured_video_first_frame(kivo_publish_channel channel, void*) {
        if (auto handler = eventHandler())
            handler->onPublisherCapturedVideoFirstFrame(static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_publisher_render_video_first_frame(kivo_publish_channel channel, void*) {
        if (auto handler = eventHandler())
            handler->onPublisherRenderVideoFirstFrame(static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_publisher_video_size_changed(int width, int height,
                                                     kivo_publish_channel channel, void*) {
        if (auto handler = eventHandler())
            handler->onPublisherVideoSizeChanged(width, height,
                                                 static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_publisher_relay_cdn_state_update(const char* streamID,
                                                         const kivo_stream_relay_cdn_info* infos,
                                                         unsigned int count, void*) {
        // The converter here is a private function of this class, where the stream and user lists
        // use functions of KivoStrataConvert. toList accepts either, as it just needs something it
        // can call with one element.
        if (auto handler = eventHandler())
            handler->onPublisherRelayCDNStateUpdate(text::fromLibrary(streamID),
                                                    toList(infos, count, &relayInfo));
    }
    static void kivo_on_player_state_update(const char* streamID, kivo_player_state state, int code,
                                            const char* extendedData, void*) {
        if (auto handler = eventHandler())
            handler->onPlayerStateUpdate(text::fromLibrary(streamID),
                                         static_cast<KivoPlayerState>(state), code,
                                         text::fromLibrary(extendedData));
    }
    static void kivo_on_player_quality_update(const char* streamID, kivo_play_stream_quality quality,
                                              void*) {
        if (auto handler = eventHandler())
            handler->onPlayerQualityUpdate(text::fromLibrary(streamID),
                                           KivoStrataConvert::I2OPlayQuality(quality));
    }
    static void kivo_on_player_media_event(const char* streamID, kivo_player_media_event event,
                                           void*) {
        if (auto handler = eventHandler())
            handler->onPlayerMediaEvent(text::fromLibrary(streamID),
                                        static_cast<KivoPlayerMediaEvent>(event));
    }
    static void kivo_on_player_recv_audio_first_frame(const char* streamID, void*) {
        if (auto handler = eventHandler())
            handler->onPlayerRecvAudioFirstFrame(text::fromLibrary(streamID));
    }
    static void kivo_on_player_recv_video_first_frame(const char* streamID, void*) {
        if (auto handler = eventHandler())
            handler->onPlayerRecvVideoFirstFrame(text::fromLibrary(streamID));
    }
    static void kivo_on_player_render_video_first_frame(const char* streamID, void*) {
        if (auto handler = eventHandler())
            handler->onPlayerRenderVideoFirstFrame(text::fromLibrary(streamID));
    }
    static void kivo_on_player_video_size_changed(const char* streamID, int width, int height,
                                                  void*) {
        if (auto handler = eventHandler())
            handler->onPlayerVideoSizeChanged(text::fromLibrary(streamID), width, height);
    }
    // The bytes are copied: the listener gets a buffer of its own for the call.
    static void kivo_on_player_recv_sei(const char* streamID, const unsigned char* data,
                                        unsigned int length, void*) {
        auto handler = eventHandler();
        if (!handler)
            return;
        // Stays empty for a null pointer and for a zero length. data() may then be null while the
        // length passed on is 0, so a listener has to look at the length before it reads. The
        // vector ends with this function, which means that a listener that keeps the bytes must
        // copy them.
        std::vector<unsigned char> bytes;
        if (data && length > 0)
            bytes.assign(data, data + length);
        handler->onPlayerRecvSEI(text::fromLibrary(streamID), bytes.data(),
                                 static_cast<unsigned int>(bytes.size()));
    }
    static void kivo_on_device_error(int code, const char* deviceName, void*) {
        if (auto handler = eventHandler())
            handler->onDeviceError(code, text::fromLibrary(deviceName));
    }
    static void kivo_on_audio_device_state_changed(kivo_update_type type,
                                                   kivo_audio_device_type deviceType,
                                                   kivo_device_info info, void*) {
        if (auto handler = eventHandler())
            handler->onAudioDeviceStateChanged(static_cast<KivoUpdateType>(type),
                                               static_cast<KivoAudioDeviceType>(deviceType),
                                               KivoStrataConvert::I2ODeviceInfo(info));
    }
    static void kivo_on_audio_device_volume_changed(kivo_audio_device_type deviceType,
                                                    const char* deviceID, int volume, void*) {
        if (auto handler = eventHandler())
            handler->onAudioDeviceVolumeChanged(static_cast<KivoAudioDeviceType>(deviceType),
                                                text::fromLibrary(deviceID), volume);
    }
    static void kivo_on_video_device_state_changed(kivo_update_type type, kivo_device_info info,
                                                   void*) {
        if (auto handler = eventHandler())
            handler->onVideoDeviceStateChanged(static_cast<KivoUpdateType>(type),
                                               KivoStrataConvert::I2ODeviceInfo(info));
    }
    static void kivo_on_remote_camera_state_update(const char* streamID,
                                                   kivo_remote_device_state state, void*) {
        if (auto handler = eventHandler())
            handler->onRemoteCameraStateUpdate(text::fromLibrary(streamID),
                                               static_cast<KivoRemoteDeviceState>(state));
    }
    static void kivo_on_remote_mic_state_update(const char* streamID, kivo_remote_device_state state,
                                                void*) {
        if (auto handler = eventHandler())
            handler->onRemoteMicStateUpdate(text::fromLibrary(streamID),
                                            static_cast<KivoRemoteDeviceState>(state));
    }
    static void kivo_on_captured_sound_level_update(const kivo_sound_level_info* info, void*) {
        auto handler = eventHandler();
        // A single record comes by pointer here, and a null one means there is no level to report,
        // so the listener is not called. The list callbacks differ: a null list still gives a
        // call, with an empty collection.
        if (handler && info)
            handler->onCapturedSoundLevelUpdate(info->sound_level);
    }
    // A stream named twice keeps its first level.
    static void kivo_on_remote_sound_level_update(const kivo_sound_level_info* infos,
                                                  unsigned int count, void*) {
        auto handler = eventHandler();
        if (!handler)
            return;
        std::unordered_map<std::string, float> levels;
        // The pointer test is part of the loop condition, so a null list skips the loop whatever
        // count says. emplace does not overwrite: for the entries a=10, b=20, a=30 the map ends as
        // a=10, b=20. Assigning through operator[] would keep 30 instead.
        for (unsigned int i = 0; infos && i < count; ++i)
            levels.emplace(text::readFrom(infos[i].stream_id), infos[i].sound_level);
        handler->onRemoteSoundLevelUpdate(levels);
    }
    static void kivo_on_captured_audio_spectrum_update(const kivo_audio_spectrum_info* info, void*) {
        auto handler = eventHandler();
        if (handler && info)
            handler->onCapturedAudioSpectrumUpdate(spectrum(*info));
    }
    static void kivo_on_remote_audio_spectrum_update(const kivo_audio_spectrum_info* infos,
                                                     unsigned int count, void*) {
        auto handler = eventHandler();
        if (!handler)
            return;
        std::unordered_map<std::string, std::vector<float>> spectrums;
        // Built like the sound levels, with the first entry of a stream winning. spectrum() copies
        // the floats, so the vectors in the map do not depend on the library's arrays.
        for (unsigned int i = 0; infos && i < count; ++i)
            spectrums.emplace(text::readFrom(infos[i].stream_id), spectrum(infos[i]));
        handler->onRemoteAudioSpectrumUpdate(spectrums);
    }
    static void kivo_on_im_recv_broadcast_message(const char* roomID,
                                                  const kivo_broadcast_message_info* messages,
                                                  unsigned int count, void*) {
        if (auto handler = eventHandler())
            handler->onIMRecvBroadcastMessage(text::fromLibrary(roomID),
                                              toList(messages, count, &broadcastMessage));
    }
    static void kivo_on_im_recv_barrage_message(const char* roomID,
                                                const kivo_barrage_message_info* messages,
                                                unsigned int count, void*) {
        if (auto handler = eventHandler())
            handler->onIMRecvBarrageMessage(text::fromLibrary(roomID),
                                            toList(messages, count, &barrageMessage));
    }
    static void kivo_on_im_recv_custom_command(const char* roomID, kivo_user fromUser,
                                               const char* command, void*) {
        if (auto handler = eventHandler())
            handler->onIMRecvCustomCommand(text::fromLibrary(roomID),
                                           KivoStrataConvert::I2OUser(fromUser),
                                           text::fromLibrary(command));
    }
    static void kivo_on_mixer_sound_level_update(const kivo_mixer_sound_level_info* levels,
                                                 unsigned int count, void*) {
        auto handler = eventHandler();
        if (!handler)
            return;
        std::unordered_map<unsigned int, float> map;
        // The key is the number in sound_level_id, not a stream ID as in
        // kivo_on_remote_sound_level_update. A number that occurs twice keeps its first level here
        // as well.
        for (unsigned int i = 0; levels && i < count; ++i)
            map.emplace(levels[i].sound_level_id, levels[i].sound_level);
        handler->onMixerSoundLevelUpdate(map);
    }
    static void kivo_on_mixer_relay_cdn_state_update(const char* taskID,
                                                     const kivo_stream_relay_cdn_info* infos,
                                                     unsigned int count, void*) {
        // The task ID takes the place that the stream ID has in the publisher's relay event; the
        // entries go through the same converter, so both events report a relay in the same form.
        if (auto handler = eventHandler())
            handler->onMixerRelayCDNStateUpdate(text::fromLibrary(taskID),
                                                toList(infos, count, &relayInfo));
    }
    static void kivo_on_performance_status_update(kivo_performance_status status, void*) {
        if (auto handler = eventHandler())
            handler->onPerformanceStatusUpdate(KivoStrataConvert::I2OPerformanceStatus(status));
    }
    static void kivo_on_network_mode_changed(kivo_network_mode mode, void*) {
        if (auto handler = eventHandler())
            handler->onNetworkModeChanged(static_cast<KivoNetworkMode>(mode));
    }
    static void kivo_on_network_speed_test_quality_update(kivo_network_speed_test_quality quality,
                                                          kivo_network_speed_test_type type, void*) {
        auto handler = eventHandler();
        if (!handler)
            return;
        // This record is copied field by field on the spot. A field added to the library's and the
        // public struct does not reach the listener until it gets a line here.
        KivoNetworkSpeedTestQuality converted;
        converted.connectCost = quality.connect_cost;
        converted.rtt = quality.rtt;
        converted.packetLostRate = quality.packet_lost_rate;
        handler->onNetworkSpeedTestQualityUpdate(converted,
                                                 static_cast<KivoNetworkSpeedTestType>(type));
    }
    static void kivo_on_network_speed_test_error(int code, kivo_network_speed_test_type type, void*) {
        if (auto handler = eventHandler())
            handler->onNetworkSpeedTestError(code, static_cast<KivoNetworkSpeedTestType>(type));
    }

    // ---- results ----

    static void kivo_on_upload_log_result(int seq, int code, void*) {
        // The result callbacks do not consult the event listener; they pass the key first and then
        // the callback's arguments to answer() on their map. The library's own order varies: seq
        // then code here, code before seq in the next ones. Both are int, so a swap would compile
        // and look up the wrong entry.
        center()->m_uploadLogResult.answer(seq, code);
    }
    static void kivo_on_room_set_room_extra_info_result(int code, const char*, const char*, int seq,
                                                        void*) {
        // The two text arguments are left unnamed and unused, as the sequence number is enough to
        // find the request.
        center()->m_roomSetRoomExtraInfo.answer(seq, code);
    }
    static void kivo_on_publisher_update_stream_extra_info_result(int code, int seq, void*) {
        center()->m_publisherSetStreamExtraInfo.answer(seq, code);
    }
    static void kivo_on_publisher_update_cdn_url_result(const char*, int code, int seq, void*) {
        center()->m_publisherUpdateCdnUrl.answer(seq, code);
    }
    static void kivo_on_publisher_take_snapshot_result(int code, kivo_publish_channel channel,
                                                       void* image, void*) {
        // A snapshot result carries no sequence number, so the channel's number serves as key and
        // two requests pending on the same channel share it. The image pointer is passed through
        // as it came; this function neither copies nor frees it.
        center()->m_publisherTakeSnapshot.answer(static_cast<int>(channel), code, image);
    }
    static void kivo_on_player_take_snapshot_result(int code, const char* streamID, void* image,
                                                    void*) {
        // The key is the converted stream ID, so it matches only an entry that was inserted under
        // the same text. A null streamID looks under the empty string.
        center()->m_playerTakeSnapshot.answer(text::fromLibrary(streamID), code, image);
    }
    static void kivo_on_im_send_broadcast_message_result(const char*, unsigned long long messageID,
                                                         int code, int seq, void*) {
        // A broadcast message's ID is a number and a barrage message's ID, in the next callback,
        // is text, which is why the two need different map types. The library gives code and then
        // seq after the ID, while answer() wants seq first.
        center()->m_imSendBroadcastMessage.answer(seq, code, messageID);
    }
    static void kivo_on_im_send_barrage_message_result(const char*, const char* messageID, int code,
                                                       int seq, void*) {
        center()->m_imSendBarrageMessage.answer(seq, code, text::fromLibrary(messageID));
    }
    static void kivo_on_im_send_custom_command_result(const char*, int code, int seq, void*) {
        center()->m_imSendCustomCommand.answer(seq, code);
    }
    static void kivo_on_mixer_start_result(int code, int seq, const char* extendedData, void*) {
        // The extended data is converted before it is handed to answer(), so what the map receives
        // does not point into the library's memory.
        center()->m_mixerStart.answer(seq, code, text::fromLibrary(extendedData));
    }
    static void kivo_on_mixer_stop_result(int code, int seq, void*) {
        center()->m_mixerStop.answer(seq, code);
    }
    // The partial results are copied before anything else: the library's
    // pointers are valid only during this call.
    static void kivo_on_network_probe_result(int seq, int code, kivo_network_probe_result result,
                                             void*) {
        // Starts with the four flags false, and each block below sets its flag together with the
        // fields it copies. A library result with just the HTTP and TCP parts therefore ends,
        // after view(), as two pointers to copies and null for UDP and traceroute. A flag set
        // without its copy would show the callback a record of defaults.
        KivoNetworkProbeAnswer answer;
        if (result.http_probe_result) {
            answer.hasHttp = true;
            answer.http.errorCode = result.http_probe_result->error_code;
            answer.http.requestCostTime = result.http_probe_result->request_cost_time;
        }
        if (result.tcp_probe_result) {
            answer.hasTcp = true;
            answer.tcp.errorCode = result.tcp_probe_result->error_code;
            answer.tcp.rtt = result.tcp_probe_result->rtt;
            answer.tcp.connectCost = result.tcp_probe_result->connect_cost;
        }
        if (result.udp_probe_result) {
            answer.hasUdp = true;
            answer.udp.errorCode = result.udp_probe_result->error_code;
            answer.udp.rtt = result.udp_probe_result->rtt;
        }
        if (result.traceroute_result) {
            answer.hasTraceroute = true;
            answer.traceroute.errorCode = result.traceroute_result->error_code;
            answer.traceroute.tracerouteCost = result.traceroute_result->traceroute_cost;
        }
        // The answer holds its parts by value and remains usable after this function has returned.
        // The user's callback gets it through the lambda from
        // insertKivoNetworkProbeResultCallback, which turns the copies back into the pointer form.
        center()->m_networkProbeResult.answer(seq, code, answer);
    }
    static void kivo_on_test_network_connectivity(int seq, int code,
                                                  kivo_test_network_connectivity_result result,
                                                  void*) {
        KivoTestNetworkConnectivityResult converted;
        // The connection cost is the one field taken over; the error code travels beside the
        // record as its own argument.
        converted.connectCost = result.connect_cost;
        center()->m_testNetworkConnectivity.answer(seq, code, converted);
    }

    // ---- players ----

    static void kivo_on_media_player_state_update(kivo_media_player_state state, int code, int index,
                                                  void*) {
        // The library names a player by index, and the lookup gives a strong reference that lasts
        // until the forwarded call returns, so an erase on another thread cannot destroy the
        // player in the middle of it. An index that is not in the map is ignored, which also
        // covers events that arrive after the player was erased.
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_media_player_state_update(state, code);
    }
    static void kivo_on_media_player_network_event(kivo_media_player_network_event event, int index,
                                                   void*) {
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_media_player_network_event(event);
    }
    static void kivo_on_media_player_playing_progress(unsigned long long millisecond, int index,
                                                      void*) {
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_media_player_playing_progress(millisecond);
    }
    static void kivo_on_media_player_recv_sei(const unsigned char* data, unsigned int length,
                                              int index, void*) {
        // The library's pointer and length go to the player object as they are. The buffer that
        // kivo_on_player_recv_sei makes for its listener has no counterpart at this level.
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_media_player_recv_sei(data, length);
    }
    static void kivo_on_media_player_seek_to(int seq, int code, int index, void*) {
        // Three int arguments in a row: index picks the player, and seq and code go on to it. The
        // load-file result below has no seq and begins with code, so the positions cannot be
        // carried over from one callback to the other.
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_mediaplayer_seek_to_result(seq, code);
    }
    static void kivo_on_mediaplayer_load_file_result(int code, int index, void*) {
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_mediaplayer_load_file_result(code);
    }
    static void kivo_on_media_player_audio_frame(const unsigned char* data, unsigned int length,
                                                 kivo_audio_frame_param param, int index, void*) {
        // The frame parameters go on in the library's own struct, so the player object receives
        // them unconverted. The audio listeners further down get theirs already converted by
        // I2OAudioFrameParam.
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_media_player_audio_frame(data, length, param);
    }
    static void kivo_on_media_player_video_frame(const unsigned char** data, unsigned int* lengths,
                                                 kivo_video_frame_param param, int index, void*) {
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_media_player_video_frame(data, lengths, param);
    }
    static void kivo_on_media_player_take_snapshot_result(int code, void* image, int index, void*) {
        if (auto player = center()->getKivoStrataMediaPlayerImp(index))
            player->kivo_on_media_player_take_snapshot_result(code, image);
    }
    static void kivo_on_audio_effect_play_state_update(unsigned int id,
                                                       kivo_audio_effect_play_state state, int code,
                                                       int index, void*) {
        // index chooses the player, while id is handed on for the player to interpret. Both are
        // integers and would convert into each other without an error, so their positions matter:
        // id comes first and index last.
        if (auto player = center()->getKivoStrataAudioEffectPlayerImp(index))
            player->kivo_on_audio_effect_play_state_update(id, state, code);
    }
    static void kivo_on_audio_effect_player_load_resource(int seq, int code, int index, void*) {
        if (auto player = center()->getKivoStrataAudioEffectPlayerImp(index))
            player->kivo_on_audio_effect_player_load_resource(seq, code);
    }
    static void kivo_on_audio_effect_player_seek_to(int seq, int code, int index, void*) {
        if (auto player = center()->getKivoStrataAudioEffectPlayerImp(index))
            player->kivo_on_audio_effect_player_seek_to(seq, code);
    }

    // ---- media ----

    static void kivo_on_custom_video_render_captured_frame_data(unsigned char** data,
                                                                unsigned int* lengths,
                                                                kivo_video_frame_param param,
                                                                kivo_video_flip_mode flip,
                                                                kivo_publish_channel channel, void*) {
        // The buffers and lengths are passed on without a copy, so the listener works on the
        // library's own memory during the call. What gets converted is the description of the
        // frame: the parameters, the flip mode and the channel.
        if (auto handler = center()->m_customVideoRenderHandler.get())
            handler->onCapturedVideoFrameRawData(data, lengths,
                                                 KivoStrataConvert::I2OVideoFrameParam(param),
                                                 static_cast<KivoVideoFlipMode>(flip),
                                                 static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_custom_video_render_remote_frame_data(unsigned char** data,
                                                              unsigned int* lengths,
                                                              kivo_video_frame_param param,
                                                              const char* streamID, void*) {
        // The same listener object as for captured frames; a stream ID takes the place of flip
        // mode and channel, as these frames belong to a stream and not to a local channel.
        if (auto handler = center()->m_customVideoRenderHandler.get())
            handler->onRemoteVideoFrameRawData(data, lengths,
                                               KivoStrataConvert::I2OVideoFrameParam(param),
                                               text::fromLibrary(streamID));
    }
    // Nothing listens for the local capture's encoded frames.
    static void kivo_on_custom_video_render_captured_frame_encoded_data(
        const unsigned char*, unsigned int, kivo_video_encoded_frame_param, unsigned long long,
        kivo_publish_channel, void*) {}
    static void kivo_on_custom_video_render_remote_frame_encoded_data(
        const unsigned char* data, unsigned int length, kivo_video_encoded_frame_param param,
        unsigned long long referenceTime, const char* streamID, void*) {
        // Encoded frames are described by a different struct from raw ones, hence
        // I2OVideoEncodedFrameParam. The encoded bytes themselves are handed on without a copy.
        if (auto handler = center()->m_customVideoRenderHandler.get())
            handler->onRemoteVideoFrameEncodedData(data, length,
                                                   KivoStrataConvert::I2OVideoEncodedFrameParam(param),
                                                   referenceTime, text::fromLibrary(streamID));
    }
    static void kivo_on_custom_video_capture_start(kivo_publish_channel channel, void*) {
        if (auto handler = center()->m_customVideoCaptureHandler.get())
            handler->onStart(static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_custom_video_capture_stop(kivo_publish_channel channel, void*) {
        // The listener is looked up anew for each call. If it is replaced between start and stop,
        // the new one gets a stop for a channel whose start it has not seen, and the old one gets
        // no stop at all.
        if (auto handler = center()->m_customVideoCaptureHandler.get())
            handler->onStop(static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_custom_video_capture_encoded_data_traffic_control(
        kivo_traffic_control_info info, kivo_publish_channel channel, void*) {
        auto handler = center()->m_customVideoCaptureHandler.get();
        if (!handler)
            return;
        // Copied by hand like the speed-test quality, so a new field in the traffic record needs
        // its own line here before a listener can see it.
        KivoTrafficControlInfo converted;
        converted.fps = info.fps;
        converted.bitrate = info.bitrate;
        converted.width = info.width;
        converted.height = info.height;
        handler->onEncodedDataTrafficControl(converted, static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_custom_video_process_captured_unprocessed_raw_data(
        const unsigned char** data, unsigned int* lengths, kivo_video_frame_param param,
        unsigned long long referenceTime, kivo_publish_channel channel, void*) {
        if (auto handler = center()->m_customVideoProcessHandler.get())
            handler->onCapturedUnprocessedRawData(data, lengths,
                                                  KivoStrataConvert::I2OVideoFrameParam(param),
                                                  referenceTime,
                                                  static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_custom_video_process_captured_unprocessed_cvpixelbuffer(
        void* buffer, unsigned long long referenceTime, kivo_publish_channel channel, void*) {
        // The buffer is an untyped pointer that passes straight through; this function neither
        // retains nor releases it.
        if (auto handler = center()->m_customVideoProcessHandler.get())
            handler->onCapturedUnprocessedCVPixelBuffer(buffer, referenceTime,
                                                        static_cast<KivoPublishChannel>(channel));
    }
    // The listener fills the library's buffers; lengths and parameters go back.
    static void kivo_on_audio_mixing_copy_data(kivo_audio_mixing_data* data, void*) {
        auto handler = center()->m_audioMixingHandler.get();
        // Without a listener, or with a null record, nothing is written: the library's record
        // keeps the lengths and parameters it came with.
        if (!handler || !data)
            return;
        KivoAudioMixingData mixing;
        // The pointers are shared with the library, so bytes that the listener writes land
        // directly in the library's buffers. They are not copied back afterwards: a listener that
        // points audioData or SEIData at memory of its own changes just this local record, and the
        // library does not see it.
        mixing.audioData = data->audio_data;
        mixing.audioDataLength = data->audio_data_length;
        mixing.param = KivoStrataConvert::I2OAudioFrameParam(data->param);
        mixing.SEIData = data->sei_data;
        mixing.SEIDataLength = data->sei_data_length;
        handler->onAudioMixingCopyData(&mixing);
        // Writing the lengths back tells the library how much was filled. If the record arrives
        // with 1920 and the listener writes 960 bytes and sets audioDataLength to 960, the library
        // finds 960 here; if the listener leaves the field alone, 1920 stays.
        data->audio_data_length = mixing.audioDataLength;
        data->param = KivoStrataConvert::O2IAudioFrameParam(mixing.param);
        data->sei_data_length = mixing.SEIDataLength;
    }
    static void kivo_on_captured_audio_data(const unsigned char* data, unsigned int length,
                                            kivo_audio_frame_param param, void*) {
        // The four audio data callbacks share one listener and hand on the library's buffer
        // without a copy. The data is const, so this is for reading; samples are changed through
        // kivo_on_process_captured_audio_data and its remote counterpart.
        if (auto handler = center()->m_audioDataHandler.get())
            handler->onCapturedAudioData(data, length, KivoStrataConvert::I2OAudioFrameParam(param));
    }
    static void kivo_on_playback_audio_data(const unsigned char* data, unsigned int length,
                                            kivo_audio_frame_param param, void*) {
        if (auto handler = center()->m_audioDataHandler.get())
            handler->onPlaybackAudioData(data, length, KivoStrataConvert::I2OAudioFrameParam(param));
    }
    static void kivo_on_mixed_audio_data(const unsigned char* data, unsigned int length,
                                         kivo_audio_frame_param param, void*) {
        if (auto handler = center()->m_audioDataHandler.get())
            handler->onMixedAudioData(data, length, KivoStrataConvert::I2OAudioFrameParam(param));
    }
    static void kivo_on_player_audio_data(const unsigned char* data, unsigned int length,
                                          kivo_audio_frame_param param, const char* streamID, void*) {
        // Of the four, this is the one that carries a stream ID, so the listener can tell the
        // played streams apart.
        if (auto handler = center()->m_audioDataHandler.get())
            handler->onPlayerAudioData(data, length, KivoStrataConvert::I2OAudioFrameParam(param),
                                       text::fromLibrary(streamID));
    }
    static void kivo_on_captured_data_record_state_update(kivo_data_record_state state, int code,
                                                          kivo_data_record_config config,
                                                          kivo_publish_channel channel, void*) {
        if (auto handler = center()->m_dataRecordEventHandler.get())
            handler->onCapturedDataRecordStateUpdate(static_cast<KivoDataRecordState>(state), code,
                                                     KivoStrataConvert::I2ODataRecordConfig(config),
                                                     static_cast<KivoPublishChannel>(channel));
    }
    static void kivo_on_captured_data_record_progress_update(kivo_data_record_progress progress,
                                                             kivo_data_record_config config,
                                                             kivo_publish_channel channel, void*) {
        auto handler = center()->m_dataRecordEventHandler.get();
        if (!handler)
            return;
        // Holds the two progress figures in the public form. The recording's configuration and
        // channel go along with each progress event, as they do with the state event above, so a
        // listener can place an event without remembering an earlier one.
        KivoDataRecordProgress converted;
        converted.duration = progress.duration;
        converted.currentFileSize = progress.current_file_size;
        handler->onCapturedDataRecordProgressUpdate(converted,
                                                    KivoStrataConvert::I2ODataRecordConfig(config),
                                                    static_cast<KivoPublishChannel>(channel));
    }
    // A listener may change the frame parameters; they go back to the library.
    static void kivo_on_process_captured_audio_data(unsigned char* data, unsigned int length,
                                                    kivo_audio_frame_param* param, void*) {
        auto handler = center()->m_customAudioProcessHandler.get();
        // param is read before the listener's call and written after it, so a null one has to end
        // the function here. data is not const: the listener changes samples in place in the
        // library's buffer. The length goes by value, so the amount of data stays as it is.
        if (!handler || !param)
            return;
        // The listener works on a copy because its parameter type differs from the library's. The
        // copy is written back whether or not the listener touched it, so I2OAudioFrameParam and
        // O2IAudioFrameParam have to be inverses of each other; otherwise a listener that changes
        // nothing would still alter the library's parameters.
        KivoAudioFrameParam converted = KivoStrataConvert::I2OAudioFrameParam(*param);
        handler->onProcessCapturedAudioData(data, length, &converted);
        *param = KivoStrataConvert::O2IAudioFrameParam(converted);
    }
    static void kivo_on_process_remote_audio_data(unsigned char* data, unsigned int length,
                                                  kivo_audio_frame_param* param,
                                                  const char* streamID, void*) {
        auto handler = center()->m_customAudioProcessHandler.get();
        if (!handler || !param)
            return;
        // The same round trip as for captured audio, and the same condition on the two
        // conversions. The stream ID tells the listener whose samples it is changing.
        KivoAudioFrameParam converted = KivoStrataConvert::I2OAudioFrameParam(*param);
        handler->onProcessRemoteAudioData(data, length, &converted, text::fromLibrary(streamID));
        *param = KivoStrataConvert::O2IAudioFrameParam(converted);
    }

    // The end of the engine's shutdown: the completion callback runs once.
    static void kivo_on_engine_uninit(void*) {
        // The callback is moved out before it runs, so it is called with no lock held and may
        // itself set a new completion callback, which then stays for the next shutdown. If a
        // second notice arrives with nothing stored, take() gives an empty function and the test
        // below skips the call. The context argument is unused, which is why registerCallback can
        // pass null for it.
        std::function<void()> completion = center()->m_destroyCompletion.take();
        if (completion)
            completion();
    }

  private:
    // One row for the two registration loops: the bridge method to call and the function to give
    // it. The method pointer's type admits just those methods that take two void pointers and
    // return nothing, which is what lets one loop handle callbacks of very different signatures.
    struct Registration {
        void (KivoStrataEngineBridge::*method)(void*, void*);
        void* callback;
    };

    template <typename Function>
    static void* fn(Function* function) {
        // The cast drops the function's type, and with it the compiler's check against the
        // signature the library expects. Changing a parameter of a listed callback still compiles
        // but makes the library's call undefined behaviour, so the two have to be compared by
        // hand. Converting a function pointer to void* is conditionally supported in C++; POSIX
        // systems need it for dlsym.
        return reinterpret_cast<void*>(function);
    }

    // The static callbacks find their object here and not through the context argument, so they
    // also work where the context is null, as for engine-uninit. It follows that registerCallback
    // belongs on the singleton: if another instance made the registrations, the calls would still
    // go to this one.
    static KivoInternalCallbackCenter* center() {
        return KivoSingleton<KivoInternalCallbackCenter>::CreateInstance();
    }
    // A callback takes the listener once and keeps it, so the test and the call concern the same
    // object. Asking twice could give a listener for the test and an empty pointer for the call if
    // it is cleared in between.
    static std::shared_ptr<IKivoEventHandler> eventHandler() {
        return center()->m_eventHandler.get();
    }

    // The element type follows from the converter: with I2OStream the result is a vector of
    // KivoStream. The operand of decltype is not evaluated, so naming *list in the return type is
    // harmless when list is null.
    template <typename Library, typename Convert>
    static auto toList(const Library* list, unsigned int count, Convert convert)
        -> std::vector<decltype(convert(*list))> {
        std::vector<decltype(convert(*list))> out;
        // A null pointer means an empty list whatever count says. Without this test the loop would
        // read through the null pointer as soon as count is above 0.
        if (!list)
            return out;
        // count is known, so the memory is allocated once: for three entries there is room for
        // three before the first push_back, and the vector does not have to move its elements
        // while it grows.
        out.reserve(count);
        for (unsigned int i = 0; i < count; ++i)
            out.push_back(convert(list[i]));
        return out;
    }

    static std::vector<float> spectrum(const kivo_audio_spectrum_info& info) {
        // A null list gives an empty vector and its count is not looked at. Otherwise
        // spectrum_count must be the number of floats at spectrum_list, since the range
        // constructor below copies that many. With a count of 0 the result is empty too.
        if (!info.spectrum_list)
            return {};
        return std::vector<float>(info.spectrum_list, info.spectrum_list + info.spectrum_count);
    }
    // Used for the publisher's and the mixer's relay events alike, so a change here shows in both.
    // Text that sits in a field of a library record is read with text::readFrom, here and in the
    // message converters, whereas text that arrives as a callback argument goes through
    // text::fromLibrary.
    static KivoStreamRelayCDNInfo relayInfo(const kivo_stream_relay_cdn_info& info) {
        KivoStreamRelayCDNInfo out;
        out.url = text::readFrom(info.url);
        out.state = static_cast<KivoStreamRelayCDNState>(info.state);
        out.updateReason = info.update_reason;
        out.stateTime = info.state_time;
        return out;
    }
    // The message ID is copied as a number here. barrageMessage below reads it as text, which is
    // the one difference between the two converters, so a field added to both kinds of message
    // needs a line in each.
    static KivoBroadcastMessageInfo broadcastMessage(const kivo_broadcast_message_info& info) {
        KivoBroadcastMessageInfo out;
        out.message = text::readFrom(info.message);
        out.messageID = info.message_id;
        out.sendTime = info.send_time;
        out.fromUser = KivoStrataConvert::I2OUser(info.from_user);
        return out;
    }
    static KivoBarrageMessageInfo barrageMessage(const kivo_barrage_message_info& info) {
        KivoBarrageMessageInfo out;
        out.message = text::readFrom(info.message);
        out.messageID = text::readFrom(info.message_id);
        out.sendTime = info.send_time;
        out.fromUser = KivoStrataConvert::I2OUser(info.from_user);
        return out;
    }

    // The way back from the stored form to the public one, used when a probe callback is looked up
    // or erased. An empty function has to stay empty: a wrapper around it would look callable to
    // whoever tests the result and would throw when called.
    static ProbeCallback probeCallback(std::function<void(int, KivoNetworkProbeAnswer)> stored) {
        if (!stored)
            return ProbeCallback();
        // `stored` is captured by value, so the wrapper depends neither on the map entry nor on
        // the centre. A call copies the parts behind the caller's pointers into an answer, and the
        // stored lambda then points a new result at that copy. The user's callback thus sees the
        // same values but other addresses than the ones given to the wrapper.
        return [stored](int code, const KivoNetworkProbeResult& result) {
            KivoNetworkProbeAnswer answer;
            answer.hasHttp = result.httpProbeResult != nullptr;
            answer.hasTcp = result.tcpProbeResult != nullptr;
            answer.hasUdp = result.udpProbeResult != nullptr;
            answer.hasTraceroute = result.tracerouteResult != nullptr;
            // The flag was taken from the pointer a few lines above, so the pointer is followed
            // only when it is not null. A part that is missing keeps its default record, and its
            // flag makes view() report it as null again.
            if (answer.hasHttp)
                answer.http = *result.httpProbeResult;
            if (answer.hasTcp)
                answer.tcp = *result.tcpProbeResult;
            if (answer.hasUdp)
                answer.udp = *result.udpProbeResult;
            if (answer.hasTraceroute)
                answer.traceroute = *result.tracerouteResult;
            stored(code, answer);
        };
    }

    // Every registration but engine-uninit, in registration order.
    static const std::vector<Registration>& registrations() {
        using B = KivoStrataEngineBridge;
        using C = KivoInternalCallbackCenter;
        // Built on the first call and shared from then on; since C++11 the initialisation of a
        // local static is thread-safe. fn() hides the types, so the compiler cannot tell whether a
        // row pairs a method with the right callback. The names do not always help either:
        // registerOnCallErrorCallback goes with kivo_on_debug_error, and
        // registerRoomUserStateUpdateCallback with kivo_on_user_update.
        static const std::vector<Registration> list = {
            {&B::registerOnCallErrorCallback, fn(&C::kivo_on_debug_error)},
            {&B::registerEngineStateCallback, fn(&C::kivo_on_engine_state_update)},
            {&B::registerUploadLogResultCallback, fn(&C::kivo_on_upload_log_result)},
            {&B::registerRoomStreamUpdateCallback, fn(&C::kivo_on_room_stream_update)},
            {&B::registerRoomStreamExtraInfoUpdateCallback,
             fn(&C::kivo_on_room_stream_extra_info_update)},
            {&B::registerRoomStateUpdateCallback, fn(&C::kivo_on_room_state_update)},
            {&B::registerRoomUserStateUpdateCallback, fn(&C::kivo_on_user_update)},
            {&B::registerRoomOnlineUserCountUpdateCallback,
             fn(&C::kivo_on_room_online_user_count_update)},
            {&B::registerRoomExtraInfoUpdateCallback, fn(&C::kivo_on_room_extra_info_update)},
            {&B::registerRoomSetRoomExtraInfoResultCallback,
             fn(&C::kivo_on_room_set_room_extra_info_result)},
            {&B::registerPublisherStateUpdateCallback, fn(&C::kivo_on_publisher_state_update)},
            {&B::registerPublisherQualityUpdateCallback, fn(&C::kivo_on_publisher_quality_update)},
            {&B::registerPublisherRecvAudioCapturedFirstFrameCallback,
             fn(&C::kivo_on_publisher_captured_audio_first_frame)},
            {&B::registerPublisherRecvVideoCapturedFirstFrameCallback,
             fn(&C::kivo_on_publisher_captured_video_first_frame)},
            {&B::registerPublisherRenderVideoFirstFrameCallback,
             fn(&C::kivo_on_publisher_render_video_first_frame)},
            {&B::registerPublisherVideoSizeChangedCallback,
             fn(&C::kivo_on_publisher_video_size_changed)},
            {&B::registerPublisherUpdatePublishCdnUrlCallback,
             fn(&C::kivo_on_publisher_update_cdn_url_result)},
            {&B::registerPublisherRelayCDNStateUpdateCallback,
             fn(&C::kivo_on_publisher_relay_cdn_state_update)},
            {&B::registerPublisherUpdateStreamExtraInfoResultCallback,
             fn(&C::kivo_on_publisher_update_stream_extra_info_result)},
            {&B::registerPublisherTakeSnapshotResultCallback,
             fn(&C::kivo_on_publisher_take_snapshot_result)},
            {&B::registerPlayerStateUpdateCallback, fn(&C::kivo_on_player_state_update)},
            {&B::registerPlayerQualityUpdateCallback, fn(&C::kivo_on_player_quality_update)},
            {&B::registerPlayerMediaEventCallback, fn(&C::kivo_on_player_media_event)},
            {&B::registerPlayerRecvAudioFirstFrameCallback,
             fn(&C::kivo_on_player_recv_audio_first_frame)},
            {&B::registerPlayerRecvVideoFirstFrameCallback,
             fn(&C::kivo_on_player_recv_video_first_frame)},
            {&B::registerPlayerRenderVideoFirstFrameCallback,
             fn(&C::kivo_on_player_render_video_first_frame)},
            {&B::registerPlayerVideoSizeChangedCallback, fn(&C::kivo_on_player_video_size_changed)},
            {&B::registerPlayerRecvSEICallback, fn(&C::kivo_on_player_recv_sei)},
            {&B::registerPlayerTakeSnapshotResultCallback,
             fn(&C::kivo_on_player_take_snapshot_result)},
            {&B::registerDeviceErrorCallback, fn(&C::kivo_on_device_error)},
            {&B::registerAudioDeviceStateChangedCallback, fn(&C::kivo_on_audio_device_state_changed)},
            {&B::registerAudioDeviceVolumeChangedCallback,
             fn(&C::kivo_on_audio_device_volume_changed)},
            {&B::registerVideoDeviceStateChangedCallback, fn(&C::kivo_on_video_device_state_changed)},
            {&B::registerRemoteCameraStateUpdateCallback, fn(&C::kivo_on_remote_camera_state_update)},
            {&B::registerRemoteMicStateUpdateCallback, fn(&C::kivo_on_remote_mic_state_update)},
            {&B::registerCapturedSoundLevelUpdateCallback,
             fn(&C::kivo_on_captured_sound_level_update)},
            {&B::registerRemoteSoundLevelUpdateCallback, fn(&C::kivo_on_remote_sound_level_update)},
            {&B::registerCapturedAudioSpectrumUpdateCallback,
             fn(&C::kivo_on_captured_audio_spectrum_update)},
            {&B::registerRemoteAudioSpectrumUpdateCallback,
             fn(&C::kivo_on_remote_audio_spectrum_update)},
            {&B::registerIMSendBroadcastMessageResultCallback,
             fn(&C::kivo_on_im_send_broadcast_message_result)},
            {&B::registerIMRecvBroadcasMessageCallback, fn(&C::kivo_on_im_recv_broadcast_message)},
            {&B::registerIMSendBarrageMessageResultCallback,
             fn(&C::kivo_on_im_send_barrage_message_result)},
            {&B::registerIMRecvBarrageMessageResultCallback, fn(&C::kivo_on_im_recv_barrage_message)},
            {&B::registerIMSendCustomCommandResultCallback,
             fn(&C::kivo_on_im_send_custom_command_result)},
            {&B::registerIMRecvCustomCommandCallback, fn(&C::kivo_on_im_recv_custom_command)},
            {&B::registerMixerStartResultCallback, fn(&C::kivo_on_mixer_start_result)},
            {&B::registerMixerStopResultCallback, fn(&C::kivo_on_mixer_stop_result)},
            {&B::registerMixerSoundLevelUpdateCallback, fn(&C::kivo_on_mixer_sound_level_update)},
            {&B::registerMixerRelayCDNStateUpdateCallback,
             fn(&C::kivo_on_mixer_relay_cdn_state_update)},
            {&B::registerMediaPlayerStateUpdateCallback, fn(&C::kivo_on_media_player_state_update)},
            {&B::registerMediaPlayerNetworkEventCallback, fn(&C::kivo_on_media_player_network_event)},
            {&B::registerMediaPlayerPlayingProgressCallback,
             fn(&C::kivo_on_media_player_playing_progress)},
            {&B::registerMediaPlayerRecvSEICallback, fn(&C::kivo_on_media_player_recv_sei)},
            {&B::registerMediaPlayerSeekToResult, fn(&C::kivo_on_media_player_seek_to)},
            {&B::registerMediaPlayerLoadFileResult, fn(&C::kivo_on_mediaplayer_load_file_result)},
            {&B::registerMediaPlayerAudioDataCallback, fn(&C::kivo_on_media_player_audio_frame)},
            {&B::registerAudioEffectPlayStateUpdateCallback,
             fn(&C::kivo_on_audio_effect_play_state_update)},
            {&B::registerAudioEffectPlayerLoadResourceCallback,
             fn(&C::kivo_on_audio_effect_player_load_resource)},
            {&B::registerAudioEffectPlayerSeekToCallback, fn(&C::kivo_on_audio_effect_player_seek_to)},
            {&B::registerMediaPlayerVideoDataCallback, fn(&C::kivo_on_media_player_video_frame)},
            {&B::registerMediaPlayerTakeSnapshotResultCallback,
             fn(&C::kivo_on_media_player_take_snapshot_result)},
            {&B::registerCustomVideoRenderLocalFrameDataCallback,
             fn(&C::kivo_on_custom_video_render_captured_frame_data)},
            {&B::registerCustomVideoRenderRemoteFrameDataCallback,
             fn(&C::kivo_on_custom_video_render_remote_frame_data)},
            {&B::registerCustomVideoRenderLocalFrameEncodedDataCallback,
             fn(&C::kivo_on_custom_video_render_captured_frame_encoded_data)},
            {&B::registerCustomVideoRenderRemoteFrameEncodedDataCallback,
             fn(&C::kivo_on_custom_video_render_remote_frame_encoded_data)},
            {&B::registerCustomVideoCaptureStartCallback, fn(&C::kivo_on_custom_video_capture_start)},
            {&B::registerCustomVideoCaptureStopCallback, fn(&C::kivo_on_custom_video_capture_stop)},
            {&B::registerCustomVideoCaptureEncodedDataTrafficControlCallback,
             fn(&C::kivo_on_custom_video_capture_encoded_data_traffic_control)},
            {&B::registerCustomVideoProcessCapturedRawDataCallback,
             fn(&C::kivo_on_custom_video_process_captured_unprocessed_raw_data)},
            {&B::registerCustomVideoProcessCapturedCVPixelBufferCallback,
             fn(&C::kivo_on_custom_video_process_captured_unprocessed_cvpixelbuffer)},
            {&B::registerAudioMixingCopyDataCallback, fn(&C::kivo_on_audio_mixing_copy_data)},
            {&B::registerOnCapturedAudioDataCallback, fn(&C::kivo_on_captured_audio_data)},
            {&B::registerOnPlaybackAudioDataCallback, fn(&C::kivo_on_playback_audio_data)},
            {&B::registerOnMixedAudioDataCallback, fn(&C::kivo_on_mixed_audio_data)},
            {&B::registerOnPlayerAudioDataCallback, fn(&C::kivo_on_player_audio_data)},
            {&B::registerRecordingCapturedDataStateUpdateCallback,
             fn(&C::kivo_on_captured_data_record_state_update)},
            {&B::registerRecordingCapturedDataProgressUpdateCallback,
             fn(&C::kivo_on_captured_data_record_progress_update)},
            {&B::registerProcessCapturedAudioDataCallback,
             fn(&C::kivo_on_process_captured_audio_data)},
            {&B::registerProcessRemoteAudioDataCallback, fn(&C::kivo_on_process_remote_audio_data)},
            {&B::registerPerformanceStatueUpdateCallback, fn(&C::kivo_on_performance_status_update)},
            {&B::registerNetworkModeChangedCallback, fn(&C::kivo_on_network_mode_changed)},
            {&B::registerTestNetworkConnectivityCallback, fn(&C::kivo_on_test_network_connectivity)},
            {&B::registerNetworkSpeedTestQualityUpdateCallback,
             fn(&C::kivo_on_network_speed_test_quality_update)},
            {&B::registerNetworkSpeedTestErrorCallback, fn(&C::kivo_on_network_speed_test_error)},
            {&B::registerNetworkProbeResultCallback, fn(&C::kivo_on_network_probe_result)},
        };
        // Both loops read this one list, so what registerCallback sets from it is also what
        // unregisterCallback clears.
        return list;
    }

    // Members in the order clearHandlerData empties them; each guards itself.
    KivoGuarded<std::shared_ptr<IKivoEventHandler>> m_eventHandler;
    // The CodeResults members have the same type and are told apart by name alone. A callback
    // stored in the wrong one compiles, but the library's result is then answered in another map
    // and does not find it.
    CodeResults m_roomSetRoomExtraInfo;
    CodeResults m_publisherSetStreamExtraInfo;
    CodeResults m_publisherUpdateCdnUrl;
    // The key is the publish channel as an int. A sequence number would compile in its place, but
    // kivo_on_publisher_take_snapshot_result looks under the channel and would miss the entry.
    ChannelSnapshots m_publisherTakeSnapshot;
    // A std::string key owns its text, so an entry does not depend on the pointer the stream ID
    // came from.
    StreamSnapshots m_playerTakeSnapshot;
    BroadcastResults m_imSendBroadcastMessage;
    TextResults m_imSendBarrageMessage;
    CodeResults m_imSendCustomCommand;
    TextResults m_mixerStart;
    CodeResults m_mixerStop;
    KivoPlayerMap<KivoStrataMediaPlayerImp> m_mediaPlayers;
    KivoPlayerMap<KivoStrataAudioEffectPlayerImp> m_audioEffectPlayers;
    // Serves the raw captured, raw remote and encoded remote frames. Replacing it moves all three
    // to the new listener from their next lookup on, while a call that is already running finishes
    // with the old one.
    KivoGuarded<std::shared_ptr<IKivoCustomVideoRenderHandler>> m_customVideoRenderHandler;
    KivoGuarded<std::shared_ptr<IKivoCustomVideoProcessHandler>> m_customVideoProcessHandler;
    KivoGuarded<std::shared_ptr<IKivoCustomVideoCaptureHandler>> m_customVideoCaptureHandler;
    KivoGuarded<std::shared_ptr<IKivoAudioDataHandler>> m_audioDataHandler;
    // The mixing listener is the one whose call fills in lengths for the library, so while this is
    // empty the library's mixing record goes back untouched.
    KivoGuarded<std::shared_ptr<IKivoAudioMixingHandler>> m_audioMixingHandler;
    KivoGuarded<std::shared_ptr<IKivoDataRecordEventHandler>> m_dataRecordEventHandler;
    KivoGuarded<std::shared_ptr<IKivoCustomAudioProcessHandler>> m_customAudioProcessHandler;
    // Survives clearHandlerData and is emptied by kivo_on_engine_uninit, so it is still there when
    // the rest of the centre has already been cleared during a shutdown.
    KivoGuarded<std::function<void()>> m_destroyCompletion;
    KivoResultMap<int, int, KivoTestNetworkConnectivityResult> m_testNetworkConnectivity;
    // Holds functions of a KivoNetworkProbeAnswer because a KivoNetworkProbeResult refers to its
    // parts by pointer, and those pointers would dangle in anything kept beyond the library's
    // call.
    KivoResultMap<int, int, KivoNetworkProbeAnswer> m_networkProbeResult;
    CodeResults m_uploadLogResult;
};

}  // namespace STRATA
}  // namespace KIVO
