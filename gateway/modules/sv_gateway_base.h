// Module "base": the local method "get_sdk_version" and the result hook of
// "/base/init", which ends the gateway's init. Runs on "gateway_mt".
#pragma once

#include "gateway/modules/sv_gateway_execute_base.h"

namespace KIVO {

class SVGatewayBase : public SVGatewayExecuteBase {
  public:
    SVGatewayBase();

    void GetSdkVersion(const GatewayApiContextPtr& context);
    void InitCallback(const GatewayApiContextPtr& context);
};

}  // namespace KIVO
