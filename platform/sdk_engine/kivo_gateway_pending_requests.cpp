/*
 * Keeps each request in two linked containers, a map by number and a multimap ordered by deadline;
 * adding and taking change both, so they hold the same numbers.
 */
#include "platform/sdk_engine/kivo_gateway_pending_requests.h"

namespace KivoGateway {

bool PendingRequests::add(quint32 seq, PendingRequest request) {
    if (m_requests.count(seq) != 0)
        return false;
    auto deadline = m_deadlines.emplace(request.deadlineMs, seq);
    m_requests.emplace(seq, Entry{std::move(request), deadline});
    return true;
}

bool PendingRequests::take(quint32 seq, PendingRequest* request) {
    auto it = m_requests.find(seq);
    if (it == m_requests.end())
        return false;
    // The iterator is stored in the map entry, so it must be used before that entry is erased.
    m_deadlines.erase(it->second.deadline);
    *request = std::move(it->second.request);
    m_requests.erase(it);
    return true;
}

std::vector<std::pair<quint32, PendingRequest>> PendingRequests::takeExpired(qint64 nowMs) {
    std::vector<std::pair<quint32, PendingRequest>> expired;
    // take() erases the front deadline, which moves the loop on. With deadlines 100, 100 and 250
    // and nowMs 100, two requests leave and 250 stays.
    while (!m_deadlines.empty() && m_deadlines.begin()->first <= nowMs) {
        const quint32 seq = m_deadlines.begin()->second;
        PendingRequest request;
        take(seq, &request);
        expired.emplace_back(seq, std::move(request));
    }
    return expired;
}

bool PendingRequests::nextDeadline(qint64* deadlineMs) const {
    if (m_deadlines.empty())
        return false;
    *deadlineMs = m_deadlines.begin()->first;
    return true;
}

}  // namespace KivoGateway
