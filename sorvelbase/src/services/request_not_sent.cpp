/*
 * Posts a zero-length timer with the service as its context, so Qt drops the answer if the service
 * dies first; the caller is checked when it fires.
 */
#include "services/request_not_sent.h"

#include <QTimer>

namespace sorvel {
namespace services {

void answerNotSent(QObject* service,
                   const QPointer<QObject>& caller,
                   const FailCallBack& fail,
                   const std::function<void()>& refused) {
    QTimer::singleShot(0, service, [caller, fail, refused] {
        if (caller && fail)
            fail(kRequestNotSent);
        if (refused)
            refused();
    });
}

}  // namespace services
}  // namespace sorvel
