#include "services/share/share_play_state_writes.h"

#include <utility>

#include "common/log/log_stream.h"

namespace sorvel {
namespace services {

SharePlayStateWrites::SharePlayStateWrites(Send send) : m_send(std::move(send)) {}

bool SharePlayStateWrites::write(const QString& id, TShareModel::VideoPlayState state) {
    Writes& writes = m_writes[id];
    writes.waiting.enqueue(state);
    ++writes.unnoticed;
    if (writes.out)
        return true;
    return sendNext(id);
}

bool SharePlayStateWrites::sendNext(const QString& id) {
    for (auto writes = m_writes.find(id); writes != m_writes.end() && !writes->waiting.isEmpty();
         writes = m_writes.find(id)) {
        const TShareModel::VideoPlayState state = writes->waiting.dequeue();
        const quint64 generation = m_generation;
        writes->out = true;
        if (m_send(id, state, [this, id, generation](bool ok) { onAnswered(id, generation, ok); }))
            return true;
        HALLA_WARNING << "fail to sync media play state";
        // The services never heard it: no notice of it will come.
        writes->out = false;
        --writes->unnoticed;
    }
    forget(id);
    return false;
}

void SharePlayStateWrites::onAnswered(const QString& id, quint64 generation, bool ok) {
    if (generation != m_generation || !m_writes.contains(id))
        return;
    m_writes[id].out = false;
    if (!ok)
        takeNotice(id);
    if (m_writes.contains(id))
        sendNext(id);
}

bool SharePlayStateWrites::takeNotice(const QString& id) {
    const auto writes = m_writes.find(id);
    if (writes == m_writes.end() || writes->unnoticed == 0)
        return false;
    if (--writes->unnoticed > 0)
        return true;
    forget(id);
    return false;
}

void SharePlayStateWrites::dropWaiting(const QString& id) {
    const auto writes = m_writes.find(id);
    if (writes == m_writes.end())
        return;
    writes->unnoticed -= writes->waiting.size();
    writes->waiting.clear();
    forget(id);
}

void SharePlayStateWrites::forget(const QString& id) {
    const auto writes = m_writes.find(id);
    if (writes != m_writes.end() && !writes->out && writes->waiting.isEmpty() &&
        writes->unnoticed <= 0)
        m_writes.erase(writes);
}

void SharePlayStateWrites::clear() {
    m_writes.clear();
    ++m_generation;
}

}  // namespace services
}  // namespace sorvel
