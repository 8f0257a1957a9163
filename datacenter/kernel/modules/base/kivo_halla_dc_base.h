// KIVO::KivoHallaDCBase: the "/base" API module. Start and stop of the
// library, identity and version texts, the build control mask and small
// values in the local database; nothing is sent to the service.
//
// Handlers run on the caller's thread: they take a seq, parse the parameters
// and post a job to "halladc_mt", returning the seq at once. Parameters that
// are not empty and not JSON are answered -2. Every seq is answered exactly
// once through the router ("/base/get_local_data" from the database task,
// the rest from "halladc_mt").
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {
namespace UTILS {
class KivoJsonParser;
}

class KivoHallaDCBase : public KivoApiRoute {
  public:
    // The mask "/base/test_build_control" checks against.
    static constexpr char kBuildControlMask[] = "255";

    KivoHallaDCBase() = default;
    void RegisterRouterFunctions() override;

    uint32_t Init_Execute(const std::string& api, const std::string& params);
    uint32_t UnInit_Execute(const std::string& api, const std::string& params);
    uint32_t TestBuildControl_Execute(const std::string& api, const std::string& params);
    uint32_t SetLocalData_Execute(const std::string& api, const std::string& params);
    uint32_t GetLocalData_Execute(const std::string& api, const std::string& params);
    uint32_t SetDefaultUserInfo_Execute(const std::string& api, const std::string& params);
    uint32_t SetAppInfo_Execute(const std::string& api, const std::string& params);
    uint32_t SetGatewayVersion(const std::string& api, const std::string& params);

  private:
    using Job = std::function<void(uint32_t seq,
                                   const std::string& api,
                                   const std::shared_ptr<UTILS::KivoJsonParser>& params)>;
    uint32_t Execute(const std::string& api, const std::string& params, const Job& job);
};

}  // namespace KIVO
