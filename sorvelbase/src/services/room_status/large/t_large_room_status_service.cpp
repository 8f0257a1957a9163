/*
 * Keeps the chat permission, class status and layout of a room in step with the server and sends
 * the local user's changes. A successful attend gives the first values and connects the gateway's
 * notifications; entering and reconnecting fetch the room record. Attend and record go through
 * applyStatus, notifications through applyNotify, and both end in the same setters, which are told
 * by byRemote where a change came from. Changes go out through sendRoomChange: a layout is set
 * before the answer, chat from a hook of the request, and the class status only by a notification.
 */
#include "services/room_status/large/t_large_room_status_service.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/large_room/kivo_large_room_set_room_info_request.h"
#include "platform/sdk_engine/large_room/kivo_large_room_status_fields.h"
#include "services/room_status/meeting/attend_room_status.h"
#include "services/room_status/room_change_request.h"

namespace sorvel {
namespace services {
namespace {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::LargeRoom::GetRoomInfoResponse;
using KivoGateway::LargeRoom::RoomStatusChangedNotify;
using KivoGateway::LargeRoom::RoomStatusFields;
using KivoGateway::LargeRoom::SetRoomInfoRequest;
namespace Room = KivoGateway::Room;

// The attend response's room: the status fields only.
class AttendStatus : public RoomStatusFields {
  public:
    bool read(const QVariant& attendResponse) {
        QVariantMap room;
        // The status fields are read only if the response holds a room. False means that one of
        // the two steps failed, and the caller then applies nothing.
        return readAttendRoom(attendResponse, &room) && readStatusFields(room);
    }
};

void registerType() {
    qRegisterMetaType<TLargeRoomStatusService*>();
}

// Ids are compared as text, so uid 42 matches the id "42". A uid of 0, a missing member service or
// an unknown current member all give false, and the change then counts as remote.
bool isCurrentMember(qint64 uid) {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer me = members ? members->currentMember() : nullptr;
    return uid != 0 && me && me->id() == QString::number(uid);
}

}  // namespace

// Runs registerType when the QCoreApplication is constructed, so the type is known by name without
// an explicit call.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TLargeRoomStatusService::TLargeRoomStatusService(QObject* parent)
    : TRoomStatusServiceBase(kRoomModeShare, parent) {
    // The capture is a child of this service and is destroyed with it, so the plain this in its
    // handlers is not kept beyond the service's life.
    auto* capture = new TInRoomEventCapture(this);
    capture->attendedHandler = [this](TInRoomEvent* event) { onAttended(event); };
    capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
    // Leaving resets nothing here: m_roomStatus and its time keep their last values.
    capture->leaveRoomHandler = [](TInRoomEvent*) {};
    capture->roomReconnectHandler = [this](TInRoomEvent* event) { onReconnected(event); };
}

TLargeRoomStatusService::~TLargeRoomStatusService() = default;

// ---- Room events ----

void TLargeRoomStatusService::onAttended(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    AttendStatus status;
    // The attend status brings no speaker or changer, hence the two zeros; the speaker follows
    // with the record fetched on entry.
    if (status.read(event->queryParam(TInRoomEvent::kParamAttendResponse)))
        applyStatus(status, 0, 0, false);
    else
        HALLA_CRITICAL << "attend response without room information";
    // A lost room can be attended again, which comes through here a second time. Without
    // UniqueConnection each notification would then be handled twice. That flag works with a
    // member function pointer, not with a lambda.
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TLargeRoomStatusService::onGatewayNotify, Qt::UniqueConnection);
}

void TLargeRoomStatusService::onEnterRoom(TInRoomEvent* event) {
    if (event->errorCode() == 0)
        pullRoomInfo();
}

void TLargeRoomStatusService::onReconnected(TInRoomEvent* event) {
    if (event->errorCode() == 0)
        pullRoomInfo();
}

void TLargeRoomStatusService::pullRoomInfo() {
    const KivoGateway::KivoGatewayEmptyRequest request(KivoGateway::kRequestLargeRoomGetRoomInfo);
    // The reply may come after this service is gone. The lambda therefore holds a QPointer, which
    // turns null on destruction, and checks it before touching any member.
    const QPointer<TLargeRoomStatusService> self(this);
    KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request,
        [self](QSharedPointer<IKivoGatewayResponse> response) {
            const GetRoomInfoResponse* info =
                response ? response->convert<GetRoomInfoResponse>() : nullptr;
            if (!self)
                return;
            // An unreadable record would reset every value the attend gave.
            if (!info || !info->isValid()) {
                HALLA_CRITICAL << "get room info failed";
                return;
            }
            // The changer is 0, as the record is applied without naming one. A class status equal
            // to the present one emits no signal, so fetching again after a reconnection is
            // harmless to it.
            self->applyStatus(*info, info->speakerUid(), 0, true);
        },
        [](QSharedPointer<IKivoGatewayResponse> response) {
            HALLA_CRITICAL << "get room info failed" << (response ? response->errorCode() : 0);
        });
}

// ---- Server values ----

void TLargeRoomStatusService::applyStatus(const RoomStatusFields& status,
                                          qint64 speakerUid,
                                          qint64 changer,
                                          bool byRemote) {
    setChatAllowed(status.allowChat(), byRemote);
    setRoomStatus(static_cast<RoomStatus>(status.status()), status.statusTimestamp(), byRemote);
    setLayout({status.videoLayoutType(), speakerUid, status.syncVideoLayout(), changer}, byRemote);
}

void TLargeRoomStatusService::onGatewayNotify(KivoGateway::NotifyCommandKey api,
                                              const QString& response) {
    if (api != KivoGateway::kNotifyLargeRoomStatus)
        return;
    // The connection made at the attend is not undone on leaving, so notifications can arrive
    // while the user is not in the room. They are dropped, and the record fetched on entry brings
    // the values up to date.
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (!entrance || !entrance->isInRoom()) {
        HALLA_INFO << "not in room";
        return;
    }
    RoomStatusChangedNotify notify;
    if (!notify.fromNotify(response)) {
        HALLA_CRITICAL << "notify is unvalid";
        return;
    }
    applyNotify(notify);
}

void TLargeRoomStatusService::applyNotify(const RoomStatusChangedNotify& notify) {
    // Built for every type but used only by the cases that set a layout; the operator becomes its
    // changer.
    const LayoutModeInfo layout{notify.videoLayoutType(), notify.speakerUid(),
                                notify.syncVideoLayout(), notify.operatorUID()};
    switch (notify.statusType()) {
        // These two types set chat and layout together. The class status is not touched by them,
        // only by kRoomStatusClass below.
        case Room::kRoomStatusWhole:
        case Room::kRoomStatusAll:
            setChatAllowed(notify.allowChat(), true);
            setLayout(layout, true);
            break;
        case Room::kRoomStatusChat:
            setChatAllowed(notify.allowChat(), true);
            break;
        case Room::kRoomStatusLayout:
        case Room::kRoomStatusLayoutAlso8:
        case Room::kRoomStatusLayoutAlso9:
            setLayout(layout, true);
            break;
        case Room::kRoomStatusClass:
            // The member who started the class was told so by its own request.
            setRoomStatus(static_cast<RoomStatus>(notify.status()), notify.statusTimestamp(),
                          !isCurrentMember(notify.operatorUID()));
            break;
        default:
            break;
    }
}

// ---- Setters ----

void TLargeRoomStatusService::setRoomStatus(RoomStatus status, qint64 timeStamp, bool byRemote) {
    // A repeated status keeps the time the class really started.
    if (m_roomStatus == status)
        return;
    // Both fields are stored before the signal, so a directly connected slot that calls
    // roomStatus() or roomStatusTimeStamp() reads the new values.
    m_roomStatus = status;
    m_roomStatusTimeStamp = timeStamp;
    emit statusChanged(status, byRemote);
}

// ---- Change requests ----

void TLargeRoomStatusService::beginClass(const QPointer<QObject>& caller,
                                         const std::function<void()>& ok,
                                         const std::function<void(int)>& fail) {
    // Nothing is set locally, so roomStatus() may still return the old status when ok runs.
    updateRoomStatus(kStatusClassStatus, kRoomStatusInProgress, caller, ok, fail);
}

void TLargeRoomStatusService::updateRoomStatus(KivoStatusType type,
                                               const StatusValue& value,
                                               const QPointer<QObject>& caller,
                                               const SuccessCallBack& ok,
                                               const FailCallBack& fail) {
    const int number = statusNumber(value);
    SetRoomInfoRequest request;
    switch (type) {
        case kStatusAllowChat: {
            // Both 0 and 1 mean chat off and any other number means on: 1 sends false, 2 sends
            // true.
            const bool on = number != 0 && number != 1;
            request.setRoomStatusType(Room::kRoomStatusChat);
            request.setAllowChat(on);
            sendRoomChange(this, request, caller, ok, fail,
                           {[this, on] { setChatAllowed(on, false); }});
            return;
        }
        case kStatusRoomMode:
            request.setRoomStatusType(Room::kRoomStatusRoomMode);
            request.setRoomMode(number);
            // No hook is given, so this service keeps nothing of the new mode itself.
            sendRoomChange(this, request, caller, ok, fail);
            return;
        case kStatusSpeaker:
            // Handled without a request, so neither ok nor fail is called.
            setSpeakerStatus(static_cast<RoomSpeakerStatus>(number));
            return;
        case kStatusClassStatus:
            // The status follows notification 1601, whoever asked.
            request.setRoomStatusType(Room::kRoomStatusClass);
            request.setRoomStatus(number);
            sendRoomChange(this, request, caller, ok, fail);
            return;
        // Other types send nothing and call neither callback.
        default:
            return;
    }
}

void TLargeRoomStatusService::updateLayoutMode(LayoutModeInfo info,
                                               const QPointer<QObject>& caller,
                                               const SuccessCallBack& ok,
                                               const FailCallBack& fail) {
    HALLA_INFO << "sync enabled:" << info.syncEnabled << " view mode:" << info.layoutMode
               << " speaker id:" << info.speakerUserId;
    // Must be read before setLayout overwrites it, as this is what a refusal goes back to.
    const LayoutModeInfo before = layoutModeState();
    setLayout(info, false);
    SetRoomInfoRequest request(Room::kRoomStatusLayout);
    request.setVideoLayoutType(info.layoutMode);
    request.setSpeakerUid(info.speakerUserId);
    request.setSyncVideoLayout(info.syncEnabled);
    // Read back instead of copied from info, so that the later comparison is with what the setter
    // really stored.
    const LayoutModeInfo applied = layoutModeState();
    RoomChangeHooks hooks;
    // A layout the server sent meanwhile is newer than both: keep it.
    hooks.refused = [this, before, applied] {
        // Say the layout was A and the user chose B. On a refusal with B still in place, A
        // returns; if a notification has set C meanwhile, C differs from B and stays.
        if (layoutModeState() == applied)
            setLayout(before, false);
    };
    sendRoomChange(this, request, caller, ok, fail, hooks);
}

}  // namespace services
}  // namespace sorvel
