// One run of a name-service request: one transport per server address, all
// at once; the first success ends the run, failures end it only when no
// attempt is left. Outcomes are handled on the task the run was started on.
//
// Threads: Start and the destructor on the run's task. `finish` runs there,
// once, with the deciding outcome (the success, or the last failure) and the
// run's event. Destroying the run stops every transport; no call follows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_transport.h"

class CKIVOTaskBase;

namespace KIVO {
namespace CONNECTION {

class BaseImpl;

class NSRequestRun : public std::enable_shared_from_this<NSRequestRun> {
  public:
    using Finish = std::function<void(uint32_t error,
                                      const std::shared_ptr<void>& result,
                                      const std::shared_ptr<KivoNSRequestEvent>& event)>;

    explicit NSRequestRun(const char* tag);
    ~NSRequestRun();
    NSRequestRun(const NSRequestRun&) = delete;
    NSRequestRun& operator=(const NSRequestRun&) = delete;

    // Starts the attempts on the current task; returns how many started
    // (0 when there is no current task or no usable address: then `finish`
    // is never called).
    size_t Start(const std::vector<NameServerAddressInfo>& servers,
                 const NSTransportKind& kind,
                 int timeout_ms,
                 const Finish& finish);

  private:
    struct Attempt {
        std::string request_id;
        std::string address;
        std::unique_ptr<NSTransport> transport;
    };

    void StopAll();
    void OnOutcome(const std::string& request_id,
                   uint32_t error,
                   const std::shared_ptr<void>& result);

    const char* tag_;
    CKIVOTaskBase* task_ = nullptr;
    std::shared_ptr<BaseImpl> base_;
    std::vector<Attempt> attempts_;
    std::shared_ptr<KivoNSRequestEvent> event_;
    Finish finish_;
};

}  // namespace CONNECTION
}  // namespace KIVO
