/*
 * Sends the request and gives each outcome, accepted, refused or not sent, to both the service's
 * hooks and the caller's callbacks.
 */
#include "services/room_status/room_change_request.h"

#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_set_room_info_request.h"
#include "services/request_not_sent.h"

namespace sorvel {
namespace services {
void sendRoomChange(QObject* service,
                    const KivoGateway::Meeting::SetRoomInfoRequest& request,
                    const QPointer<QObject>& caller,
                    const SuccessCallBack& ok,
                    const FailCallBack& fail,
                    const RoomChangeHooks& hooks) {
    using KivoGateway::IKivoGatewayResponse;
    // The callbacks and hooks are captured by copy, because the reply comes after the references
    // passed in may have ended.
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(service), request,
        [caller, ok, hooks](QSharedPointer<IKivoGatewayResponse>) {
            // Not tied to caller: if a dialog closes before the reply, ok() is skipped but the
            // service still stores the value.
            if (hooks.confirmed && !hooks.confirmAfterOk)
                hooks.confirmed();
            if (caller && ok)
                ok();
            if (hooks.confirmed && hooks.confirmAfterOk)
                hooks.confirmed();
        },
        [caller, fail, hooks](QSharedPointer<IKivoGatewayResponse> response) {
            // A null response is reported as code 0.
            if (caller && fail)
                fail(response ? response->errorCode() : 0);
            if (hooks.refused)
                hooks.refused();
        });
    // Nothing went out, so the refusal path is taken here and hooks.confirmed does not run.
    if (sent == 0) {
        HALLA_WARNING << "room info not sent, type:" << request.statusType();
        answerNotSent(service, caller, fail, hooks.refused);
    }
}

}  // namespace services
}  // namespace sorvel
