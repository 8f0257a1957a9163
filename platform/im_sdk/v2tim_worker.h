// The stand-in IM SDK's callback thread: runs queued tasks one at a time,
// in order, on a thread of its own that lives as long as the process.
// post, hold, release and waitForIdle: any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class V2TIMWorker {
  public:
    V2TIMWorker();
    ~V2TIMWorker();

    void post(std::function<void()> task);
    void hold();
    void release();
    bool waitForIdle(int ms);

  private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    bool m_held = false;
    bool m_running = false;  // a task is out of the queue
    bool m_stop = false;
    std::thread m_thread;
};
