// Receiver of the peer-to-peer commands {"p2p_cmd":number,"p2p_data":JSON}
// that other participants' gateways send as custom commands. Not in the
// module table. Runs on "gateway_mt".
#pragma once

#include <string>

#include "gateway/modules/sv_gateway_execute_base.h"

namespace KIVO {

class SVGatewayP2PCMD : public SVGatewayExecuteBase {
  public:
    // Commands without "p2p_data" and unknown numbers are dropped.
    void receive(const std::string& room_id,
                 const std::string& sender_id,
                 const std::string& sender_name,
                 const std::string& command_json);
};

}  // namespace KIVO
