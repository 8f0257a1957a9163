// The network half of a log upload: the feedback service's authorisation
// and the signed object-storage PUT.
#include <rapidjson/document.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/crypto/kivo_md5.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/upload/kivo_halla_oss_sign.h"
#include "datacenter/kernel/upload/upload_fields.h"
#include "docsview/logger/kivo_log_connection_center.h"
#include "docsview/logger/kivo_log_mgr_impl.h"
#include "docsview/logger/kivo_log_uploader_impl.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace LOGGER {
namespace {

constexpr char kTag[] = "KEY_UPLOAD";
constexpr int kPlatform = 2;
constexpr int kProductId = 10000;
constexpr int kAuthType = 2;

// The application ID as a signed 32-bit number; text that does not start
// with one gives 0.
int32_t AppIdNumber(const std::string& text) {
    errno = 0;
    char* end = nullptr;
    const long long value = strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return 0;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string Md5Hex(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    unsigned char digest[16];
    kivo::Md5HashBuffer(digest, text.data(), static_cast<unsigned>(text.size()));
    std::string out;
    for (unsigned char b : digest) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

std::string Member(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it != object.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string();
}

}  // namespace

std::string KivoLogUploaderImpl::MakeFeedbackUrl(const std::string& path) {
    bool test;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        test = test_env_;
    }
    const auto builtins = DocsBuiltins();
    return (test ? builtins->feedback_test_url : builtins->feedback_release_url) + path;
}

std::string KivoLogUploaderImpl::MakeAuthSign(const KivoLogUploadPkg& pkg) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Md5Hex(app_sign_ + std::to_string(kPlatform) + std::to_string(pkg.timestamp) +
                  std::to_string(kProductId) + app_name_ + app_version_ + pkg.file_path +
                  pkg.file_name);
}

std::string KivoLogUploaderImpl::MakeAuthParams(const KivoLogUploadPkg& pkg) {
    UPLOAD::UploadFields fields;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fields.SetInt("app_id", AppIdNumber(app_id_));
        fields.SetText("app_name", app_name_);
        fields.SetText("app_version", app_version_);
    }
    fields.SetInt("auth_type", kAuthType);
    fields.SetText("file_name", pkg.file_name);
    fields.SetText("file_path", pkg.file_path);
    fields.SetInt("platform", kPlatform);
    fields.SetInt("product_id", kProductId);
    fields.SetText("sign", MakeAuthSign(pkg));
    fields.SetUint("timestamp", static_cast<uint64_t>(pkg.timestamp));
    return fields.ToJson();
}

std::string KivoLogUploaderImpl::MakeOssSignature(const KivoLogOssHandle& handle,
                                                  const std::string& date) {
    return UPLOAD::MakeOssSign(handle, date);
}

void KivoLogUploaderImpl::Authorise(const Job& job) {
    const std::string url = MakeFeedbackUrl("crash_report/auth");
    if (url.empty()) {
        Report(job, kKivoLogUploadEmptyAuthUrl);
        return;
    }
    const std::string body = MakeAuthParams(*job.pkg);
    if (body.empty()) {
        Report(job, kKivoLogUploadEmptyAuthBody);
        return;
    }
    KIVO_DOCS_LOG(3, kTag, "seq: %u, auth of %s, body length: %zu", job.pkg->seq,
                  job.pkg->file_name.c_str(), body.size());
    auto self = shared_from_this();
    KivoLogMgrImpl::Instance()->GetConnectionCenter()->HttpDirectPost(
        url, body, [self, job](uint32_t, std::shared_ptr<std::string> reply, uint32_t code) {
            self->Post([self, job, reply, code] { self->OnAuthReply(job, code, reply); });
        });
}

void KivoLogUploaderImpl::OnAuthReply(const Job& job,
                                      uint32_t code,
                                      const std::shared_ptr<std::string>& body) {
    if (code != 0 || !body) {
        KIVO_DOCS_LOG(1, kTag, "seq: %u, auth request failed: %u", job.pkg->seq, code);
        Report(job, kKivoLogUploadAuthFailed);
        return;
    }
    // Only an enciphered reply is the service's.
    rapidjson::Document envelope;
    envelope.Parse(body->c_str(), body->size());
    std::string text;
    if (envelope.HasParseError() || !envelope.IsObject() || Member(envelope, "s").empty() ||
        !DecryptJSONBody(*body, text, kSorvelGeneralCryptoIndex)) {
        KIVO_DOCS_LOG(1, kTag, "seq: %u, auth reply not deciphered, length: %zu", job.pkg->seq,
                      body->size());
        Report(job, kKivoLogUploadAuthFailed);
        return;
    }
    rapidjson::Document reply;
    reply.Parse(text.c_str(), text.size());
    auto ret = reply.IsObject() ? reply.FindMember("ret") : reply.MemberEnd();
    if (!reply.IsObject() || ret == reply.MemberEnd() || !ret->value.IsObject()) {
        Report(job, kKivoLogUploadAuthFailed);
        return;
    }
    auto ret_code = ret->value.FindMember("code");
    const int64_t service_code = ret_code != ret->value.MemberEnd() && ret_code->value.IsInt64()
                                     ? ret_code->value.GetInt64()
                                     : -1;
    if (service_code != 0) {
        KIVO_DOCS_LOG(1, kTag, "seq: %u, auth refused, code: %lld", job.pkg->seq,
                      static_cast<long long>(service_code));
        Report(job, kKivoLogUploadAuthFailed);
        return;
    }
    KivoLogOssHandle handle;
    auto oss = reply.FindMember("oss");
    if (oss != reply.MemberEnd() && oss->value.IsObject()) {
        handle.end_point = Member(oss->value, "end_point");
        handle.access_key_id = Member(oss->value, "access_key_id");
        handle.access_key_secret = Member(oss->value, "access_key_secret");
        handle.security_token = Member(oss->value, "security_token");
        handle.bucket_name = Member(oss->value, "bucket_name");
        handle.object_name = Member(oss->value, "object_name");
    }
    if (handle.end_point.empty() || handle.bucket_name.empty() || handle.object_name.empty() ||
        handle.access_key_id.empty() || handle.access_key_secret.empty()) {
        KIVO_DOCS_LOG(1, kTag, "seq: %u, incomplete credentials", job.pkg->seq);
        Report(job, kKivoLogUploadAuthFailed);
        return;
    }
    UploadToOss(job, handle);
}

void KivoLogUploaderImpl::UploadToOss(const Job& job, const KivoLogOssHandle& handle) {
    const std::string date = UPLOAD::FormatGMTTime(Now());
    job.pkg->url = UPLOAD::MakeOssUrl(DocsBuiltins()->oss_scheme, handle);
    const std::vector<std::string> headers = UPLOAD::MakeOssHeaders(handle, date);
    KIVO_DOCS_LOG(3, kTag, "seq: %u, put to bucket %s", job.pkg->seq, handle.bucket_name.c_str());
    auto self = shared_from_this();
    Post([self, job, headers] {
        KivoLogMgrImpl::Instance()->GetConnectionCenter()->HttpDirectPut(
            job.pkg->url, headers, job.pkg->zip_path,
            [self, job](uint32_t, std::shared_ptr<std::string>, uint32_t code) {
                self->Post([self, job, code] {
                    if (code != 0) {
                        KIVO_DOCS_LOG(1, kTag, "seq: %u, put failed: %u", job.pkg->seq, code);
                        self->Report(job, kKivoLogUploadAuthFailed);
                        return;
                    }
                    job.pkg->uploaded = true;
                    self->Report(job, kKivoLogUploadOk);
                });
            });
    });
}

}  // namespace LOGGER
}  // namespace KIVO
