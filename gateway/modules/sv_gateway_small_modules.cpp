/*
 * Gives the local system time in milliseconds plus a stored offset as the server's time; stopping
 * the time stamps has no effect here.
 */
#include "gateway/modules/sv_gateway_small_modules.h"

#include <chrono>

namespace KIVO {

void SVGatewayMisc::SendTimestampStop(const GatewayApiContextPtr&) {}

uint64_t SVGatewayMisc::GetServerTimestamp() const {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return static_cast<uint64_t>(now + serverOffset_.load());
}

}  // namespace KIVO
