// The strata-room module, whose own methods belong to the engine room and are
// forwarded until it is built, and the homes of the other small modules.
#pragma once

#include "gateway/modules/sv_gateway_execute_base.h"
#include "gateway/modules/sv_gateway_misc.h"
#include "gateway/modules/sv_gateway_p2p_cmd.h"
#include "gateway/modules/sv_gateway_share.h"

namespace KIVO {

class SVGatewayStrataRoom : public SVGatewayExecuteBase {};

}  // namespace KIVO
