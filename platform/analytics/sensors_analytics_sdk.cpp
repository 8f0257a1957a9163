#include "platform/analytics/sensors_analytics_sdk.h"

#include <atomic>
#include <mutex>

namespace sensors_analytics {
namespace {

std::mutex& callMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<testing::Call>& recorded() {
    static std::vector<testing::Call> calls;
    return calls;
}

std::atomic<void (*)()> g_flushHook{nullptr};

void runFlushHook() {
    if (void (*hook)() = g_flushHook.load())
        hook();
}

void record(testing::Call call) {
    std::lock_guard<std::mutex> lock(callMutex());
    recorded().push_back(std::move(call));
}

}  // namespace

void PropertiesNode::SetString(const std::string& key, const std::string& value) {
    m_entries.emplace_back(key, "string:" + value);
}

void PropertiesNode::SetNumber(const std::string& key, int value) {
    m_entries.emplace_back(key, "number:" + std::to_string(value));
}

void PropertiesNode::SetBool(const std::string& key, bool value) {
    m_entries.emplace_back(key, value ? "bool:true" : "bool:false");
}

void PropertiesNode::SetDateTime(const std::string& key, const std::string& value) {
    m_entries.emplace_back(key, "datetime:" + value);
}

void PropertiesNode::SetList(const std::string& key, const std::vector<std::string>& values) {
    std::string joined;
    for (const std::string& value : values)
        joined += (joined.empty() ? "" : ",") + value;
    m_entries.emplace_back(key, "list:" + joined);
}

bool Sdk::Init(const std::string& stat_file,
               const std::string& server_url,
               const std::string& distinct_id,
               bool login_id,
               int max_staged_record_count) {
    record({"Init",
            {stat_file, server_url, distinct_id, login_id ? "true" : "false",
             std::to_string(max_staged_record_count)},
            {}});
    return !stat_file.empty();
}

void Sdk::Track(const std::string& event, const PropertiesNode& properties) {
    record({"Track", {event}, properties.entries()});
}

void Sdk::Login(const std::string& login_id) {
    record({"Login", {login_id}, {}});
}

void Sdk::ProfileSet(const PropertiesNode& properties) {
    record({"ProfileSet", {}, properties.entries()});
}

bool Sdk::Flush() {
    record({"Flush", {}, {}});
    runFlushHook();
    return true;
}

bool Sdk::FlushPart(int part_size, bool drop_failed_record) {
    record({"FlushPart", {std::to_string(part_size), drop_failed_record ? "true" : "false"}, {}});
    runFlushHook();
    return true;
}

void Sdk::Shutdown() {
    record({"Shutdown", {}, {}});
}

namespace testing {

std::vector<Call> calls() {
    std::lock_guard<std::mutex> lock(callMutex());
    return recorded();
}

void clearCalls() {
    std::lock_guard<std::mutex> lock(callMutex());
    recorded().clear();
}

void setFlushHook(void (*hook)()) {
    g_flushHook.store(hook);
}

}  // namespace testing
}  // namespace sensors_analytics
