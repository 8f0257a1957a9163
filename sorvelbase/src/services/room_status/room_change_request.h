// Sends one room-status change through the gateway manager for a status
// service. The service is the manager's caller, so its own bookkeeping runs
// even when the operation's caller has gone; that caller only guards ok and
// fail. Main thread.
#pragma once

#include <functional>
#include <utility>

#include <QObject>
#include <QPointer>

#include "interfaces/services/service_callbacks.h"
#include "services/request_not_sent.h"

namespace KivoGateway {
namespace Meeting {
class SetRoomInfoRequest;
}
}  // namespace KivoGateway

namespace sorvel {
namespace services {

struct RoomChangeHooks {
    RoomChangeHooks() = default;
    RoomChangeHooks(std::function<void()> onConfirmed, bool afterOk = false)
        : confirmed(std::move(onConfirmed)), confirmAfterOk(afterOk) {}

    // The room accepted: runs before ok(), or after it with confirmAfterOk.
    std::function<void()> confirmed;
    bool confirmAfterOk = false;
    // The room refused: runs after fail().
    std::function<void()> refused;
};

// A refused send is logged ("room info not sent, type:") and answered with
// kRequestNotSent on the next event-loop turn.
void sendRoomChange(QObject* service,
                    const KivoGateway::Meeting::SetRoomInfoRequest& request,
                    const QPointer<QObject>& caller,
                    const SuccessCallBack& ok,
                    const FailCallBack& fail,
                    const RoomChangeHooks& hooks = {});

}  // namespace services
}  // namespace sorvel
