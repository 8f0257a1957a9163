/*
 * Runs the preference fetch as a chain of jobs on the main task: request, reply, storing, then an
 * announcement that also queues the next fetch. in_flight_ holds the seq of the running fetch and
 * 0 when idle; it refuses overlapping fetches and lets late replies be recognised. generation_
 * leaves only the newest queued re-fetch effective. Jobs and transport callbacks hold a weak
 * reference to alive_, so they do not touch the object once it is destroyed.
 */
#include "datacenter/kernel/preference/kivo_halla_preference_fetch.h"

#include "base/task/kivo_queue_runner.h"
#include "base/thread/kivo_time.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

KivoHallaPreferenceFetch::KivoHallaPreferenceFetch(KivoPreferenceFetchEnv env)
    : env_(std::move(env)), alive_(std::make_shared<bool>(true)) {}

KivoHallaPreferenceFetch::~KivoHallaPreferenceFetch() = default;

void KivoHallaPreferenceFetch::Post(std::function<void()> job, int64_t delay_ms) {
    std::weak_ptr<bool> alive = alive_;
    auto guarded = [alive, job] {
        if (alive.lock())
            job();
    };
    // Without a runner or main task an immediate job runs inline and a delayed one is dropped, so
    // nothing re-arms in that set-up.
    if (env_.runner && env_.main_task)
        UTILS::CKivoQueueRunner::post_job(env_.runner, guarded, env_.main_task, delay_ms);
    else if (delay_ms <= 0)
        guarded();
}

std::string KivoHallaPreferenceFetch::TryUrl(const std::string& url, int attempt, uint64_t tick) {
    std::string out = url + "?kivotoken=" + std::to_string(tick);
    // Never downgrade: this document rewrites the service hosts.
    if (attempt == 1 && out.compare(0, 5, "https") != 0 && out.compare(0, 4, "http") == 0)
        out.replace(0, 4, "https");
    return out;
}

int KivoHallaPreferenceFetch::CodeOfError(uint32_t error) {
    if ((error >= 1200004 && error <= 1200008) || error == 1200028 || error == 1200055 ||
        error == 1200056)
        return -102;
    return -101;
}

uint32_t KivoHallaPreferenceFetch::FetchPreferenceData() {
    if (!env_.is_inited || !env_.is_inited()) {
        DCS_ERROR("%s, not inited yet", "FetchPreferenceData");
        return 0;
    }
    // The test here and the exchange below are separate steps, so refusing a second fetch relies
    // on calls coming from one thread.
    const uint32_t current = in_flight_.load();
    if (current != 0) {
        DCS_WARN("%s, already fetching now... seq: %u", "FetchPreferenceData", current);
        return 0;
    }
    const uint32_t seq = env_.next_seq ? env_.next_seq() : 1;
    // Must come before Post: an inline job can finish the whole fetch and reset in_flight_ to 0,
    // and setting it afterwards would block later fetches.
    in_flight_.exchange(seq);
    Post([this, seq] { FetchPreferenceDataInner(seq, 0); });
    return seq;
}

void KivoHallaPreferenceFetch::FetchPreferenceDataInner(uint32_t seq, int attempt) {
    const std::string base = env_.settings ? env_.settings->GetPreferenceHost() : std::string();
    // A missing URL ends the fetch at once with -100; a second try would have nothing to ask
    // either.
    if (base.empty()) {
        NotifyPreferenceCallback(-100);
        return;
    }
    const std::string url = TryUrl(base, attempt, kivo_gettickcount_millisecond());
    DCS_INFO("FetchPreferenceDataInner try:%d/2 REQ, url = %s", attempt + 1, url.c_str());
    if (!env_.http_get) {
        // A missing transport is treated as a failed try, so it passes through the same retry and
        // ends as -101.
        OnRespPreferenceData(nullptr, 1102001, attempt);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    env_.http_get(
        url, [this, alive, seq, attempt](uint32_t, std::shared_ptr<std::string>,
                                         std::shared_ptr<std::string> body, uint32_t error) {
            // alive is tested first because in_flight_ belongs to the object. A seq mismatch means
            // the fetch was forgotten or replaced, and the reply is dropped.
            if (!alive.lock() || in_flight_.load() != seq)
                return;
            DCS_INFO("FetchPreferenceDataInner RSP, get preference data, seq: %u, error code: %u",
                     seq, error);
            OnRespPreferenceData(body, error, attempt);
        });
}

void KivoHallaPreferenceFetch::OnRespPreferenceData(std::shared_ptr<std::string> body,
                                                    uint32_t error,
                                                    int attempt) {
    const uint32_t seq = in_flight_.load();
    if (seq == 0)
        return;
    Post([this, body, error, attempt, seq] {
        int code;
        if (error == 0) {
            if (env_.settings && env_.settings->SavePreference(body)) {
                NotifyPreferenceCallback(0);
                return;
            }
            code = -103;
        } else {
            code = CodeOfError(error);
        }
        // A document the store rejects (-103) is retried like a transport error. Attempt 0 leads
        // to attempt 1; a failure there is announced with its own code.
        if (attempt <= 0)
            FetchPreferenceDataInner(seq, attempt + 1);
        else
            NotifyPreferenceCallback(code);
    });
}

void KivoHallaPreferenceFetch::ForgetFetchInFlight() {
    in_flight_.exchange(0);
}

void KivoHallaPreferenceFetch::NotifyPreferenceCallback(int code) {
    const int64_t delay = code == 0 ? env_.refetch_after_success_ms : env_.refetch_after_failure_ms;
    // With re-fetches queued as generations 1 and 2, the first finds 2 on waking and does nothing.
    const uint64_t generation = ++generation_;
    Post(
        [this, generation] {
            if (generation == generation_.load())
                FetchPreferenceData();
        },
        delay);
    if (env_.on_refetch_queued)
        env_.on_refetch_queued(delay);
    // Cleared before route_notify, so a listener that starts a fetch from the announcement is not
    // refused.
    in_flight_.exchange(0);

    // Stored content is announced even after a failed fetch; the code appears only when nothing is
    // stored. The content is spliced in unquoted, so {"a":1} becomes {"data":{"a":1}} and must
    // itself be JSON.
    const std::string content = env_.settings ? env_.settings->GetPreferenceCont() : std::string();
    std::string text;
    if (!content.empty()) {
        text.append("{\"data\":").append(content).append("}");
    } else {
        VariantMap map = BuildRetJson(code);
        map["data"] = std::string();
        const kivo::strutf8 built = BuildReqFromVariantMap(map, false, 0);
        text.assign(built.c_str(), built.size());
    }
    if (env_.route_notify)
        env_.route_notify("/base/notify_preference", text);
}

}  // namespace KIVO
