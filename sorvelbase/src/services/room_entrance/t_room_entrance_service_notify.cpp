// TRoomEntranceService: the engine room's notifications, the base service's
// error reasons and the room events that end a stay.
#include "services/room_entrance/t_room_entrance_service.h"

#include <QHash>

#include "common/log/log_stream.h"
#include "entry/in_room_event.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"

namespace sorvel {
namespace services {

namespace {

using KickOutReason = KivoGateway::RoomKickOutNotify::KickOutReason;
using ErrorReason = KivoGateway::Base::ErrorNotify::Reason;

// The base error reasons that end the stay, as kick-out reasons.
const QHash<int, int>& errorReasonMap() {
    static const QHash<int, int> map{
        {1, 0},    {13, 0},   {14, 0},   {15, 0},   {19, 105},
        {20, 104}, {21, 301}, {22, 102}, {23, 103},
    };
    return map;
}

}  // namespace

void TRoomEntranceService::onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json) {
    switch (key) {
        case KivoGateway::kNotifyStrataKickOut: {
            KivoGateway::RoomKickOutNotify notify;
            if (!notify.fromNotify(json)) {
                HALLA_WARNING << "kickout notify not readable";
                return;
            }
            const bool ended =
                notify.kickOutReason() == KivoGateway::RoomKickOutNotify::kKickOutReasonRoomEnded;
            if (!m_inRoom && ended && !m_rejoinWanted) {
                HALLA_INFO << "kickout by end room, ignore";
                return;
            }
            // A room lost just before the kick-out came has no way back: its
            // attend again is dropped, and the kick-out told in its place.
            if (m_rejoinWanted) {
                HALLA_INFO << "the lost room is not attended again";
                resetRoom();
            }
            m_inRoom = false;
            emit kickOutFromRoom(notify.kickOutReason(), notify.message());
            return;
        }
        case KivoGateway::kNotifyStrataTempBroken:
        case KivoGateway::kNotifyStrataReconnect: {
            KivoGateway::RoomNotifyBase notify;
            if (!notify.fromNotify(json)) {
                HALLA_WARNING << "room notify" << static_cast<int>(key) << "not readable";
                return;
            }
            if (m_roomLost) {
                HALLA_INFO << "room notify" << static_cast<int>(key) << "of a room left";
                return;
            }
            m_inRoom = true;
            if (key == KivoGateway::kNotifyStrataTempBroken)
                emit disconnected(0, true);
            else
                emit reconnected(0);
            return;
        }
        case KivoGateway::kNotifyStrataDisconnect: {
            KivoGateway::RoomDisconnectNotify notify;
            if (!notify.fromNotify(json)) {
                HALLA_WARNING << "disconnect notify not readable";
                return;
            }
            m_inRoom = false;
            emit disconnected(notify.strataErrorCode(), false);
            // The services went silent, or the engine gave its room up.
            if (m_attended && !m_waiting)
                rejoinLater(false);
            return;
        }
        default:
            return;
    }
}

void TRoomEntranceService::onGatewayErrorNotify(ErrorReason reason, QString description) {
    HALLA_INFO.noquote() << "error code:" << static_cast<int>(reason) << ", description:"
                         << description;
    const auto it = errorReasonMap().constFind(static_cast<int>(reason));
    if (it == errorReasonMap().constEnd())
        return;
    stopRejoining();
    emit kickOutFromRoom(static_cast<KickOutReason>(it.value()), description);
}

void TRoomEntranceService::onMemberRemoved(TMemberModelSharedPointer member) {
    if (member && member->isCurrentMember())
        leaveRoomNoLongerHeld("the member list lost the own member");
}

void TRoomEntranceService::onRequestFailed(int requestKey, int errorCode) {
    if (errorCode != KivoGateway::kErrorNotInRoom)
        return;
    HALLA_INFO << "request" << requestKey << "answered: not in the room";
    leaveRoomNoLongerHeld("a request was answered: not in the room");
}

// The services dropped the user (a break longer than their heartbeat
// time-out): staying would show a room that is no longer there.
void TRoomEntranceService::leaveRoomNoLongerHeld(const char* sign) {
    if (!m_inRoom || m_waiting)
        return;
    HALLA_WARNING << "the room no longer holds the user:" << sign;
    m_inRoom = false;
    m_roomLost = true;
    emit disconnected(KivoGateway::kErrorNotInRoom, false);
    // The services answered: the way back is open now.
    rejoinLater(true);
}

void TRoomEntranceService::onLeaveRoomEvent(TInRoomEvent* event) {
    HALLA_INFO << "ENTRY";
    if (event->errorCode() != 0)
        return;
    HALLA_INFO << "is end:" << event->queryParam(TInRoomEvent::kParamRoomEnded).toBool();
    m_streamSecretKey.clear();
    m_roomConfig = RoomConfig();
    enableStrataEngine(false, nullptr);
    logoutRoom();
    HALLA_INFO << "EXIT";
}

void TRoomEntranceService::onRoomKickOut(TInRoomEvent* event) {
    HALLA_INFO << "ENTRY";
    if (event->errorCode() == 0) {
        m_streamSecretKey.clear();
        m_roomConfig = RoomConfig();
        enableStrataEngine(false, nullptr);
    }
    HALLA_INFO << "EXIT";
}

void TRoomEntranceService::onRoomDisconnectEvent(TInRoomEvent* event) {
    HALLA_INFO << "ENTRY";
    if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool()) {
        m_streamSecretKey.clear();
        m_roomConfig = RoomConfig();
        enableStrataEngine(false, nullptr);
    }
    HALLA_INFO << "EXIT";
}

}  // namespace services
}  // namespace sorvel
