#include "gateway/modules/sv_gateway_misc.h"

#include <cerrno>
#include <cstdlib>

#include "base/crypto/kivo_base64.h"
#include "base/json/kivo_json_parser.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/result/kivo_json_escape.h"
#include "gateway/core/gateway_seq.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_halladc_impl.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayMISC";
constexpr const char kTimestampApi[] = "/misc/get_timestamp";
constexpr int kTaskIdleSleepMs = 10;
constexpr int kTaskPriorityMiddle = 1;
constexpr unsigned kTimerId = 0;
constexpr unsigned kTickMs = 500;
constexpr int kFailureRetryMs = 5000;
constexpr int kClockBackRetryMs = 1000;
constexpr int kRefreshMs = 300000;
constexpr uint32_t kWatchdogLimit = 6;
constexpr uint32_t kSampleLogEvery = 20;
constexpr size_t kMaxTimestampText = 999;
constexpr size_t kLoggedSeiBytes = 64;

bool ParseInt64(const std::string& text, int64_t* value) {
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0')
        return false;
    *value = parsed;
    return true;
}

}  // namespace

SVGatewayMisc::SVGatewayMisc()
    : timeTask_(new CKIVOTaskIO("SVGatewayMisc", kTaskIdleSleepMs, kTaskPriorityMiddle)),
      runner_(std::make_unique<UTILS::CKivoQueueRunner>()) {
    SetTimerTask(timeTask_);
    SetRetryScheduler(nullptr);
    localMethods["get_timestamp"] = [this](const GatewayApiContextPtr& c) { RequestTimestamp(c); };
}

SVGatewayMisc::~SVGatewayMisc() {
    KillTimer(kKivoAllTimers);
    runner_.reset();
    SetTimerTask(nullptr);
    if (timeTask_->IsStarted())
        timeTask_->Stop();
    timeTask_->Release();
}

void SVGatewayMisc::RequestTimestamp(const GatewayApiContextPtr& context) {
    std::call_once(timerOnce_, [this] { TimerStart(); });
    const int64_t request_ms = GATEWAY::LocalMs();
    SVGatewayImpl::Get()->halladc().Execute(context,
                                            [this, request_ms](const GatewayApiContextPtr& ctx) {
                                                OnTimestampResult(ctx, request_ms);
                                            });
}

void SVGatewayMisc::OnTimestampResult(const GatewayApiContextPtr& context, int64_t request_ms) {
    const uint32_t previous = retryCounts_[context->seq]++;
    int retry_ms = 0;  // 0: refresh
    if (context->result) {
        UTILS::KivoJsonParser json(context->result->c_str());
        if (json.IsValid() && json.HasMember("ret")) {
            const long long code = json["ret"]["code"];
            const long long server_ms = json["data"]["timestamp"];
            if (code != 0) {
                GW_WARN(kTag, "[RequestTimestamp] code != 0");
                retry_ms = GATEWAY::RetryDelayMs(previous, kFailureRetryMs);
            } else if (server_ms == 0) {
                GW_WARN(kTag, "[RequestTimestamp] can't find timestamp in rsp:%s",
                        context->result->c_str());
                retry_ms = GATEWAY::RetryDelayMs(previous, kFailureRetryMs);
            } else {
                const int64_t reply_us = GATEWAY::LocalUs();
                const int64_t reply_ms = reply_us / 1000;
                if (reply_ms < request_ms) {
                    retry_ms = GATEWAY::RetryDelayMs(previous, kClockBackRetryMs);
                } else {
                    const int64_t fix_local = request_ms / 2 + reply_us / 2000;
                    const int64_t offset =
                        GATEWAY::ServerOffsetFromReply(request_ms, reply_us, server_ms);
                    serverDelta_.exchange(offset);
                    GW_INFO(kTag,
                            "[RequestTimestamp] timestamp req=%lld, rsp=%lld, server=%lld, "
                            "fixLocal=%lld, m_serverDelta=%lld",
                            static_cast<long long>(request_ms), static_cast<long long>(reply_ms),
                            server_ms, static_cast<long long>(fix_local),
                            static_cast<long long>(offset));
                }
            }
        }
    }

    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    // An entry only lives while its request is retried.
    if (retry_ms == 0 || context->needCallback)
        retryCounts_.erase(context->seq);
    if (context->needCallback) {
        gateway->ExecuteCallback(context->seq, *context->api,
                                 context->result ? *context->result : std::string());
        return;
    }
    if (!InClockChain(context->seq))
        return;
    if (retry_ms == 0) {
        StartClockRequests(kRefreshMs);
        return;
    }
    retryScheduler_(
        [this, gateway, context] {
            if (!InClockChain(context->seq))
                return;
            context->result.reset();
            gateway->Execute(context);
        },
        retry_ms);
}

void SVGatewayMisc::SetRetryScheduler(RetryScheduler scheduler) {
    if (!scheduler) {
        scheduler = [](std::function<void()> job, int delay_ms) {
            SVGatewayImpl::Get()->DelayRunInMainTask(std::move(job), delay_ms);
        };
    }
    retryScheduler_ = std::move(scheduler);
}

uint32_t SVGatewayMisc::StartClockRequests(int64_t delay_ms) {
    const uint32_t seq = GATEWAY::KivoGetNextSeq();
    clockChainSeq_ = seq;
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    gateway->DelayRunInMainTask(
        [this, gateway, seq] {
            if (InClockChain(seq))
                gateway->Execute(kTimestampApi, std::string(), false, seq, true);
        },
        delay_ms);
    return seq;
}

void SVGatewayMisc::StopClockRequests() {
    clockChainSeq_ = 0;
}

bool SVGatewayMisc::InClockChain(uint32_t seq) {
    if (seq == clockChainSeq_)
        return true;
    retryCounts_.erase(seq);
    GW_INFO(kTag, "[RequestTimestamp] seq: %u, not of the running chain: not followed up", seq);
    return false;
}

int64_t SVGatewayMisc::GetServertTimesAPI() const {
    const int64_t offset = serverDelta_.load();
    if (offset == GATEWAY::kTimeNotMeasured) {
        GW_INFO(kTag, "[GetServertTimesAPI] return local time");
        return GATEWAY::LocalMs();
    }
    return GATEWAY::SaturatedAdd(GATEWAY::LocalMs(), offset);
}

int64_t SVGatewayMisc::GetServertTimes() const {
    return GATEWAY::SaturatedAdd(GATEWAY::LocalMs(), serverDelta_.load());
}

int64_t SVGatewayMisc::GetMediaTimes() const {
    const int64_t offset = mediaDelta_.load();
    return offset == GATEWAY::kTimeNotMeasured ? 0 : GATEWAY::SaturatedAdd(GATEWAY::LocalMs(), offset);
}

void SVGatewayMisc::SendTimestampStart(const GatewayApiContextPtr&) {
    SVGatewayImpl::Get()->AsyncRunInMainTask([this] {
        GW_INFO(kTag, "[SendTimestampStart]");
        sending_.exchange(true);
    });
}

void SVGatewayMisc::SendTimestampStop(const GatewayApiContextPtr&) {
    SVGatewayImpl::Get()->AsyncRunInMainTask([this] {
        GW_INFO(kTag, "[SendTimestampStop]");
        sending_.exchange(false);
    });
}

void SVGatewayMisc::TimerStart() {
    SVGatewayImpl::Get()->AsyncRunInMainTask([this] {
        GW_INFO(kTag, "[%s] ", "TimerStart");
        if (!timeTask_->IsStarted())
            timeTask_->Start();
        runner_->post_job(
            [this] {
                if (timerRunning_)
                    KillTimer(kKivoAllTimers);
                SetTimer(kTickMs, kTimerId, 0);
                timerRunning_ = true;
            },
            timeTask_);
    });
}

void SVGatewayMisc::TimerStop() {
    SVGatewayImpl::Get()->AsyncRunInMainTask([this] {
        GW_INFO(kTag, "[%s] ", "TimerStop");
        runner_->post_job(
            [this] {
                if (timerRunning_) {
                    KillTimer(kKivoAllTimers);
                    timerRunning_ = false;
                }
            },
            timeTask_);
    });
}

void SVGatewayMisc::OnTimer(unsigned int) {
    SVGatewayImpl::Get()->AsyncRunInMainTask([this] {
        SendTimestamp();
        BarkWatchdog();
    });
}

void SVGatewayMisc::SendTimestamp() {
    if (!sending_.load())
        return;
    const int64_t offset = serverDelta_.load();
    // Receivers take the value for server time: without a measured offset
    // there is nothing true to tell them.
    if (offset == GATEWAY::kTimeNotMeasured)
        return;
    const std::string text = GATEWAY::BuildTimestampMessage(GATEWAY::LocalMs() + offset);
    if (text.empty() || text.size() > kMaxTimestampText)
        return;
    const std::string payload =
        UTILS::KivoBase64Encode(text.data(), static_cast<unsigned>(text.size()));
    SVGatewayImpl::Get()->roomImpl().SendSei(payload);
}

void SVGatewayMisc::FeedWatchdog() {
    watchdogCount_ = 0;
}

void SVGatewayMisc::BarkWatchdog() {
    if (++watchdogCount_ >= kWatchdogLimit)
        mediaDelta_.exchange(GATEWAY::kTimeNotMeasured);
}

void SVGatewayMisc::onRecvSEI(const char* stream_id, const unsigned char* data, uint32_t length) {
    if (length == 0 || data == nullptr)
        return;
    std::string stream = stream_id ? stream_id : "";
    std::string payload(reinterpret_cast<const char*>(data), length);
    SVGatewayImpl::Get()->AsyncRunInMainTask(
        [this, stream, payload] { HandleSei(stream, payload); });
}

void SVGatewayMisc::HandleSei(const std::string& stream_id, const std::string& payload) {
    const int64_t local_ms = GATEWAY::LocalMs();
    const std::string decoded = UTILS::KivoBase64Decode(payload).c_str();
    std::string time_text;
    int64_t value = 0;
    if (GATEWAY::ReadTimestampMessage(decoded, &time_text) && ParseInt64(time_text, &value)) {
        AcceptTimestamp(time_text, value, local_ms);
        return;
    }
    const size_t bad_bytes = GATEWAY::CountUnprintable(payload);
    if (bad_bytes != 0) {
        // One line per payload: a peer sending binary must not flood the log.
        GW_WARN(kTag, "[onRecvSEI], sei data not standards compliant, bad bytes: %zu, seiData:%s",
                bad_bytes, GATEWAY::EscapedHead(payload, kLoggedSeiBytes).c_str());
        return;
    }
    std::string json = "{\"data\":{\"stream_id\":\"";
    json += JsonEscape(stream_id);
    json += "\",\"seiData\":\"";
    json += JsonEscape(payload);
    json += "\"}}";
    SVGatewayImpl::Get()->NotifyCallback("/strata_room/notify_receive_sei", json);
}

void SVGatewayMisc::AcceptTimestamp(const std::string& time_text, int64_t value, int64_t local_ms) {
    const int64_t sample = GATEWAY::SaturatedSub(value, local_ms);
    const int64_t old = mediaDelta_.load();
    const long long p2p_diff = GATEWAY::SaturatedSub(serverDelta_.load(), sample);
    if (old == GATEWAY::kTimeNotMeasured) {
        GW_INFO(kTag,
                "[onRecvSEI], mediaTimes: %s, localTimes:%lld, MediaDelta:%lld (get first) "
                "(p2pDiff:%lld)",
                time_text.c_str(), static_cast<long long>(local_ms), static_cast<long long>(sample),
                p2p_diff);
        mediaDelta_.exchange(sample);
        sampleCount_ = 0;
    } else {
        if (sampleCount_ % kSampleLogEvery == 0) {
            GW_INFO(kTag,
                    "[onRecvSEI], mediaTimes: %s, localTimes:%lld, MediaDelta:%lld -> %lld "
                    "(p2pDiff:%lld)",
                    time_text.c_str(), static_cast<long long>(local_ms),
                    static_cast<long long>(old), static_cast<long long>(sample), p2p_diff);
        }
        ++sampleCount_;
        mediaDelta_.exchange(GATEWAY::SmoothMediaOffset(old, sample));
    }
    FeedWatchdog();
}

}  // namespace KIVO
