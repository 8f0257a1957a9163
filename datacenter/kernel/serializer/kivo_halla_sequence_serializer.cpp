#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

#include <cassert>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"

#define SERIALIZER_INFO(fmt, ...) HALLADC_LOG(::KIVO::kDCLogInfo, fmt, ##__VA_ARGS__)

namespace KIVO {
namespace {

constexpr unsigned int kGapTimerId = 0;
std::atomic<CKIVOTaskBase*> g_defaultMainTask{nullptr};

}  // namespace

// Holds m_mutex and records the holder, so a hook that calls back into the
// same serializer trips an assertion instead of deadlocking silently.
class KivoHallaSequenceSerializer::HookGuard {
  public:
    explicit HookGuard(KivoHallaSequenceSerializer* owner) : owner_(owner) {
        assert(owner_->m_lockOwner.load() != std::this_thread::get_id() &&
               "serializer hook re-entered its serializer");
        owner_->m_mutex.lock();
        owner_->m_lockOwner.store(std::this_thread::get_id());
    }
    ~HookGuard() {
        owner_->m_lockOwner.store(std::thread::id());
        owner_->m_mutex.unlock();
    }
    HookGuard(const HookGuard&) = delete;
    HookGuard& operator=(const HookGuard&) = delete;

  private:
    KivoHallaSequenceSerializer* owner_;
};

void KivoHallaSequenceSerializer::SetDefaultMainTask(CKIVOTaskBase* task) {
    g_defaultMainTask.store(task);
}

KivoHallaSequenceSerializer::KivoHallaSequenceSerializer(unsigned int interval_s, const char* name)
    : m_name(name ? name : ""),
      m_timerTask(new CKIVOTaskBase(m_name.c_str(), 10, 1)),
      m_interval(interval_s),
      m_mainTask(g_defaultMainTask.load()),
      m_runner(new UTILS::CKivoQueueRunner()) {
    SetTimerTask(m_timerTask);
}

KivoHallaSequenceSerializer::~KivoHallaSequenceSerializer() {
    // KillTimer does not wait for an OnTimer already running, and OnTimer
    // posts through m_runner: join the timer thread before releasing it.
    KillTimer(kKivoAllTimers);
    m_timerTask->Stop();
    SetTimerTask(nullptr);
    m_runner.reset();
    m_timerTask->Release();
}

bool KivoHallaSequenceSerializer::InOrder(unsigned long long seq) const {
    unsigned long long local = m_localSeq.load();
    return seq == local || seq == local + 1;
}

void KivoHallaSequenceSerializer::RemoteNotify(const std::string& json) {
    UTILS::KivoJsonParser parser(json.c_str());
    unsigned long long remote = m_cbNotifySeq(parser);
    HookGuard lock(this);
    unsigned long long local = m_localSeq.load();
    if (local != 0 && remote < local) {
        SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, drop remoteSeq:%llu", "RemoteNotify",
                        m_name.c_str(), local, remote);
        return;
    }
    if (!m_cache.empty()) {
        SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, push remoteSeq:%llu", "RemoteNotify",
                        m_name.c_str(), local, remote);
        m_cache[remote] = json;
        if (InOrder(m_cache.begin()->first)) {
            SERIALIZER_INFO("[%s][%s],cache IsSerialize", "RemoteNotify", m_name.c_str());
            KillTimer(kKivoAllTimers);
            ThrowCache(0, false);
            // What stays cached still waits for its gap: keep the timer running
            // for it, since heartbeats do not fetch while the cache is non-empty.
            if (!m_cache.empty())
                StartTimer();
        }
        return;
    }
    if (InOrder(remote)) {
        SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, normal-pop remoteSeq:%llu", "RemoteNotify",
                        m_name.c_str(), local, remote);
        m_localSeq.store(remote);
        m_cbNotify(json);
        return;
    }
    SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, push remoteSeq:%llu", "RemoteNotify", m_name.c_str(),
                    local, remote);
    m_cache[remote] = json;
    StartTimer();
}

void KivoHallaSequenceSerializer::ThrowCache(unsigned long long limit, bool timerMode) {
    std::string mode = limit == 0 ? std::string("all") : "choose(<=" + std::to_string(limit) + ")";
    if (timerMode)
        mode += "-timer";
    while (!m_cache.empty()) {
        auto entry = m_cache.begin();
        unsigned long long seq = entry->first;
        bool within = limit == 0 || seq <= limit;
        if (!timerMode && !(InOrder(seq) && within))
            break;
        unsigned long long local = m_localSeq.load();
        if (seq > local) {
            SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, %s-pop remoteSeq:%llu", "ThrowCache",
                            m_name.c_str(), local, mode.c_str(), seq);
            if (!timerMode)
                m_localSeq.store(seq);
            std::string text = std::move(entry->second);
            m_cache.erase(entry);
            m_cbNotify(text);
        } else {
            SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, drop remoteSeq:%llu", "ThrowCache",
                            m_name.c_str(), local, seq);
            m_cache.erase(entry);
        }
    }
    if (!m_cache.empty()) {
        SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, cache remain %u,top is %llu, bot is %llu",
                        "ThrowCache", m_name.c_str(), m_localSeq.load(),
                        static_cast<unsigned>(m_cache.size()), m_cache.begin()->first,
                        m_cache.rbegin()->first);
    } else {
        SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, cache remain 0", "ThrowCache", m_name.c_str(),
                        m_localSeq.load());
    }
}

void KivoHallaSequenceSerializer::StartTimer() {
    if (!m_timerTask->IsStarted())
        m_timerTask->Start();
    unsigned int interval_ms = m_interval * 1000;
    m_runner->post_job([this, interval_ms] { SetTimer(interval_ms, kGapTimerId, 1); }, m_timerTask);
}

void KivoHallaSequenceSerializer::OnTimer(unsigned int) {
    CKIVOTaskBase* target = m_mainTask;
    if (!target) {
        KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
        target = impl ? impl->GetMainTask() : nullptr;
    }
    if (!target)
        target = m_timerTask;
    // Posted through our own runner: once this serializer is destroyed its
    // runner is gone and the queued flush is skipped.
    m_runner->post_job([this] { FlushOnMainTask(); }, target);
}

void KivoHallaSequenceSerializer::FlushOnMainTask() {
    HookGuard lock(this);
    if (m_cache.empty())
        return;
    ThrowCache(0, true);
    m_cbFetch();
}

bool KivoHallaSequenceSerializer::RemoteHeartBeat(unsigned int serverSeq) {
    HookGuard lock(this);
    if (m_localSeq.load() >= serverSeq || !m_cache.empty())
        return false;
    m_cbFetch();
    return true;
}

void KivoHallaSequenceSerializer::RemoteFetch(const std::string& json, bool flag) {
    UTILS::KivoJsonParser parser(json.c_str());
    unsigned long long remote = m_cbFetchSeq(parser);
    HookGuard lock(this);
    unsigned long long local = m_localSeq.load();
    if (local != 0 && remote < local) {
        SERIALIZER_INFO("[%s][%s],m_localSeq:%llu, drop remoteSeq:%llu", "RemoteFetch",
                        m_name.c_str(), local, remote);
        return;
    }
    if (!m_cache.empty()) {
        KillTimer(kKivoAllTimers);
        ThrowCache(remote, false);
        if (!m_cache.empty())
            StartTimer();
    }
    m_localSeq.store(remote);
    m_cbFetchResult(json, flag);
}

void KivoHallaSequenceSerializer::Reset() {
    KillTimer(kKivoAllTimers);
    m_timerTask->Stop();
    HookGuard lock(this);
    m_localSeq.store(0);
    m_cache.clear();
}

}  // namespace KIVO
