// Module "misc": the server clock (offset measured with "/misc/get_timestamp"
// and refreshed every five minutes while the gateway is initialised) and the
// media clock learnt from the time-stamp messages in other participants'
// streams; sends this participant's time stamps every 500 ms while enabled.
//
// State changes run on "gateway_mt"; the timer fires on the module's own task
// "SVGatewayMisc" and posts its ticks there. The two offsets are atomics read
// from any thread. onRecvSEI may be called from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/timer/kivo_timer.h"
#include "gateway/modules/gateway_timestamp_message.h"
#include "gateway/modules/sv_gateway_execute_base.h"

class CKIVOTaskIO;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}

class SVGatewayMisc : public SVGatewayExecuteBase, public CKIVOTimer {
  public:
    SVGatewayMisc();
    ~SVGatewayMisc() override;

    void RequestTimestamp(const GatewayApiContextPtr& context);
    // The reply to a time request sent at local time `request_ms`.
    void OnTimestampResult(const GatewayApiContextPtr& context, int64_t request_ms);

    // Server time for outside callers: the local time until measured.
    int64_t GetServertTimesAPI() const;
    int64_t GetServertTimes() const;
    // 0 while no time stamps arrive.
    int64_t GetMediaTimes() const;
    int64_t serverOffset() const { return serverDelta_.load(); }
    int64_t mediaOffset() const { return mediaDelta_.load(); }

    // `context` is not read and may be empty.
    void SendTimestampStart(const GatewayApiContextPtr& context);
    void SendTimestampStop(const GatewayApiContextPtr& context);
    void TimerStop();

    // The internal time requests: one chain of requests, refreshes and
    // retries at a time. Start begins a new chain with a request after
    // `delay_ms`, ends any other and returns the new chain's request number;
    // Stop ends the chain. A reply or a scheduled request of an ended chain
    // is not followed up. "gateway_mt".
    uint32_t StartClockRequests(int64_t delay_ms);
    void StopClockRequests();

    // Runs a chain's retry `job` after `delay_ms`: the gateway's main-task
    // delay, or `scheduler` when one is given (nullptr brings the delay
    // back). "gateway_mt".
    using RetryScheduler = std::function<void(std::function<void()> job, int delay_ms)>;
    void SetRetryScheduler(RetryScheduler scheduler);

    void onRecvSEI(const char* stream_id, const unsigned char* data, uint32_t length);

    void OnTimer(unsigned int id) override;

  private:
    void TimerStart();
    void SendTimestamp();
    void FeedWatchdog();
    void BarkWatchdog();
    void HandleSei(const std::string& stream_id, const std::string& payload);
    void AcceptTimestamp(const std::string& time_text, int64_t value, int64_t local_ms);
    // Whether `seq` is the number of the running chain's request.
    bool InClockChain(uint32_t seq);

    std::atomic<int64_t> serverDelta_{GATEWAY::kTimeNotMeasured};
    std::atomic<int64_t> mediaDelta_{GATEWAY::kTimeNotMeasured};
    std::atomic<bool> sending_{false};
    std::map<uint32_t, uint32_t> retryCounts_;  // "gateway_mt"
    uint32_t sampleCount_ = 0;                  // "gateway_mt"
    uint32_t watchdogCount_ = 0;                // "gateway_mt"
    uint32_t clockChainSeq_ = 0;                // "gateway_mt"; 0: no chain
    RetryScheduler retryScheduler_;             // "gateway_mt"
    std::once_flag timerOnce_;
    bool timerRunning_ = false;  // time task
    CKIVOTaskIO* timeTask_;
    std::unique_ptr<UTILS::CKivoQueueRunner> runner_;
};

}  // namespace KIVO
