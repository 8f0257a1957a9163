// The receiver of the engine's room-level callbacks. Turns room states into
// the room status, the answer of the pending "/strata_room/login_room",
// the room modules' login and logout calls and the kick-out, disconnect,
// temporary-break and reconnect notices; filters room extra information
// (newest time stamp wins, old and repeated values dropped); answers the
// online barrage; hands messages, custom commands and side information on.
//
// Threads: the engine calls the public callback members on its own threads;
// they read only their arguments (and the meeting model, atomically) and
// post to "gateway_mt". Every other member and all state belong to
// "gateway_mt". Owned by the engine room, which outlives it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/strata_engine/kivo_strata_engine.h"

namespace KIVO {

class SVGatewayRoomImpl;
class SVGatewayRoomCommands;

// 0 not in the room, 1 logging in, 2 in the room.
enum SVRoomStatus : int32_t {
    kRoomStatusOut = 0,
    kRoomStatusLoggingIn = 1,
    kRoomStatusIn = 2,
};

class SVGatewayRoomEvent {
  public:
    using SharedText = std::shared_ptr<const std::string>;

    explicit SVGatewayRoomEvent(SVGatewayRoomImpl* room);
    ~SVGatewayRoomEvent();
    SVGatewayRoomEvent(const SVGatewayRoomEvent&) = delete;
    SVGatewayRoomEvent& operator=(const SVGatewayRoomEvent&) = delete;

    // Registers the eight callbacks with this object as context; again
    // replaces them. Uninit clears them and returns once none runs.
    void Init();
    void Uninit();

    // ---- engine threads ----
    void RoomStateUpdate(const char* room_id, int state, int error_code, const char* extended_data);
    void RoomExtraInfoUpdate(const char* room_id,
                             const kivo_room_extra_info* list,
                             unsigned int count);
    void ImRecvBroadcastMessage(const char* room_id,
                                const kivo_broadcast_message_info* list,
                                unsigned int count);
    void ImRecvBarrageMessage(const char* room_id,
                              const kivo_barrage_message_info* list,
                              unsigned int count);
    void ImSendBarrageMessageResult(const char* room_id,
                                    const char* message_id,
                                    int error_code,
                                    int engine_seq);
    void ImRecvCustomCommand(const char* room_id, const kivo_user& from, const char* command);
    void PlayerRecvSei(const char* stream_id, const unsigned char* data, unsigned int length);

    // ---- "gateway_mt" ----
    // The engine's sequence number of an online barrage, answered later to
    // the gateway call `gateway_seq`.
    void AddBarrageMessageSeq(uint32_t gateway_seq, uint32_t engine_seq);
    // 0 to 2 also set the meeting status; any value is kept.
    void SetRoomStatus(SVRoomStatus status);
    SVRoomStatus roomStatus() const { return roomStatus_; }
    int32_t roomType() const { return roomType_; }
    // Status 1 with the login call to answer and the room type.
    void BeginLogin(uint32_t seq, int32_t room_type);
    // The engine refused the login at once.
    void AbortLogin();
    void SetPendingLogout(uint32_t seq) { pendingLogoutSeq_ = seq; }
    uint32_t pendingLoginSeq() const { return pendingLoginSeq_; }
    uint32_t pendingLogoutSeq() const { return pendingLogoutSeq_; }
    const std::string& inviteToken() const { return inviteToken_; }
    void SetInviteToken(const std::string& token) { inviteToken_ = token; }
    // A disconnect that the data-centre library reported.
    void SetDisconnect(const std::string& room_id, int error_code);

    SVGatewayRoomImpl& room() { return *room_; }

  private:
    using ExtraInfoHandler = std::function<void(const SharedText& value, const SharedText& room)>;

    void RoomStateStep(int state,
                       int error_code,
                       const std::string& room_id,
                       const std::string& extended_data);
    void OnLoginRoom(const std::string& room_id, int error_code);
    void OnLogoutRoom(const std::string& room_id, int error_code);
    void OnKickOut(const std::string& room_id, int error_code, const std::string& extended_data);
    void OnCustomKickOut(const std::string& room_id, const std::string& extended_data);
    void OnDisconnect(const std::string& room_id, int error_code, bool notify);
    void OnTempBroken(const std::string& room_id, int error_code);
    void OnReconnect(const std::string& room_id);
    void LeaveWithNotice(const std::string& room_id,
                         int reason,
                         uint64_t uid,
                         const std::string& name);
    void QuitWithNotice(const std::string& room_id,
                        int reason,
                        uint64_t uid,
                        const std::string& name);
    void Unhandled(int state, int error_code, const std::string& extended_data);

    void DispatchExtraInfo(const SharedText& key,
                           const SharedText& value,
                           int index,
                           const SharedText& room_id);
    void RoomCtrlChanged(const SharedText& value, const SharedText& room_id);
    void LiveStateChanged(const SharedText& value, const SharedText& room_id);
    void OnBarrageResult(uint32_t engine_seq, int error_code);

    SVGatewayRoomImpl* room_;
    std::unique_ptr<SVGatewayRoomCommands> commands_;
    std::map<uint32_t, uint32_t> barrageSeqs_;  // engine number -> gateway number
    std::map<std::string, ExtraInfoHandler> extraInfoHandlers_;
    std::string inviteToken_;
    SVRoomStatus roomStatus_ = kRoomStatusOut;
    int32_t roomType_ = 0;
    uint32_t pendingLoginSeq_ = 0;
    uint32_t pendingLogoutSeq_ = 0;
    std::map<std::string, std::string> lastExtraInfo_;
};

}  // namespace KIVO
