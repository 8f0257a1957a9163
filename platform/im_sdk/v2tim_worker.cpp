#include "platform/im_sdk/v2tim_worker.h"

#include <chrono>

V2TIMWorker::V2TIMWorker() : m_thread([this] { run(); }) {}

V2TIMWorker::~V2TIMWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_held = false;
    }
    m_changed.notify_all();
    m_thread.join();
}

void V2TIMWorker::post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_all();
}

void V2TIMWorker::hold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = true;
}

void V2TIMWorker::release() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = false;
    }
    m_changed.notify_all();
}

bool V2TIMWorker::waitForIdle(int ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return m_tasks.empty() && !m_running; });
}

void V2TIMWorker::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stop || (!m_held && !m_tasks.empty()); });
        if (m_stop && (m_held || m_tasks.empty()))
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_running = true;
        lock.unlock();
        task();
        task = nullptr;  // captured state goes on this thread, before idle is seen
        lock.lock();
        m_running = false;
        m_changed.notify_all();
    }
}
