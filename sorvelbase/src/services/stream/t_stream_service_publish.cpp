// TStreamService: the local streams and publishing on the main, auxiliary
// and record channels.
#include "common/log/log_stream.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "services/stream/stream_ids.h"
#include "services/stream/t_stream_service.h"

namespace sorvel {
namespace services {

namespace {

// The returned pointer is a string literal, so it can be streamed into a log line without copying.
// A state outside the three cases gives an empty string, not null.
const char* publishStateName(KIVO::STRATA::KivoPublisherState state) {
    switch (state) {
        case KIVO::STRATA::KivoPublisherStateNoPublish:
            return "no_publish";
        case KIVO::STRATA::KivoPublisherStatePublishRequesting:
            return "publish_requesting";
        case KIVO::STRATA::KivoPublisherStatePublishing:
            return "publishing";
    }
    return "";
}

// Used for the preview, auxiliary and record statuses, which start with both playing flags on. The
// main status is built without it, and takes its flags from the member in
// onLocalMemberDevicesChanged.
TStreamStatusSharedPointer newLocalStatus(const QString& streamID) {
    TStreamStatusSharedPointer status(new TStreamStatus(streamID));
    status->setPlayingVideo(true);
    status->setPlayingAudio(true);
    return status;
}

}  // namespace

// Creates the status on first use, so a caller gets a non-null one even before the local streams
// exist. That early object has an empty stream ID and is replaced, not updated, by
// setupLocalStream; whoever kept the old pointer then no longer holds the service's current one.
TStreamStatusSharedPointer TStreamService::previewStreamStatus() {
    if (!m_previewStatus)
        m_previewStatus = newLocalStatus(QString());
    return m_previewStatus;
}

// Has to run before any publishing: the three start methods return early while their channel's
// status is null. The main ID is fixed here from user and room, and the stream becomes findable
// both by its ID and by user plus stream type.
void TStreamService::setupLocalStream(const QString& roomID,
                                      const QString& userID,
                                      const QString& userName) {
    const QString mainID = stream_ids::make(QLatin1String(stream_ids::kMainPrefix), userID, roomID);
    m_localUserID = userID;
    m_localMainStatus.reset(new TStreamStatus(mainID));
    // The table receives the same shared object as the member, so flags set later through
    // m_localMainStatus show up in lookups here.
    m_playStatuses.insert(mainID, m_localMainStatus);
    m_streamInfos.insert(mainID, TStreamInfo{userID, userName, mainID, QString(),
                                             TStreamInfo::kStreamTypeMain});
    m_streamKeys.insert(streamKey(userID, TStreamInfo::kStreamTypeMain), mainID);
    HALLA_INFO << "Local main stream ready: " << mainID;
    // Carries the main stream's ID but is a separate object, so switching the camera flag on the
    // main status leaves the preview status as it was.
    m_previewStatus = newLocalStatus(mainID);
    // The ID stays empty until startPublishAux, because it depends on the type asked for there.
    m_localAuxStatus = newLocalStatus(QString());
    HALLA_INFO << "Local aux stream ready";
    m_localRecordStatus = newLocalStatus(QString());
}

void TStreamService::onLocalMemberDevicesChanged(ITMemberListService::MemberBaseAttribute attribute,
                                                 const TMemberModelSharedPointer& member) {
    if (!m_localMainStatus) {
        // The local streams are set up when the local member is added.
        HALLA_WARNING << "local main stream status is null";
        // Listeners still hear about the attribute change, although there is no stream to publish
        // or announce yet.
        emit streamMemberBaseAttributeUpdated(attribute, member);
        return;
    }
    m_mainVideoCaptured = member->cameraEnabled();
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine()) {
        engine->startPreview(nullptr, KIVO::STRATA::KivoPublishChannelMain);
        engine->mutePublishStreamAudio(false, KIVO::STRATA::KivoPublishChannelMain);
        // Starts from the engine's present configuration so that only the sizes change and every
        // other setting is handed back as it was.
        KIVO::STRATA::KivoVideoConfig config =
            engine->getVideoConfig(KIVO::STRATA::KivoPublishChannelMain);
        const QSize resolution = roomConfig().cameraResolution;
        // Both sides must be positive. A room resolution of 1280x720 sets capture and encode to
        // 1280x720, while 0x720 leaves the engine's own sizes in place.
        if (resolution.width() > 0 && resolution.height() > 0) {
            config.captureWidth = config.encodeWidth = resolution.width();
            config.captureHeight = config.encodeHeight = resolution.height();
        }
        setVideoConfig(KIVO::STRATA::KivoPublishChannelMain, config);
    }
    // Reached on each device change; once the stream is requested or publishing, publishLocal
    // ignores the repeat.
    startPublishMain();
    // The flags are set before the signals below, so a receiver that reads the main status sees
    // the new device state.
    m_localMainStatus->setPlayingAudio(member->microphoneEnabled());
    m_localMainStatus->setPlayingVideo(member->cameraEnabled());
    announceLocalStream(member);
    emit streamMemberBaseAttributeUpdated(attribute, member);
    emit streamVideoPlaying(m_localMainStatus);
}

// The record leaves the table while camera and microphone are off; it is
// made again from the member so the announcement names the stream.
void TStreamService::announceLocalStream(const TMemberModelSharedPointer& member) {
    const QString mainID = m_localMainStatus->streamID();
    // An existing record is kept as it is. When it is missing, both tables are filled together so
    // that the lookup by user and type leads to a stream that has a record.
    if (!m_streamInfos.contains(mainID)) {
        m_streamInfos.insert(mainID, TStreamInfo{member->id(), member->name(), mainID, QString(),
                                                 TStreamInfo::kStreamTypeMain});
        m_streamKeys.insert(streamKey(member->id(), TStreamInfo::kStreamTypeMain), mainID);
    }
    // Emitted whether or not the record was just made, so receivers can hear of the same stream
    // more than once.
    emit streamAdded(m_streamInfos.value(mainID));
}

// A request still waiting for its answer counts as publishing, which stops a second start from
// reaching the engine in between. An ID that was never recorded counts as not publishing.
bool TStreamService::isPublishing(const QString& streamID) const {
    const auto found = m_publishStates.constFind(streamID);
    return found != m_publishStates.constEnd() &&
           (found.value() == KIVO::STRATA::KivoPublisherStatePublishRequesting ||
            found.value() == KIVO::STRATA::KivoPublisherStatePublishing);
}

KIVO::STRATA::KivoPublisherState TStreamService::queryStreamPublishState(const QString& streamID) {
    return m_publishStates.value(streamID, KIVO::STRATA::KivoPublisherStateNoPublish);
}

// Only writes the table. The publishStateUpdated signal comes from onStrataPublisherStateUpdate,
// so the states set by publishLocal and stopPublish are not announced from here.
void TStreamService::updatePublishState(const QString& streamID,
                                        KIVO::STRATA::KivoPublisherState state) {
    HALLA_INFO << "stream id:" << streamID << ", state:" << state;
    m_publishStates.insert(streamID, state);
}

// Steps shared by the three channels once the ID is known.
void TStreamService::publishLocal(const QString& streamID,
                                  KIVO::STRATA::KivoPublishChannel channel,
                                  const char* requestLog) {
    if (isPublishing(streamID)) {
        HALLA_INFO << "stream is publishing, ignore";
        return;
    }
    // Each caller has already checked that the engine exists.
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    // The key is set before the start call so that it is in place when the stream begins; an empty
    // secret skips this step.
    const QString secret = streamSecret();
    if (!secret.isEmpty())
        engine->setPublishStreamEncryptionKey(secret.toStdString(), channel);
    HALLA_INFO << requestLog << streamID;
    // Recorded before the engine is asked, so a repeated start is ignored from this moment on and
    // not only after the engine answers.
    updatePublishState(streamID, KIVO::STRATA::KivoPublisherStatePublishRequesting);
    engine->startPublishingStream(streamID.toStdString(), channel);
}

void TStreamService::startPublishMain() {
    if (m_blockingInfo.blocking) {
        HALLA_INFO << "stream is blocking, ignore publish";
        return;
    }
    if (!strataEngine() || !m_localMainStatus)
        return;
    publishLocal(m_localMainStatus->streamID(), KIVO::STRATA::KivoPublishChannelMain,
                 "request start publish main channel: ");
}

void TStreamService::startPublishAux(AuxStreamType type) {
    if (m_blockingInfo.blocking) {
        HALLA_INFO << "stream is blocking, ignore publish";
        // Remembers a single type: a second start during the block overwrites the first, and
        // stopPublish resets it to -1, meaning nothing is waiting.
        m_blockingInfo.pendingAuxType = type;
        return;
    }
    if (!m_localAuxStatus) {
        HALLA_INFO << "local aux stream status is null";
        return;
    }
    if (!strataEngine())
        return;
    const TMemberModelSharedPointer current = currentMember();
    // The ID must be updated before publishLocal reads it. stopPublish and the quality report
    // later find the stream through this same status. Without a current member, the user ID stored
    // by setupLocalStream is used.
    m_localAuxStatus->updateStreamId(getAuxStreamID(current ? current->id() : m_localUserID, type));
    publishLocal(m_localAuxStatus->streamID(), KIVO::STRATA::KivoPublishChannelAux,
                 "request start publish aux channel: ");
}

// Does not consult m_blockingInfo, so unlike the other two channels a block does not hold this one
// back.
void TStreamService::startPublishRecordStream(RecordStreamType type) {
    if (!strataEngine() || !m_localRecordStatus)
        return;
    const TMemberModelSharedPointer current = currentMember();
    m_localRecordStatus->updateStreamId(
        getRecordStreamID(current ? current->id() : m_localUserID, type));
    publishLocal(m_localRecordStatus->streamID(),
                 KIVO::STRATA::KivoPublishChannelThird, "request start publish record channel: ");
}

void TStreamService::stopPublish(KIVO::STRATA::KivoPublishChannel channel) {
    // A stopped auxiliary stream is not published later when a block ends,
    // with or without an engine now.
    if (channel == KIVO::STRATA::KivoPublishChannelAux)
        m_blockingInfo.pendingAuxType = -1;
    if (!strataEngine())
        return;
    TStreamStatusSharedPointer status;
    const char* stopLog = nullptr;
    switch (channel) {
        case KIVO::STRATA::KivoPublishChannelMain:
            status = m_localMainStatus;
            stopLog = "stop publish main channel: ";
            break;
        case KIVO::STRATA::KivoPublishChannelAux:
            status = m_localAuxStatus;
            stopLog = "stop publish aux channel: ";
            break;
        case KIVO::STRATA::KivoPublishChannelThird:
            status = m_localRecordStatus;
            stopLog = "stop publish record channel: ";
            break;
        default:
            return;
    }
    if (!status)
        return;
    const QString streamID = status->streamID();
    if (isPublishing(streamID)) {
        HALLA_INFO << stopLog << streamID;
        // Set at once, without waiting for the engine, so that a start right after this stop is
        // not ignored as already publishing.
        updatePublishState(streamID, KIVO::STRATA::KivoPublisherStateNoPublish);
        // Counted before the engine is called, so the stop is already known when its answer is
        // handled.
        ++m_unansweredStops[streamID];
        strataEngine()->stopPublishingStream(channel);
    } else {
        HALLA_INFO << "stream is not publishing, ignore";
    }
    // Done even when nothing was publishing, so no old figures remain for the ID.
    m_publishQualities.remove(streamID);
}

// The engine answers on its own thread, so its answers arrive late: those it
// sent before a stop of ours speak of a publish already stopped. The stop's
// own answer stands only if nothing was asked since; taken as they come, the
// stale ones would have a later start ignored as already publishing, and
// the stop's answer would then end it.
bool TStreamService::answersAnEarlierRequest(const QString& streamID,
                                             KIVO::STRATA::KivoPublisherState state) {
    // Take start, stop, start: the count is 1 and the state is requesting. A late "publishing"
    // from the first start is ignored. The stop's "no publish" brings the count to 0 and is
    // ignored too, as a new request is open. The next "publishing" finds no entry and is accepted.
    const auto stops = m_unansweredStops.find(streamID);
    if (stops == m_unansweredStops.end())
        return false;
    if (state != KIVO::STRATA::KivoPublisherStateNoPublish)
        return true;
    // After two stops the first "no publish" only takes the count from 2 to 1. This relies on the
    // engine giving one such answer for each stop.
    if (--stops.value() > 0)
        return true;
    m_unansweredStops.erase(stops);
    // With no newer start the state is still "no publish", so this returns false and the stop's
    // answer is recorded and announced.
    return queryStreamPublishState(streamID) != KIVO::STRATA::KivoPublisherStateNoPublish;
}

void TStreamService::onStrataPublisherStateUpdate(QString streamID,
                                                  KIVO::STRATA::KivoPublisherState state) {
    if (answersAnEarlierRequest(streamID, state)) {
        HALLA_INFO << "stream id:" << streamID << "state:" << publishStateName(state)
                   << "answers an earlier request, ignored";
        return;
    }
    HALLA_INFO << "stream id:" << streamID << "state:" << publishStateName(state);
    updatePublishState(streamID, state);
    // Emitted after the table is updated, so a directly connected slot that queries the state gets
    // the one it was told.
    emit publishStateUpdated(streamID, channelOf(streamID), state);
}

void TStreamService::onStrataPublisherQualityUpdate(QString streamID,
                                                    KIVO::STRATA::KivoPublishStreamQuality quality) {
    // The first report for an ID creates the entry; later ones overwrite it in place.
    TStreamQuality& entry = m_publishQualities[streamID];
    entry.qualityLevel = quality.level;
    entry.rtt = quality.rtt;
    entry.delay = 0;
    entry.packetLostRate = static_cast<int>(quality.packetLostRate);
    entry.videoFps = quality.videoSendFPS;
    entry.audioFps = quality.audioSendFPS;
    entry.videoKbps = quality.videoKBPS;
    entry.audioKbps = quality.audioKBPS;

    // If the engine is gone, the entry keeps the size it had.
    auto encodeSize = [&entry](KIVO::STRATA::KivoPublishChannel channel) {
        if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine()) {
            const KIVO::STRATA::KivoVideoConfig config = engine->getVideoConfig(channel);
            entry.width = config.encodeWidth;
            entry.height = config.encodeHeight;
        }
    };
    // The main stream reports the frame size held by its status, the other two the encode size
    // configured on their channel. With video off no size is written, so the previous one stays.
    if (m_localMainStatus && m_localMainStatus->streamID() == streamID &&
        m_localMainStatus->playingVideo()) {
        entry.width = m_localMainStatus->currentFrameWidth();
        entry.height = m_localMainStatus->currentFrameHeight();
    } else if (m_localAuxStatus && m_localAuxStatus->streamID() == streamID &&
               m_localAuxStatus->playingVideo()) {
        encodeSize(KIVO::STRATA::KivoPublishChannelAux);
    } else if (m_localRecordStatus && m_localRecordStatus->streamID() == streamID &&
               m_localRecordStatus->playingVideo()) {
        encodeSize(KIVO::STRATA::KivoPublishChannelThird);
    }
}

}  // namespace services
}  // namespace sorvel
