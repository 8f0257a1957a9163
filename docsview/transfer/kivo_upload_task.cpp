#include "docsview/transfer/kivo_upload_task.h"

#include <ctime>

#include <rapidjson/document.h>

#include "base/json/kivo_json_document.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/http/kivo_http_codes.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/upload/kivo_halla_oss_sign.h"
#include "docsview/transfer/kivo_task_manager.h"
#include "docsview/transfer/kivo_transfer_env.h"
#include "docsview/transfer/kivo_transfer_log.h"

namespace KIVO {
namespace {

constexpr uint32_t kMaxTries = 6;
// The platform the file store knows this client by.
constexpr uint32_t kPlatformType = 2;
// The transfer was aborted after a cancel (libcurl's "aborted by callback").
constexpr uint32_t kAbortedByCancel = CONNECTION::kHttpCurlErrorBase + 42;

CONNECTION::HttpRequestConfig UploadConfig() {
    CONNECTION::HttpRequestConfig config;
    config.allow_host_fallback = false;
    config.priority_low = false;
    config.keep_headers = false;
    config.max_tries = kMaxTries;
    return config;
}

}  // namespace

std::string MaskKeyId(const std::string& key_id) { return key_id.substr(0, 4) + "***"; }

BaseUploadTask::BaseUploadTask(std::shared_ptr<TransferContext> context,
                               const std::string& local_path,
                               const std::string& upload_key,
                               uint32_t request_seq)
    : context_(std::move(context)),
      local_path_(local_path),
      upload_key_(upload_key),
      seq_(context_->NextSeq()),
      request_seq_(request_seq) {}

void BaseUploadTask::SetProgressCallback(UploadProgressCallback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_ = std::move(callback);
}

void BaseUploadTask::ReportProgress(int32_t code, uint64_t increment, int64_t sent,
                                    int64_t total) {
    UploadProgressCallback progress;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        progress = progress_;
    }
    if (progress)
        progress(code, increment, sent, total, seq_);
}

namespace {

void NotifyEnd(const TransferContext& context,
               bool success,
               const std::string& object_key,
               const std::string& upload_key,
               uint32_t request_seq,
               bool notify) {
    context.manager.Call([&](TaskManager* manager) {
        if (manager)
            manager->NotifyUploadFinsh(success, object_key, upload_key, request_seq, notify);
    });
}

}  // namespace

void BaseUploadTask::ReportEnd(bool success, const std::string& object_key, bool notify) {
    NotifyEnd(*context_, success, object_key, upload_key_, request_seq_, notify);
}

OSSUploadTask::OSSUploadTask(std::shared_ptr<TransferContext> context,
                             const KivoOSSInfo& info,
                             const std::string& local_path,
                             const std::string& upload_key,
                             uint32_t request_seq)
    : BaseUploadTask(std::move(context), local_path, upload_key, request_seq), info_(info) {}

uint32_t OSSUploadTask::Upload() {
    KIVO_TRANSFER_LOG(3, kLogTagUpload, "endPoint=%s, accessKeyId=%s, bucketName=%s",
                      info_.endpoint.c_str(), MaskKeyId(info_.access_key_id).c_str(),
                      info_.bucket_name.c_str());
    KIVO_TRANSFER_LOG(3, kLogTagUpload, "bucketName=%s, objectName=%s, fileName=%s",
                      info_.bucket_name.c_str(), info_.object_name.c_str(), local_path_.c_str());
    OSS oss;
    oss.end_point = info_.endpoint;
    oss.access_key_id = info_.access_key_id;
    oss.access_key_secret = info_.access_key_secret;
    oss.security_token = info_.security_token;
    oss.bucket_name = info_.bucket_name;
    oss.object_name = info_.object_name;
    const std::string url = UPLOAD::MakeOssUrl("https", oss);
    const std::vector<std::string> headers =
        UPLOAD::MakeOssHeaders(oss, UPLOAD::FormatGMTTime(time(nullptr)));

    std::shared_ptr<CONNECTION::KivoConnectionHttp> http = context_->Http();
    std::weak_ptr<OSSUploadTask> weak = shared_from_this();
    auto builder = [weak, http, url, headers](unsigned int,
                                              std::shared_ptr<CONNECTION::HttpClient> client)
        -> unsigned int {
        std::shared_ptr<OSSUploadTask> task = weak.lock();
        if (!task || task->IsCancelled())
            return CONNECTION::kHttpBadArgument;
        {
            std::lock_guard<std::mutex> lock(task->mutex_);
            task->client_ = client;
        }
        http->HttpClientSetProgressCallback(client, [weak](const CONNECTION::ProgressInfo& info) {
            if (std::shared_ptr<OSSUploadTask> live = weak.lock()) {
                KIVO_TRANSFER_LOG(3, kLogTagUpload,
                                  "fileName=%s, increment=%d, transfered=%lld, total=%lld",
                                  live->local_path_.c_str(), static_cast<int>(info.upload_increment),
                                  static_cast<long long>(info.uploaded),
                                  static_cast<long long>(info.upload_total));
                live->ReportProgress(0, static_cast<uint64_t>(info.upload_increment),
                                     info.uploaded, info.upload_total);
            }
        });
        for (const std::string& header : headers)
            http->HttpClientAddHeader(client, header);
        return static_cast<unsigned int>(http->HttpClientPut(client, url, task->local_path_));
    };
    auto completion = [weak](std::shared_ptr<CONNECTION::HttpContext> result) {
        std::shared_ptr<OSSUploadTask> task = weak.lock();
        if (task && result)
            task->OnEnd(*result);
    };
    if (!http || http->StartRequest(builder, completion, UploadConfig()) == 0) {
        CONNECTION::HttpContext refused;
        refused.error = CONNECTION::kHttpNotStarted;
        OnEnd(refused);
    }
    return seq_;
}

void OSSUploadTask::OnEnd(const CONNECTION::HttpContext& result) {
    if (result.error == 0 && result.status == 200) {
        KIVO_TRANSFER_LOG(3, kLogTagUpload, "PutObject success, bucketName=%s, objectName=%s",
                          info_.bucket_name.c_str(), info_.object_name.c_str());
        ReportEnd(true, info_.object_name, true);
        return;
    }
    KIVO_TRANSFER_LOG(1, kLogTagUpload,
                      "PutObject fail, oss code:%u, oss message:%ld, oss requestId:%u",
                      result.error, static_cast<long>(result.status), result.seq);
    if (IsCancelled() || result.error == kAbortedByCancel) {
        ReportEnd(false, info_.object_name, false);
        return;
    }
    ReportProgress(kDocsUploadFailed, 0, 0, 0);
    ReportEnd(false, info_.object_name, true);
}

void OSSUploadTask::Cancel() {
    cancelled_ = true;
    std::shared_ptr<CONNECTION::HttpClient> client;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        client = client_.lock();
    }
    if (client)
        context_->Http()->HttpClientCancel(client);
}

SFSUploadTask::SFSUploadTask(std::shared_ptr<TransferContext> context,
                             const KivoSFSInfo& info,
                             const std::string& local_path,
                             const std::string& upload_key,
                             uint32_t request_seq)
    : BaseUploadTask(std::move(context), local_path, upload_key, request_seq), info_(info) {}

std::string SFSUploadTask::RequestText() const {
    const TransferEnv& env = context_->env;
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& allocator = doc.GetAllocator();
    auto text = [&](const std::string& value) {
        return rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()),
                                allocator);
    };
    // Keys in ascending order, as the file store reads them.
    doc.AddMember("app_id", env.app_id ? env.app_id() : 0u, allocator);
    doc.AddMember("device_id", text(env.device_id ? env.device_id() : std::string()), allocator);
    doc.AddMember("expired_timestamp", info_.expired_timestamp, allocator);
    doc.AddMember("file_hash", text(upload_key_), allocator);
    doc.AddMember("file_name", text(info_.object_name), allocator);
    doc.AddMember("platform", kPlatformType, allocator);
    doc.AddMember("sfs_token", text(info_.token), allocator);
    doc.AddMember("user_id", text(env.user_id ? env.user_id() : std::string()), allocator);
    const std::string json = UTILS::GetDocBuffer(doc);
    return EncryptJSONBody(json, kSorvelGeneralCryptoIndex);
}

uint32_t SFSUploadTask::Upload() {
    const std::string request = RequestText();
    if (info_.api.size() < kMinApiLength || request.empty()) {
        KIVO_TRANSFER_LOG(1, kLogTagUpload, "invalid get url: %s, or lost request params: %s",
                          info_.api.c_str(), request.empty() ? "" : "(set)");
        ReportEnd(false, info_.object_name, true);
        return seq_;
    }
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http = context_->Http();
    std::weak_ptr<SFSUploadTask> weak = shared_from_this();
    const std::string api = info_.api;
    auto builder = [weak, http, api, request](unsigned int,
                                              std::shared_ptr<CONNECTION::HttpClient> client)
        -> unsigned int {
        std::shared_ptr<SFSUploadTask> task = weak.lock();
        if (!task)
            return CONNECTION::kHttpBadArgument;
        http->HttpClientSetContentType(client, "multipart/form-data");
        http->HttpClientSetProgressCallback(client, [weak](const CONNECTION::ProgressInfo& info) {
            if (std::shared_ptr<SFSUploadTask> live = weak.lock())
                live->ReportProgress(0, static_cast<uint64_t>(info.upload_increment),
                                     info.uploaded, info.upload_total);
        });
        http->HttpClientAddMultiDataPart(client, "req", request);
        http->HttpClientAddMultiFilePart(client, "document", task->upload_key_, task->local_path_);
        return static_cast<unsigned int>(http->HttpClientMultiPost(client, api));
    };
    auto completion = [context = context_, weak](std::shared_ptr<CONNECTION::HttpContext> result) {
        OnEnd(context, weak, result, result ? result->seq : 0);
    };
    const uint32_t http_seq = http ? http->StartRequest(builder, completion, UploadConfig()) : 0;
    KIVO_TRANSFER_LOG(3, kLogTagUpload, "fileName=%s, filehash=%s, uploadID=%d, seq=%d",
                      info_.object_name.c_str(), upload_key_.c_str(), static_cast<int>(seq_),
                      static_cast<int>(http_seq));
    if (http_seq == 0)
        OnEnd(context_, weak, nullptr, 0);
    return seq_;
}

void SFSUploadTask::OnEnd(const std::shared_ptr<TransferContext>& context,
                          const std::weak_ptr<SFSUploadTask>& self,
                          const std::shared_ptr<CONNECTION::HttpContext>& result,
                          uint32_t http_seq) {
    auto job = [context, self, result, http_seq] {
        std::shared_ptr<SFSUploadTask> task = self.lock();
        if (!task || !result) {
            KIVO_TRANSFER_LOG(1, kLogTagUpload, "pTask:%s, context:%s", task ? "valid" : "invalid",
                              result ? "valid" : "invalid");
            // With the task gone its key is unknown: the end still goes out,
            // so that nothing waits for it.
            if (task)
                task->ReportEnd(false, task->info_.object_name, true);
            else
                NotifyEnd(*context, false, "", "", 0, true);
            return;
        }
        KIVO_TRANSFER_LOG(3, kLogTagUpload, "uploadID=%d, seq=%d, ec=%d, status_code=%d",
                          static_cast<int>(task->seq_), static_cast<int>(http_seq),
                          static_cast<int>(result->error), static_cast<int>(result->status));
        if (result->error == 0 && result->status == 200) {
            task->ReportEnd(true, task->info_.object_name, true);
            return;
        }
        task->ReportProgress(kDocsUploadFailed, 0, 0, 0);
        task->ReportEnd(false, task->info_.object_name, true);
    };
    context->manager.Call([&](TaskManager* manager) {
        if (manager)
            manager->RunOnMain(job);
    });
}

}  // namespace KIVO
