// Helpers of the data-centre tests: waiting on conditions, a log sink that
// keeps lines, and a recorder of API results.
#pragma once

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace KIVO {
namespace testing {

inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline std::string CurrentThreadName() {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    return name;
}

// Keeps the message text and level of every record.
class KeepingSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    struct Line {
        int level;
        std::string text;
    };
    std::vector<Line> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool Contains(const std::string& part) {
        for (const Line& line : Lines()) {
            if (line.text.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    int flushes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return flushes_;
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines_.push_back(
            {static_cast<int>(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override { ++flushes_; }

  private:
    std::vector<Line> lines_;
    int flushes_ = 0;
};

struct ApiResult {
    uint32_t seq;
    std::string api;
    std::string json;
    std::string thread;
};

// Collects results from the C-style result callback (context = this).
class ResultRecorder {
  public:
    static void OnResult(uint32_t seq, const char* api, const char* json, void* context) {
        auto* self = static_cast<ResultRecorder*>(context);
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->results_.push_back({seq, api, json, CurrentThreadName()});
    }
    std::vector<ApiResult> Results() {
        std::lock_guard<std::mutex> lock(mutex_);
        return results_;
    }
    std::vector<ApiResult> ResultsFor(uint32_t seq) {
        std::vector<ApiResult> out;
        for (const ApiResult& result : Results()) {
            if (result.seq == seq)
                out.push_back(result);
        }
        return out;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return results_.size();
    }

  private:
    std::mutex mutex_;
    std::vector<ApiResult> results_;
};

}  // namespace testing
}  // namespace KIVO
