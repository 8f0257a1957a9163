/*
 * Gathers settings, request bodies, reply decryption, seqs, usage figures and the main task from
 * the library into one environment record. The settings and URL functions fetch the request
 * context anew on each call, so a change in the store reaches the next step of a running upload.
 * Request bodies and replies go through the same crypto index, so the two must change together.
 */
#include "datacenter/kernel/upload/kivo_halla_upload_library_env.h"

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/platform/kivo_platform_info.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/request/kivo_request_context.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

std::string BuildFeedbackRequestBody(uint32_t seq, const std::string& fields) {
    kivo::strutf8 body = BuildReqFromVariantMap(seq, fields, false, kSorvelGeneralCryptoIndex);
    // Copied by length, so a zero byte inside the body does not cut it short.
    return std::string(body.c_str(), body.size());
}

UploadSettings ReadUploadSettings(KivoHallaSettings* settings, const std::string& device_id) {
    UploadSettings out;
    out.device_id = device_id;
    // Without a store only the device id is set; the other members keep their initial values, for
    // example an interval of 180 s and a size limit of 200 MiB.
    if (!settings)
        return out;
    out.log_folder = settings->GetLogFolder();
    out.uploadable_log_names = settings->GetUploadableLogNames();
    out.upload_interval_s = settings->GetUploadInterval();
    out.upload_max_size_mib = settings->GetUploadMaxSize();
    out.app_name = settings->GetAppName();
    out.app_version = settings->GetAppVersionString();
    out.account = settings->GetAccount();
    out.app_sign = settings->GetAppSign();
    out.user_id = settings->GetUserID();
    out.con_token_id = settings->GetCurrentConferenceTokenID();
    out.info_product_id = settings->GetAppInfo("product_id");
    out.system_version = settings->GetAppInfo("system_version");
    out.storage_info = settings->GetAppInfo("storage_info");
    out.test_env = settings->IsTestEnv();
    out.alpha_env = settings->IsAlphaEnv();
    out.platform_type = settings->GetPlatformType();
    out.platform_type_string = settings->GetPlatformTypeString();
    out.platform_name = settings->GetPlatformName();
    return out;
}

KivoHallaUploadEnv MakeLibraryUploadEnv() {
    KivoHallaUploadEnv env;
    env.settings = [] {
        // The local context stays in scope until the read is over, because only a raw pointer to
        // its store is handed on.
        KivoRequestContext context = GetRequestContext();
        return ReadUploadSettings(context.settings.get(), context.device_id);
    };
    env.feedback_url = [](const std::string& path) {
        KivoRequestContext context = GetRequestContext();
        return context.settings ? context.settings->GetFeedBackDomainHost(path) : std::string();
    };
    env.build_request = &BuildFeedbackRequestBody;
    env.decrypt_reply = [](const std::string& body, std::string& out) {
        return DecryptJSONBody(body, out, kSorvelGeneralCryptoIndex);
    };
    env.next_seq = [] { return GetNextSeq(); };
    env.cpu_usage = [] { return HARDWAREMONITOR::GetCPUUsage(); };
    env.memory_usage = [] { return HARDWAREMONITOR::GetMemoryUsage(); };
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    env.bridge = &impl.GetBridge();
    // Read once, here: the record keeps this pointer, so the main task must already exist when the
    // environment is made.
    env.main_task = impl.GetMainTask();
    return env;
}

}  // namespace KIVO
