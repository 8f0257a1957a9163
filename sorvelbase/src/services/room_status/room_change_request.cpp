#include "services/room_status/room_change_request.h"

#include "platform/sdk_engine/kivo_gateway_manager.h"

namespace sorvel {
namespace services {

void sendRoomChange(QObject* service,
                    const KivoGateway::IKivoGatewayRequest& request,
                    const QPointer<QObject>& caller,
                    const SuccessCallBack& ok,
                    const FailCallBack& fail,
                    const RoomChangeHooks& hooks) {
    using KivoGateway::IKivoGatewayResponse;
    KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(service), request,
        [caller, ok, hooks](QSharedPointer<IKivoGatewayResponse>) {
            if (hooks.confirmed && !hooks.confirmAfterOk)
                hooks.confirmed();
            if (caller && ok)
                ok();
            if (hooks.confirmed && hooks.confirmAfterOk)
                hooks.confirmed();
        },
        [caller, fail, hooks](QSharedPointer<IKivoGatewayResponse> response) {
            if (caller && fail)
                fail(response ? response->errorCode() : 0);
            if (hooks.refused)
                hooks.refused();
        });
}

}  // namespace services
}  // namespace sorvel
