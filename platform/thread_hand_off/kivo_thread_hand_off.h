// Work handed from any thread to the thread this object lives on, one item
// per turn of that thread's event loop, in the order it was pushed.
//
// A producer only queues the work under a std::mutex; the wake-up is queued
// by name, so Qt builds its event itself and nothing of ours is allocated for
// Qt on the producer's thread. The mutex is what orders the two sides, visibly
// to ThreadSanitizer too, which cannot see inside the uninstrumented Qt event
// queue.
//
// A producer that may still be running when the hand-off goes (a callback of
// another library, whose disconnection does not wait for a call under way)
// pushes through entry() instead: the hand-off's destructor closes the entry,
// waiting for a push under way, and later pushes are dropped.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <QObject>

class KivoThreadHandOff;

// Thread-safe; outlives its hand-off as long as a producer holds it.
class KivoThreadHandOffEntry {
  public:
    using Work = std::function<void()>;

    // Dropped once the hand-off is gone.
    void push(Work work);

  private:
    friend class KivoThreadHandOff;
    explicit KivoThreadHandOffEntry(KivoThreadHandOff* handOff) : m_handOff(handOff) {}
    void close();

    std::mutex m_mutex;
    KivoThreadHandOff* m_handOff;
};

class KivoThreadHandOff : public QObject {
    Q_OBJECT

  public:
    using Work = std::function<void()>;

    explicit KivoThreadHandOff(QObject* parent = nullptr);
    // Closes the entry; work not yet run is dropped.
    ~KivoThreadHandOff() override;

    // Thread-safe.
    void push(Work work);
    // For producers that may outlive this object.
    std::shared_ptr<KivoThreadHandOffEntry> entry() const { return m_entry; }

    Q_INVOKABLE void runOne();

  private:
    std::mutex m_mutex;
    std::deque<Work> m_queue;
    const std::shared_ptr<KivoThreadHandOffEntry> m_entry;
};
