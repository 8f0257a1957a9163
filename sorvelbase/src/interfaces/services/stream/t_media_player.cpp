/*
 * Forwards playback commands to an engine player and turns the engine's callbacks into Qt signals
 * of the facade. loadResource must come first, since it creates the player and installs the
 * private part as its handler; the other commands reach that player through a weak pointer, locked
 * for the length of the call. Results and events travel back through withOwner, which emits under
 * the owner lock. Teardown runs in a fixed order: the owner is detached, then the player is
 * released.
 */
#include "interfaces/services/stream/t_media_player.h"

#include <cstring>

#include <QDateTime>

#include "common/log/log_stream.h"
#include "engine/kivo_strata_sdk.h"
#include "interfaces/services/stream/t_media_player_p.h"

using KIVO::STRATA::KivoStrataSDK;

// One reporter for the whole process, shared by the players.
bgra_frame::UnusableFrames TMediaPlayerPrivate::s_unusableFrames;

TMediaPlayerPrivate::TMediaPlayerPrivate(TMediaPlayer* owner) : m_owner(owner) {}

TMediaPlayerPrivate::~TMediaPlayerPrivate() = default;

// The mutex is held during the emit, so detachOwner on another thread waits until a running
// emission has returned. It is recursive because a directly connected slot may re-enter on the
// same thread, for example by deleting the facade or by calling a loadResource that fails.
template <typename Emitter>
void TMediaPlayerPrivate::withOwner(Emitter emitter) {
    std::lock_guard<std::recursive_mutex> lock(m_ownerMutex);
    if (TMediaPlayer* owner = m_owner.data())
        emitter(owner);
}

// Null before the first load and after a release. The returned pointer keeps the player object
// alive while the caller uses it.
std::shared_ptr<KIVO::STRATA::KivoStrataMediaPlayerImp> TMediaPlayerPrivate::player() const {
    return m_player.lock();
}

// Reuses a living player, so handlers are installed only once per player.
void TMediaPlayerPrivate::loadResource(const QString& path) {
    KIVO::STRATA::IKivoStrataEngine* engine = KivoStrataSDK::getEngine();
    auto current = player();
    if (!current) {
        HALLA_INFO << "try create media player";
        KIVO::STRATA::IKivoMediaPlayer* created = engine ? engine->createMediaPlayer() : nullptr;
        if (created) {
            // The lookup by index yields a shared pointer, which m_player can observe weakly; the
            // raw pointer from createMediaPlayer cannot serve for that.
            current = KIVO::STRATA::KivoSingleton<KIVO::STRATA::KivoInternalCallbackCenter>::
                CreateInstance()
                    ->getKivoStrataMediaPlayerImp(created->getIndex());
        }
        // Reached for a null engine, a refused creation or a failed lookup. The error is emitted
        // before loadResource returns, and resourcePath keeps its earlier value.
        if (!current) {
            HALLA_WARNING << "Create Strata Media Player Failed!!!";
            withOwner([](TMediaPlayer* owner) {
                emit owner->loadResourceResult(TMediaPlayer::kErrorNoMediaPlayer);
            });
            return;
        }
        m_player = current;
        // Set before the handlers, because isOwnPlayer rejects events while the index is still -1.
        m_playerIndex = current->getIndex();
        current->setEventHandler(shared_from_this());
        current->setVideoHandler(shared_from_this(), KIVO::STRATA::KivoVideoFrameFormatBGRA32);
        current->setAudioHandler(shared_from_this());
    }
    HALLA_INFO << "path:" << path;
    resourcePath = path;
    m_loadPending = true;
    // The callback holds only a weak reference, so a pending load does not prolong this object's
    // life.
    std::weak_ptr<TMediaPlayerPrivate> self = shared_from_this();
    current->loadResource(path.toStdString(), [self](int errorCode) {
        auto d = self.lock();
        // The exchange lets one callback through per armed flag: if the engine called back twice
        // with 0, loadResourceResult(0) would be emitted once.
        if (d && d->m_loadPending.exchange(false))
            d->withOwner([errorCode](TMediaPlayer* owner) { emit owner->loadResourceResult(errorCode); });
    });
}

// Without a player no seekToResult follows.
void TMediaPlayerPrivate::seekTo(qulonglong millisecond) {
    auto current = player();
    if (!current)
        return;
    std::weak_ptr<TMediaPlayerPrivate> self = shared_from_this();
    current->seekTo(millisecond, [self](int errorCode) {
        if (auto d = self.lock())
            d->withOwner([errorCode](TMediaPlayer* owner) { emit owner->seekToResult(errorCode); });
    });
}

void TMediaPlayerPrivate::releasePlayer() {
    auto current = player();
    // Cleared before stop(), so state and progress events raised while stopping fail isOwnPlayer
    // and are not forwarded.
    m_player.reset();
    m_playerIndex = -1;
    if (!current)
        return;
    current->stop();
    HALLA_INFO << "try destory media player";
    KIVO::STRATA::IKivoMediaPlayer* raw = current.get();
    // Drops the local strong reference first, so that it does not hold the object past
    // destroyMediaPlayer.
    current.reset();
    if (KIVO::STRATA::IKivoStrataEngine* engine = KivoStrataSDK::getEngine())
        engine->destroyMediaPlayer(raw);
}

void TMediaPlayerPrivate::detachOwner() {
    std::lock_guard<std::recursive_mutex> lock(m_ownerMutex);
    m_owner.clear();
}

// Filters late events. With index 3 current, an event from player 2 is dropped; after a release
// the index is -1 and nothing matches. The atomic is read once so both tests see the same value.
bool TMediaPlayerPrivate::isOwnPlayer(KIVO::STRATA::IKivoMediaPlayer* player) const {
    const int index = m_playerIndex;
    return player && index >= 0 && player->getIndex() == index;
}

void TMediaPlayerPrivate::onMediaPlayerStateUpdate(KIVO::STRATA::IKivoMediaPlayer* player,
                                                   KIVO::STRATA::KivoMediaPlayerState state,
                                                   int errorCode) {
    if (!isOwnPlayer(player))
        return;
    // The signal carries the state alone; errorCode goes only to the log.
    withOwner([state](TMediaPlayer* owner) { emit owner->playStateChanged(state); });
    HALLA_INFO << "Play state changed: " << player->getIndex() << state << errorCode;
}

void TMediaPlayerPrivate::onMediaPlayerPlayingProgress(KIVO::STRATA::IKivoMediaPlayer* player,
                                                       unsigned long long millisecond) {
    if (!isOwnPlayer(player))
        return;
    withOwner([millisecond](TMediaPlayer* owner) { emit owner->playProgressChanged(millisecond); });
}

void TMediaPlayerPrivate::onVideoFrame(KIVO::STRATA::IKivoMediaPlayer*,
                                       const unsigned char** data,
                                       unsigned int* lengths,
                                       KIVO::STRATA::KivoVideoFrameParam param) {
    // The order matters: the pointers are tested before data[0] and lengths[0] are read.
    if (!data || !data[0] || !lengths || !bgra_frame::isUsable(data[0], lengths[0], param)) {
        s_unusableFrames.report(param);
        return;
    }
    auto frame = std::make_shared<TCustomVideoFrame>();
    frame->length = lengths[0];
    frame->data.reset(new unsigned char[frame->length]);
    // Copies the first plane only, because queued receivers run after this callback has returned
    // and cannot rely on the engine's buffer.
    std::memcpy(frame->data.get(), data[0], frame->length);
    frame->param = param;
    frame->timestamp = QDateTime::currentMSecsSinceEpoch();
    withOwner([&frame](TMediaPlayer* owner) { emit owner->videoFrameReady(frame); });
}

// The private part must live in a shared_ptr, since loadResource calls shared_from_this. The names
// registered here let queued connections carry these signal arguments.
TMediaPlayer::TMediaPlayer(QObject* parent)
    : QObject(parent), d(std::make_shared<TMediaPlayerPrivate>(this)) {
    qRegisterMetaType<TCustomVideoFrameSharedPtr>("TCustomVideoFrameSharedPtr");
    qRegisterMetaType<TCustomAudioFrameSharedPtr>("TCustomAudioFrameSharedPtr");
    qRegisterMetaType<KIVO::STRATA::KivoMediaPlayerState>("KIVO::STRATA::KivoMediaPlayerState");
}

// Detaching first means events raised by the release find no owner. QPointer alone would clear
// only in the QObject destructor, after this class's part is gone.
TMediaPlayer::~TMediaPlayer() {
    d->detachOwner();
    d->releasePlayer();
}

void TMediaPlayer::loadResource(const QString& path) {
    d->loadResource(path);
}

void TMediaPlayer::start() {
    if (auto player = d->player()) {
        HALLA_INFO << "ENTRY";
        player->start();
    }
}

// Destroys the player rather than rewinding it: a later start() does nothing until loadResource is
// called again.
void TMediaPlayer::stop() {
    HALLA_INFO << "ENTRY";
    d->releasePlayer();
}

void TMediaPlayer::pause() {
    if (auto player = d->player()) {
        HALLA_INFO << "ENTRY";
        player->pause();
    }
}

void TMediaPlayer::resume() {
    if (auto player = d->player()) {
        HALLA_INFO << "ENTRY";
        player->resume();
    }
}

void TMediaPlayer::seekTo(qulonglong millisecond) {
    HALLA_INFO << "millisecond:" << millisecond;
    d->seekTo(millisecond);
}

// Settings made without a player are dropped, not stored, so they must be applied after
// loadResource and again after stop().
void TMediaPlayer::enableRepeat(bool enabled) {
    HALLA_INFO << "enabled:" << enabled;
    if (auto player = d->player())
        player->enableRepeat(enabled);
}

void TMediaPlayer::enableAux(bool enabled) {
    HALLA_INFO << "enabled:" << enabled;
    if (auto player = d->player())
        player->enableAux(enabled);
}

void TMediaPlayer::muteLocal(bool mute) {
    HALLA_INFO << "mute:" << mute;
    if (auto player = d->player())
        player->muteLocalAudio(mute);
}

void TMediaPlayer::setVolume(int volume) {
    HALLA_INFO << "volume:" << volume;
    if (auto player = d->player())
        player->setVolume(volume);
}

void TMediaPlayer::setPlayVolume(int volume) {
    HALLA_INFO << "volume:" << volume;
    if (auto player = d->player())
        player->setPlayVolume(volume);
}

void TMediaPlayer::setPublishVolume(int volume) {
    HALLA_INFO << "volume:" << volume;
    if (auto player = d->player())
        player->setPublishVolume(volume);
}

void TMediaPlayer::setProgressInterval(qulonglong millisecond) {
    if (auto player = d->player())
        player->setProgressInterval(millisecond);
}

int TMediaPlayer::getPlayVolume() {
    auto player = d->player();
    return player ? player->getPlayVolume() : 0;
}

int TMediaPlayer::getPublishVolume() {
    auto player = d->player();
    return player ? player->getPublishVolume() : 0;
}

qulonglong TMediaPlayer::getTotalDuration() {
    auto player = d->player();
    return player ? player->getTotalDuration() : 0;
}

qulonglong TMediaPlayer::getCurrentProgress() {
    auto player = d->player();
    return player ? player->getCurrentProgress() : 0;
}

KIVO::STRATA::KivoMediaPlayerState TMediaPlayer::getCurrentState() {
    auto player = d->player();
    return player ? player->getCurrentState() : KIVO::STRATA::KivoMediaPlayerStateNoPlay;
}

// Answers 0 without a player, whereas the private part marks that case with -1.
int TMediaPlayer::getIndex() {
    auto player = d->player();
    return player ? player->getIndex() : 0;
}

// The path last handed to a player; it survives stop().
QString TMediaPlayer::resourcePath() const {
    return d->resourcePath;
}
