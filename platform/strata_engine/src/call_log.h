// The log of calls into the engine that the test header reads: every
// exported call by its full name with its arguments as a JSON array, counts
// that never lose a call, and forced results ("next result per function").
// Thread-safe.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

// {"user_id":...,"user_name":...}
std::string UserJson(const kivo_user& user);

// Builds the JSON array of one call's arguments.
class ArgList {
  public:
    ArgList& Text(const char* text);  // NULL stays null
    ArgList& Str(const std::string& text);
    ArgList& Int(long long value);
    ArgList& Bool(bool value);
    ArgList& Double(double value);
    ArgList& Pointer(const void* pointer);  // true or null
    ArgList& User(const kivo_user& user);
    ArgList& Raw(const std::string& json);
    std::string Json() const { return "[" + body_ + "]"; }

  private:
    ArgList& Add(const std::string& json);
    std::string body_;
};

class CallLog {
  public:
    static CallLog& Get();

    // Records the call. True when a forced result was queued for `name`:
    // the call must then return *forced and do nothing else.
    bool Record(const char* name, const ArgList& args, int* forced);
    void Record(const char* name, const ArgList& args);

    int Count(const std::string& name) const;
    // The arguments of the `back`-th latest call of `name` (0: the latest).
    bool Args(const std::string& name, int back, std::string* args) const;
    bool WaitCount(const std::string& name, int count, int timeout_ms) const;
    // Every kept call, one "name args" line each, oldest first.
    std::string Dump() const;
    void QueueResult(const std::string& name, int result);
    void Clear();

  private:
    static constexpr size_t kKeptCalls = 4096;

    void AppendLocked(const char* name, const ArgList& args);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::pair<std::string, std::string>> calls_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::deque<int>> forced_;
};

}  // namespace strata
}  // namespace kivo
