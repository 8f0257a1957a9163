// KIVO::KivoHallaRecord: the "/record" API module. "/record/start" and
// "/record/stop" send the caller's parameters with the recording's common
// fields to the room service under the API name and answer its reply whole,
// through the cloud-disk family's pipeline (cloud_disk_request.h).
//
// Stateless; handlers run on any thread and return their seq at once, the
// request and its reply run on "halladc_mt".
#pragma once

#include <cstdint>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"
#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {

class KivoHallaRecord : public KivoApiRoute {
  public:
    KivoHallaRecord() = default;
    void RegisterRouterFunctions() override;

    uint32_t start(const std::string& api, const std::string& params);
    uint32_t stop(const std::string& api, const std::string& params);

    // "uid", "room_id" (the conference id's leading digits as a number, 0
    // without any), "pid", "secret_id", "app_id", the settings' "verify_type"
    // and "sdk_token" (when set), "device_id", and "streams": the caller's
    // text, "" without one. A "streams" of another type is the caller's and
    // is sent as it came. Empty without the singleton. Call on "halladc_mt".
    static VariantMap RecordCommonFields(const UTILS::KivoJsonParser& params);
    // Leading decimal digits as a number (the maximum on overflow); 0 when
    // the text does not begin with a digit.
    static unsigned long long LeadingNumber(const std::string& text);
};

}  // namespace KIVO
