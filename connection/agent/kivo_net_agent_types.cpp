#include "connection/agent/kivo_net_agent_types.h"

namespace KIVO {
namespace CONNECTION {

const char* NetAgentStateName(uint32_t state) {
    static const char* const kNames[] = {
        "AgentUnInit",          "AgentInit",       "AgentDispatching", "AgentDispatchFailed",
        "AgentDispatchSucceed", "AgentConnecting", "AgentConnected",   "AgentDisconnected",
    };
    return state < sizeof(kNames) / sizeof(kNames[0]) ? kNames[state] : "unkown";
}

}  // namespace CONNECTION
}  // namespace KIVO
