// Base of every gateway module: local methods keyed by method name, result
// hooks keyed by the full API text, and forwarding of every other method to
// the data-centre library. The tables are filled by the module constructor
// and never change. Everything runs on "gateway_mt".
#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "gateway/core/gateway_api_context.h"

namespace KIVO {

class SVGatewayExecuteBase {
  public:
    using Method = std::function<void(const GatewayApiContextPtr&)>;

    SVGatewayExecuteBase() = default;
    virtual ~SVGatewayExecuteBase() = default;
    SVGatewayExecuteBase(const SVGatewayExecuteBase&) = delete;
    SVGatewayExecuteBase& operator=(const SVGatewayExecuteBase&) = delete;

    // The local method of that name, else forwarding; answers at most once.
    virtual void Execute(const std::string& method, const GatewayApiContextPtr& context);

    // True when the result is JSON with "ret"."code" 0 (absent counts as 0).
    bool CheckCallbackResult(const GatewayApiContextPtr& context);
    // True on the same condition, the reader then on "data" when present;
    // false with a ready answer for the caller in `out`.
    bool ParseCallbackResult(const GatewayApiContextPtr& context,
                             UTILS::KivoJsonParser& reader,
                             std::string& out);

  protected:
    // Forwards with OnForwardedResult as the result handler.
    void Forward(const GatewayApiContextPtr& context);
    // A forwarded result: its hook, else the caller when it wants an answer.
    void OnForwardedResult(const GatewayApiContextPtr& context);

    std::map<std::string, Method> localMethods;
    std::map<std::string, Method> resultHooks;
};

// Modules whose every call is forwarded and every result passed on.
class SVGatewayIm : public SVGatewayExecuteBase {};
class SVGatewayCloudDisk : public SVGatewayExecuteBase {};
class SVGatewayPlugin : public SVGatewayExecuteBase {};
class SVGatewayRecord : public SVGatewayExecuteBase {};

}  // namespace KIVO
