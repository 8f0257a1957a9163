// One gateway call in flight, shared by the jobs, the module handling it and
// the forwarding table. Created by SVGatewayImpl::Execute; used on
// "gateway_mt" only after that.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace KIVO {

struct GatewayApiContext;
using GatewayApiContextPtr = std::shared_ptr<GatewayApiContext>;
using GatewayResultHandler = std::function<void(const GatewayApiContextPtr&)>;

struct GatewayApiContext {
    std::shared_ptr<std::string> api;
    std::shared_ptr<std::string> params;
    uint32_t seq = 0;
    uint32_t halladcSeq = 0;  // the data-centre number once forwarded
    bool needCallback = true;
    bool passThrough = true;
    std::shared_ptr<std::string> result;  // empty until a result arrives
    GatewayResultHandler resultHandler;
};

}  // namespace KIVO
