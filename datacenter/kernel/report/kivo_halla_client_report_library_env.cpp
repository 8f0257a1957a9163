#include "datacenter/kernel/report/kivo_halla_client_report_library_env.h"

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

const char kTmpUserID[] = "tmp_uid";

std::string BuildClientReportBody(uint32_t seq,
                                  const std::string& content,
                                  const std::string& user) {
    VariantMap fields;
    fields[kTmpUserID] = user;
    kivo::strutf8 body =
        BuildReqFromVariantMap(seq, content, fields, false, kSorvelGeneralCryptoIndex);
    return std::string(body.c_str(), body.size());
}

KivoHallaClientReportEnv MakeLibraryClientReportEnv() {
    KivoHallaClientReportEnv env;
    env.is_inited = [] { return KivoHallaDCImpl::Instance().IsInited(); };
    env.user_id = [] {
        auto settings = GetRequestContext().settings;
        return settings ? settings->GetUserID() : std::string();
    };
    env.main_url = [](const std::string& path) {
        auto settings = GetRequestContext().settings;
        return settings ? settings->GetMainDomainHost(path) : std::string();
    };
    env.build_request = &BuildClientReportBody;
    env.decrypt_reply = [](const std::string& body, std::string& out) {
        return DecryptJSONBody(body, out, kSorvelGeneralCryptoIndex);
    };
    env.next_seq = [] { return GetNextSeq(); };
    env.main_task = KivoHallaDCImpl::Instance().GetMainTask();
    return env;
}

}  // namespace KIVO
