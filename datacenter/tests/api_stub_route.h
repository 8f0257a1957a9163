// A module whose requests are scripted by a test: it binds its names and
// answers each call once, on the main task, without reaching the service.
//
// Parameters that are not JSON are answered -2 after the error line "API
// ERROR Invalid Params, ..."; valid ones -6 "execute failed". Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_api_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace dc_test {

class KivoApiStubRoute : public KIVO::KivoApiRoute {
  public:
    void RegisterRouterFunctions() override {
        for (const std::string& name : names_) {
            RegisterRouterFunction(name, [this](const std::string& api, const std::string& params) {
                return StubExecute(api, params);
            });
        }
    }

  protected:
    explicit KivoApiStubRoute(std::vector<std::string> names = {}) : names_(std::move(names)) {}

    uint32_t StubExecute(const std::string& api, const std::string& params) {
        if (!KIVO::UTILS::KivoJsonParser(params.c_str()).IsValid())
            return KIVO::AnswerInvalidParams(api, params, __func__);
        const uint32_t seq = KIVO::GetNextSeq();
        HALLADC_WARN("API not available in this build, seq: %u, api: %s", seq, api.c_str());
        KIVO::PostAnswer(seq, api, KIVO::BuildRetJsonStr(-6));
        return seq;
    }

  private:
    std::vector<std::string> names_;
};

}  // namespace dc_test
