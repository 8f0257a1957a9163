// One run of a name-service request: one transport per server address, all
// at once; the first success ends the run, failures end it only when no
// attempt is left.
//
// Threads: Start, the destructor and every outcome on the run's task (the
// transports' sockets and timers belong to it). `finish` runs there, once,
// with the deciding outcome (the success, or the last failure) and the run's
// event. Destroying the run deletes every transport; no call follows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_transport.h"

namespace KIVO {
namespace CONNECTION {

class BaseImpl;

class NSRequestRun : public std::enable_shared_from_this<NSRequestRun> {
  public:
    // One attempt's outcome: its code and its result record.
    using Outcome = std::function<void(uint32_t error, const std::shared_ptr<void>& result)>;
    // Starts the kind's operation on a transport; false when it refuses.
    using Starter = std::function<
        bool(KivoNSImpl* transport, const std::string& request_id, const Outcome& outcome)>;
    using Finish = std::function<void(uint32_t error,
                                      const std::shared_ptr<void>& result,
                                      const std::shared_ptr<KivoNSRequestEvent>& event)>;

    explicit NSRequestRun(const char* tag);
    ~NSRequestRun();
    NSRequestRun(const NSRequestRun&) = delete;
    NSRequestRun& operator=(const NSRequestRun&) = delete;

    // Starts one attempt of `kind` per usable address on the current task;
    // returns how many started (0 when there is no current task or no usable
    // address: then `finish` is never called).
    size_t Start(const std::vector<NameServerAddressInfo>& servers,
                 int kind,
                 const KivoNSInitRequestConfig& app,
                 const Starter& starter,
                 const Finish& finish);

    // The result record a starter hands on: a typed delegate over `outcome`.
    template <class Result>
    static KivoNSDelegate<Result> Deliver(const Outcome& outcome) {
        return [outcome](const std::shared_ptr<Result>& result) {
            outcome(result ? result->error : kKivoNSErrorRequest, result);
        };
    }

  private:
    struct Attempt {
        std::string request_id;
        std::string address;
        std::unique_ptr<KivoNSImpl> transport;
    };

    // A transport for one address, or none for an unusable one.
    std::unique_ptr<KivoNSImpl> CreateNSImpl(int kind,
                                             const std::string& request_id,
                                             const NameServerAddressInfo& server,
                                             const KivoNSInitRequestConfig& app) const;
    void OnOutcome(const std::string& request_id,
                   uint32_t error,
                   const std::shared_ptr<void>& result);

    const char* tag_;
    std::shared_ptr<BaseImpl> base_;
    std::vector<Attempt> attempts_;
    std::shared_ptr<KivoNSRequestEvent> event_;
    Finish finish_;
};

}  // namespace CONNECTION
}  // namespace KIVO
