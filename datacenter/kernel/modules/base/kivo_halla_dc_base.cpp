#include "datacenter/kernel/modules/base/kivo_halla_dc_base.h"

#include <cstdlib>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr unsigned kInitLogSize = 5242880;

using Params = std::shared_ptr<UTILS::KivoJsonParser>;

KivoHallaDCImpl& Impl() {
    return KivoHallaDCImpl::Instance();
}

void Answer(uint32_t seq, const std::string& api, const std::string& json) {
    Impl().GetRouter()->RouteCallbck(seq, api.c_str(), json.c_str());
}

void AnswerWithData(uint32_t seq, const std::string& api, int code, const VariantMap& data) {
    VariantMap map = BuildRetJson(code);
    map["data"] = data;
    kivo::strutf8 text = BuildReqFromVariantMap(map, false, 0);
    Answer(seq, api, std::string(text.c_str(), text.size()));
}

// Members of a parameter object; anything else reads as absent.
bool Has(const Params& params, const char* name) {
    return params && params->IsValid() && params->HasMember(name);
}

std::string Text(const Params& params, const char* name) {
    return Has(params, name) ? static_cast<std::string>((*params)[name]) : std::string();
}

bool Flag(const UTILS::KivoJsonParser& object, const char* name, bool fallback) {
    return object.IsValid() && object.HasMember(name) ? static_cast<bool>(object[name]) : fallback;
}

}  // namespace

constexpr char KivoHallaDCBase::kBuildControlMask[];

void KivoHallaDCBase::RegisterRouterFunctions() {
    using Method = uint32_t (KivoHallaDCBase::*)(const std::string&, const std::string&);
    const struct {
        const char* name;
        Method method;
    } kTable[] = {
        {"/base/init", &KivoHallaDCBase::Init_Execute},
        {"/base/uninit", &KivoHallaDCBase::UnInit_Execute},
        {"/base/test_build_control", &KivoHallaDCBase::TestBuildControl_Execute},
        {"/base/set_local_data", &KivoHallaDCBase::SetLocalData_Execute},
        {"/base/get_local_data", &KivoHallaDCBase::GetLocalData_Execute},
        {"/base/set_default_user_info", &KivoHallaDCBase::SetDefaultUserInfo_Execute},
        {"/base/set_app_info", &KivoHallaDCBase::SetAppInfo_Execute},
        {"/base/set_gateway_version", &KivoHallaDCBase::SetGatewayVersion},
    };
    for (const auto& entry : kTable) {
        Method method = entry.method;
        RegisterRouterFunction(entry.name,
                               [this, method](const std::string& api, const std::string& params) {
                                   return (this->*method)(api, params);
                               });
    }
}

uint32_t KivoHallaDCBase::Execute(const std::string& api,
                                  const std::string& params,
                                  const Job& job) {
    auto parsed = std::make_shared<UTILS::KivoJsonParser>(params.c_str());
    const uint32_t seq = GetNextSeq();
    if (!params.empty() && !parsed->IsValid()) {
        HALLADC_ERROR("API ERROR Invalid Params, seq: %u, api: %s, params: %s", seq, api.c_str(),
                      params.c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-2));
        return seq;
    }
    Impl().PostToMainTask([job, seq, api, parsed] { job(seq, api, parsed); });
    return seq;
}

uint32_t KivoHallaDCBase::Init_Execute(const std::string& api, const std::string& params) {
    Impl().StartThreadIfNeeded();
    return Execute(api, params, [](uint32_t seq, const std::string& name, const Params& p) {
        UTILS::KivoJsonParser log = Has(p, "log") ? (*p)["log"] : UTILS::KivoJsonParser();
        const std::string folder =
            log.IsValid() && log.HasMember("folder") ? static_cast<std::string>(log["folder"]) : "";
        const bool verbose = Flag(log, "enable_verbose", false);
        if (Impl().SetLogFolder(kivo::strutf8(folder.c_str()), kInitLogSize, verbose) != 0) {
            Answer(seq, name, "{\"ret\":{\"code\":-2,\"message\":\"log path invalid\"}}");
            return;
        }
        UTILS::KivoJsonParser pc = Has(p, "pc") ? (*p)["pc"] : UTILS::KivoJsonParser();
        Impl().SetFirstAppInstance(Flag(pc, "app_first_instance", true));
        auto settings = Impl().GetSettings();
        const int env_type = Has(p, "env_type") ? static_cast<int>((*p)["env_type"]) : 0;
        settings->SetHostConfig(env_type, Text(p, "domain_url"), Text(p, "update_url"),
                                Text(p, "feedback_url"), Text(p, "push_url"));
        tagInitParam record;
        record.strAppVersion = Text(p, "app_version");
        record.strAppDataFolder = Text(p, "data_folder");
        record.nClientMode = Has(p, "client_mode") ? static_cast<int>((*p)["client_mode"]) : 0;
        Impl().Init(seq, record);
    });
}

uint32_t KivoHallaDCBase::UnInit_Execute(const std::string& api, const std::string& params) {
    (void)params;
    const uint32_t seq = GetNextSeq();
    Impl().PostToMainTask([seq, api] {
        Impl().UnInit();
        Answer(seq, api, BuildRetJsonStr(0));
    });
    return seq;
}

uint32_t KivoHallaDCBase::TestBuildControl_Execute(const std::string& api,
                                                   const std::string& params) {
    return Execute(api, params, [](uint32_t seq, const std::string& name, const Params& p) {
        const uint32_t target =
            Has(p, "target_bit") ? static_cast<uint32_t>((*p)["target_bit"]) : 0;
        const uint32_t mask = static_cast<uint32_t>(strtoul(kBuildControlMask, nullptr, 10));
        HALLADC_INFO("build bit control: %u", mask);
        VariantMap data;
        data["valid"] = (target & mask) == target;
        AnswerWithData(seq, name, 0, data);
    });
}

uint32_t KivoHallaDCBase::SetLocalData_Execute(const std::string& api, const std::string& params) {
    return Execute(api, params, [](uint32_t seq, const std::string& name, const Params& p) {
        // A failed write is answered -6 so the application knows the value is not kept.
        const bool written = Impl().SetLocalData(Text(p, "key"), Text(p, "value"));
        Answer(seq, name, BuildRetJsonStr(written ? 0 : -6));
    });
}

uint32_t KivoHallaDCBase::GetLocalData_Execute(const std::string& api, const std::string& params) {
    return Execute(api, params, [](uint32_t seq, const std::string& name, const Params& p) {
        const std::string key = Text(p, "key");
        Impl().GetLocalData(key, [seq, name, key](bool found, std::string value) {
            const int code = found ? 0 : -5;
            // Local data may hold tokens: the value is logged by length only.
            HALLADC_INFO("key: %s, value length: %zu, ec=%d", key.c_str(), value.size(), code);
            VariantMap data;
            data["key"] = key;
            data["value"] = found ? value : std::string();
            AnswerWithData(seq, name, code, data);
        });
    });
}

uint32_t KivoHallaDCBase::SetDefaultUserInfo_Execute(const std::string& api,
                                                     const std::string& params) {
    return Execute(api, params, [](uint32_t seq, const std::string& name, const Params& p) {
        Impl().GetSettings()->SetDefaultUserName(Text(p, "name"));
        Answer(seq, name, BuildRetJsonStr(0));
    });
}

uint32_t KivoHallaDCBase::SetAppInfo_Execute(const std::string& api, const std::string& params) {
    return Execute(api, params, [](uint32_t seq, const std::string& name, const Params& p) {
        Impl().GetSettings()->SetAppInfo(p ? p->GetContent() : std::string());
        Answer(seq, name, BuildRetJsonStr(0));
    });
}

uint32_t KivoHallaDCBase::SetGatewayVersion(const std::string& api, const std::string& params) {
    return Execute(api, params, [](uint32_t seq, const std::string& name, const Params& p) {
        const std::string version = Text(p, "version");
        if (version.empty()) {
            Answer(seq, name, BuildRetJsonStr(-2));
            return;
        }
        Impl().GetSettings()->SetExternVersion(version);
        Answer(seq, name, BuildRetJsonStr(0));
    });
}

}  // namespace KIVO
