// Work handed from any thread to the thread this object lives on, one item
// per turn of that thread's event loop, in the order it was pushed.
//
// A producer only queues the work under a std::mutex; the wake-up is queued
// by name, so Qt builds its event itself and nothing of ours is allocated for
// Qt on the producer's thread. The mutex is what orders the two sides, visibly
// to ThreadSanitizer too, which cannot see inside the uninstrumented Qt event
// queue.
#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include <QObject>

class KivoThreadHandOff : public QObject {
    Q_OBJECT

  public:
    using Work = std::function<void()>;

    explicit KivoThreadHandOff(QObject* parent = nullptr);

    // Thread-safe.
    void push(Work work);

    Q_INVOKABLE void runOne();

  private:
    std::mutex m_mutex;
    std::deque<Work> m_queue;
};
