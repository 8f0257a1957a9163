// The relay's control messages (JSON objects with "op") as server reports.
#pragma once

#include <cstdint>
#include <string>

namespace kivo {
namespace strata {

enum class RelayControlResult {
    kOk,
    kJoined,   // "joined": the login (or rejoin) is through
    kRefused,  // "refused" while joining
    kEnded,    // "replaced" or "kicked": the room is over for this user
    kBad,      // not a control message this engine knows
};

// `joining`: this connection has not been joined yet.
RelayControlResult HandleRelayControl(uint64_t session, const std::string& json, bool joining);

}  // namespace strata
}  // namespace kivo
