// KIVO::KivoHallaPassThrough: base of the modules that hand any API name of
// their prefix to the room service ("/misc", "/plugin"). No name is looked
// up: each call sends the caller's JSON object plus the common fields,
// "nick_name" and "common_data" (the plain body is logged masked) to the
// path FixAPI gives, and answers the service's decrypted reply unchanged.
//
// Stateless; RouteExecute runs on any thread, the request and its reply on
// "halladc_mt" (FixAPI reads the settings there, when the job runs).
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {

class KivoHallaPassThrough : public KivoApiRoute {
  public:
    uint32_t RouteExecute(const std::string& api, const std::string& params) override;
    void RegisterRouterFunctions() override {}

  protected:
    // `reply_tag` begins the reply's log lines.
    explicit KivoHallaPassThrough(const char* reply_tag) : reply_tag_(reply_tag) {}
    // The path and answer name of a call; the name itself by default.
    virtual void FixAPI(std::string& api) { (void)api; }

  private:
    void RequestJob(uint32_t seq, std::string api, const std::string& params);

    const char* reply_tag_;
};

}  // namespace KIVO
