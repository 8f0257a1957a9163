// Module "strata_room": the API face of the engine room. "login_room" logs
// the engine into the room that the last attend joined (answered when the
// engine reports the room state); "send_timestamp_start" and
// "send_timestamp_stop" switch the stream time stamps. Runs on "gateway_mt".
#pragma once

#include "gateway/modules/sv_gateway_execute_base.h"

namespace KIVO {

class SVGatewayStrataRoom : public SVGatewayExecuteBase {
  public:
    SVGatewayStrataRoom();

  private:
    void LoginRoom(const GatewayApiContextPtr& context);
    void SendTimestampStart(const GatewayApiContextPtr& context);
    void SendTimestampStop(const GatewayApiContextPtr& context);
};

}  // namespace KIVO
