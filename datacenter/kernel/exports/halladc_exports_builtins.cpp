#include "datacenter/kernel/exports/halladc_exports_builtins.h"

#include <rapidjson/document.h>

#include <array>
#include <string>
#include <vector>

#include "base/socket/kivo_nat64.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/push/push_settings.h"
#include "datacenter/kernel/modules/room/room_attend_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"

namespace {

// Reads the text `key` into every target; false when present but not a text.
bool TakeText(const rapidjson::Value& object,
              const char* key,
              const std::vector<std::string*>& targets) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return true;
    if (!member->value.IsString())
        return false;
    for (std::string* target : targets)
        target->assign(member->value.GetString(), member->value.GetStringLength());
    return true;
}

template <size_t N>
std::vector<std::string*> Each(std::array<std::string, N>& list) {
    std::vector<std::string*> targets;
    for (std::string& item : list)
        targets.push_back(&item);
    return targets;
}

bool TakeTextList(const rapidjson::Value& object, const char* key, std::vector<std::string>* out) {
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return true;
    if (!member->value.IsArray())
        return false;
    std::vector<std::string> read;
    for (const rapidjson::Value& item : member->value.GetArray()) {
        if (!item.IsString())
            return false;
        read.emplace_back(item.GetString(), item.GetStringLength());
    }
    *out = std::move(read);
    return true;
}

bool ReadBuiltins(const rapidjson::Value& o, KIVO::KivoHallaBuiltins* b) {
    return TakeText(o, "api_url", Each(b->main_api_url)) &&
           TakeText(o, "update_url", Each(b->update_url)) &&
           TakeText(o, "report_url", {&b->report_url}) &&
           TakeText(o, "feedback_url", {&b->feedback_release_url, &b->feedback_test_url}) &&
           TakeText(o, "storage_url", {&b->storage_host_url}) &&
           TakeText(o, "push_url", Each(b->push_access_url)) &&
           TakeText(o, "push_addresses", Each(b->push_addresses)) &&
           TakeText(o, "root_cert_domain", {&b->root_cert_domain}) &&
           TakeText(o, "net_agent_domain", {&b->net_agent_domain}) &&
           TakeText(o, "root_ca", {&b->extra_root_ca_pem}) &&
           TakeTextList(o, "net_agent_backup_addresses", &b->net_agent_backup_addresses);
}

}  // namespace

int kivo_halladc_settings_set_builtins(const char* builtins_json) {
    rapidjson::Document document;
    if (builtins_json == nullptr || document.Parse(builtins_json).HasParseError() ||
        !document.IsObject()) {
        HALLADC_ERROR("set builtins: not a JSON object");
        return -1;
    }
    KIVO::KivoHallaDCImpl& impl = KIVO::KivoHallaDCImpl::Instance();
    if (impl.IsInited()) {
        HALLADC_ERROR("set builtins: the library already runs");
        return -2;
    }
    KIVO::KivoHallaBuiltins builtins = *KIVO::Builtins();
    KIVO::RoomAttendBuiltins attend = *KIVO::GetRoomAttendBuiltins();
    if (!ReadBuiltins(document, &builtins) ||
        !TakeText(document, "stats_host", {&attend.report_host_release, &attend.report_host_test})) {
        HALLADC_ERROR("set builtins: a key has the wrong type");
        return -1;
    }
    const auto port = document.FindMember("push_port");
    const bool has_port = port != document.MemberEnd();
    if (has_port && (!port->value.IsInt() || port->value.GetInt() < 1 ||
                     port->value.GetInt() > 65535)) {
        HALLADC_ERROR("set builtins: \"push_port\" must be a port");
        return -1;
    }
    const auto nat64 = document.FindMember("nat64");
    if (nat64 != document.MemberEnd() && !nat64->value.IsBool()) {
        HALLADC_ERROR("set builtins: \"nat64\" must be true or false");
        return -1;
    }
    KIVO::SetBuiltins(builtins);
    KIVO::SetRoomAttendBuiltins(attend);
    if (has_port) {
        KIVO::PushSettings push;
        push.port = static_cast<unsigned>(port->value.GetInt());
        impl.SetPushSettings(push);
    }
    if (nat64 != document.MemberEnd())
        kivonet_setnat64enabled(nat64->value.GetBool());
    HALLADC_INFO("set builtins: main host %s", builtins.main_api_url[0].c_str());
    return 0;
}
