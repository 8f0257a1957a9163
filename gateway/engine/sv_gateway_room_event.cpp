// Room states, the login and logout answers, disconnects and the online
// barrage answer.
#include "gateway/engine/sv_gateway_room_event.h"

#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/engine_text_fields.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/engine/room_notices.h"
#include "gateway/engine/room_state_codes.h"
#include "gateway/engine/sv_gateway_room_commands.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/modules/sv_gateway_misc.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayRoomEvent";
constexpr const char kLoginApi[] = "/strata_room/login_room";
constexpr const char kQuitApi[] = "/room/quit";

std::string ResultParams(int error_code) {
    return "{\"result\":" + std::to_string(error_code) + "}";
}

}  // namespace

SVGatewayRoomEvent::SVGatewayRoomEvent(SVGatewayRoomImpl* room)
    : room_(room), commands_(std::make_unique<SVGatewayRoomCommands>(this)) {
    // The keys are the extra-information names this object reacts to. The handlers capture `this`,
    // which is sound because the map is a member and dies with the object.
    extraInfoHandlers_["room_broadcast"] = [this](const SharedText& value, const SharedText& id) {
        commands_->RoomBroadcast(value, id);
    };
    extraInfoHandlers_["roomcontrol_end_flag"] =
        [this](const SharedText& value, const SharedText& id) { RoomCtrlChanged(value, id); };
    extraInfoHandlers_["liveroomcontrol_live_state"] =
        [this](const SharedText& value, const SharedText& id) { LiveStateChanged(value, id); };
}

// Defined here because the header only forward-declares SVGatewayRoomCommands, and destroying the
// unique_ptr needs the complete type.
SVGatewayRoomEvent::~SVGatewayRoomEvent() = default;

// The cast relies on the meeting status using the same numbers 0 to 2. The range check keeps other
// values away from the meeting module, while roomStatus_ takes them as they are.
void SVGatewayRoomEvent::SetRoomStatus(SVRoomStatus status) {
    if (status >= kRoomStatusOut && status <= kRoomStatusIn)
        SVGatewayImpl::Get()->meeting().SetMeetingStatus(static_cast<SVMeetingStatus>(status));
    roomStatus_ = status;
}

void SVGatewayRoomEvent::BeginLogin(uint32_t seq, int32_t room_type) {
    SetRoomStatus(kRoomStatusLoggingIn);
    pendingLoginSeq_ = seq;
    // A logout of an earlier visit that was never reported belongs to it.
    pendingLogoutSeq_ = 0;
    roomType_ = room_type;
}

// Takes back BeginLogin after a refusal. With the seq at 0 no later room state can answer the
// call; its caller gets the engine's code from LoginRoom instead.
void SVGatewayRoomEvent::AbortLogin() {
    SetRoomStatus(kRoomStatusOut);
    pendingLoginSeq_ = 0;
    roomType_ = 0;
}

void SVGatewayRoomEvent::RoomStateUpdate(const char* room_id,
                                         int state,
                                         int error_code,
                                         const char* extended_data) {
    // Copied before the post: the step runs later on "gateway_mt", when the engine's pointers may
    // no longer be valid.
    const std::string room = GATEWAY::CallbackText(room_id);
    const std::string extended = GATEWAY::CallbackText(extended_data);
    GW_INFO(kTag, "[%s], roomId: %s, state: %d, error_code: %d, extended_data: %s", __func__,
            room.c_str(), state, error_code, extended.c_str());
    SVGatewayImpl::Get()->AsyncRunInMainTask([this, state, error_code, room, extended] {
        RoomStateStep(state, error_code, room, extended);
    });
}

void SVGatewayRoomEvent::Unhandled(int state, int error_code, const std::string& extended_data) {
    GW_INFO(kTag,
            "[%s], SomeThing happend unhandled ! state: %d, error_code: %d, extended_data: %s",
            "operator()", state, error_code, extended_data.c_str());
}

// The error code is looked at first; the state matters only for code 0 and for codes without a
// case of their own. What a report means then depends on the room status at its arrival, so the
// same connected state can finish a login, announce a reconnect or be a stray one.
void SVGatewayRoomEvent::RoomStateStep(int state,
                                       int error_code,
                                       const std::string& room_id,
                                       const std::string& extended_data) {
    // Kept as it was on entry: some cases set the status to out first and still have to know
    // whether a login was running.
    const SVRoomStatus status = roomStatus_;
    switch (error_code) {
        case 0:
            if (state == KIVO_ROOM_STATE_DISCONNECTED) {
                // OnLogoutRoom acts only when a logout was requested. Any other disconnected
                // report with code 0 just sets the status to out.
                if (status == kRoomStatusIn)
                    OnLogoutRoom(room_id, 0);
                SetRoomStatus(kRoomStatusOut);
            } else if (state == KIVO_ROOM_STATE_CONNECTED) {
                // Emptied on every connected report with code 0, reconnects included, so nothing
                // remembered carries over into the new connection.
                lastExtraInfo_.clear();
                if (status == kRoomStatusLoggingIn) {
                    OnLoginRoom(room_id, 0);
                } else if (status == kRoomStatusIn) {
                    OnReconnect(room_id);
                } else {
                    // Connected while nobody asked for it (the login already
                    // failed or was left): leave the engine room again.
                    Unhandled(state, error_code, extended_data);
                    // LeaveEngineRoom records no pending logout, so the disconnected report that
                    // follows finds status 0 and only sets it again. The return skips the step to
                    // status 2 below.
                    room_->LeaveEngineRoom(room_id);
                    return;
                }
                SetRoomStatus(kRoomStatusIn);
            } else {
                Unhandled(state, error_code, extended_data);
            }
            return;
        case GATEWAY::kRoomDisconnectedByServer:
            SetRoomStatus(kRoomStatusOut);
            // No notice here, only the module's logout and the quit call. OnDisconnect leaves
            // pendingLoginSeq_ alone, so a login that was still running can be answered after it,
            // even when the room ID is empty and OnDisconnect does nothing.
            OnDisconnect(room_id, error_code, false);
            if (status == kRoomStatusLoggingIn && pendingLoginSeq_ != 0) {
                GW_INFO(kTag, "[%s], ExecuteCallback api: %s, error_code: %d", "operator()",
                        kLoginApi, error_code);
                const uint32_t seq = pendingLoginSeq_;
                // Cleared before the answer, so that the same call cannot be answered again by a
                // later report.
                pendingLoginSeq_ = 0;
                GATEWAY::Answer(seq, kLoginApi, BuildRetJsonStr2(error_code));
            }
            return;
        case GATEWAY::kRoomLoginElsewhere:
        case GATEWAY::kRoomKickedOut:
            SetRoomStatus(kRoomStatusOut);
            OnKickOut(room_id, error_code, extended_data);
            return;
        case GATEWAY::kRoomTempBroken:
            // The status stays untouched on purpose of the reconnect: at status 2 the next
            // connected report with code 0 goes to OnReconnect and not to the login answer.
            OnTempBroken(room_id, error_code);
            return;
        case GATEWAY::kRoomDisconnected52:
        case GATEWAY::kRoomDisconnected53:
        case GATEWAY::kRoomRetryTimeout:
            SetRoomStatus(kRoomStatusOut);
            // Unlike the server's disconnect above, these codes also send the disconnect notice.
            OnDisconnect(room_id, error_code, true);
            return;
        default:
            // Any other code fails a running login, and the call is answered with that very code.
            // OnLoginRoom comes before the status change; in all other combinations the report is
            // only logged.
            if (state == KIVO_ROOM_STATE_DISCONNECTED && status == kRoomStatusLoggingIn) {
                OnLoginRoom(room_id, error_code);
                SetRoomStatus(kRoomStatusOut);
            } else {
                Unhandled(state, error_code, extended_data);
            }
            return;
    }
}

// Seq 0 means that no login waits. Otherwise the room type's module gets the result first and the
// caller its answer after that; an unknown room type costs only the module's call, never the
// answer.
void SVGatewayRoomEvent::OnLoginRoom(const std::string&, int error_code) {
    if (pendingLoginSeq_ == 0)
        return;
    const std::string api = GATEWAY::RoomFamilyApi(roomType_, "set_login_room");
    if (api.empty())
        GW_ERROR(kTag, "[%s], unknown meeting type: %d", __func__, roomType_);
    else
        GATEWAY::RunInternally(api, ResultParams(error_code));
    // Answered once: a second connected report finds nothing pending.
    const uint32_t seq = pendingLoginSeq_;
    pendingLoginSeq_ = 0;
    GATEWAY::Answer(seq, kLoginApi, BuildRetJsonStr2(error_code));
}

// Runs only after LogoutRoom recorded a seq, and drops it first so that a repeated report does
// nothing. The module hears of the logout before the engine side is shut, and the quit call comes
// last.
void SVGatewayRoomEvent::OnLogoutRoom(const std::string&, int error_code) {
    if (pendingLogoutSeq_ == 0)
        return;
    pendingLogoutSeq_ = 0;
    const std::string api = GATEWAY::RoomFamilyApi(roomType_, "set_logout_room");
    if (api.empty())
        GW_ERROR(kTag, "[%s], unknown meeting type: %d", __func__, roomType_);
    else
        GATEWAY::RunInternally(api, ResultParams(error_code));
    // Comes back into this object: it sets the status to out and clears the engine callbacks.
    // Clearing waits for running callbacks, which works because this is a posted task and not the
    // callback itself.
    room_->UnInit();
    GATEWAY::RunInternally(kQuitApi, std::string());
}

// Needs no pending logout, since nobody asked for this end. An empty room ID skips everything,
// UnInit included. The module's call carries no result, and the notice goes out only after the
// shutdown.
void SVGatewayRoomEvent::OnDisconnect(const std::string& room_id, int error_code, bool notify) {
    if (room_id.empty())
        return;
    const std::string api = GATEWAY::RoomFamilyApi(roomType_, "set_logout_room");
    if (!api.empty())
        GATEWAY::RunInternally(api, std::string());
    room_->UnInit();
    GATEWAY::RunInternally(kQuitApi, std::string());
    if (notify)
        GATEWAY::Notify(GATEWAY::kNotifyDisconnect, GATEWAY::RoomErrorNotice(room_id, error_code));
}

// Accepts the current room's ID or "0", which stands for whatever room is current. Without a
// meeting model the current ID is empty, so "0" reaches OnDisconnect with an empty ID and has no
// effect. The status is set to out through UnInit, not here.
void SVGatewayRoomEvent::SetDisconnect(const std::string& room_id, int error_code) {
    SVGatewayMeetingModelPtr model = SVGatewayImpl::Get()->meeting().GetMeetingModel();
    const std::string current = model ? model->roomId : std::string();
    if (room_id == current) {
        OnDisconnect(room_id, error_code, true);
        GW_INFO(kTag, "[%s] from halladc room_id=%s ", __func__, room_id.c_str());
    } else if (room_id == "0") {
        OnDisconnect(current, error_code, true);
        GW_INFO(kTag, "[%s] roomID = 0 from halladc currentMeetingId=%s ", __func__,
                current.c_str());
    } else {
        GW_INFO(kTag, "[%s] from halladc invalid room_id=%s ", __func__, room_id.c_str());
    }
}

void SVGatewayRoomEvent::OnTempBroken(const std::string& room_id, int error_code) {
    if (!room_id.empty())
        GATEWAY::Notify(GATEWAY::kNotifyTempBroken, GATEWAY::RoomErrorNotice(room_id, error_code));
}

void SVGatewayRoomEvent::OnReconnect(const std::string& room_id) {
    if (!room_id.empty())
        GATEWAY::Notify(GATEWAY::kNotifyReconnect, GATEWAY::ReconnectNotice(room_id));
}

// ---- Online barrage answer ----

void SVGatewayRoomEvent::AddBarrageMessageSeq(uint32_t gateway_seq, uint32_t engine_seq) {
    // A repeated engine number replaces the earlier entry. The result is handled in a posted task,
    // so it finds this entry even if the engine reports before BroadcastOnline has returned.
    barrageSeqs_[engine_seq] = gateway_seq;
}

void SVGatewayRoomEvent::ImSendBarrageMessageResult(const char* room_id,
                                                    const char* message_id,
                                                    int error_code,
                                                    int engine_seq) {
    GW_INFO(kTag, "[%s], roomId: %s, seq: %u, error_code: %d, message_id: %s", __func__,
            GATEWAY::CallbackText(room_id).c_str(), static_cast<unsigned>(engine_seq), error_code,
            GATEWAY::CallbackText(message_id).c_str());
    // The same cast as when the number was stored. Stored numbers come from positive ints, so a
    // reported -1 becomes 4294967295 and matches no entry.
    const uint32_t seq = static_cast<uint32_t>(engine_seq);
    SVGatewayImpl::Get()->AsyncRunInMainTask(
        [this, seq, error_code] { OnBarrageResult(seq, error_code); });
}

// With {5: 12} stored, a result for engine number 5 answers gateway call 12. The entry is erased
// first, so a second result for 5 is ignored like any unknown number.
void SVGatewayRoomEvent::OnBarrageResult(uint32_t engine_seq, int error_code) {
    auto entry = barrageSeqs_.find(engine_seq);
    if (entry == barrageSeqs_.end())
        return;
    const uint32_t gateway_seq = entry->second;
    barrageSeqs_.erase(entry);
    GATEWAY::Answer(gateway_seq, "/live_room/broadcast_online", BuildRetJsonStr2(error_code));
}

// ---- Side information ----

void SVGatewayRoomEvent::PlayerRecvSei(const char* stream_id,
                                       const unsigned char* data,
                                       unsigned int length) {
    // Passed on directly and not posted: the receiver runs on the engine's thread and gets the
    // engine's own pointers, uncopied.
    SVGatewayImpl::Get()->misc().onRecvSEI(stream_id, data, length);
}

}  // namespace KIVO
