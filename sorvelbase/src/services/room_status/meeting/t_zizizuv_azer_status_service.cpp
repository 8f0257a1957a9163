/*
 * Merges the room state from the attend response, the room-information reply and the room
 * notifications into one set of fields. Attending fills in the first values and connects to the
 * notifications, entering and reconnecting read the room again, and these sources end in the same
 * setters, which store a value before signalling it. Change requests go out through
 * sendRoomChange: chat, lock, room mode and layout are stored on confirmation, while camera and
 * microphone changes wait for a notification or the next read.
 */
#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_get_room_info_response.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_status_changed_notify.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_set_room_info_request.h"
#include "services/room_status/meeting/attend_room_status.h"
#include "services/room_status/room_change_request.h"

namespace sorvel {
namespace services {
namespace {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::Meeting::GetRoomInfoResponse;
using KivoGateway::Meeting::RoomStatusChangedNotify;
using KivoGateway::Meeting::SetRoomInfoRequest;
namespace Room = KivoGateway::Room;

// Chat and lock numbers: anything but 0 and 1 allows or locks.
bool isOnNumber(int number) {
    // So 2 switches on and 1 switches off; a negative number counts as on too.
    return number != 0 && number != 1;
}

// Uid 0 stands for no operator and becomes an empty string, the same form the attend and
// room-information paths pass, so receivers test for one thing only.
QString operatorText(qint64 uid) {
    return uid != 0 ? QString::number(uid) : QString();
}

// The services module creates the service by class name; receivers may
// queue its signals.
void registerType() {
    qRegisterMetaType<TZizizuvAzerStatusService*>();
    qRegisterMetaType<LayoutModeInfo>();
    qRegisterMetaType<ITRoomStatusService::RoomMode>("ITRoomStatusService::RoomMode");
    qRegisterMetaType<ITRoomStatusService::RoomSpeakerStatus>(
        "ITRoomStatusService::RoomSpeakerStatus");
}

}  // namespace

// Runs from the QCoreApplication constructor, before an event loop can deliver a queued signal
// that needs these types.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TZizizuvAzerStatusService::TZizizuvAzerStatusService(QObject* parent)
    : TRoomStatusServiceBase(kRoomModeVideo, parent) {
    auto* capture = new TInRoomEventCapture(this);
    capture->attendedHandler = [this](TInRoomEvent* event) { onAttended(event); };
    capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoom(event); };
    // Leaving clears no value and keeps the notification connection, which is why onGatewayNotify
    // checks isInRoom() itself.
    capture->leaveRoomHandler = [](TInRoomEvent*) {};
    capture->roomReconnectHandler = [this](TInRoomEvent* event) { onReconnected(event); };
}

TZizizuvAzerStatusService::~TZizizuvAzerStatusService() = default;

// ---- Room events ----

void TZizizuvAzerStatusService::onAttended(TInRoomEvent* event) {
    // A failed attend leaves the values as they are and makes no connection to the notifications.
    if (event->errorCode() != 0)
        return;
    AttendRoomStatus status;
    if (status.read(event->queryParam(TInRoomEvent::kParamAttendResponse)))
        initRoomInfo(status);
    else
        HALLA_CRITICAL << "attend response without room information";
    // Connected even when the attend response was unreadable, since later sources can still fill
    // in the values. Qt::UniqueConnection matters when the room is attended again: a second
    // connection would handle each notification twice, and the camera and microphone switches,
    // which are signalled without comparison, would be announced twice.
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TZizizuvAzerStatusService::onGatewayNotify, Qt::UniqueConnection);
}

void TZizizuvAzerStatusService::onEnterRoom(TInRoomEvent* event) {
    // With false, the reply announces the camera and microphone switches even when they equal what
    // the attend response gave.
    if (event->errorCode() == 0)
        pullRoomInfo(false);
}

// A broadcast sent while the link was down is lost: the room is read again.
void TZizizuvAzerStatusService::onReconnected(TInRoomEvent* event) {
    if (event->errorCode() == 0)
        pullRoomInfo(true);
}

// The reply arrives later, so the lambda carries afterReconnect with it. Nothing is retried: after
// an unreadable reply, an error or a failed send, the stored values stay until a notification or
// the next read replaces them.
void TZizizuvAzerStatusService::pullRoomInfo(bool afterReconnect) {
    const KivoGateway::KivoGatewayEmptyRequest request(KivoGateway::kRequestMeetingGetRoomInfo);
    // The service is the caller: no reply reaches it once it is gone.
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request,
        [this, afterReconnect](QSharedPointer<IKivoGatewayResponse> response) {
            const GetRoomInfoResponse* info =
                response ? response->convert<GetRoomInfoResponse>() : nullptr;
            // An unreadable record would zero every value the attend gave.
            if (!info || !info->isValid()) {
                HALLA_CRITICAL << "get room info failed";
                return;
            }
            setRoomInfoGatewayResponse(*info, afterReconnect);
        },
        [](QSharedPointer<IKivoGatewayResponse> response) {
            // The error callback may get a null response; the log then shows 0.
            HALLA_CRITICAL << "get room info failed" << (response ? response->errorCode() : 0);
        });
    if (sent == 0)
        HALLA_CRITICAL << "get room info failed: not sent";
}

// ---- The three sources ----

void TZizizuvAzerStatusService::initRoomInfo(const KivoGateway::Meeting::RoomInfoFields& status) {
    // Passes false for byRemote throughout, so receivers can tell this starting state from later
    // server changes. The two switches are always signalled, but the rules and chat only when they
    // differ from the stored value: on a new service, where the microphone rule starts as false, a
    // response that forbids turning on the microphone emits no rule signal. The lock is not set
    // here; it first comes with the room-information reply.
    setCameraStatus(status.cameraEnabled(), false, QString(), false);
    setMicrophoneStatus(status.micEnabled(), false, QString(), false);
    setMicrophoneRule(status.allowTurnOnMic(), false);
    setCameraRule(status.allowTurnOnCamera(), false);
    setChatAllowed(status.allowChat(), false);
    setRoomMode(static_cast<RoomMode>(status.roomMode()), false);
    // The order is layout type, speaker uid, sync flag, operator uid. Speaker and operator are 0
    // here; the speaker follows in setRoomInfoGatewayResponse.
    setLayout({status.videoLayoutType(), 0, status.syncVideoLayout(), 0}, false);
}

void TZizizuvAzerStatusService::setRoomInfoGatewayResponse(const GetRoomInfoResponse& response,
                                                           bool afterReconnect) {
    // The rules are stored before the switches, so a receiver directly connected to
    // cameraStatusChanged already reads the new isAllowControlCamera().
    setMicrophoneRule(response.allowTurnOnMic(), true);
    setCameraRule(response.allowTurnOnCamera(), true);
    setChatAllowed(response.allowChat(), true);
    // The room-wide switches are told on every setting; read again, only a
    // switch made while away is news (the rest would read as the host's).
    if (!afterReconnect || response.cameraEnabled() != m_allCamerasOn)
        setCameraStatus(response.cameraEnabled(), true, QString(), false);
    // The comparison has to come before the setter, which overwrites m_allMicrophonesOn. Example
    // after a reconnection: with true stored, a reply of false is announced as a switch made
    // meanwhile, while a reply of true stays silent.
    if (!afterReconnect || response.micEnabled() != m_allMicrophonesOn)
        setMicrophoneStatus(response.micEnabled(), true, QString(), false);
    setLayout({response.videoLayoutType(), response.speakerUid(), response.syncVideoLayout(), 0},
              true);
    setRoomLocked(response.roomLocked(), true);
    setRoomMode(static_cast<RoomMode>(response.roomMode()), true);
}

void TZizizuvAzerStatusService::onGatewayNotify(KivoGateway::NotifyCommandKey api,
                                                const QString& response) {
    // The gateway's notify signal carries other commands as well, so they are dropped before any
    // service lookup or parsing.
    if (api != KivoGateway::kNotifyRoomStatus)
        return;
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    // Drops notifications that arrive after leaving, as the connection outlives the stay in the
    // room. One that comes before isInRoom() turns true is dropped too; the read started by
    // onEnterRoom fetches the whole state.
    if (!entrance || !entrance->isInRoom()) {
        HALLA_INFO << "not in room";
        return;
    }
    RoomStatusChangedNotify notify;
    if (!notify.fromNotify(response)) {
        HALLA_CRITICAL << "notify is unvalid";
        return;
    }
    // Applied before the member list is asked to pull, so the new rule is already readable here
    // when that pull starts.
    applyNotify(notify);
    const int type = notify.statusType();
    // Only the two pure rule types pull the member list. The room-wide switch types also carry a
    // rule, but they signal updateAttribute as true and start no pull here.
    if (type == Room::kRoomStatusCameraRule || type == Room::kRoomStatusMicrophoneRule) {
        if (auto* members = context_helper::servicesInstance<ITMeetingMemberListService>())
            members->updatAttributesByPullList();
    }
}

void TZizizuvAzerStatusService::applyNotify(const RoomStatusChangedNotify& notify) {
    const QString by = operatorText(notify.operatorUID());
    const LayoutModeInfo layout{notify.videoLayoutType(), notify.speakerUid(),
                                notify.syncVideoLayout(), notify.operatorUID()};
    // The status type decides which fields are taken, and the others are ignored: a chat
    // notification leaves m_allowTurnOnMic alone, whatever allowTurnOnMic() returns.
    switch (notify.statusType()) {
        case Room::kRoomStatusWhole:
        case Room::kRoomStatusAll:
            setMicrophoneRule(notify.allowTurnOnMic(), true);
            setCameraRule(notify.allowTurnOnCamera(), true);
            setChatAllowed(notify.allowChat(), true);
            // A whole-room state passes false for updateAttribute; the dedicated switch types
            // below pass true.
            setCameraStatus(notify.cameraEnabled(), true, by, false);
            setMicrophoneStatus(notify.micEnabled(), true, by, false);
            setLayout(layout, true);
            setRoomLocked(notify.roomLocked(), true);
            setRoomMode(static_cast<RoomMode>(notify.roomMode()), true);
            break;
        case Room::kRoomStatusCameraRule:
            setCameraRule(notify.allowTurnOnCamera(), true);
            break;
        case Room::kRoomStatusMicrophoneRule:
            setMicrophoneRule(notify.allowTurnOnMic(), true);
            break;
        case Room::kRoomStatusChat:
            setChatAllowed(notify.allowChat(), true);
            break;
        case Room::kRoomStatusAllCameras:
            // The switch is signalled before its rule is stored, so a directly connected receiver
            // of cameraStatusChanged still reads the former isAllowControlCamera(). The new rule
            // follows with its own signal if it differs.
            setCameraStatus(notify.cameraEnabled(), true, by, true);
            setCameraRule(notify.allowTurnOnCamera(), true);
            break;
        case Room::kRoomStatusAllMicrophones:
            // Same order as for the cameras: the switch first, then the rule.
            setMicrophoneStatus(notify.micEnabled(), true, by, true);
            setMicrophoneRule(notify.allowTurnOnMic(), true);
            break;
        case Room::kRoomStatusLock:
            setRoomLocked(notify.roomLocked(), true);
            break;
        // Three status types carry a layout and are handled alike.
        case Room::kRoomStatusLayout:
        case Room::kRoomStatusLayoutAlso8:
        case Room::kRoomStatusLayoutAlso9:
            setLayout(layout, true);
            break;
        case Room::kRoomStatusRoomMode:
            setRoomMode(static_cast<RoomMode>(notify.roomMode()), true);
            break;
        // An unknown type changes no value and emits nothing.
        default:
            break;
    }
}

// ---- Setters ----

void TZizizuvAzerStatusService::setCameraStatus(bool isOpened,
                                                bool byRemote,
                                                const QString& operatorID,
                                                bool updateAttribute) {
    // Announced even when unchanged: a repeated room-wide switch applies to
    // members who changed their own camera since.
    m_allCamerasOn = isOpened;
    // The field is already set, so isCloseAllCamera() agrees with isOpened inside a receiver.
    emit cameraStatusChanged(isOpened, byRemote, operatorID, updateAttribute);
}

// Like setCameraStatus, signals without comparing. A caller that wants only real changes must
// compare first, as setRoomInfoGatewayResponse does after a reconnection.
void TZizizuvAzerStatusService::setMicrophoneStatus(bool isOpened,
                                                    bool byRemote,
                                                    const QString& operatorID,
                                                    bool updateAttribute) {
    m_allMicrophonesOn = isOpened;
    emit micrphoneStatusChanged(isOpened, byRemote, operatorID, updateAttribute);
}

// Repeated values end at the comparison, so the same rule from the attend response and then from
// the room-information reply gives at most one signal.
void TZizizuvAzerStatusService::setMicrophoneRule(bool isAllowed, bool byRemote) {
    if (m_allowTurnOnMic == isAllowed)
        return;
    HALLA_INFO << "isAllowed:" << isAllowed;
    m_allowTurnOnMic = isAllowed;
    emit micrphoneAllowedStatusChanged(isAllowed, byRemote);
}

void TZizizuvAzerStatusService::setCameraRule(bool isAllowed, bool byRemote) {
    if (m_allowTurnOnCamera == isAllowed)
        return;
    m_allowTurnOnCamera = isAllowed;
    emit cameraAllowedStatusChanged(isAllowed, byRemote);
}

// Both a confirmation and a notification can bring the same lock change, and whichever comes first
// decides byRemote. From unlocked, a confirmation signals (true, false) and a following
// notification is silent; if the notification wins, receivers see (true, true) and the
// confirmation is silent.
void TZizizuvAzerStatusService::setRoomLocked(bool isLocked, bool byRemote) {
    if (m_locked == isLocked)
        return;
    m_locked = isLocked;
    emit roomLockStatusChanged(isLocked, byRemote);
}

// ---- Change requests ----

void TZizizuvAzerStatusService::updateMic(bool isOpened,
                                          bool allowEnable,
                                          const QPointer<QObject>& caller,
                                          const SuccessCallBack& ok,
                                          const FailCallBack& fail) {
    HALLA_INFO << "isOpened" << isOpened << "allowEnable" << allowEnable;
    // Switch and rule travel in one request, matching the pair applyNotify reads for this type. No
    // hook is passed, so a confirmation only calls ok(): isCloseAllMicrphone() and
    // isAllowControlMicrophone() keep their old values until a notification or a new read of the
    // room.
    SetRoomInfoRequest request(Room::kRoomStatusAllMicrophones);
    request.enableMicrophone(isOpened);
    request.setAllowTurnOnMicrophone(allowEnable);
    sendRoomChange(this, request, caller, ok, fail);
}

void TZizizuvAzerStatusService::updateTurnOnMicrophone(bool isAllow,
                                                       const QPointer<QObject>& caller,
                                                       const SuccessCallBack& ok,
                                                       const FailCallBack& fail) {
    HALLA_INFO << "isAllow" << isAllow;
    // Only the rule is set, so the request says nothing about switching microphones. Here too the
    // stored rule waits for the server's state.
    SetRoomInfoRequest request(Room::kRoomStatusMicrophoneRule);
    request.setAllowTurnOnMicrophone(isAllow);
    sendRoomChange(this, request, caller, ok, fail);
}

void TZizizuvAzerStatusService::updateCamera(bool isOpened,
                                             bool allowEnable,
                                             const QPointer<QObject>& caller,
                                             const SuccessCallBack& ok,
                                             const FailCallBack& fail) {
    // The camera counterpart of updateMic: two values in one request, and no stored value changes
    // on confirmation.
    SetRoomInfoRequest request(Room::kRoomStatusAllCameras);
    request.enableCamera(isOpened);
    request.setAllowTurnOnCamera(allowEnable);
    sendRoomChange(this, request, caller, ok, fail);
}

void TZizizuvAzerStatusService::updateTurnOnCamera(bool isAllow,
                                                   const QPointer<QObject>& caller,
                                                   const SuccessCallBack& ok,
                                                   const FailCallBack& fail) {
    // Sends the camera rule alone; m_allowTurnOnCamera stays as it is when the request is
    // confirmed.
    SetRoomInfoRequest request(Room::kRoomStatusCameraRule);
    request.setAllowTurnOnCamera(isAllow);
    sendRoomChange(this, request, caller, ok, fail);
}

void TZizizuvAzerStatusService::updateRoomStatus(KivoStatusType type,
                                                 const StatusValue& value,
                                                 const QPointer<QObject>& caller,
                                                 const SuccessCallBack& ok,
                                                 const FailCallBack& fail) {
    // Chat and lock use the number as a switch, mode and speaker use it as it is. With 1, chat is
    // switched off, but a room mode request carries the 1 itself.
    const int number = statusNumber(value);
    const bool on = isOnNumber(number);
    switch (type) {
        case kStatusAllowChat: {
            SetRoomInfoRequest request(Room::kRoomStatusChat);
            request.setAllowChat(on);
            // The hook runs before ok(), so a caller that reads isAllowChat() in ok() gets the
            // confirmed value. On refusal no hook runs and the old value stays.
            sendRoomChange(this, request, caller, ok, fail,
                           {[this, on] { setChatAllowed(on, false); }});
            return;
        }
        case kStatusRoomLock: {
            SetRoomInfoRequest request(Room::kRoomStatusLock);
            request.setRoomLocked(on);
            // Stored before ok(), as for chat. The lambda may capture this because sendRoomChange
            // makes the service the gateway's caller, and no reply reaches it once it is gone.
            sendRoomChange(this, request, caller, ok, fail,
                           {[this, on] { setRoomLocked(on, false); }});
            return;
        }
        case kStatusRoomMode: {
            SetRoomInfoRequest request(Room::kRoomStatusRoomMode);
            request.setRoomMode(number);
            const auto mode = static_cast<RoomMode>(number);
            sendRoomChange(this, request, caller, ok, fail,
                           {[this, mode] { setRoomMode(mode, false); }});
            return;
        }
        // Kept on this client: no request is sent and neither ok nor fail is called, so a caller
        // must not wait for an answer.
        case kStatusSpeaker:
            setSpeakerStatus(static_cast<RoomSpeakerStatus>(number));
            return;
        // Other types are ignored, likewise without a callback.
        default:
            return;
    }
}

void TZizizuvAzerStatusService::updateLayoutMode(LayoutModeInfo mode,
                                                 const QPointer<QObject>& caller,
                                                 const SuccessCallBack& ok,
                                                 const FailCallBack& fail) {
    HALLA_INFO << "sync enabled:" << mode.syncEnabled << " view mode:" << mode.layoutMode
               << " speaker id:" << mode.speakerUserId;
    SetRoomInfoRequest request(Room::kRoomStatusLayout);
    request.setVideoLayoutType(mode.layoutMode);
    request.setSpeakerUid(mode.speakerUserId);
    request.setSyncVideoLayout(mode.syncEnabled);
    // The trailing true runs the hook after ok(), unlike chat, lock and mode: inside ok(),
    // layoutModeState() does not yet reflect this confirmation. The lambda holds its own copy of
    // mode, so the layout stored is the one asked for, even if a notification has changed m_layout
    // meanwhile.
    sendRoomChange(this, request, caller, ok, fail,
                   {[this, mode] { setLayout(mode, false); }, true});
}

}  // namespace services
}  // namespace sorvel
