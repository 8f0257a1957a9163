// The QUIC client's plumbing: a semaphore a caller waits on, the entries of
// the two bounded queues, the wake-up pipes and the loop thread.
//
// Queues and pipes each guard themselves with a mutex; the loop's marks are
// atomics written by one thread and read by others. Everything registered
// with the event base is used on the loop thread only.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct event;
struct event_base;

namespace kivo_quic {

class Semaphore {
  public:
    void Signal() {
        std::lock_guard<std::mutex> lock(mutex_);
        signalled_ = true;
        cv_.notify_all();
    }
    // False when `timeout_ms` (negative: none) passed first.
    bool Wait(int timeout_ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (timeout_ms < 0) {
            cv_.wait(lock, [&] { return signalled_; });
            return true;
        }
        return cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return signalled_; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

enum EntryType {
    kEntryClose = 1,
    kEntryCreateStream = 2,
    kEntryCloseStream = 3,
    kEntrySendData = 4,
    kEntryResumeReceive = 5,
    kEntryUpdateTimeouts = 6,
};

struct QueueEntry {
    int type = 0;
    uint32_t stream_id = 0;
    std::string data;
    // Create stream: where the loop writes the result and the new id.
    int* result = nullptr;
    uint32_t* stream_id_out = nullptr;
    std::shared_ptr<Semaphore> done;
    uint32_t ping = 0;
    uint32_t idle = 0;
};

// First in, first out, with a fixed capacity.
class BoundedQueue {
  public:
    void SetCapacity(size_t capacity) { capacity_ = capacity; }
    // False (logged) when full.
    bool Push(QueueEntry entry);
    // Never fails; stores the entry also when full.
    void PushFront(QueueEntry entry);
    size_t PopBatch(size_t n, std::list<QueueEntry>* out);
    std::list<QueueEntry> TakeAll();
    size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::deque<QueueEntry> entries_;
    size_t capacity_ = 1024;
};

// A pipe whose read end wakes the loop; one byte per queued entry.
class PipeWrapper {
  public:
    PipeWrapper() = default;
    ~PipeWrapper();
    PipeWrapper(const PipeWrapper&) = delete;
    PipeWrapper& operator=(const PipeWrapper&) = delete;

    bool Create(event_base* base, std::function<void()> handler);
    int Write(const void* data, int length);
    int Read(void* buffer, int count);
    void Destroy();

  private:
    static void OnReadable(int fd, short what, void* arg);

    std::mutex mutex_;
    event* event_ = nullptr;
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::function<void()> handler_;
    long long pending_ = 0;
};

// The loop thread "quic main" over one event base.
class EventLoop {
  public:
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    event_base* base() const { return base_; }
    // Starts the thread once; later calls succeed without doing anything.
    bool Start(std::function<void()> start_action, std::function<void()> exit_action);
    // Breaks the event loop from any thread.
    void Break();
    // Breaks and joins; nothing when never started.
    void Stop();
    bool running() const { return running_.load(); }
    bool exited() const { return exited_.load(); }
    bool OnLoopThread() const;

  private:
    void Run();

    event_base* base_ = nullptr;
    PipeWrapper stop_pipe_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> exited_{false};
    std::atomic<std::thread::id> loop_thread_{};
    std::function<void()> start_action_;
    std::function<void()> exit_action_;
};

}  // namespace kivo_quic
