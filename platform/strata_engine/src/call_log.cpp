#include "platform/strata_engine/src/call_log.h"

#include <chrono>
#include <cstdio>

#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {

ArgList& ArgList::Add(const std::string& json) {
    if (!body_.empty()) {
        body_ += ",";
    }
    body_ += json;
    return *this;
}

ArgList& ArgList::Text(const char* text) {
    return Add(text ? JsonQuote(text) : "null");
}

ArgList& ArgList::Str(const std::string& text) {
    return Add(JsonQuote(text));
}

ArgList& ArgList::Int(long long value) {
    return Add(std::to_string(value));
}

ArgList& ArgList::Bool(bool value) {
    return Add(value ? "true" : "false");
}

ArgList& ArgList::Double(double value) {
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return Add(text);
}

ArgList& ArgList::Pointer(const void* pointer) {
    return Add(pointer ? "true" : "null");
}

std::string UserJson(const kivo_user& user) {
    return "{\"user_id\":" + JsonQuote(FieldText(user.user_id)) +
           ",\"user_name\":" + JsonQuote(FieldText(user.user_name)) + "}";
}

ArgList& ArgList::User(const kivo_user& user) {
    return Add(UserJson(user));
}

ArgList& ArgList::Raw(const std::string& json) {
    return Add(json);
}

CallLog& CallLog::Get() {
    static CallLog* log = new CallLog();  // used by threads until exit
    return *log;
}

void CallLog::AppendLocked(const char* name, const ArgList& args) {
    if (calls_.size() == kKeptCalls) {
        calls_.pop_front();
    }
    calls_.emplace_back(name, args.Json());
    ++counts_[name];
    changed_.notify_all();
}

bool CallLog::Record(const char* name, const ArgList& args, int* forced) {
    std::lock_guard<std::mutex> lock(mutex_);
    AppendLocked(name, args);
    auto queued = forced_.find(name);
    if (queued == forced_.end() || queued->second.empty()) {
        return false;
    }
    *forced = queued->second.front();
    queued->second.pop_front();
    return true;
}

void CallLog::Record(const char* name, const ArgList& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    AppendLocked(name, args);
}

int CallLog::Count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = counts_.find(name);
    return found == counts_.end() ? 0 : found->second;
}

bool CallLog::Args(const std::string& name, int back, std::string* args) const {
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

std::string CallLog::Dump() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const auto& call : calls_) {
        out += call.first + " " + call.second + "\n";
    }
    return out;
}

void CallLog::QueueResult(const std::string& name, int result) {
    std::lock_guard<std::mutex> lock(mutex_);
    forced_[name].push_back(result);
}

void CallLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    counts_.clear();
    forced_.clear();
}

}  // namespace strata
}  // namespace kivo
