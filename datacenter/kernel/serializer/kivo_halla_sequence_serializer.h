// KIVO::KivoHallaSequenceSerializer: puts the numbered notifications of one
// room data stream in order for its owner module.
//
// The next notification is handed on at once, those that run ahead are
// cached, those behind the local seq are dropped. A gap not closed within the
// period flushes the cache in order and asks the owner for a full fetch; a
// fetched state moves the local seq; a heartbeat that shows the client behind
// asks for a fetch.
//
// Hooks: the owner sets all five right after construction, before the first
// feed. The notify, fetch-result and fetch hooks run with the serializer's
// non-recursive mutex held and must not call back into the same serializer
// (a debug assertion catches it).
//
// Threads: RemoteNotify, RemoteFetch, RemoteHeartBeat and Reset run on the
// main task; the gap timer runs on the serializer's own task and only posts
// the flush to the main task, so every hook runs there. A flush still queued
// when the serializer is destroyed is skipped.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "base/timer/kivo_timer.h"

namespace KIVO {

class KivoHallaSequenceSerializer : public CKIVOTimer {
  public:
    using SeqReader = std::function<unsigned long long(const UTILS::KivoJsonParser&)>;

    KivoHallaSequenceSerializer(unsigned int interval_s, const char* name);
    ~KivoHallaSequenceSerializer() override;
    KivoHallaSequenceSerializer(const KivoHallaSequenceSerializer&) = delete;
    KivoHallaSequenceSerializer& operator=(const KivoHallaSequenceSerializer&) = delete;

    // The task every flush and hook call runs on. Serializers built after the
    // call take it; without one the singleton's main task is used, and
    // without a singleton the timer task.
    static void SetDefaultMainTask(CKIVOTaskBase* task);
    // Overrides the default for this instance (not owned; must outlive it).
    void SetMainTask(CKIVOTaskBase* task) { m_mainTask = task; }

    void RemoteNotify(const std::string& json);
    void RemoteFetch(const std::string& json, bool flag);
    // True when it asked the owner for a fetch.
    bool RemoteHeartBeat(unsigned int serverSeq);
    void Reset();

    // Both expect m_mutex held by the caller.
    void ThrowCache(unsigned long long limit, bool timerMode);
    void StartTimer();

    void OnTimer(unsigned int id) override;

    unsigned long long LocalSeq() const { return m_localSeq.load(); }
    const std::string& Name() const { return m_name; }

    SeqReader m_cbNotifySeq;
    SeqReader m_cbFetchSeq;
    std::function<void(const std::string&)> m_cbNotify;
    std::function<void(const std::string&, bool)> m_cbFetchResult;
    std::function<void()> m_cbFetch;

  private:
    class HookGuard;
    bool InOrder(unsigned long long seq) const;
    void FlushOnMainTask();

    std::string m_name;
    std::map<unsigned long long, std::string> m_cache;
    std::atomic<unsigned long long> m_localSeq{0};
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_lockOwner{};
    CKIVOTaskBase* m_timerTask;
    unsigned int m_interval;
    CKIVOTaskBase* m_mainTask;
    // Last member: destroyed first, so queued jobs are cut loose before the
    // state they touch goes away.
    std::unique_ptr<UTILS::CKivoQueueRunner> m_runner;
};

}  // namespace KIVO
