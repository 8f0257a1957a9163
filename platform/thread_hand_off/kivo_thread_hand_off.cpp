/*
 * Queues work under a mutex and posts one runOne call per item, so the receiving thread runs them
 * in push order.
 */
#include "platform/thread_hand_off/kivo_thread_hand_off.h"

#include <utility>

#include <QMetaObject>

void KivoThreadHandOffEntry::push(Work work) {
    // Held through the whole push, so close() cannot return while the hand-off is in use.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_handOff)
        m_handOff->push(std::move(work));
}

void KivoThreadHandOffEntry::close() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_handOff = nullptr;
}

KivoThreadHandOff::KivoThreadHandOff(QObject* parent)
    : QObject(parent), m_entry(new KivoThreadHandOffEntry(this)) {}

KivoThreadHandOff::~KivoThreadHandOff() {
    // Done first, while the queue and its mutex still exist for a push under way.
    m_entry->close();
}

void KivoThreadHandOff::push(Work work) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    QMetaObject::invokeMethod(this, "runOne", Qt::QueuedConnection);
}

void KivoThreadHandOff::runOne() {
    Work work;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.empty())
            return;
        work = std::move(m_queue.front());
        m_queue.pop_front();
    }
    // Run outside the lock, so the work may itself push.
    work();
}
