// The gateway's bridge to the data-centre library: "/base/init" and
// "/base/uninit", forwarding of calls with the table that pairs a
// data-centre sequence number with the gateway call, and the arrival of
// results and notifications.
//
// ExecuteCallback and NotifyCallback are entered on the data-centre
// library's thread: they copy, log and post to "gateway_mt". Everything else,
// the pending table and the notification handlers included, runs on
// "gateway_mt" only and takes no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gateway/core/gateway_api_context.h"

namespace KIVO {

class SVGatewayHalladcImpl {
  public:
    using NotifyHandler = std::function<void(const std::shared_ptr<std::string>&)>;

    SVGatewayHalladcImpl();
    SVGatewayHalladcImpl(const SVGatewayHalladcImpl&) = delete;
    SVGatewayHalladcImpl& operator=(const SVGatewayHalladcImpl&) = delete;

    // Registers the gateway's callbacks with the data-centre library, then
    // starts "/base/init" under `seq`; returns its number.
    uint32_t Init(const std::string& config, uint32_t seq);
    uint32_t UnInit();
    // Forwards in a job of its own; `handler` gets the context with its result.
    void Execute(const GatewayApiContextPtr& context, GatewayResultHandler handler);
    void SetGatewayVersion(const std::string& version);
    std::string GetHalladcVersion() const;
    const char* GetDeviceID() const;

    void ExecuteCallback(uint32_t halladc_seq, const char* api, const char* result);
    void NotifyCallback(const char* name, const char* json);

  private:
    void OnResult(uint32_t halladc_seq, const std::shared_ptr<std::string>& result);
    void OnNotify(const std::shared_ptr<std::string>& name,
                  const std::shared_ptr<std::string>& json);
    void UserChangedNotify(const std::shared_ptr<std::string>& json);
    void UserOfflineNotify(const std::shared_ptr<std::string>& json);
    void AppError(const std::shared_ptr<std::string>& json);
    void MeetingEndNotify(const std::shared_ptr<std::string>& json);

    std::map<uint32_t, GatewayApiContextPtr> pendingCalls_;
    std::map<std::string, NotifyHandler> notifyHandlers_;
};

// Registered with the data-centre library, the bridge as user context.
void ExecuteHalladcCallback(unsigned int seq, const char* api, const char* result, void* context);
void NotifyHalladcCallback(const char* name, const char* json, void* context);

}  // namespace KIVO
