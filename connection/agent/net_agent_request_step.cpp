#include "connection/agent/net_agent_request_step.h"

#include "base/log/kivo_log.h"
#include "connection/agent/net_agent_clock.h"

namespace KIVO {
namespace CONNECTION {

void NetAgentAdvanceRequest(INetAgentRequestCallback* agent,
                            NetAgentCollectedDetailData* detail,
                            const char* tag,
                            const char* where,
                            const std::function<void()>& send) {
    const uint64_t now = NetAgentNowMs();
    switch (agent->GetAgentState()) {
        case AgentDispatching:
            detail->wait_dispatch_time_ms = now;
            syslog_ex(1, kivolog_notice, tag, __LINE__, "%s wait dispatch result", where);
            break;
        case AgentDispatchFailed:
            detail->wait_dispatch_time_ms = now;
            syslog_ex(1, kivolog_notice, tag, __LINE__, "%s redispatch", where);
            break;
        case AgentDispatchSucceed:
            detail->connect_begin_time_ms = now;
            syslog_ex(1, kivolog_notice, tag, __LINE__, "%s start connect", where);
            agent->LaunchConnect();
            break;
        case AgentConnecting:
            detail->connect_begin_time_ms = now;
            syslog_ex(1, kivolog_notice, tag, __LINE__, "%s wait connected", where);
            break;
        case AgentConnected: {
            int32_t error = 0;
            if (!agent->IsCurrentConnectOverLoad(&error) && error == 0) {
                send();
                break;
            }
            detail->connect_begin_time_ms = now;
            syslog_ex(1, kivolog_notice, tag, __LINE__, "%s start another connect, error %d", where,
                      error);
            agent->AddNewConnect(error != 0);
            break;
        }
        case AgentDisconnected:
            detail->connect_begin_time_ms = now;
            syslog_ex(1, kivolog_notice, tag, __LINE__, "%s disconnected, start reconnect", where);
            agent->LaunchConnect();
            break;
        default:
            break;
    }
}

}  // namespace CONNECTION
}  // namespace KIVO
