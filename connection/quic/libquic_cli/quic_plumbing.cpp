/*
 * Gets work from other threads onto one libevent thread. The queues hold entries under a mutex,
 * while a pipe carries only the wake-up: a written byte makes its read end readable, and libevent
 * then runs that pipe's handler on the loop thread. The loop keeps one such pipe for stopping
 * itself. Start creates it and the thread, Stop breaks the loop and joins, and the base is freed
 * last.
 */
#include "connection/quic/libquic_cli/quic_plumbing.h"

#include <event2/event.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>

#include "connection/quic/common/quic_log.h"

namespace kivo_quic {

bool BoundedQueue::Push(QueueEntry entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= capacity_) {
        Log(kWarning, "queue -- push overflow: %zu, %zu", entries_.size(), capacity_);
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

// The entry goes in even at capacity, so the size can pass the limit: with 1024 of 1024 held it
// becomes 1025, and Push then refuses until two entries have been taken.
void BoundedQueue::PushFront(QueueEntry entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() >= capacity_)
        Log(kWarning, "queue -- push front overflow: %zu, %zu", entries_.size(), capacity_);
    entries_.push_front(std::move(entry));
}

// Appends to out in queue order and keeps what out already holds; asked for 16 with 3 queued, it
// moves 3 and returns 3.
size_t BoundedQueue::PopBatch(size_t n, std::list<QueueEntry>* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t taken = 0;
    while (taken < n && !entries_.empty()) {
        out->push_back(std::move(entries_.front()));
        entries_.pop_front();
        ++taken;
    }
    return taken;
}

std::list<QueueEntry> BoundedQueue::TakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::list<QueueEntry> all(std::make_move_iterator(entries_.begin()),
                              std::make_move_iterator(entries_.end()));
    entries_.clear();
    return all;
}

size_t BoundedQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

PipeWrapper::~PipeWrapper() {
    Destroy();
}

bool PipeWrapper::Create(event_base* base, std::function<void()> handler) {
    int fds[2];
    if (pipe(fds) != 0) {
        Log(kError, "PipeWrapper - creation pipe failed: %d", errno);
        return false;
    }
    // Non-blocking on both ends: a writer facing a full pipe gets a failure instead of stalling,
    // and the loop thread cannot hang reading an empty one.
    for (int fd : fds) {
        if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 ||
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
            Log(kError, "PipeWrapper - creation pipe failed: %d", errno);
            close(fds[0]);
            close(fds[1]);
            return false;
        }
    }
    handler_ = std::move(handler);
    // EV_PERSIST keeps the event registered after it fires. Readability is reported again while
    // bytes remain, so a handler that reads nothing is called over and over.
    event_ = event_new(base, fds[0], EV_READ | EV_PERSIST, &PipeWrapper::OnReadable, this);
    if (!event_ || event_add(event_, nullptr) != 0) {
        Log(kError, "PipeWrapper - add msg event failed.");
        if (event_)
            event_free(event_);
        event_ = nullptr;
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    return true;
}

void PipeWrapper::OnReadable(int, short, void* arg) {
    auto* self = static_cast<PipeWrapper*>(arg);
    if (self->handler_)
        self->handler_();
}

int PipeWrapper::Write(const void* data, int length) {
    std::lock_guard<std::mutex> lock(mutex_);
    const ssize_t written = write_fd_ >= 0 ? write(write_fd_, data, length) : -1;
    if (written <= 0) {
        Log(kError, "PipeWrapper -  write failed: %d, errno: %d, len: %d, total: %lld",
            static_cast<int>(written), errno, length, pending_);
        return 0;
    }
    pending_ += written;
    return static_cast<int>(written);
}

int PipeWrapper::Read(void* buffer, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    const ssize_t got = read_fd_ >= 0 ? read(read_fd_, buffer, count) : -1;
    if (got <= 0) {
        if (errno != EAGAIN)
            Log(kError, "PipeWrapper -  read failed: %d errno:%d, len: %d, total: %lld",
                static_cast<int>(got), errno, count, pending_);
        return 0;
    }
    pending_ -= got;
    return static_cast<int>(got);
}

void PipeWrapper::Destroy() {
    // The event goes before the descriptors, so libevent does not watch a closed one. Resetting
    // both to -1 lets Destroy run twice and makes a later Write or Read return 0.
    if (event_) {
        event_del(event_);
        event_free(event_);
        event_ = nullptr;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (read_fd_ >= 0)
        close(read_fd_);
    if (write_fd_ >= 0)
        close(write_fd_);
    read_fd_ = write_fd_ = -1;
    pending_ = 0;
}

EventLoop::EventLoop() : base_(event_base_new()) {}

EventLoop::~EventLoop() {
    Stop();
    // Done by hand because the member's own destructor runs after this body, when the base its
    // event belongs to is already freed.
    stop_pipe_.Destroy();
    if (base_)
        event_base_free(base_);
}

bool EventLoop::Start(std::function<void()> start_action, std::function<void()> exit_action) {
    if (running_.load())
        return true;
    Log(kVerbose, "looper -- start");
    if (!base_ || !stop_pipe_.Create(base_, [this] {
            char byte;
            stop_pipe_.Read(&byte, 1);
            event_base_loopbreak(base_);
        }))
        return false;
    start_action_ = std::move(start_action);
    exit_action_ = std::move(exit_action);
    exited_ = false;
    // Running before the thread starts: its start action may already call
    // back into code that asks whether the loop runs.
    running_ = true;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void EventLoop::Run() {
    pthread_setname_np(pthread_self(), "quic main");
    // Stored before the start action so that OnLoopThread is true inside it.
    loop_thread_ = std::this_thread::get_id();
    Log(kInfo, "looper -- running");
    if (start_action_)
        start_action_();
    // The stop pipe's persistent event keeps dispatch from returning for lack of events, so it
    // runs until a loopbreak or an error.
    const int result = event_base_dispatch(base_);
    Log(kInfo, "looper -- exit: %d", result);
    exited_ = true;
    if (exit_action_)
        exit_action_();
}

void EventLoop::Break() {
    if (OnLoopThread()) {
        event_base_loopbreak(base_);
        return;
    }
    const char byte = 0;
    // The byte stays in the pipe until dispatch handles it, so a break requested while the start
    // action still runs is not lost.
    stop_pipe_.Write(&byte, 1);
}

void EventLoop::Stop() {
    if (!running_.load())
        return;
    Log(kVerbose, "looper -- stop");
    Break();
    if (thread_.joinable())
        thread_.join();
    running_ = false;
}

bool EventLoop::OnLoopThread() const {
    // Until Run stores its id, the default value matches no running thread and this is false.
    return loop_thread_.load() == std::this_thread::get_id();
}

}  // namespace kivo_quic
