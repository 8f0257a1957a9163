// Shared helpers of the settings, storage, platform and request tests: a
// private temporary folder, whole-file reads and a running task thread.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"

namespace dcs_test {

// A fresh folder under /tmp, removed with its content at the end. When none
// can be made the test fails and nothing is removed (never /tmp itself).
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/dcs_test_XXXXXX";
        const char* made = mkdtemp(pattern);
        owned_ = made != nullptr;
        if (owned_)
            path_ = made;
        else
            ADD_FAILURE() << "no temporary folder";
    }
    ~TempDir() {
        if (owned_)
            std::system(("rm -rf '" + path_ + "'").c_str());
    }
    // With a trailing '/'.
    std::string path() const { return path_ + "/"; }
    std::string File(const std::string& name) const { return path() + name; }

  private:
    bool owned_ = false;
    std::string path_ = "/nonexistent/dcs_test";  // where every write fails
};

inline bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline bool Exists(const std::string& path) {
    std::ifstream in(path);
    return static_cast<bool>(in);
}

// Polls a condition for up to `timeout_ms`.
template <class Condition>
bool WaitFor(Condition condition, int timeout_ms = 30000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A task thread with its queue runner; Drain waits for every job queued so far.
class TaskThread {
  public:
    explicit TaskThread(const char* name, bool start = true)
        : task_(new CKIVOTaskBase(name, 10, 1)) {
        if (start)
            task_->Start();
    }
    ~TaskThread() {
        task_->Stop();
        task_->Release();
    }
    void Start() { task_->Start(); }
    void Drain() {
        runner_.sync_job([] {}, task_);
    }
    CKIVOTaskBase* task() { return task_; }
    KIVO::UTILS::CKivoQueueRunner* runner() { return &runner_; }

  private:
    KIVO::UTILS::CKivoQueueRunner runner_;
    CKIVOTaskBase* task_;
};

}  // namespace dcs_test
