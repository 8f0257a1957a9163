// Error codes the gateway manager gives itself; every other code of a
// response is the gateway's or the room service's, passed on unchanged.
#pragma once

namespace KivoGateway {

// No reply came within the request time-out.
constexpr int kErrorRequestTimeout = -102;
// The reply was not a gateway reply: not JSON, or no integer "ret"."code".
constexpr int kErrorInvalidResponse = -1002;
// The gateway took no call for the second step of a two-call command.
constexpr int kErrorNotSent = -1003;

// The room service's answer to a member it does not hold (any more).
constexpr int kErrorNotInRoom = 10005;

// A call that got no answer of the services: they may or may not have
// carried it out.
inline bool unanswered(int code) {
    return code == kErrorRequestTimeout || code == kErrorNotSent;
}

}  // namespace KivoGateway
