// The log of calls into the library that the test header reads: every
// exported call by its full name with its arguments as a JSON array, and
// counts that never lose a call. Thread-safe.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace kivo {
namespace capture {

// Builds the JSON array of one call's arguments.
class Args {
  public:
    Args& Int(long long value);
    Args& Bool(bool value);
    Args& Text(const char* text);      // NULL stays null
    Args& Pointer(const void* value);  // true or null
    std::string Json() const { return "[" + body_ + "]"; }

  private:
    Args& Add(const std::string& json);
    std::string body_;
};

class CallLog {
  public:
    static CallLog& Get();

    void Record(const char* name, const Args& args);
    int Count(const std::string& name) const;
    bool LatestArgs(const std::string& name, int back, std::string* args) const;
    bool WaitCount(const std::string& name, int count, int timeout_ms) const;
    void Clear();

  private:
    static constexpr size_t kKeptCalls = 4096;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::pair<std::string, std::string>> calls_;
    std::map<std::string, int> counts_;
};

}  // namespace capture
}  // namespace kivo
