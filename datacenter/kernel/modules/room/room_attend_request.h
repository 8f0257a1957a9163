// The request side of a room login: the join parameters the library reads and
// stores, and the fields it adds to the request body instead of the common
// fields of the other room requests.
//
// Runs on "halladc_mt" (the settings store locks itself).
#pragma once

#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

class KivoHallaSettings;

constexpr int kAttendDefaultVerifyType = 3;

// Stores "sdk_token" (when not empty), "secret_id", "pid" and "verify_type"
// (default 3) in the settings and returns "verify_type", "device_id" and,
// when the parameters gave no token and the settings hold one, "sdk_token".
VariantMap PrepareAttendRequest(const UTILS::KivoJsonParser& params,
                                KivoHallaSettings& settings,
                                const std::string& device_id);

}  // namespace KIVO
