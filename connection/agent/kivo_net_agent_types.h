// Records of the net agent: what callers hand it (HTTP requests, proxy
// connects and sends, configuration requests), what it reports through its
// delegates (dispatches, connections, disconnections, request timing) and
// the vocabulary its parts share (states, launch reasons).
//
// Records are filled on one task at a time, handed on by shared pointer and
// not changed after they were reported. Times are wall-clock milliseconds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connection/agent/kivo_net_agent_address.h"
#include "connection/base/kivo_app_info.h"

namespace KIVO {
namespace CONNECTION {

// Agent states; requests compare them by number.
enum NetAgentState : uint32_t {
    AgentUnInit = 0,
    AgentInit = 1,
    AgentDispatching = 2,
    AgentDispatchFailed = 3,
    AgentDispatchSucceed = 4,
    AgentConnecting = 5,
    AgentConnected = 6,
    AgentDisconnected = 7,
};
// "unkown" above 7.
const char* NetAgentStateName(uint32_t state);

enum DispatchInfoLaunchReason : uint32_t {
    kDispatchReasonInit = 0,
    kDispatchReasonNetworkChange = 1,
    kDispatchReasonRefreshAddress = 2,
};

// Address-update kinds of OnEventNetAgentAddressUpdate.
constexpr uint32_t kAddressUpdateRedirect = 1;
constexpr uint32_t kAddressUpdateRefresh = 2;

// Link kinds.
constexpr uint32_t kLinkKindQuic = 1;
constexpr uint32_t kLinkKindMultiTCP = 2;

struct NetAgentHttpRequest {
    // The service the hub routes to and the path; the agent refuses either
    // empty.
    std::string service;
    std::string path;
    // Sent as is (not the agent's user id).
    std::string user_id;
    // 0 post, 1 get; other values travel as an empty method name.
    int32_t method = 0;
    std::map<std::string, std::string> headers;
    std::string body;
};

// Business kinds of GetInitConfigByAgent; the refresh record uses 3.
enum NetAgentBusinessType : uint32_t {
    kNetAgentBusinessInit = 1,
    kNetAgentBusinessBypass = 2,
    kNetAgentBusinessRefresh = 3,
};

struct NetAgentInitConfigResult {
    uint32_t code = 0;
    NetAgentBusinessType business_type = kNetAgentBusinessInit;
    std::string config_text;
};

// The owner of a proxy connection. Called on the agent's task only.
class INetAgentProxyCallback {
  public:
    virtual ~INetAgentProxyCallback() = default;
    // connected: 1 connected, 0 failed.
    virtual void OnProxyConnect(uint32_t seq, int connected, int32_t error) = 0;
    virtual void OnProxyDataAck(uint32_t seq, uint64_t tx_id) = 0;
    virtual void OnProxyRecvData(uint32_t seq, const std::string& data) = 0;
    virtual void OnProxyClose(uint32_t seq, int32_t error) = 0;
    virtual void OnProxyAppConfig(uint32_t seq, const std::string& config_text) = 0;
};

struct NetAgentProxyConnectRequest {
    std::string service;
    // Carried, not used.
    std::string second_text;
    std::string target_ip;
    uint32_t port = 0;
    std::weak_ptr<INetAgentProxyCallback> owner;
};

struct NetAgentProxyDataExtra {
    std::string service_name;
    bool need_ack = false;
};

// Service-connection events of proxy streams.
enum ProxyServicesConnectEvent : int32_t {
    kProxyEventAcked = 0,
    kProxyEventEstablished = 1,
    kProxyEventBroken = 2,
    kProxyEventStreamClosed = 3,
};

struct ProxyServicesConnectInfo {
    int32_t error_code = 0;
    int32_t reuse_timeout_ms = 0;
    uint32_t elapse_ms = 0;
    uint32_t source = 0;
    uint64_t time_ms = 0;
};

// One try of an HTTP request, or one connect try of a proxy connection.
struct NetAgentCollectedDetailData {
    uint64_t begin_time_ms = 0;
    uint64_t end_time_ms = 0;
    int32_t code = 0;
    uint64_t wait_dispatch_time_ms = 0;
    uint64_t dispatch_time_ms = 0;
    uint64_t connect_begin_time_ms = 0;
    uint64_t connect_time_ms = 0;
    uint64_t connection_id = 0;
    std::string address;
    int32_t port = 0;
    std::string request_id;
    uint64_t send_time_ms = 0;
    uint64_t reply_time_ms = 0;
};

struct NetAgentCollectedData {
    // Oldest first; appended, never removed.
    std::vector<std::shared_ptr<NetAgentCollectedDetailData>> details;
};

struct LocalDNSDispatchRequestInfo {
    uint32_t code = 0;
    std::string domain;
};

struct KivoNSDispatchRequestInfo {
    uint32_t code = 0;
};

struct AutoRefreshDispatchRequestInfo {
    uint32_t code = 0;
};

// One dispatch of access addresses.
struct DispatchInfo {
    uint32_t code = 0;
    uint64_t begin_time_ms = 0;
    uint64_t end_time_ms = 0;
    std::shared_ptr<KivoNetAgentAddressInfo> address_info;
    std::shared_ptr<LocalDNSDispatchRequestInfo> local_dns_info;
    std::shared_ptr<KivoNSDispatchRequestInfo> kivons_info;
    std::shared_ptr<AutoRefreshDispatchRequestInfo> refresh_info;
};

// One attempt to bring up one link.
struct NetAgentConnectDetailData {
    uint64_t begin_time_ms = 0;
    uint64_t end_time_ms = 0;
    uint32_t link_kind = 0;
    int32_t code = 0;
    std::string ip;
    int32_t port = 0;
};

// One launch of a link connection. Failed attempts are kept while fewer
// than ten are recorded; successful ones always.
struct NetAgentConnectData {
    uint64_t begin_time_ms = 0;
    uint64_t end_time_ms = 0;
    int32_t code = 0;
    uint64_t connection_id = 0;
    std::vector<std::shared_ptr<NetAgentConnectDetailData>> attempts;
};

// One established link.
struct NetAgentDisconnectData {
    uint32_t code = 0;
    uint64_t connected_time_ms = 0;
    uint64_t disconnected_time_ms = 0;
    uint64_t connection_id = 0;
    std::string ip;
    int32_t port = 0;
};

// Codes of the net agent.
constexpr int32_t kAgentErrorNotStarted = 1100001;
constexpr int32_t kAgentErrorLocalLookupEmpty = 1102003;
constexpr int32_t kAgentErrorEndedByAgent = 5000001;
constexpr int32_t kAgentErrorLinkRefused = 5000002;
constexpr int32_t kAgentErrorCloseActionBase = 5000010;
constexpr int32_t kAgentErrorBadProxyArguments = 5002001;
constexpr int32_t kAgentErrorDispatchTimeout = 5100009;
constexpr int32_t kAgentErrorQuicBase = 5200000;
constexpr int32_t kAgentErrorTcpConnect = 5300001;
constexpr int32_t kAgentErrorTcpBase = 5300000;
constexpr int32_t kAgentErrorPack = 5500001;
constexpr int32_t kAgentErrorSend = 5500003;
constexpr int32_t kAgentErrorStreamClosed = 5500004;
constexpr int32_t kAgentErrorParse = 5500005;
constexpr int32_t kAgentErrorStopped = 5500006;
constexpr int32_t kAgentErrorProxyConnectTimeout = 5500007;
constexpr int32_t kAgentErrorProxyStreamClosed = 5500008;
constexpr int32_t kAgentErrorNetworkChanged = 5500011;
constexpr int32_t kAgentErrorRedirected = 5500012;
constexpr int32_t kAgentErrorTimeout = 5500013;
constexpr int32_t kAgentErrorProxyBroken = 5500014;
constexpr int32_t kAgentErrorHttpBase = 5600000;
constexpr int32_t kAgentErrorConfigBase = 5700000;

// The code of a QUIC close with `error`: the error comes from the peer, so
// the sum holds at int32's largest value rather than overflowing.
constexpr int32_t QuicCloseCode(int32_t error) {
    return error > INT32_MAX - kAgentErrorQuicBase ? INT32_MAX : kAgentErrorQuicBase + error;
}

}  // namespace CONNECTION
}  // namespace KIVO
