// The peer driving the real gateway and data-centre libraries: the gateway
// runs against a room service on loopback, and its engine room joins rooms
// through the engine stand-in (and the relay that KIVO_STRATA_RELAY names).
//
// Commands: init <room service port> <name>: the gateway initialised with
// every built-in host on that loopback port; the reply carries the init
// callback's code. call <api> [params]: one gateway call; the reply carries
// its number, the answer comes as an event. uninit.
// Events: "answer <seq> <api> <result>", "notify <name> <json>".
#pragma once

#include "testing/peer/peer_io.h"

namespace kivo {
namespace peer {

class GatewayMode : public PeerMode {
  public:
    GatewayMode();
    ~GatewayMode() override;
    void Register(CommandTable* table) override;
    void Shutdown() override;
};

}  // namespace peer
}  // namespace kivo
