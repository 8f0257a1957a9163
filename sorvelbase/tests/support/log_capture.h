// Test helper: records every line that reaches the three log channels while
// an instance lives (whatever channels the code under test installs), then
// lets them reach the installed channels again. One at a time.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "common/log/log_channels.h"

namespace sorvel_test {

enum class LogChannel { kNotice, kWarn, kError };

struct CapturedLine {
    LogChannel channel;
    std::string text;
};

class LogCapture {
  public:
    LogCapture() {
        clear();
        Log::Channels channels;
        channels.notice = [](const char* line) { record(LogChannel::kNotice, line); };
        channels.warn = [](const char* line) { record(LogChannel::kWarn, line); };
        channels.error = [](const char* line) { record(LogChannel::kError, line); };
        Log::setOverrideChannels(&channels);
    }
    ~LogCapture() { Log::setOverrideChannels(nullptr); }

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> lines() const {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }

    std::vector<std::string> lines(LogChannel channel) const {
        std::vector<std::string> result;
        for (const CapturedLine& line : lines()) {
            if (line.channel == channel)
                result.push_back(line.text);
        }
        return result;
    }

    // Lines of `channel` that contain `fragment`.
    int count(LogChannel channel, const std::string& fragment) const {
        int found = 0;
        for (const std::string& text : lines(channel)) {
            if (text.find(fragment) != std::string::npos)
                ++found;
        }
        return found;
    }

    // Lines of any channel that contain `fragment`.
    int countAnywhere(const std::string& fragment) const {
        return count(LogChannel::kNotice, fragment) + count(LogChannel::kWarn, fragment) +
               count(LogChannel::kError, fragment);
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex());
        store().clear();
    }

  private:
    // Never destroyed: a worker thread may still log while the program exits.
    static std::mutex& mutex() {
        static auto* const instance = new std::mutex;
        return *instance;
    }
    static std::vector<CapturedLine>& store() {
        static auto* const instance = new std::vector<CapturedLine>;
        return *instance;
    }
    static void record(LogChannel channel, const char* line) {
        std::lock_guard<std::mutex> lock(mutex());
        store().push_back({channel, line});
    }
};

}  // namespace sorvel_test
