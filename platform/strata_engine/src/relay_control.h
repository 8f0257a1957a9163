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

// `joining`: this connection has not been joined yet. On "joined",
// `*heartbeat_ms` is the relay's beat (0 when it does not beat).
RelayControlResult HandleRelayControl(uint64_t session,
                                      const std::string& json,
                                      bool joining,
                                      int* heartbeat_ms);

}  // namespace strata
}  // namespace kivo
