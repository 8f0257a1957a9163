// The engine's room-state error codes that the gateway acts on.
#pragma once

namespace KIVO {
namespace GATEWAY {

constexpr int kRoomDisconnectedByServer = 1002034;
constexpr int kRoomLoginElsewhere = 1002050;
constexpr int kRoomTempBroken = 1002051;
constexpr int kRoomDisconnected52 = 1002052;
constexpr int kRoomDisconnected53 = 1002053;
constexpr int kRoomKickedOut = 1002055;
constexpr int kRoomRetryTimeout = 1002099;

}  // namespace GATEWAY
}  // namespace KIVO
