// Shared by the engine wrapper's tests: reads of the engine stand-in's call
// log, waits with deadlines, a listener that records what it saw, and a
// fixture that starts from a fresh stand-in and leaves no engine behind.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/kivo_strata_sdk.h"
#include "platform/strata_engine/kivo_strata_fake.h"

namespace wrapper_test {

constexpr int kWaitMs = 30000;

inline bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline int Calls(const char* function) { return kivo_strata_fake_call_count(function); }

// The JSON argument array of the `back`-th latest call ("" when none).
inline std::string Args(const char* function, int back = 0) {
    char buffer[8192];
    const int length = kivo_strata_fake_call_args(function, back, buffer, sizeof(buffer));
    return length < 0 ? std::string() : std::string(buffer);
}

// Every kept call, one "name [args]" line each.
inline std::vector<std::string> CallLines() {
    std::vector<char> buffer(1 << 20);
    kivo_strata_fake_call_log(buffer.data(), static_cast<int>(buffer.size()));
    std::vector<std::string> lines;
    std::istringstream stream(buffer.data());
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Kept calls whose line starts with `prefix`.
inline std::vector<std::string> CallLinesStartingWith(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : CallLines()) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
    }
    return found;
}

// Everything the events lane holds so far has been delivered: a fired event
// goes through the same FIFO after it.
inline void DrainEvents() {
    kivo_strata_fake_fire_network_mode_changed(KIVO_NETWORK_MODE_ETHERNET);
}

// Thread-safe lines written by listeners and callbacks.
class Seen {
  public:
    void add(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    }
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    int count(const std::string& line) const {
        int found = 0;
        for (const std::string& kept : lines())
            found += kept == line ? 1 : 0;
        return found;
    }
    bool waitFor(const std::string& line, int times = 1) const {
        return WaitUntil([&] { return count(line) >= times; });
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.clear();
    }

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A fresh stand-in per test; the engine a test created is destroyed and its
// shutdown awaited at the end.
class WrapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
    }
    void TearDown() override {
        KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::getEngine();
        if (engine) {
            std::atomic<bool> done{false};
            KIVO::STRATA::KivoStrataSDK::destroyEngine(engine, [&done] { done = true; });
            EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
        }
        kivo_strata_fake_reset();
    }

    KIVO::STRATA::IKivoStrataEngine* createEngine(
        std::shared_ptr<KIVO::STRATA::IKivoEventHandler> handler = nullptr,
        bool isTestEnv = false) {
        return KIVO::STRATA::KivoStrataSDK::createEngine(
            1234, std::string(64, 's'), isTestEnv, KIVO::STRATA::KivoScenarioGeneral, handler);
    }
};

}  // namespace wrapper_test
