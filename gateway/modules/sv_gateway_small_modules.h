// Modules whose own methods belong to the engine room and server time;
// until those are built, every call to them is forwarded.
#pragma once

#include <atomic>
#include <cstdint>

#include "gateway/modules/sv_gateway_execute_base.h"

namespace KIVO {

class SVGatewayStrataRoom : public SVGatewayExecuteBase {};
class SVGatewayShare : public SVGatewayExecuteBase {};
class SVGatewayP2PCMD : public SVGatewayExecuteBase {};

// Server time: the offset is written once the server clock is known and read
// from any thread.
class SVGatewayMisc : public SVGatewayExecuteBase {
  public:
    // Stops the stream side-information time stamps; `context` may be empty.
    void SendTimestampStop(const GatewayApiContextPtr& context);
    // Milliseconds since 1970, corrected by the server offset when known.
    uint64_t GetServerTimestamp() const;
    void SetServerOffset(int64_t offset_ms) { serverOffset_.store(offset_ms); }

  private:
    std::atomic<int64_t> serverOffset_{0};
};

}  // namespace KIVO
