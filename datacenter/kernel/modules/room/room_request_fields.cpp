#include "datacenter/kernel/modules/room/room_request_fields.h"

#include <cstdlib>
#include <memory>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/report/kivo_halla_client_report_library_env.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

long long RoomIdNumber(const std::string& conference_id) {
    // strtoll clamps to LLONG_MIN/LLONG_MAX, which keeps the value an integer.
    return std::strtoll(conference_id.c_str(), nullptr, 10);
}

VariantMap RoomCommonFields(const RoomFieldOptions& options) {
    VariantMap fields;
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl)
        return fields;
    std::shared_ptr<KivoHallaSettings> settings = impl->GetSettings();
    if (!settings)
        return fields;
    fields["secret_id"] = static_cast<unsigned long long>(settings->GetSecretID());
    fields["app_id"] = static_cast<unsigned long long>(settings->GetAppID());
    fields["verify_type"] = static_cast<int>(settings->GetVerifyType());
    const std::string token = settings->GetSDKToken();
    if (!token.empty())
        fields["sdk_token"] = token;
    fields["device_id"] = impl->GetDeviceIdText();
    fields["pid"] = static_cast<unsigned long long>(settings->GetPID());
    fields["uid"] = static_cast<unsigned long long>(settings->GetUintUserIDNew());
    const std::string conference = settings->GetCurrentConferenceID();
    if (options.numeric_room_id) {
        fields["room_id"] = RoomIdNumber(conference);
    } else {
        fields["meeting_id"] = conference;
        fields["room_id"] = conference;
    }
    if (options.nick_name)
        fields["nick_name"] = settings->GetUserName();
    if (options.tmp_uid)
        fields[kTmpUserID] = settings->GetUserID();
    return fields;
}

}  // namespace KIVO
