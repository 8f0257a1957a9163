// The answer to a service request that the gateway manager did not send
// (sequence 0). Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

#include "interfaces/services/service_callbacks.h"

namespace sorvel {
namespace services {

// The code fail() gets for a request that could not be sent.
constexpr int kRequestNotSent = -1;

// On the next event-loop turn, while `service` lives: fail(kRequestNotSent)
// when `caller` still lives and fail is set, then `refused` when set. Never
// inside the call: the caller may not expect an answer before it returns.
void answerNotSent(QObject* service,
                   const QPointer<QObject>& caller,
                   const FailCallBack& fail,
                   const std::function<void()>& refused = {});

}  // namespace services
}  // namespace sorvel
