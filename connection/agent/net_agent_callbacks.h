// The interfaces through which a link connection and the request managers
// reach the net agent. The agent implements both; every call happens on the
// agent's task "ag".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "connection/agent/kivo_net_agent_types.h"

class CKIVOTaskBase;

namespace KIVO {
namespace BASE {
class CKivoQueueRunner;
}
namespace CONNECTION {

class KivoLinkStream;
class NetAgentConnect;

class INetAgentConnectCallback {
  public:
    // A link of the connection came up.
    virtual void OnConnectSuccess(NetAgentConnect* connect,
                                  const std::shared_ptr<NetAgentConnectData>& data) = 0;
    // The connection was stopped: the connect record when no link had come
    // up yet, else the disconnect record.
    virtual void OnConnectAbort(NetAgentConnect* connect,
                                const std::shared_ptr<NetAgentConnectData>& data,
                                const std::shared_ptr<NetAgentDisconnectData>& disconnect) = 0;
    // The connection's established link ended.
    virtual void OnConnectClose(NetAgentConnect* connect,
                                const std::shared_ptr<NetAgentDisconnectData>& disconnect) = 0;
    virtual void UpdateLongLinkReuseStreamMaxTimeout(NetAgentConnect* connect,
                                                     uint32_t seconds) = 0;

  protected:
    ~INetAgentConnectCallback() = default;
};

// Where a stream came from: the connected address and connection id.
struct NetAgentStreamOrigin {
    std::string address;
    int32_t port = 0;
    uint64_t connection_id = 0;
};

class INetAgentRequestCallback {
  public:
    // Starts a link connection when the agent has addresses and none is up
    // or under way.
    virtual void LaunchConnect() = 0;
    // With clear_old every connection is dropped and a new one launched;
    // without, one more is launched beside the connected ones.
    virtual void AddNewConnect(bool clear_old) = 0;
    // error is set to 0 by the caller.
    virtual bool IsCurrentConnectOverLoad(int32_t* error) = 0;
    virtual void CheckShouldDisconnect() = 0;
    virtual uint32_t GetAgentState() const = 0;
    // A stream of the first connected link that is not full (possibly a
    // reused one), or none with a non-zero error.
    virtual std::shared_ptr<KivoLinkStream> GetLinkStream(int32_t* error,
                                                          NetAgentStreamOrigin* origin) = 0;
    // As GetLinkStream, always a newly opened stream.
    virtual std::shared_ptr<KivoLinkStream> CreateLinkStream(int32_t* error,
                                                             NetAgentStreamOrigin* origin) = 0;
    // Kind 1 the HTTP access text, any other the proxy access text.
    virtual std::string GetAccessText(uint32_t kind) const = 0;
    virtual KivoAppInfo GetAppInfo() const = 0;
    virtual KIVO::BASE::CKivoQueueRunner* GetQueueRunner() const = 0;
    virtual CKIVOTaskBase* GetAgentTask() const = 0;
    // A redirect (kind 1) or a refresh reply (kind 2) for the agent to take.
    virtual void OnEventNetAgentAddressUpdate(uint32_t kind,
                                              const std::shared_ptr<KivoNetAgentAddressInfo>& info,
                                              int32_t error,
                                              uint64_t begin_time_ms) = 0;

  protected:
    ~INetAgentRequestCallback() = default;
};

}  // namespace CONNECTION
}  // namespace KIVO
