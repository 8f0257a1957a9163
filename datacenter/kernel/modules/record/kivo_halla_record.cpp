#include "datacenter/kernel/modules/record/kivo_halla_record.h"

#include <cstdlib>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/cloud_disk/cloud_disk_request.h"
#include "datacenter/kernel/modules/room/room_request_fields.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

uint32_t PostRecordRequest(const std::string& api, const std::string& params, const char* label) {
    const std::string log_label(label);
    return PostCloudDiskRequest(api, params, [log_label](const CloudDiskCall& call) {
        VariantMap fields = KivoHallaRecord::RecordCommonFields(call.params);
        // The plain body is not logged.
        const std::string body =
            BuildCloudDiskBody(call.request.seq, call.request.params, fields, false);
        SendRoomRequest(call.request, "", "", body, RoomResultSpec{log_label, nullptr, nullptr});
    });
}

}  // namespace

void KivoHallaRecord::RegisterRouterFunctions() {
    RegisterRouterFunction(
        "/record/start",
        [this](const std::string& api, const std::string& params) { return start(api, params); });
    RegisterRouterFunction(
        "/record/stop",
        [this](const std::string& api, const std::string& params) { return stop(api, params); });
}

uint32_t KivoHallaRecord::start(const std::string& api, const std::string& params) {
    return PostRecordRequest(api, params, "Record_start");
}

uint32_t KivoHallaRecord::stop(const std::string& api, const std::string& params) {
    return PostRecordRequest(api, params, "Record_stop");
}

unsigned long long KivoHallaRecord::LeadingNumber(const std::string& text) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    return std::strtoull(text.c_str(), nullptr, 10);
}

VariantMap KivoHallaRecord::RecordCommonFields(const UTILS::KivoJsonParser& params) {
    VariantMap fields = RoomCommonFields();
    if (fields.empty())
        return fields;
    fields.erase("meeting_id");
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    fields["room_id"] = LeadingNumber(settings ? settings->GetCurrentConferenceID() : "");
    const rapidjson::Value* streams = nullptr;
    std::shared_ptr<rapidjson::Document> doc = params.IsValid() ? params.GetDoc() : nullptr;
    if (doc && doc->IsObject()) {
        auto member = doc->FindMember("streams");
        if (member != doc->MemberEnd())
            streams = &member->value;
    }
    // Only a text is taken; the caller's member of any kind stays in the body
    // before this one.
    fields["streams"] = streams && streams->IsString()
                            ? std::string(streams->GetString(), streams->GetStringLength())
                            : std::string();
    return fields;
}

}  // namespace KIVO
