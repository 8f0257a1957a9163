// The lines a test's log capture has collected: kept under a lock, searched
// and waited on. The captures (base hooks, library logger, connection layer)
// differ only in where their lines come from. Thread-safe.
#pragma once

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivo {
namespace testing {

class CapturedLines {
  public:
    void Add(std::string line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(std::move(line));
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }
    // The lines so far, cleared in the same step: none written meanwhile is lost.
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> taken;
        taken.swap(lines_);
        return taken;
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    int Count(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(
            std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
                return line.find(text) != std::string::npos;
            }));
    }
    bool Contains(const std::string& text) { return Count(text) > 0; }
    // Waits up to `timeout_ms` for a line holding `text`.
    bool WaitFor(const std::string& text, int timeout_ms = 30000) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Contains(text))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Contains(text);
    }

  private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testing
}  // namespace kivo
