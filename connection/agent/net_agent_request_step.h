// The step both request managers take with a request that waits for the
// agent: by the agent's state it notes when the wait began, starts or adds a
// connection, or, once a connection can take the request, runs `send`.
#pragma once

#include <functional>

#include "connection/agent/kivo_net_agent_types.h"
#include "connection/agent/net_agent_callbacks.h"

namespace KIVO {
namespace CONNECTION {

// `tag` and `where` ("[Class::Method]") name the caller in the log lines.
void NetAgentAdvanceRequest(INetAgentRequestCallback* agent,
                            NetAgentCollectedDetailData* detail,
                            const char* tag,
                            const char* where,
                            const std::function<void()>& send);

}  // namespace CONNECTION
}  // namespace KIVO
