#include "datacenter/kernel/upload/kivo_halla_upload.h"

#include <cstdio>
#include <cstdlib>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/upload/kivo_halla_oss_sign.h"
#include "datacenter/kernel/upload/upload_fields.h"
#include "datacenter/kernel/upload/upload_log.h"
#include "datacenter/kernel/upload/upload_text_rules.h"

namespace KIVO {

namespace {

bool IsNetworkError(uint32_t error) {
    return (error >= 1200004 && error <= 1200008) || error == 1200028 || error == 1200055 ||
           error == 1200056;
}

bool IsAppErrorCode(int code) {
    return code == 1 || code == 13 || code == 14 || code == 15 || code == 19 || code == 20 ||
           code == 21;
}

bool IsAcceptedCode(int code) {
    return code == 0 || code == 17 || code == 22 || code == 10010 || code == 10013;
}

const char* CrashTypeName(int type) {
    switch (type) {
        case kUploadTypeAndroidCrash:
            return "AndroidCrash";
        case kUploadTypeIosCrash:
            return "IosCrash";
        default:
            return "PcCrash";
    }
}

}  // namespace

KivoHallaUpload::KivoHallaUpload(KivoHallaUploadEnv env)
    : env_(std::move(env)),
      alive_(std::make_shared<bool>(true)),
      runner_(new UTILS::CKivoQueueRunner()) {}

KivoHallaUpload::~KivoHallaUpload() {
    runner_.reset();
    alive_.reset();
}

void KivoHallaUpload::RunOnMain(const std::function<void()>& job) {
    UTILS::CKivoQueueRunner::run_job(runner_.get(), job, env_.main_task);
}

std::shared_ptr<UploadParam> KivoHallaUpload::MakeUploadParam() {
    UploadSettings settings = env_.settings();
    auto param = std::make_shared<UploadParam>();
    param->app_id = env_.feedback_app_id;
    param->device_id = settings.device_id;
    param->account = settings.account;
    param->product_id = "10000";
    param->user_id = settings.user_id;
    param->app_version = settings.app_version;
    param->con_token_id = settings.con_token_id;
    param->app_sign = settings.app_sign;
    param->app_name = settings.app_name;
    param->system_version = settings.system_version;
    return param;
}

uint32_t KivoHallaUpload::UploadLog(std::shared_ptr<UploadParam> param) {
    uint32_t seq = env_.next_seq();
    UPLOAD_INFO("%s, uSeq = %u", "UploadLog", seq);
    if (!param)
        param = MakeUploadParam();
    RunOnMain([this, param, seq] { UploadJob(param, seq); });
    return seq;
}

void KivoHallaUpload::UploadJob(const std::shared_ptr<UploadParam>& param, uint32_t seq) {
    param->seq = seq;
    // The name becomes a path that is written, sent and deleted.
    if (!UPLOAD::IsSafeZipName(MakeZipName(param))) {
        UPLOAD_ERROR("%s, seq: %u, invalid zip name", "UploadLog", seq);
        param->zip_name.clear();
        NotifyUploadLogCallback(param, seq, kUploadInvalidParams);
        return;
    }
    if (!CheckUploadInterval(param)) {
        NotifyUploadLogCallback(param, seq, kUploadTooMany);
        return;
    }
    if (!MakeZip(param)) {
        // A failed zip is useless and may be large; type 4's zip is the caller's.
        if (param->type != kUploadTypePcCrash && !param->zip_path.empty())
            remove(param->zip_path.c_str());
        NotifyUploadLogCallback(param, seq, kUploadFileNotExist);
        return;
    }
    GetOss(param);
}

bool KivoHallaUpload::CheckUploadInterval(const std::shared_ptr<UploadParam>& param) {
    if (param->type != kUploadTypeLog)
        return true;
    int64_t elapsed = static_cast<int64_t>(time(nullptr)) - last_success_time;
    uint32_t interval = env_.settings().upload_interval_s;
    if (elapsed <= static_cast<int64_t>(interval) || uploading)
        return false;
    uploading = true;
    uploading_seq_ = param->seq;
    return true;
}

void KivoHallaUpload::NotifyUploadLogCallback(const std::shared_ptr<UploadParam>& param,
                                              uint32_t seq,
                                              int code) {
    if (env_.bridge) {
        KivoHallaCallbackSlot slot = env_.bridge->GetCallback(kKivoHallaCallbackUploadLog);
        if (slot.function) {
            UPLOAD_INFO("[callback] %s, seq: %u, error code: %d", "NotifyUploadLogCallback", seq,
                        code);
            reinterpret_cast<KivoUploadLogFunc>(slot.function)(seq, code, slot.context);
        }
    }
    // Only the admitted log upload's own result ends its running mark.
    if (param && param->type == kUploadTypeLog && uploading && seq == uploading_seq_) {
        uploading = false;
        uploading_seq_ = 0;
    }
    if (code == 0)
        last_success_time = static_cast<int64_t>(time(nullptr));
}

std::string KivoHallaUpload::MakeSign(uint64_t timestamp, const UploadParam& param) {
    return UPLOAD::MakeSign(timestamp, param, env_.settings().platform_type_string);
}

std::string KivoHallaUpload::FeedbackFields(const UploadParam& param,
                                            uint64_t timestamp,
                                            bool record) {
    UPLOAD::UploadFields fields;
    fields.SetInt("app_id", strtoll(param.app_id.c_str(), nullptr, 10));
    fields.SetText("device_id", param.device_id);
    fields.SetInt("platform", env_.settings().platform_type);
    fields.SetUint("timestamp", timestamp);
    fields.SetInt("product_id",
                  static_cast<int32_t>(strtol(param.product_id.c_str(), nullptr, 10)));
    fields.SetText("app_name", param.app_name);
    fields.SetText("app_version", param.app_version);
    fields.SetText("user_id", param.user_id);
    fields.SetText("sign", MakeSign(timestamp, param));
    fields.SetText("file_name", param.zip_name + ".zip");
    if (record) {
        fields.SetText("system_version", param.system_version);
        fields.SetText("error_content", param.error_content);
    } else {
        bool log_auth = param.type == kUploadTypeLog || param.type == kUploadTypeFeedback;
        fields.SetInt("auth_type", log_auth ? 2 : 1);
    }
    return fields.ToJson();
}

uint32_t KivoHallaUpload::GetOss(const std::shared_ptr<UploadParam>& param) {
    uint32_t request_seq = env_.next_seq();
    uint64_t timestamp = static_cast<uint64_t>(time(nullptr));
    std::string body = env_.build_request(request_seq, FeedbackFields(*param, timestamp, false));
    std::string url = env_.feedback_url("crash_report/auth");
    std::weak_ptr<bool> alive = alive_;
    RunOnMain([this, alive, param, request_seq, body, url] {
        if (body.empty()) {
            UPLOAD_ERROR("GetOss, seq: %u, invalid get url: %s, or lost request params: %s",
                         request_seq, url.c_str(), "");
            NotifyUploadLogCallback(param, param->seq, kUploadLostParams);
            return;
        }
        UPLOAD_INFO("GetOss, seq: %u, content: <encrypted, %zu bytes>", request_seq, body.size());
        env_.direct_post(url, body,
                         [this, alive, param, request_seq](
                             uint32_t error, std::shared_ptr<std::string> reply, uint32_t net) {
                             if (alive.expired())
                                 return;
                             OnOssReply(param, request_seq, error, reply, net);
                         });
    });
    return request_seq;
}

KivoHallaUpload::ReplyOutcome KivoHallaUpload::ClassifyReply(
    const char* name,
    uint32_t request_seq,
    uint32_t error,
    const std::shared_ptr<std::string>& body,
    uint32_t net_seq) {
    ReplyOutcome outcome;
    if (error != 0 || !body) {
        UPLOAD_ERROR("%s, uSeq: %u, net seq: %u, error: %d or lost buffer", name, request_seq,
                     net_seq, static_cast<int>(error));
        outcome.result = IsNetworkError(error) ? kUploadNetworkTimeout
                         : error == 1101001    ? kUploadTooManyRequests
                                               : kUploadRespondFailed;
        return outcome;
    }
    std::string loggable = UPLOAD::LoggableReply(*body);
    std::string plain;
    if (!env_.decrypt_reply(*body, plain)) {
        UPLOAD_ERROR("%s, uSeq: %u, net seq: %u, failed to decrypted", name, request_seq, net_seq);
        outcome.result = kUploadParseFailed;
        return outcome;
    }
    outcome.json.SetContent(plain.c_str());
    if (!outcome.json.IsValid() || !outcome.json.HasMember("ret")) {
        UPLOAD_ERROR("%s, uSeq: %u, net seq: %u, json result invalid: %s", name, request_seq,
                     net_seq, loggable.c_str());
        outcome.result = kUploadParseFailed;
        return outcome;
    }
    UTILS::KivoJsonParser ret = outcome.json["ret"];
    if (!ret.IsValid()) {
        UPLOAD_ERROR("%s, uSeq: %u, net seq: %u, json has no ret code: %s", name, request_seq,
                     net_seq, loggable.c_str());
        outcome.result = kUploadParseFailed;
        return outcome;
    }
    int code = ret["code"];
    outcome.has_code = true;
    outcome.result = code;
    if (IsAppErrorCode(code)) {
        UPLOAD_ERROR("%s, uSeq: %u, net seq: %u, json ret code = %d , receive content: %s", name,
                     request_seq, net_seq, code, loggable.c_str());
        if (env_.notify_app_error)
            env_.notify_app_error(request_seq, code);
    } else if (IsAcceptedCode(code)) {
        UPLOAD_INFO("%s, uSeq: %u, net seq: %u, receive content: %s", name, request_seq, net_seq,
                    loggable.c_str());
    } else {
        UPLOAD_ERROR("%s, uSeq: %u, net seq: %u, json ret code != 0, %s", name, request_seq,
                     net_seq, loggable.c_str());
    }
    return outcome;
}

void KivoHallaUpload::OnOssReply(const std::shared_ptr<UploadParam>& param,
                                 uint32_t request_seq,
                                 uint32_t error,
                                 const std::shared_ptr<std::string>& body,
                                 uint32_t net_seq) {
    ReplyOutcome outcome = ClassifyReply("GetOss", request_seq, error, body, net_seq);
    if (!outcome.has_code || !IsAcceptedCode(outcome.result)) {
        EndAfterAuthFailure(param, outcome.result);
        return;
    }
    OSS oss;
    UTILS::KivoJsonParser node = outcome.json["oss"];
    auto take = [&node](const char* key, std::string& field) {
        std::string value = node[key];
        if (!value.empty())
            field = value;
    };
    take("end_point", oss.end_point);
    take("access_key_id", oss.access_key_id);
    take("access_key_secret", oss.access_key_secret);
    take("security_token", oss.security_token);
    take("bucket_name", oss.bucket_name);
    take("object_name", oss.object_name);
    if (outcome.result != 0) {
        EndAfterAuthFailure(param, outcome.result);
        return;
    }
    // Incomplete credentials would send the zip and the token to a wrong host.
    if (!oss.IsComplete()) {
        UPLOAD_ERROR("%s, uSeq: %u, net seq: %u, oss credentials incomplete", "GetOss", request_seq,
                     net_seq);
        EndAfterAuthFailure(param, kUploadParseFailed);
        return;
    }
    UploadToOss(oss, param);
}

void KivoHallaUpload::EndAfterAuthFailure(const std::shared_ptr<UploadParam>& param, int result) {
    RemoveUploadFiles(*param);
    if (param->type == kUploadTypeLog || param->type == kUploadTypeFeedback)
        NotifyUploadLogCallback(param, param->seq, result);
}

void KivoHallaUpload::RemoveUploadFiles(const UploadParam& param) {
    if (!param.zip_path.empty())
        remove(param.zip_path.c_str());
    if (param.check_info_path.empty())
        return;
    // A newer pending text recorded meanwhile belongs to another upload.
    FILE* file = fopen(param.check_info_path.c_str(), "rb");
    if (!file)
        return;
    std::string current;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0 &&
           current.size() <= param.check_info_text.size())
        current.append(chunk, got);
    fclose(file);
    if (current == param.check_info_text)
        remove(param.check_info_path.c_str());
    else
        UPLOAD_INFO("%s, upload.txt changed, kept", "RemoveUploadFiles");
}

std::string KivoHallaUpload::GetGMTTime() {
    return UPLOAD::FormatGMTTime(time(nullptr));
}

void KivoHallaUpload::UploadToOss(const OSS& oss, const std::shared_ptr<UploadParam>& param) {
    uint32_t put_seq = env_.next_seq();
    UPLOAD_INFO("%s, uSeq = %u", "UploadToOss", put_seq);
    std::string url = UPLOAD::MakeOssUrl(env_.oss_scheme, oss);
    std::string date = GetGMTTime();
    UPLOAD_INFO("%s, GMT: %s", "UploadToOss", date.c_str());
    std::vector<std::string> headers = UPLOAD::MakeOssHeaders(oss, date);
    std::weak_ptr<bool> alive = alive_;
    RunOnMain([this, alive, param, put_seq, url, headers] {
        UPLOAD_INFO("UploadToOss, seq: %u, content: %s", put_seq, url.c_str());
        env_.direct_put(url, headers, param->zip_path,
                        [this, alive, param, put_seq](uint32_t code) {
                            if (alive.expired())
                                return;
                            OnPutDone(param, put_seq, code);
                        });
    });
}

void KivoHallaUpload::OnPutDone(const std::shared_ptr<UploadParam>& param,
                                uint32_t put_seq,
                                uint32_t code) {
    if (param->type >= kUploadTypeAndroidCrash && param->type <= kUploadTypePcCrash) {
        UPLOAD_INFO("UploadToOss, seq: %u, type: %s: errorCode: %u", put_seq,
                    CrashTypeName(param->type), code);
        CreateErrorReportRecord(param, static_cast<int>(code));
    } else {
        NotifyUploadLogCallback(param, param->seq, static_cast<int>(code));
    }
    if (code == 0)
        RemoveUploadFiles(*param);
}

}  // namespace KIVO
