// TRoomEntranceService: a lost room attended again by itself.
#include "services/room_entrance/t_room_entrance_service.h"

#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/kivo_gateway_request.h"
#include "services/room_entrance/room_rejoin_pause.h"

namespace sorvel {
namespace services {

namespace {

// The gateway's answer to an attend while an earlier one of its own is
// still out at the services.
constexpr int kGatewayStillAttending = -1102;

// What the transport answers when it reached no service: a time-out, a
// connection that failed or was refused, a reply that was no service's,
// too many requests, a request not sent; and an earlier attend still out.
bool servicesUnreachable(int code) {
    switch (code) {
        case -101:
        case KivoGateway::kErrorRequestTimeout:
        case -103:
        case -107:
        case KivoGateway::kErrorInvalidResponse:
        case KivoGateway::kErrorNotSent:
        case kGatewayStillAttending:
            return true;
        default:
            return false;
    }
}

}  // namespace

void TRoomEntranceService::setRejoinPauses(int firstMs, int longestMs) {
    m_rejoinPause->setPauses(firstMs, longestMs);
}

void TRoomEntranceService::rejoinLater(bool atOnce) {
    m_rejoinWanted = true;
    m_rejoinPause->arm(atOnce);
}

void TRoomEntranceService::onRejoinDue() {
    if (!m_rejoinWanted)
        return;
    HALLA_INFO << "attending the lost room again";
    reAttend();
}

void TRoomEntranceService::stopRejoining() {
    m_rejoinWanted = false;
    m_rejoinPause->reset();
}

bool TRoomEntranceService::retryRejoin(int code) {
    if (!m_rejoinWanted || !servicesUnreachable(code)) {
        stopRejoining();
        return false;
    }
    HALLA_INFO << "the lost room's services did not answer, code:" << code << "; next attend in"
               << m_rejoinPause->nextPauseMs() << "ms";
    // An attend given up on may still reach the services, and is still out
    // at the gateway: a quit drops it there, and follows it to the services.
    if (code == KivoGateway::kErrorRequestTimeout) {
        KivoGatewayManager::instance()->request(
            KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomQuit),
            [](const ResponsePointer&) {}, [](const ResponsePointer&) {});
    }
    emit disconnected(code, false);
    m_rejoinPause->arm(false);
    return true;
}

}  // namespace services
}  // namespace sorvel
