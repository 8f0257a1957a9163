// The requests the gateway manager has sent and not yet answered, by gateway
// number, with their deadlines. Main thread only.
#pragma once

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QObject>
#include <QPointer>

#include "platform/sdk_engine/kivo_gateway_command_table.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/kivo_gateway_response.h"

namespace KivoGateway {

struct PendingRequest {
    RequestCommandKey key = RequestCommandKey(0);
    ResponseFactory makeResponse;
    // With a caller, the callbacks run only while it exists.
    bool guarded = false;
    QPointer<QObject> caller;
    ResponseCallback success;
    ResponseCallback failure;
    qint64 deadlineMs = 0;
    // The call sent once this one succeeded, with the same parameters
    // (empty: this call's reply answers the request).
    QByteArray followUpApi;
    QByteArray params;
};

class PendingRequests {
  public:
    // False when the number is already pending.
    bool add(quint32 seq, PendingRequest request);
    // Removes the request of the number; false when there is none.
    bool take(quint32 seq, PendingRequest* request);
    // Removes and returns the requests whose deadline is at or before nowMs,
    // earliest first.
    std::vector<std::pair<quint32, PendingRequest>> takeExpired(qint64 nowMs);
    // The earliest deadline; false when nothing is pending.
    bool nextDeadline(qint64* deadlineMs) const;
    size_t size() const { return m_requests.size(); }

  private:
    using Deadlines = std::multimap<qint64, quint32>;
    struct Entry {
        PendingRequest request;
        Deadlines::iterator deadline;
    };
    std::unordered_map<quint32, Entry> m_requests;
    Deadlines m_deadlines;
};

}  // namespace KivoGateway
