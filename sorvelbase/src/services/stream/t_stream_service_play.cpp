// TStreamService: the room's stream list and playing the other members'
// streams within the play limit.
#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "entry/in_room_event.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "services/stream/t_stream_service.h"

namespace sorvel {
namespace services {

namespace {

using KIVO::STRATA::KivoPlayerConfig;
using KIVO::STRATA::KivoStreamResourceMode;

ITRoomStatusService::RoomSpeakerStatus roomSpeakerStatus() {
    ITRoomStatusService* status = context_helper::servicesInstance<ITRoomStatusService>();
    return status ? status->roomSpeakerStatus() : ITRoomStatusService::kRoomSpeakerOn;
}

}  // namespace

// ---- starting and stopping ----

TStreamStatusSharedPointer TStreamService::startPlayStream(const QString& streamID) {
    // Returns the running status when the stream is already played, so callers may ask repeatedly.
    // An empty result means blocked, no engine, or no place under the play limit; if nothing was
    // evictable, the ID then waits in m_pendingPlayQueue. A new status counts as unwanted until
    // the caller passes it to makeWanted.
    HALLA_INFO << "stream id:" << streamID;
    if (m_blockingInfo.blocking) {
        HALLA_INFO << "stream is blocking, ignore.";
        return {};
    }
    if (!strataEngine()) {
        HALLA_INFO << "engine is null";
        return {};
    }
    // Checked before the limit: a stream already played needs no new place and must not push
    // another one out.
    if (m_playStatuses.contains(streamID)) {
        HALLA_INFO << "status hash already contains " << streamID;
        return m_playStatuses.value(streamID);
    }
    if (m_playStatuses.size() > kMaxPlayStatusCount) {
        HALLA_INFO << "status hash count(" << m_playStatuses.size()
                   << ") is bigger than max pull stream count(" << kMaxPlayStatusCount << ")";
        if (m_evictablePlayList.isEmpty()) {
            m_pendingPlayQueue.append(streamID);
            return {};
        }
        const TStreamStatusSharedPointer oldest = m_evictablePlayList.takeFirst();
        if (!stopPlayStream(oldest->streamID()))
            return {};
    }
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    TStreamStatusSharedPointer status(new TStreamStatus(streamID));
    m_playStatuses.insert(streamID, status);
    // Evictable from the start, so a play whose caller does not make it wanted gives way like
    // other unwanted ones.
    m_evictablePlayList.append(status);
    // The lambda holds a raw pointer because a shared one, stored in the status's own connection,
    // would keep the status alive as long as that connection. The pointer is valid whenever the
    // signal fires, since the status itself emits it.
    connect(status.data(), &TStreamStatus::onScreenChanged, this,
            [this, played = status.data()](bool onScreen) { onPlayOnScreenChanged(played, onScreen); });
    const QString secret = streamSecret();
    // The key is given before the play starts, so the engine already has it when data arrives.
    // With an empty secret no key is set.
    if (!secret.isEmpty())
        engine->setPlayStreamDecryptionKey(streamID.toStdString(), secret.toStdString());
    HALLA_INFO << "start play stream " << streamID;
    const KivoStreamResourceMode mode = chooseResourceMode();
    status->setPlayStreamSourceMode(mode);
    if (mode == KIVO::STRATA::KivoStreamResourceModeDefault) {
        engine->startPlayingStream(streamID.toStdString(), nullptr);
    } else {
        KivoPlayerConfig config;
        config.resourceMode = mode;
        engine->startPlayingStreamWithConfig(streamID.toStdString(), nullptr, config);
    }
    // Every new play starts silent and dark.
    engine->mutePlayStreamVideo(streamID.toStdString(), true);
    engine->mutePlayStreamAudio(streamID.toStdString(), true);
    // removeAll rather than removing one entry: waiting IDs are appended without a check, so the
    // same one can stand in the queue several times.
    m_pendingPlayQueue.removeAll(streamID);
    return status;
}

TStreamStatusSharedPointer TStreamService::startWantedPlayStream(const QString& streamID) {
    const TStreamStatusSharedPointer status = startPlayStream(streamID);
    if (!status)
        HALLA_WARNING << "Can't start play stream because reach the limit of pull stream!";
    return status;
}

// Gives up the status, the picture and the engine's play together. Returns false when the stream
// was not played or no engine exists; in the second case the status is already gone from the hash
// and the evictable list.
bool TStreamService::stopPlayStream(const QString& streamID) {
    HALLA_INFO << "stream id:" << streamID;
    if (!m_playStatuses.contains(streamID)) {
        HALLA_INFO << "status hash not contains " << streamID;
        return false;
    }
    // The status leaves the hash before the queue is served, so its place no longer counts against
    // the limit. The local pointer keeps it alive for the rest of the method.
    const TStreamStatusSharedPointer status = m_playStatuses.take(streamID);
    m_evictablePlayList.removeAll(status);
    showNothingOf(status);
    forgetStreamFrame(streamID);
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine) {
        HALLA_INFO << "engine is null";
        return false;
    }
    HALLA_INFO << "stop play stream " << streamID;
    engine->stopPlayingStream(streamID.toStdString());
    if (!m_pendingPlayQueue.isEmpty()) {
        if (const TStreamStatusSharedPointer queued = startPlayStream(m_pendingPlayQueue.first()))
            engine->mutePlayStreamAudio(queued->streamID().toStdString(), false);
    }
    return true;
}

// A stream no longer played shows no frame of its own, nor plays a sound:
// its tile must not hold a picture that no longer moves.
void TStreamService::showNothingOf(const TStreamStatusSharedPointer& status) {
    status->setPlayingAudio(false);
    status->setPlayingVideo(false);
    status->setSoundLevel(0);
    status->presentFrame(QImage());
}

// The render handler keeps a stream's last frame until told to drop it.
void TStreamService::forgetStreamFrame(const QString& streamID) {
    if (m_renderHandler)
        m_renderHandler->removeStreamFrame(streamID);
}

// Only a status still played speaks for its stream.
void TStreamService::onPlayOnScreenChanged(const TStreamStatus* status, bool onScreen) {
    // Example: a stream is stopped and played again while a tile still holds the first status.
    // When that status reports going off screen, the new one must not lose its frames; the
    // pointers differ, so the report is ignored. For a stream not played the lookup gives null,
    // which matches nothing.
    if (m_renderHandler && m_playStatuses.value(status->streamID()).data() == status)
        m_renderHandler->setStreamOnScreen(status->streamID(), onScreen);
}

void TStreamService::makeEvictable(const TStreamStatusSharedPointer& status) {
    // Moves the status to the end, so the list runs from the longest to the latest unwanted and
    // startPlayStream evicts from the front. With A, B in the list, giving up A again yields B, A,
    // and B goes first.
    m_evictablePlayList.removeAll(status);
    m_evictablePlayList.append(status);
    m_playQualities.remove(status->streamID());
}

void TStreamService::makeWanted(const TStreamStatusSharedPointer& status) {
    // Off the evictable list, the status can't be stopped by the play limit while its picture or
    // sound is in use. Calling this twice does no harm.
    m_evictablePlayList.removeAll(status);
}

// ---- resource modes and layers ----

bool TStreamService::isRtcPlayStream() {
    if (!roomConfig().isLargeRoom()) {
        HALLA_INFO << "not large room ";
        return false;
    }
    const TMemberModelSharedPointer current = currentMember();
    return current && current->role() == kMemberRoleHost;
}

bool TStreamService::isL3PlayStream() {
    const RoomConfig config = roomConfig();
    if (!config.isLargeRoom()) {
        HALLA_INFO << "only large room support L3";
        return false;
    }
    const TMemberModelSharedPointer current = currentMember();
    // No current member counts as off stage, so a large room with streamPlayMode 2 then uses L3.
    const bool onStage = current && current->largeAttributes().onStageStatus() == kOnStageStatusOn;
    return config.streamPlayMode == 2 && !onStage;
}

KivoStreamResourceMode TStreamService::chooseResourceMode() {
    // The host test comes first, so a host off stage still gets the RTC mode though isL3PlayStream
    // would hold too. In a large room with streamPlayMode 2 the host gets RTC, another member L3
    // while off stage and the default while on it. Outside a large room both tests fail and the
    // default is used.
    if (isRtcPlayStream())
        return KIVO::STRATA::KivoStreamResourceModeOnlyRTC;
    if (isL3PlayStream())
        return KIVO::STRATA::KivoStreamResourceModeOnlyL3;
    return KIVO::STRATA::KivoStreamResourceModeDefault;
}

// A running play takes a repeated start as a change of its configuration.
void TStreamService::applyVideoLayer(const TStreamStatusSharedPointer& status, bool large) {
    // The engine is used below without a test, so the caller must have checked it. The mode is
    // chosen afresh, so a change of role or stage since the start takes effect here as well.
    const KivoStreamResourceMode mode = chooseResourceMode();
    status->setPlayStreamSourceMode(mode);
    KivoPlayerConfig config;
    config.resourceMode = mode;
    config.videoLayer = large ? KIVO::STRATA::KivoPlayerVideoLayerAuto : KIVO::STRATA::KivoPlayerVideoLayerBase;
    strataEngine()->startPlayingStreamWithConfig(status->streamID().toStdString(), nullptr, config);
    // Kept for setVideoActive, which compares it with the cell's size, and for restartPlay, which
    // asks for the same layer again.
    status->setUsingBaseLayer(!large);
}

// Restarts the play in the engine alone. stopPlayStream would not do: it would drop the status,
// blank the tile and hand the place to a waiting stream. Here the status object and its place in
// the lists stay. The engine has to exist.
void TStreamService::restartPlay(const TStreamStatusSharedPointer& status, KivoStreamResourceMode mode) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    const std::string id = status->streamID().toStdString();
    status->setPlayStreamSourceMode(mode);
    engine->stopPlayingStream(id);
    KivoPlayerConfig config;
    config.resourceMode = mode;
    config.videoLayer = status->usingBaseLayer() ? KIVO::STRATA::KivoPlayerVideoLayerBase
                                                 : KIVO::STRATA::KivoPlayerVideoLayerAuto;
    engine->startPlayingStreamWithConfig(id, nullptr, config);
}

// ---- video and audio of remote streams ----

void TStreamService::setVideoActive(const TViewCellInfo& cell, bool active) {
    // An unknown user gives an empty ID, which the other overload turns away. A missing member
    // counts as camera off, so nothing is started for it; stopping does not look at the camera.
    const QString streamID = m_streamKeys.value(streamKey(cell.userID, TStreamInfo::kStreamTypeMain));
    ITMemberListService* members = memberList();
    const TMemberModelSharedPointer member = members ? members->getMemberWithUserID(cell.userID) : nullptr;
    setVideoActive(streamID, cell.large, member && member->cameraEnabled(), active);
}

void TStreamService::setVideoActive(const QString& streamID, bool large, bool cameraOn, bool active) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (streamID.isEmpty() || !engine)
        return;
    // Turning off only mutes: the play itself goes on, so showing the cell again needs no new
    // start unless the stream has been evicted meanwhile.
    if (!active) {
        const TStreamStatusSharedPointer status = m_playStatuses.value(streamID);
        if (!status)
            return;
        engine->mutePlayStreamVideo(streamID.toStdString(), true);
        status->presentFrame(QImage());
        status->setPlayingVideo(false);
        // Sound and picture share one play. While the sound is still on the status stays wanted;
        // otherwise nothing needs it and it may give way.
        if (!status->playingAudio())
            makeEvictable(status);
        return;
    }
    // An ID that is not listed yields a default info with an empty ID and ends here, as does a
    // camera that is off, so neither takes up a place.
    if (m_streamInfos.value(streamID).streamID.isEmpty() || !cameraOn)
        return;
    const TStreamStatusSharedPointer status = startWantedPlayStream(streamID);
    if (!status)
        return;
    if (status->playingVideo()) {
        // The layer changes only when the size calls for it. For a cell grown from small to large
        // usingBaseLayer is true and !large is false; they differ, so the automatic layer is set.
        // A repeated request for the same size leaves the engine alone.
        if (status->usingBaseLayer() != !large) {
            applyVideoLayer(status, large);
            HALLA_INFO << "Change video base layer to: " << status->usingBaseLayer();
        }
    } else {
        applyVideoLayer(status, large);
        engine->mutePlayStreamVideo(streamID.toStdString(), false);
        status->setPlayingVideo(true);
        makeWanted(status);
        HALLA_INFO << "Start playing stream: " << streamID
                   << " using video base layer: " << status->usingBaseLayer();
    }
    // Emitted for each granted request, also when the video was already playing, so receivers must
    // accept repeats.
    emit streamVideoPlaying(status);
}

void TStreamService::setAudioActive(const QString& streamID, bool active) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (streamID.isEmpty() || !engine)
        return;
    if (!active) {
        const TStreamStatusSharedPointer status = m_playStatuses.value(streamID);
        if (!status)
            return;
        engine->mutePlayStreamAudio(streamID.toStdString(), true);
        status->setPlayingAudio(false);
        if (!status->playingVideo())
            makeEvictable(status);
        return;
    }
    // The microphone is checked here whatever the caller passed, and the stream must be listed for
    // its user to be found.
    const TStreamInfo info = m_streamInfos.value(streamID);
    ITMemberListService* members = memberList();
    const TMemberModelSharedPointer member =
        members && info ? members->getMemberWithUserID(info.userID) : nullptr;
    if (!member || !member->microphoneEnabled())
        return;
    const TStreamStatusSharedPointer status = startWantedPlayStream(streamID);
    if (!status)
        return;
    status->setPlayingAudio(true);
    makeWanted(status);
    engine->mutePlayStreamAudio(streamID.toStdString(), false);
    // A silenced member is still played, at volume 0, so bringing the sound back takes only a
    // volume change. The volume is 100 when neither the room speaker nor the member's own mute
    // silences it.
    const bool heard = roomSpeakerStatus() != ITRoomStatusService::kRoomSpeakerOff &&
                       !member->isSpeakerMute();
    engine->setPlayVolume(streamID.toStdString(), heard ? kHeardVolume : kSilentVolume);
}

// The local user's own cell never plays: it is the local stream.
bool TStreamService::isLocalUserCell(const TViewCellInfo& cell) const {
    return m_localMainStatus && cell.userID == m_localUserID;
}

void TStreamService::playVideoStreams(const QList<TViewCellInfo>& cells) {
    ITLocalRoomStatusService* local = localRoomStatus();
    // Requests made while audio only is on are dropped, not remembered; they have to be made again
    // after it ends.
    if (local && local->getRoomStatus(ITLocalRoomStatusService::kStatusPullAudioOnly).toBool())
        return;
    for (const TViewCellInfo& cell : cells) {
        if (!isLocalUserCell(cell))
            setVideoActive(cell, true);
    }
}

void TStreamService::stopVideoStreams(const QList<TViewCellInfo>& cells) {
    for (const TViewCellInfo& cell : cells) {
        if (!isLocalUserCell(cell))
            setVideoActive(cell, false);
    }
}

void TStreamService::playAuxStreamByUserID(const QString& userID) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine)
        return;
    HALLA_INFO << "try play aux stream by user(" << userID << ")";
    const QString streamID = m_streamKeys.value(streamKey(userID, TStreamInfo::kStreamTypeAux));
    if (!m_streamInfos.contains(streamID)) {
        HALLA_WARNING << "Can't start play stream because stream info hash not contain stream id";
        return;
    }
    const TStreamStatusSharedPointer status = startWantedPlayStream(streamID);
    if (!status)
        return;
    // Picture and sound go on together, with no look at the member's camera or microphone, unlike
    // the main stream.
    status->setPlayingAudio(true);
    status->setPlayingVideo(true);
    makeWanted(status);
    engine->mutePlayStreamAudio(streamID.toStdString(), false);
    engine->mutePlayStreamVideo(streamID.toStdString(), false);
}

void TStreamService::stopAuxStreamByUserID(const QString& userID) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine)
        return;
    HALLA_INFO << "try stop " << userID;
    const QString streamID = m_streamKeys.value(streamKey(userID, TStreamInfo::kStreamTypeAux));
    if (!m_streamInfos.contains(streamID)) {
        HALLA_WARNING << "Can't start stop stream because stream info hash not contain stream id";
        return;
    }
    if (!m_playStatuses.contains(streamID)) {
        HALLA_INFO << "status hash not contains " << streamID;
        return;
    }
    const TStreamStatusSharedPointer status = m_playStatuses.value(streamID);
    if (!status) {
        HALLA_WARNING << "Can't start stop stream because stream object is null";
        return;
    }
    engine->mutePlayStreamAudio(streamID.toStdString(), true);
    engine->mutePlayStreamVideo(streamID.toStdString(), true);
    status->setPlayingAudio(false);
    status->setPlayingVideo(false);
    makeEvictable(status);
}

void TStreamService::pullAudioOnly(bool on) {
    // Recorded before the pictures are stopped, so that playVideoStreams already refuses new ones.
    // Switching back starts nothing here: the visible cells have to be asked for again.
    if (ITLocalRoomStatusService* local = localRoomStatus())
        local->updateRoomStatus(ITLocalRoomStatusService::kStatusPullAudioOnly, QVariant(on));
    if (on) {
        const QString localID = m_localMainStatus ? m_localMainStatus->streamID() : QString();
        // values() is a copy, so the hash may change while the loop runs. Auxiliary streams play
        // on, since just IDs with _main_ are taken. The large and camera arguments have no effect
        // when stopping.
        for (const TStreamStatusSharedPointer& status : m_playStatuses.values()) {
            if (status && status->streamID() != localID &&
                status->streamID().contains(QLatin1String("_main_")))
                setVideoActive(status->streamID(), false, false, false);
        }
    }
    emit pullAudioOnlyChanged(on);
}

void TStreamService::enableMixSystemPlayout(bool enable) {
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine())
        engine->enableMixSystemPlayout(enable);
}

QString TStreamService::findStreamIDByUserID(const QString& userID, bool main) const {
    return m_streamKeys.value(
        streamKey(userID, main ? TStreamInfo::kStreamTypeMain : TStreamInfo::kStreamTypeAux));
}

TStreamStatusSharedPointer TStreamService::queryStreamModelWithUserID(const QString& userID,
                                                                      bool main) {
    // Gives null for a stream that is listed but not played at the moment; to ask whether a stream
    // exists, use isStreamExisted.
    const QString streamID = findStreamIDByUserID(userID, main);
    HALLA_INFO << "streamID: " << streamID << " " << main;
    return m_playStatuses.value(streamID);
}

TStreamStatusSharedPointer TStreamService::queryStreamModelWithStreamID(const QString& streamID) {
    return m_playStatuses.value(streamID);
}

void TStreamService::onRemoteMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                                    const TMemberModelSharedPointer& member) {
    // member must not be null. The ID is empty while the member's main stream is not listed;
    // onStrataStreamAdded takes up the microphone state once it is reported.
    const QString streamID = findStreamIDByUserID(member->id(), true);
    if (attribute == ITMemberListService::kAttributeMicrophoneEnabled)
        setAudioActive(streamID, member->microphoneEnabled());
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine || streamID.isEmpty())
        return;
    // A member's change keeps the room's speaker state: a room speaker off
    // silences every member whatever its own flag.
    const bool heard =
        roomSpeakerStatus() != ITRoomStatusService::kRoomSpeakerOff && !member->isSpeakerMute();
    engine->setPlayVolume(streamID.toStdString(), heard ? kHeardVolume : kSilentVolume);
    // Remembered so that onRoomSpeakerStatusChanged can silence these streams again when the room
    // speaker comes back. The contains test avoids double entries, as this runs for changes of
    // other attributes too.
    if (member->isSpeakerMute()) {
        if (!m_speakerMutedStreams.contains(streamID))
            m_speakerMutedStreams.append(streamID);
    } else {
        m_speakerMutedStreams.removeAll(streamID);
    }
}

void TStreamService::onRoomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus status) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine)
        return;
    const int volume = status == ITRoomStatusService::kRoomSpeakerOff ? kSilentVolume : kHeardVolume;
    for (const QString& streamID : m_playStatuses.keys())
        engine->setPlayVolume(streamID.toStdString(), volume);
    // Must follow the loop above, which has just raised the plays to 100. Example: room off sets A
    // and B to 0; room on sets both to 100, then B, who is muted, back to 0.
    if (status == ITRoomStatusService::kRoomSpeakerOn) {
        for (const QString& streamID : m_speakerMutedStreams)
            engine->setPlayVolume(streamID.toStdString(), kSilentVolume);
    }
}

// ---- the engine's stream list, frames, levels and quality ----

void TStreamService::onStrataStreamAdded(StrataStreamList streams) {
    for (const KIVO::STRATA::KivoStream& stream : streams) {
        const QString streamID = QString::fromStdString(stream.streamID);
        if (streamID.isEmpty())
            continue;
        HALLA_INFO << "stream id:" << streamID;
        const TStreamInfo info{QString::fromStdString(stream.user.userID),
                               QString::fromStdString(stream.user.userName), streamID,
                               QString::fromStdString(stream.extraInfo), streamTypeOf(streamID)};
        // Both lookups are filled before anything is announced or played: receivers of streamAdded
        // may ask for the stream, and setAudioActive finds its member through m_streamInfos. A
        // second stream of the same user and type takes over the key, while both stay listed by
        // ID.
        m_streamInfos.insert(streamID, info);
        m_streamKeys.insert(streamKey(info.userID, info.streamType), streamID);
        emit streamAdded(info);
        if (info.streamType != TStreamInfo::kStreamTypeMain)
            continue;
        ITMemberListService* members = memberList();
        if (const TMemberModelSharedPointer member = members ? members->getMemberWithUserID(info.userID) : nullptr) {
            setAudioActive(streamID, member->microphoneEnabled());
            emit streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled,
                                                  member);
        }
    }
}

void TStreamService::onStrataStreamRemoved(StrataStreamList streams) {
    for (const KIVO::STRATA::KivoStream& stream : streams) {
        const QString streamID = QString::fromStdString(stream.streamID);
        HALLA_INFO << "stream id:" << streamID;
        if (const TStreamStatusSharedPointer status = m_playStatuses.take(streamID)) {
            showNothingOf(status);
            m_evictablePlayList.removeAll(status);
        }
        // A removed stream must not start later from the queue, nor keep
        // its last frame.
        m_pendingPlayQueue.removeAll(streamID);
        forgetStreamFrame(streamID);
        const TStreamInfo info = m_streamInfos.take(streamID);
        const QString key = streamKey(info.userID, info.streamType);
        // The key goes only if it still points at this stream. If a user's S1 was replaced by S2
        // and the removal of S1 comes afterwards, the key already holds S2 and must stay, or S2
        // could no longer be found by user.
        if (info && m_streamKeys.value(key) == streamID)
            m_streamKeys.remove(key);
        emit streamRemoved(info);
        m_publishStates.remove(streamID);
        m_playQualities.remove(streamID);
    }
}

void TStreamService::onStrataStreamFrameUpdate(QString streamID) {
    const TStreamStatusSharedPointer status = m_playStatuses.value(streamID);
    // The signal is queued, so it can arrive after the video was turned off; without this test a
    // late frame would bring a picture back into a blanked tile.
    if (status && status->playingVideo() && m_renderHandler)
        status->presentFrame(m_renderHandler->getCurrentFrame(streamID));
}

void TStreamService::onStrataSoundLevelUpdate(StrataSoundLevelMap levels) {
    for (const auto& entry : levels) {
        if (const TStreamStatusSharedPointer status =
                m_playStatuses.value(QString::fromStdString(entry.first)))
            status->setSoundLevel(entry.second);
    }
}

void TStreamService::onStrataPlayerQualityUpdate(QString streamID,
                                                 KIVO::STRATA::KivoPlayStreamQuality quality) {
    const TStreamStatusSharedPointer status = m_playStatuses.value(streamID);
    // A late report for a stopped stream must not create an entry anew, as operator[] below would.
    if (!status)
        return;
    TStreamQuality& entry = m_playQualities[streamID];
    entry.qualityLevel = quality.level;
    entry.rtt = quality.rtt;
    entry.delay = quality.delay;
    entry.peerToPeerDelay = quality.peerToPeerDelay;
    entry.videoFps = quality.videoRecvFPS;
    entry.audioFps = quality.audioRecvFPS;
    entry.packetLostRate = static_cast<int>(quality.packetLostRate);
    entry.peerToPeerPacketLostRate = static_cast<int>(quality.peerToPeerPacketLostRate);
    entry.audioKbps = quality.audioKBPS;
    entry.videoKbps = quality.videoKBPS;
    entry.width = status->currentFrameWidth();
    entry.height = status->currentFrameHeight();
}

// ---- room changes that stop or restart plays ----

void TStreamService::onRoomDisconnectEvent(TInRoomEvent* event) {
    const bool temporary = event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool();
    HALLA_INFO << "is temp broken " << temporary;
    // A temporary break leaves plays, statuses and pictures as they are.
    if (temporary)
        return;
    m_blockingInfo.reset();
    const QString localID = m_localMainStatus ? m_localMainStatus->streamID() : QString();
    QStringList pending;
    for (const QString& streamID : m_playStatuses.keys()) {
        if (streamID != localID)
            pending << streamID;
    }
    HALLA_INFO << "pending stop stream ids:" << pending;
    for (const QString& streamID : pending)
        stopPlayStream(streamID);
    // The engine goes with the room: the own picture stops moving too.
    if (m_localMainStatus)
        m_localMainStatus->presentFrame(QImage());
}

void TStreamService::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool) {
    const bool blocked = status == ITRoomStatusService::kRoomStatusNotStarted;
    HALLA_INFO << "blocked: " << blocked;
    // Set before the steps below. When blocking, stopPlayStream tries to start a waiting stream in
    // a freed place, and startPlayStream must already refuse it. When unblocking, plays asked for
    // with the flag still set would be refused.
    m_blockingInfo.blocking = blocked;
    if (!blocked) {
        updateMembersStreamByAttributes();
        if (m_blockingInfo.pendingAuxType != -1)
            startPublishAux(static_cast<AuxStreamType>(m_blockingInfo.pendingAuxType));
        return;
    }
    if (m_localMainStatus)
        stopPublish(KIVO::STRATA::KivoPublishChannelMain);
    if (m_localAuxStatus)
        stopPublish(KIVO::STRATA::KivoPublishChannelAux);
    const QString localMain = m_localMainStatus ? m_localMainStatus->streamID() : QString();
    const QString localAux = m_localAuxStatus ? m_localAuxStatus->streamID() : QString();
    for (const QString& streamID : m_playStatuses.keys()) {
        if (streamID != localMain && streamID != localAux)
            stopPlayStream(streamID);
    }
}

void TStreamService::onMemberAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                              TMemberModelSharedPointer member) {
    // Other members' stage changes are passed over, as the mode follows the current member's own
    // stage. The engine test also covers restartPlay, which makes none itself.
    if (attribute != ITMemberListService::kAttributeOnStageStatus || !member ||
        !member->isCurrentMember() || !strataEngine())
        return;
    const bool onStage = member->largeAttributes().onStageStatus() == kOnStageStatusOn;
    const QString localMain = m_localMainStatus ? m_localMainStatus->streamID() : QString();
    const QString localAux = m_localAuxStatus ? m_localAuxStatus->streamID() : QString();
    for (const TStreamStatusSharedPointer& status : m_playStatuses.values()) {
        if (!status || status->streamID() == localMain || status->streamID() == localAux)
            continue;
        if (onStage && status->playStreamSourceMode() == KIVO::STRATA::KivoStreamResourceModeOnlyL3) {
            HALLA_INFO << "L3 To default:" << status->streamID();
            restartPlay(status, KIVO::STRATA::KivoStreamResourceModeOnlyRTC);
        } else if (!onStage && isL3PlayStream()) {
            HALLA_INFO << "default To L3:" << status->streamID();
            restartPlay(status, KIVO::STRATA::KivoStreamResourceModeOnlyL3);
        }
    }
}

}  // namespace services
}  // namespace sorvel
