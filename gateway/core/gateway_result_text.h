// Result texts the gateway composes itself: {"ret":{"code":C,"message":"M"}}.
// The message is JSON-escaped. Pure; any thread.
#pragma once

#include <string>

namespace KIVO {

// "success" for 0, "execute error" for any other code.
std::string BuildRetJsonStr2(int code);
std::string BuildGatewayRet(int code, const std::string& message);

namespace GATEWAY {
constexpr int kCodeInvalidParams = -2;
constexpr int kCodeNotSupportApi = -1001;
constexpr int kCodeRspInvalid = -1002;
constexpr int kCodeAlreadyInit = -1003;
constexpr int kCodeHasAttended = -1101;
constexpr int kCodeAttending = -1102;
constexpr int kCodeNotJoined = -1103;
constexpr int kCodeNotSupportMeetingType = -1105;
constexpr int kCodeInvalidAppSignature = -1106;
}  // namespace GATEWAY

}  // namespace KIVO
