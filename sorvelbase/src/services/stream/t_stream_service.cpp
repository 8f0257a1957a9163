// TStreamService: construction, neighbours, room events and stream IDs.
#include "services/stream/t_stream_service.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_list.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "services/stream/stream_ids.h"

namespace sorvel {
namespace services {

namespace {

const QString kEntranceId = QStringLiteral("Sorvel.ITRoomEntranceService");
const QString kMemberListId = QStringLiteral("Sorvel.ITMemberListService");
const QString kRoomStatusId = QStringLiteral("Sorvel.ITRoomStatusService");
const QString kLargeRoomStatusId = QStringLiteral("Sorvel.IITLargeRoomStatusService");

constexpr Qt::ConnectionType kUnique = Qt::UniqueConnection;

}  // namespace

TStreamService::TStreamService(QObject* parent) : QObject(parent) {
    qRegisterMetaType<TStreamInfo>("TStreamInfo");
    qRegisterMetaType<TStreamStatusSharedPointer>("TStreamStatusSharedPointer");
    qRegisterMetaType<TMemberModelSharedPointer>("TMemberModelSharedPointer");
    qRegisterMetaType<ITMemberListService::MemberBaseAttribute>(
        "ITMemberListService::MemberBaseAttribute");
    qRegisterMetaType<ITMemberListService::LargeMemberAttribute>(
        "ITMemberListService::LargeMemberAttribute");
    qRegisterMetaType<KIVO::STRATA::KivoPublishChannel>("KIVO::STRATA::KivoPublishChannel");
    qRegisterMetaType<KIVO::STRATA::KivoPublisherState>("KIVO::STRATA::KivoPublisherState");

    if (TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices)) {
        connect(services, &TApplicationContext::moduleAddInterfacesFinished, this, [this] {
            context_helper::tconnect(TContextEngine::kContextTypeServices, kRoomStatusId,
                                     "2roomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus)",
                                     this,
                                     "1onRoomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus)",
                                     kUnique);
            context_helper::tconnect(TContextEngine::kContextTypeServices, kEntranceId,
                                     "2strataEngineEnableChanged(bool)", this,
                                     "1onStrataEngineEnableChanged(bool)", kUnique);
        });
    }

    auto* capture = new TInRoomEventCapture(this);
    capture->attendedHandler = [this](TInRoomEvent* event) { onAttendRoomEvent(event); };
    capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    capture->leaveRoomHandler = [this](TInRoomEvent* event) { onLeaveRoomEvent(event); };
    capture->roomDisconnectHandler = [this](TInRoomEvent* event) { onRoomDisconnectEvent(event); };
    capture->roomKickOutHandler = [this](TInRoomEvent* event) { onRoomKickOutEvent(event); };
    capture->waitingChangedHandler = [this](TInRoomEvent* event) { onWaitingStateChangedEvent(event); };
}

TStreamService::~TStreamService() = default;

// ---- neighbours ----

KIVO::STRATA::IKivoStrataEngine* TStreamService::strataEngine() {
    return KIVO::STRATA::KivoStrataSDK::getEngine();
}

ITRoomEntranceService* TStreamService::entrance() {
    return context_helper::servicesInstance<ITRoomEntranceService>();
}

ITMemberListService* TStreamService::memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

ITLocalRoomStatusService* TStreamService::localRoomStatus() {
    return context_helper::servicesInstance<ITLocalRoomStatusService>();
}

RoomConfig TStreamService::roomConfig() const {
    ITRoomEntranceService* service = entrance();
    return service ? service->roomConfig() : RoomConfig();
}

TMemberModelSharedPointer TStreamService::currentMember() const {
    ITMemberListService* members = memberList();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

QString TStreamService::streamSecret() const {
    ITRoomEntranceService* service = entrance();
    return service ? service->streamSecretKey() : QString();
}

QString TStreamService::streamKey(const QString& userID, int type) {
    return QStringLiteral("%1_%2").arg(userID).arg(type);
}

// ---- stream IDs ----

QString TStreamService::streamIdFor(const QString& prefix, const QString& userID) const {
    return stream_ids::make(prefix, userID, roomConfig().roomId);
}

QString TStreamService::getMainStreamID(const QString& userID) {
    return streamIdFor(QLatin1String(stream_ids::kMainPrefix), userID);
}

QString TStreamService::getAuxStreamID(const QString& userID, AuxStreamType type) {
    switch (type) {
        case kAuxStreamMedia:
            return streamIdFor(QLatin1String(stream_ids::kMediaPrefix), userID);
        case kAuxStreamAux:
            return streamIdFor(QLatin1String(stream_ids::kAuxPrefix), userID);
    }
    return QString();
}

QString TStreamService::getRecordStreamID(const QString& userID, RecordStreamType type) {
    if (type != kRecordStreamRecord)
        return QString();
    return streamIdFor(QLatin1String(stream_ids::kRecordPrefix), userID);
}

TStreamInfo::StreamType TStreamService::streamTypeOf(const QString& streamID) {
    if (streamID.contains(QLatin1String("_main_")))
        return TStreamInfo::kStreamTypeMain;
    if (streamID.contains(QLatin1String("_record_")))
        return TStreamInfo::kStreamTypeRecord;
    return TStreamInfo::kStreamTypeAux;
}

KIVO::STRATA::KivoPublishChannel TStreamService::channelOf(const QString& streamID) {
    switch (streamTypeOf(streamID)) {
        case TStreamInfo::kStreamTypeMain:
            return KIVO::STRATA::KivoPublishChannelMain;
        case TStreamInfo::kStreamTypeRecord:
            return KIVO::STRATA::KivoPublishChannelThird;
        case TStreamInfo::kStreamTypeAux:
            break;
    }
    return KIVO::STRATA::KivoPublishChannelAux;
}

// ---- room events ----

void TStreamService::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    if (ITLocalRoomStatusService* local = localRoomStatus())
        local->updateRoomStatus(ITLocalRoomStatusService::kStatusPullAudioOnly, QVariant(false));
    if (TContextEngine::context(TContextEngine::kContextTypeServices)) {
        const auto services = TContextEngine::kContextTypeServices;
        context_helper::tconnect(services, kMemberListId, "2memberAdded(TMemberModelSharedPointer)",
                                 this, "1onMemberAdded(TMemberModelSharedPointer)", kUnique);
        context_helper::tconnect(
            services, kMemberListId,
            "2memberAttributeUpdated(ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer)",
            this,
            "1onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer)",
            kUnique);
        if (roomConfig().isLargeRoom()) {
            ITLargeRoomStatusService* large = context_helper::servicesInstance<ITLargeRoomStatusService>();
            onLargeRoomStatusChanged(large ? large->roomStatus() : ITRoomStatusService::kRoomStatusNotStarted,
                                     false);
            context_helper::tconnect(
                services, kLargeRoomStatusId, "2statusChanged(ITRoomStatusService::RoomStatus, bool)",
                this, "1onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)", kUnique);
        }
        context_helper::tconnect(
            services, kMemberListId,
            "2memberAttributeUpdated(ITMemberListService::LargeMemberAttribute, TMemberModelSharedPointer)",
            this,
            "1onMemberAttributeUpdated(ITMemberListService::LargeMemberAttribute, TMemberModelSharedPointer)",
            kUnique);
    }
    updateMembersStreamByAttributes();
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine())
        engine->startSoundLevelMonitor(kSoundLevelIntervalMs);
}

QVector<TMemberModelSharedPointer> TStreamService::roomMembers() {
    const int type = roomConfig().conferenceType;
    if (type == RoomConfig::kConferenceTypeMeeting) {
        auto* meeting = context_helper::servicesInstance<ITMeetingMemberListService>();
        if (meeting && meeting->memberlist())
            return meeting->memberlist()->members();
    } else if (type == RoomConfig::kConferenceTypeLarge) {
        auto* large = context_helper::servicesInstance<ITLargeMemberListService>();
        if (large && large->onStagelist())
            return large->onStagelist()->members();
    } else {
        HALLA_WARNING << "Un Handle Room Type!";
    }
    return {};
}

void TStreamService::updateMembersStreamByAttributes() {
    HALLA_INFO << "ENTRY";
    for (const TMemberModelSharedPointer& member : roomMembers())
        onMemberAdded(member);
}

void TStreamService::onLeaveRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    m_blockingInfo.reset();
    m_localStreamReady = false;
    clearAllData();
}

// A kicked-out user leaves the room as well: its streams must not leak into
// the next room.
void TStreamService::onRoomKickOutEvent(TInRoomEvent* event) {
    onLeaveRoomEvent(event);
}

void TStreamService::onWaitingStateChangedEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    if (event->queryParam(TInRoomEvent::kParamWaiting).toBool()) {
        m_localStreamReady = false;
        clearAllData();
        return;
    }
    for (const TMemberModelSharedPointer& member : roomMembers())
        onMemberAdded(member);
}

void TStreamService::clearAllData() {
    HALLA_INFO << "ENTRY";
    // The render handler outlives rooms: drop the frames it keeps for them.
    for (const QString& streamID : m_playStatuses.keys())
        forgetStreamFrame(streamID);
    m_publishStates.clear();
    m_unansweredStops.clear();
    m_streamInfos.clear();
    m_streamKeys.clear();
    m_playStatuses.clear();
    m_evictablePlayList.clear();
    m_pendingPlayQueue.clear();
    m_playQualities.clear();
    m_publishQualities.clear();
    m_speakerMutedStreams.clear();
}

// ---- members ----

void TStreamService::onMemberAdded(TMemberModelSharedPointer member) {
    if (!member)
        return;
    if (!m_localStreamReady && member->isCurrentMember()) {
        const TMemberModelSharedPointer current = currentMember();
        if (current) {
            setupLocalStream(roomConfig().roomId, current->id(), current->name());
            m_localStreamReady = true;
        }
    }
    onMemberAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, member);
    onMemberAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, member);
}

void TStreamService::onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                              TMemberModelSharedPointer member) {
    if (!member)
        return;
    if (!member->isCurrentMember()) {
        onRemoteMemberAttributeUpdated(attribute, member);
    } else if (attribute == ITMemberListService::kAttributeCameraEnabled ||
               attribute == ITMemberListService::kAttributeMicrophoneEnabled) {
        if (member->cameraEnabled() || member->microphoneEnabled()) {
            onLocalMemberDevicesChanged(attribute, member);
            return;
        }
        stopPublish(KIVO::STRATA::KivoPublishChannelMain);
        if (m_localMainStatus)
            emit streamRemoved(m_streamInfos.take(m_localMainStatus->streamID()));
    }
    emit streamMemberBaseAttributeUpdated(attribute, member);
}

}  // namespace services
}  // namespace sorvel
