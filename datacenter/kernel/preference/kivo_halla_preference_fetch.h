// KIVO::KivoHallaPreferenceFetch: keeps the preference document current. A
// fetch GETs the preference URL (at most two tries), hands the body to the
// settings store, announces "/base/notify_preference" and re-arms itself:
// 48 hours after a success, 10 minutes after a failure.
//
// Only a URL that begins with "https" is fetched over https; the second try
// repeats it, and an http URL is upgraded to https on the second try (never
// the reverse). Each announcement bumps a generation: a queued re-fetch of
// an older generation does nothing, so Init/UnInit cycles never stack up
// fetch cycles.
//
// Threads: every step runs on the main task of the environment; the
// transport must deliver its replies there. The library singleton owns one
// and forwards FetchPreferenceData to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "datacenter/kernel/connection/kivo_halla_connection_center.h"

class CKIVOTaskBase;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}
class KivoHallaSettings;

struct KivoPreferenceFetchEnv {
    std::function<bool()> is_inited;
    std::shared_ptr<KivoHallaSettings> settings;
    // HttpDirectGet of the connection centre.
    std::function<void(const std::string& url, HttpGetReplyCallback reply)> http_get;
    std::function<void(const std::string& name, const std::string& json)> route_notify;
    std::function<uint32_t()> next_seq;
    UTILS::CKivoQueueRunner* runner = nullptr;
    CKIVOTaskBase* main_task = nullptr;
    // Called with the delay of every re-fetch that is queued (tests).
    std::function<void(int64_t delay_ms)> on_refetch_queued;
    int64_t refetch_after_success_ms = 172800000;  // 48 hours
    int64_t refetch_after_failure_ms = 600000;     // 10 minutes
};

class KivoHallaPreferenceFetch {
  public:
    explicit KivoHallaPreferenceFetch(KivoPreferenceFetchEnv env);
    ~KivoHallaPreferenceFetch();

    // The fetch seq, or 0 when not initialised or a fetch is in flight.
    uint32_t FetchPreferenceData();
    void FetchPreferenceDataInner(uint32_t seq, int attempt);
    void OnRespPreferenceData(std::shared_ptr<std::string> body, uint32_t error, int attempt);
    void NotifyPreferenceCallback(int code);
    // Ends the fetch in flight without an announcement (main task). The
    // uninit job calls it: stopping the connection centre drops requests
    // without a reply, which would otherwise leave this fetch in flight for
    // good and refuse every later one. A reply that still comes for it is
    // dropped.
    void ForgetFetchInFlight();

    // The URL of a try: `url` + "?kivotoken=" + tick, upgraded per the rule above.
    static std::string TryUrl(const std::string& url, int attempt, uint64_t tick);
    // -102 for the transport errors of a network failure, else -101.
    static int CodeOfError(uint32_t error);

  private:
    void Post(std::function<void()> job, int64_t delay_ms = 0);

    KivoPreferenceFetchEnv env_;
    std::atomic<uint32_t> in_flight_{0};
    std::atomic<uint64_t> generation_{0};
    // Cut loose when this object goes, so queued jobs are skipped.
    std::shared_ptr<bool> alive_;
};

}  // namespace KIVO
