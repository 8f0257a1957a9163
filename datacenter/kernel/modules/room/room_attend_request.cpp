#include "datacenter/kernel/modules/room/room_attend_request.h"

#include <cstdint>

#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

VariantMap PrepareAttendRequest(const UTILS::KivoJsonParser& params,
                                KivoHallaSettings& settings,
                                const std::string& device_id) {
    const long long secret_id = params["secret_id"];
    const std::string sdk_token = params["sdk_token"];
    const long long pid = params["pid"];
    const int verify_type = params.HasMember("verify_type")
                                ? static_cast<int>(params["verify_type"])
                                : kAttendDefaultVerifyType;

    VariantMap fields;
    if (!sdk_token.empty()) {
        settings.SetSDKToken(sdk_token);
    } else {
        const std::string stored = settings.GetSDKToken();
        if (!stored.empty())
            fields["sdk_token"] = stored;
    }
    settings.SetSecretID(static_cast<uint64_t>(secret_id));
    settings.SetPID(static_cast<uint64_t>(pid));
    settings.SetVerifyType(static_cast<uint32_t>(verify_type));
    fields["verify_type"] = verify_type;
    fields["device_id"] = device_id;
    return fields;
}

}  // namespace KIVO
