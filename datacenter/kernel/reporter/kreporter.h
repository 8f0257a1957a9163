// The named event reporters: JSON records queued in memory and in a local
// store, uploaded in packages to a report endpoint.
//
// GetReporter hands out the reporter registered under a name, creating it on
// first use; reporters are never removed and live until the process ends.
// Every operation returns at once: the work runs on the reporter's own task
// ("kreporter" + name) in the order of the calls, and its outcome reaches the
// host only through the status callback, which is invoked on that task.
// Operations never block and never throw. Threads: any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "datacenter/kernel/reporter/reporter_config.h"

namespace kreporter {

struct kreporterContext {
    uint32_t ec = 0;    // 0 = success
    uint32_t seq = 0;   // the number of the call answered; 0 when none
    uint32_t cbid = 0;  // kind of callback
};

using ReporterCallback = std::function<void(kreporterContext)>;

// Kinds of callback (cbid).
constexpr uint32_t kCallbackInit = 0;
constexpr uint32_t kCallbackUninit = 1;
constexpr uint32_t kCallbackCommonInfo = 2;
constexpr uint32_t kCallbackStoreLimit = 3;
constexpr uint32_t kCallbackStoreEmpty = 5;

// Error codes (ec).
constexpr uint32_t kErrorAlreadyInited = 1;
constexpr uint32_t kErrorNotInited = 2;
constexpr uint32_t kErrorNoDeviceIdentity = 1001;
constexpr uint32_t kErrorStoreDropped = 3000;
constexpr uint32_t kErrorNotAccepted = 4000;  // the endpoint answered code 101 five times

class Reporter {
  public:
    virtual ~Reporter() = default;

    // Starts the task and installs the configuration; answered with cbid 0.
    virtual uint32_t Init(const ReporterConfig& config) = 0;
    // Shuts down (queues and store are kept for a later Init); answered with cbid 1.
    virtual uint32_t Uninit() = 0;
    // The fields added to every record; uploads start once they are set.
    // Returns 1001 at once when no device identity can be found, else 0.
    virtual int SetCommonInfo(const std::map<std::string, std::string>& common) = 0;
    // Queues one JSON record; the text is never parsed on this path.
    virtual uint32_t Report(std::shared_ptr<std::string> record, int priority) = 0;
    virtual uint32_t Report(std::string&& record, int priority) = 0;
    virtual uint32_t Report(const std::string& record, int priority) = 0;
    virtual int Pause() = 0;
    virtual int Resume() = 0;
    virtual int SetSpeedLimit(int kbps) = 0;
    // Back to the configured speed.
    virtual int ResetSpeedLimit() = 0;
    // Sets the configured speed and applies it at once, on the caller's thread.
    virtual void SetDefaultSpeed(int kbps) = 0;
    // Replaces the status callback at once; safe against a callback in progress.
    virtual int SetCallback(ReporterCallback callback) = 0;
};

// The reporter registered under the name, created on first use.
std::shared_ptr<Reporter> GetReporter(const std::string& name);
// Registers `reporter` under the name in place of the one held (hosts and
// tests that bring their own reporter).
void SetReporter(const std::string& name, std::shared_ptr<Reporter> reporter);

// The next value of the process-wide counter behind the numbers of Init,
// Uninit and Report; never 0.
uint32_t NextSequence();

}  // namespace kreporter
