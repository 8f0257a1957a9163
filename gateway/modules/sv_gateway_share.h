// Module "share": tells one user that a share was opened for them
// ("open_share_success", sent as peer command 77001) and notifies the
// receiving side. Every other call is forwarded. Runs on "gateway_mt".
#pragma once

#include <string>

#include "gateway/modules/sv_gateway_execute_base.h"

namespace KIVO {

constexpr uint32_t kP2PCmdOpenShareSuccess = 77001;

class SVGatewayShare : public SVGatewayExecuteBase {
  public:
    SVGatewayShare();

    void send_share_open_success(const GatewayApiContextPtr& context);
    // `data_json` is the command's "p2p_data" as JSON text.
    void receive_share_open_success(const std::string& room_id,
                                    const std::string& sender_id,
                                    const std::string& sender_name,
                                    const std::string& data_json);
};

}  // namespace KIVO
