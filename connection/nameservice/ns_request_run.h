// One run of a name-service request: one transport per usable server
// address, all at once, each recorded as an attempt of the run's event. The
// first success ends every other attempt; a failure ends only its own, and
// the run only when no attempt is left.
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
#include <utility>
#include <vector>

#include "connection/dns/kivo_ns_services.h"
#include "connection/nameservice/ns_transport.h"

namespace KIVO {
namespace CONNECTION {

class BaseImpl;

class NSRequestRun : public std::enable_shared_from_this<NSRequestRun> {
  public:
    // One attempt's outcome: its code and text and its result record.
    using Outcome = std::function<
        void(uint32_t error, const std::string& message, const std::shared_ptr<void>& result)>;
    // Starts the kind's operation on a transport; false when it refuses.
    using Starter = std::function<
        bool(KivoNSImpl* transport, const std::string& request_id, const Outcome& outcome)>;
    using Finish = std::function<void(uint32_t error,
                                      const std::shared_ptr<void>& result,
                                      const std::shared_ptr<KivoNSRequestEvent>& event)>;

    // `tag` and the names ("Class::Operation") head the request's own lines:
    // each attempt's code and a dropped outcome under `attempt_name`, the
    // wait for other attempts under `wait_name`; the base's lines carry the
    // resolve module's tag. With a manager given, every attempt's address is
    // reported to it as failed or successful before its outcome counts; when
    // the manager is gone by then, the outcome is dropped (the attempt stays
    // running).
    NSRequestRun(const char* tag,
                 std::string attempt_name,
                 std::string wait_name,
                 const std::weak_ptr<KivoNSAddressManager>& feedback);
    ~NSRequestRun();
    NSRequestRun(const NSRequestRun&) = delete;
    NSRequestRun& operator=(const NSRequestRun&) = delete;

    // Starts one attempt of `kind` per usable address on the current task;
    // returns how many started (0 when there is no current task or no
    // attempt could start: then `finish` is never called).
    size_t Start(const std::vector<NameServerAddressInfo>& servers,
                 int kind,
                 const KivoAppInfo& app,
                 const Starter& starter,
                 const Finish& finish);

    // The result record a starter hands on: a typed delegate over `outcome`.
    template <class Result>
    static KivoNSDelegate<Result> Deliver(const Outcome& outcome) {
        return [outcome](const std::shared_ptr<Result>& result) {
            if (result)
                outcome(result->error, result->message, result);
            else
                outcome(kKivoNSErrorRequest, std::string(), result);
        };
    }

  private:
    // A transport for one address, or none for an unusable one.
    std::unique_ptr<KivoNSImpl> CreateNSImpl(int kind,
                                             const std::string& request_id,
                                             const NameServerAddressInfo& server,
                                             const KivoAppInfo& app) const;
    KivoNSRequestAttempt CreateRequestAttempt(const std::string& request_id,
                                              const NameServerAddressInfo& server) const;
    void UpdateRequestAttempt(uint32_t code, const std::string& message, const std::string& id);
    void UpdateRequestResult(uint32_t code, const std::string& id);
    void AbortAllRequest();
    void AbortRequest(const std::string& id);
    void OnOutcome(const std::string& request_id,
                   const NameServerAddressInfo& server,
                   uint32_t error,
                   const std::string& message,
                   const std::shared_ptr<void>& result);

    const char* tag_;
    const std::string attempt_name_;
    const std::string wait_name_;
    std::weak_ptr<KivoNSAddressManager> feedback_;
    const bool gives_feedback_;
    std::shared_ptr<BaseImpl> base_;
    std::vector<std::pair<std::string, std::unique_ptr<KivoNSImpl>>> transports_;
    std::shared_ptr<KivoNSRequestEvent> event_;
    Finish finish_;
};

}  // namespace CONNECTION
}  // namespace KIVO
