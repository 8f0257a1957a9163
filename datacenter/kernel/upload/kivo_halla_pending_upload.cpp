// The pending crash upload ("upload.txt") and the error-report record that
// follows a crash upload.
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/upload/kivo_halla_upload.h"
#include "datacenter/kernel/upload/upload_log.h"
#include "datacenter/kernel/upload/upload_text_rules.h"

namespace KIVO {
namespace {

// Only a non-empty JSON text replaces the record's value.
void TakeText(const UTILS::KivoJsonParser& json, const char* key, std::string& field) {
    UTILS::KivoJsonParser member = json[key];
    std::shared_ptr<kivo::strutf8> text = member;
    if (text && !text->empty())
        field = std::string(text->c_str(), text->size());
}

bool ReadWholeFile(const std::string& path, std::string* out) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 1 ||
        static_cast<uint64_t>(st.st_size) > kUploadMaxFileBytes)
        return false;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    out->assign(static_cast<size_t>(st.st_size), '\0');
    size_t got = fread(&(*out)[0], 1, out->size(), file);
    fclose(file);
    out->resize(got);
    return got > 0;
}

}  // namespace

std::string KivoHallaUpload::CheckInfoPath() {
    std::string folder = env_.settings().log_folder;
    for (char& c : folder) {
        if (c == '\\')
            c = '/';
    }
    return folder + "/upload.txt";
}

void KivoHallaUpload::SetCheckInfo(const std::string& text) {
    UPLOAD_INFO("%s, %s", "SetCheckInfo", UPLOAD::LoggablePendingText(text).c_str());
    std::string path = CheckInfoPath();
    // Written beside and renamed over, so a crash mid-write leaves the old text.
    std::string temp = path + ".tmp";
    FILE* file = fopen(temp.c_str(), "wb");
    if (!file) {
        UPLOAD_INFO("%s, upload.txt open error", "SetCheckInfo");
        return;
    }
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    written = fflush(file) == 0 && written;
    fclose(file);
    if (!written || rename(temp.c_str(), path.c_str()) != 0) {
        UPLOAD_ERROR("%s, upload.txt write error", "SetCheckInfo");
        remove(temp.c_str());
    }
}

void KivoHallaUpload::CheckUpload() {
    UPLOAD_INFO("%s", "CheckUpload");
    std::string path = CheckInfoPath();
    std::string text;
    if (!ReadWholeFile(path, &text)) {
        UPLOAD_INFO("%s, upload.txt not existed", "CheckUpload");
        return;
    }
    UPLOAD_INFO("%s, uploadinfo: %s", "CheckUpload", UPLOAD::LoggablePendingText(text).c_str());
    UTILS::KivoJsonParser json(text.c_str());
    if (!json.IsValid() || !json.HasMember("type"))
        return;

    std::shared_ptr<UploadParam> param = MakeUploadParam();
    param->check_info_path = path;
    param->check_info_text = text;
    param->type = json["type"];
    if (param->type == kUploadTypeAndroidCrash || param->type == kUploadTypeIosCrash) {
        TakeText(json, "add_to_name", param->add_to_name);
        TakeText(json, "user_id", param->user_id);
        TakeText(json, "con_token_id", param->con_token_id);
        UploadLog(param);
        return;
    }
    if (param->type != kUploadTypePcCrash)
        return;
    TakeText(json, "appid", param->app_id);
    TakeText(json, "deviceid", param->device_id);
    TakeText(json, "appsign", param->app_sign);
    TakeText(json, "productid", param->product_id);
    TakeText(json, "userid", param->user_id);
    TakeText(json, "account", param->account);
    TakeText(json, "appversion", param->app_version);
    TakeText(json, "zipname", param->zip_name);
    TakeText(json, "appname", param->app_name);
    TakeText(json, "content", param->error_content);
    TakeText(json, "systemversion", param->system_version);
    // The name comes from another program and becomes a path that is sent and deleted.
    if (!UPLOAD::IsSafeZipName(param->zip_name)) {
        UPLOAD_ERROR("%s, invalid error report zip name", "CheckUpload");
        return;
    }
    std::string zip_path =
        UPLOAD::NormalizeFolder(env_.settings().log_folder) + "/" + param->zip_name + ".zip";
    struct stat st {};
    if (stat(zip_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        UPLOAD_INFO("%s, error report zip not existed", "CheckUpload");
        return;
    }
    param->zip_path = zip_path;
    GetOss(param);
}

uint32_t KivoHallaUpload::CreateErrorReportRecord(const std::shared_ptr<UploadParam>& param,
                                                  int code) {
    if (code != 0) {
        UPLOAD_WARN("%s, upload failed, code: %d", "CreateErrorReportRecord", code);
        return 0;
    }
    uint32_t seq = env_.next_seq();
    UPLOAD_INFO("%s, uSeq = %u", "CreateErrorReportRecord", seq);
    uint64_t timestamp = static_cast<uint64_t>(time(nullptr));
    std::string body = env_.build_request(seq, FeedbackFields(*param, timestamp, true));
    std::string url = env_.feedback_url("crash_report/create");
    std::weak_ptr<bool> alive = alive_;
    RunOnMain([this, alive, seq, body, url] {
        if (body.empty()) {
            UPLOAD_ERROR(
                "CreateErrorReportRecord, seq: %u, invalid get url: %s, or lost request params: %s",
                seq, url.c_str(), "");
            return;
        }
        UPLOAD_INFO("CreateErrorReportRecord, seq: %u, content: <encrypted, %zu bytes>", seq,
                    body.size());
        env_.direct_post(url, body,
                         [this, alive, seq](uint32_t error, std::shared_ptr<std::string> reply,
                                            uint32_t net_seq) {
                             if (alive.expired())
                                 return;
                             ClassifyReply("CreateErrorReportRecord", seq, error, reply, net_seq);
                         });
    });
    return seq;
}

}  // namespace KIVO
