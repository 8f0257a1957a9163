// The request shape of each room-service operation of the "/room" module:
// REST path, log tag, added fields and state changes. Pure; any thread.
#pragma once

#include "datacenter/kernel/modules/room/room_request_pipeline.h"

namespace KIVO {

enum class RoomOperation {
    kKickout,
    kDisableChat,
    kEnableChat,
    kWithdraw,
    kEnd,
    kGet,
    kGetPassword,
    kQuery,
    kGetAssistants,
    kOverClass,
    kGetWechatQrCode,
    kGetUserAttendStatus,
    kQuit,
    kQueryStatus,
    kGetSchedule,
    kSetAssistant,
    kUpdate,
};

RoomRequestSpec RoomRequestShape(RoomOperation operation);

}  // namespace KIVO
