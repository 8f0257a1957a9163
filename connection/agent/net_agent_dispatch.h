// Access-address dispatch: the name service and a local DNS lookup of the
// default access domain race; the first success wins, a failure waits for
// the other side, two failures end with the later code, and nothing within
// 3000 ms ends with 5100009. The local lookup turns every IP into a group
// "localdns" with the settings' QUIC and multi-TCP ports.
//
// Threads: everything on the dispatch task "ag-dispatch": StartDispatchRequest
// is called there, the time-out fires there and both lookups' completions
// are moved there. Completions hold weak references: a dropped dispatcher
// or manager silences them. The result callback runs on "ag-dispatch".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/timer/kivo_timer.h"
#include "connection/agent/kivo_net_agent_types.h"

class CKIVOTaskBase;

namespace KIVO {
namespace BASE {
class CKivoQueueRunner;
}
namespace CONNECTION {

using DispatchLookupCallback =
    std::function<void(uint32_t code, const std::shared_ptr<KivoNetAgentAddressInfo>& info)>;

class CNetAgentLocalDNSDispatch : public std::enable_shared_from_this<CNetAgentLocalDNSDispatch> {
  public:
    CNetAgentLocalDNSDispatch(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task);
    ~CNetAgentLocalDNSDispatch();
    // False for an empty domain or when the lookup did not start.
    bool StartLocalDNSDispatch(const std::string& domain, const DispatchLookupCallback& callback);

  private:
    KIVO::BASE::CKivoQueueRunner* const runner_;
    CKIVOTaskBase* const task_;
};

class CNetAgentKivoNSDispatch : public std::enable_shared_from_this<CNetAgentKivoNSDispatch> {
  public:
    CNetAgentKivoNSDispatch(KIVO::BASE::CKivoQueueRunner* runner, CKIVOTaskBase* task);
    virtual ~CNetAgentKivoNSDispatch();
    bool StartKivoNSDispatch(int timeout_ms, const DispatchLookupCallback& callback);

  private:
    KIVO::BASE::CKivoQueueRunner* const runner_;
    CKIVOTaskBase* const task_;
};

class CNetAgentDispatchManage : public CKIVOTimer,
                                public std::enable_shared_from_this<CNetAgentDispatchManage> {
  public:
    using ResultCallback = std::function<void(const std::shared_ptr<DispatchInfo>&)>;
    static constexpr unsigned kTimeoutTimerId = 47512;
    static constexpr unsigned kTimeoutMs = 3000;
    static constexpr int kNameServiceTimeoutMs = 3000;

    CNetAgentDispatchManage(const KivoAppInfo& app,
                            KIVO::BASE::CKivoQueueRunner* runner,
                            CKIVOTaskBase* task);
    ~CNetAgentDispatchManage() override;

    // Does nothing while a dispatch runs.
    void StartDispatchRequest(uint32_t reason,
                              const std::string& default_domain,
                              const ResultCallback& callback);
    void OnTimer(unsigned int id) override;
    // Ends the dispatch; ignored when none runs.
    void NotifyRequestResult(uint32_t code, const std::shared_ptr<KivoNetAgentAddressInfo>& info);

  private:
    struct Running {
        std::shared_ptr<CNetAgentLocalDNSDispatch> local_dispatch;
        std::shared_ptr<CNetAgentKivoNSDispatch> kivons_dispatch;
    };
    void OnLocalResult(uint32_t code, const std::shared_ptr<KivoNetAgentAddressInfo>& info);
    void OnKivoNSResult(uint32_t code, const std::shared_ptr<KivoNetAgentAddressInfo>& info);

    const KivoAppInfo app_;
    KIVO::BASE::CKivoQueueRunner* const runner_;
    CKIVOTaskBase* const task_;
    ResultCallback callback_;
    std::shared_ptr<DispatchInfo> info_;
    std::shared_ptr<Running> running_;
};

}  // namespace CONNECTION
}  // namespace KIVO
