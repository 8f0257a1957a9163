// Helpers of the reporter tests: a private folder and a recorder of status
// callbacks.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "datacenter/kernel/reporter/kreporter.h"

namespace kreporter {
namespace testing {

// A fresh folder under /tmp, removed with its content at the end.
class ScratchDir {
  public:
    ScratchDir() {
        char pattern[] = "/tmp/kreporter_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        path_ = made ? made : "";
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

struct Answer {
    uint32_t cbid;
    uint32_t ec;
    uint32_t seq;
    bool operator==(const Answer& other) const {
        return cbid == other.cbid && ec == other.ec && seq == other.seq;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << "{cbid " << answer.cbid << ", ec " << answer.ec << ", seq " << answer.seq << "}";
}

// Keeps every status callback in arrival order.
class AnswerRecorder {
  public:
    ReporterCallback Callback() {
        return [this](kreporterContext context) {
            std::lock_guard<std::mutex> lock(mutex_);
            answers_.push_back({context.cbid, context.ec, context.seq});
            changed_.notify_all();
        };
    }
    // Waits (generously) until `count` answers have come.
    std::vector<Answer> WaitFor(size_t count,
                                std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return answers_.size() >= count; });
        return answers_;
    }
    std::vector<Answer> Answers() {
        std::lock_guard<std::mutex> lock(mutex_);
        return answers_;
    }
    bool WaitForAnswer(const Answer& wanted,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            for (const Answer& answer : answers_)
                if (answer == wanted)
                    return true;
            return false;
        });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Answer> answers_;
};

}  // namespace testing
}  // namespace kreporter
