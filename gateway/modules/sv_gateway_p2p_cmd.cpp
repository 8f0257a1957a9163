#include "gateway/modules/sv_gateway_p2p_cmd.h"

#include "base/json/kivo_json_parser.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_share.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayP2PCMD";
}

void SVGatewayP2PCMD::receive(const std::string& room_id,
                              const std::string& sender_id,
                              const std::string& sender_name,
                              const std::string& command_json) {
    UTILS::KivoJsonParser command(command_json.c_str());
    if (!command.IsValid() || !command.HasMember("p2p_data"))
        return;
    const unsigned long cmd = command["p2p_cmd"];
    if (cmd == kP2PCmdOpenShareSuccess) {
        SVGatewayImpl::Get()->share().receive_share_open_success(room_id, sender_id, sender_name,
                                                                 command["p2p_data"].GetContent());
        return;
    }
    GW_WARN(kTag, "[%s] ImRecvCustomCommand , Unsupport p2p_cmd %lu ,", __func__, cmd);
}

}  // namespace KIVO
