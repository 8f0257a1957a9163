// The call log that the stand-ins' test headers read: every exported call by
// its full name with its arguments as JSON text, counts that never lose a
// call, and forced results (the next result per function). Thread-safe.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace kivo {
namespace stand_in {

class CallLog {
  public:
    // Records the call. True when a forced result was queued for `name`:
    // the call must then return *forced and do nothing else.
    bool Record(const char* name, const std::string& args_json, int* forced);
    void Record(const char* name, const std::string& args_json);

    int Count(const std::string& name) const;
    // The arguments of the `back`-th latest call of `name` (0: the latest).
    bool Args(const std::string& name, int back, std::string* args) const;
    bool WaitCount(const std::string& name, int count, int timeout_ms) const;
    // Every kept call (the latest kKeptCalls), one "name args" line each,
    // oldest first.
    std::string Dump() const;
    void QueueResult(const std::string& name, int result);
    void Clear();

  private:
    // As a real engine's own log, the calls kept stay a few hundred: a
    // client in class after class filled 4096 (about 0.7 MB).
    static constexpr size_t kKeptCalls = 512;

    void AppendLocked(const char* name, const std::string& args_json);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::pair<std::string, std::string>> calls_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::deque<int>> forced_;
};

}  // namespace stand_in
}  // namespace kivo
