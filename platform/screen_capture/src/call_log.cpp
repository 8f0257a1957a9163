#include "platform/screen_capture/src/call_log.h"

#include <chrono>
#include <cstdio>

namespace kivo {
namespace capture {

Args& Args::Add(const std::string& json) {
    if (!body_.empty()) {
        body_ += ",";
    }
    body_ += json;
    return *this;
}

Args& Args::Int(long long value) {
    return Add(std::to_string(value));
}

Args& Args::Bool(bool value) {
    return Add(value ? "true" : "false");
}

Args& Args::Pointer(const void* value) {
    return Add(value ? "true" : "null");
}

Args& Args::Text(const char* text) {
    if (!text) {
        return Add("null");
    }
    std::string json = "\"";
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '"' || *c == '\\') {
            json += '\\';
            json += static_cast<char>(*c);
        } else if (*c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", *c);
            json += escaped;
        } else {
            json += static_cast<char>(*c);
        }
    }
    return Add(json + "\"");
}

CallLog& CallLog::Get() {
    static CallLog* log = new CallLog;  // outlives every thread at exit
    return *log;
}

void CallLog::Record(const char* name, const Args& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.emplace_back(name, args.Json());
    if (calls_.size() > kKeptCalls) {
        calls_.pop_front();
    }
    ++counts_[name];
    changed_.notify_all();
}

int CallLog::Count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = counts_.find(name);
    return found == counts_.end() ? 0 : found->second;
}

bool CallLog::LatestArgs(const std::string& name, int back, std::string* args) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto call = calls_.rbegin(); call != calls_.rend(); ++call) {
        if (call->first == name && back-- == 0) {
            *args = call->second;
            return true;
        }
    }
    return false;
}

bool CallLog::WaitCount(const std::string& name, int count, int timeout_ms) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
        auto found = counts_.find(name);
        return found != counts_.end() && found->second >= count;
    });
}

void CallLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    counts_.clear();
}

}  // namespace capture
}  // namespace kivo
