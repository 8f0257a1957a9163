#include "services/stream/t_mix_stream_service.h"

#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"

namespace sorvel {
namespace services {

TMixStreamService::TMixStreamService(QObject* parent) : QObject(parent) {}

TMixStreamService::~TMixStreamService() = default;

void TMixStreamService::updateLargeStream(
    QString streamID,
    KivoGateway::LargeRoom::UpdateStreamRequest::StreamType streamType,
    KivoGateway::LargeRoom::UpdateStreamRequest::OperateType operateType) {
    ITAuthorityMgr* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    if (!authority || !authority->can(ITAuthorityMgr::kAuthorityUpdateStream)) {
        HALLA_INFO << "not support update stream";
        return;
    }
    const KivoGateway::LargeRoom::UpdateStreamRequest request(streamID, streamType, operateType);
    // The failure callback only logs: it may run after this service is gone.
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request, KivoGateway::ResponseCallback(),
        [](QSharedPointer<KivoGateway::IKivoGatewayResponse> response) {
            HALLA_WARNING << "fail to update stream: " << (response ? response->errorCode() : -1);
        });
    if (sent == 0)
        HALLA_WARNING << "fail to update stream";
}

}  // namespace services
}  // namespace sorvel
