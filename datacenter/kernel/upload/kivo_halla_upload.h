// KIVO::KivoHallaUpload: packs the log files and a system-information file
// into one zip, asks the feedback service for temporary object-store
// credentials ("crash_report/auth"), PUTs the zip with a signed request and
// reports the result through callback slot 95. Crash uploads (types 2 to 4)
// are followed by an error-report record ("crash_report/create"); a pending
// crash upload is kept in "upload.txt" in the log folder until it succeeds
// or its authorisation fails.
//
// Threads: UploadLog, MakeUploadParam, SetCheckInfo and CheckUpload may be
// called on any thread; every other step, and so every result callback, runs
// on the main task of the environment. `last_success_time` and `uploading`
// are touched only there. Jobs and replies still queued when the uploader is
// destroyed do nothing.
// Errors: results are the library's codes (-2, -100 ... -107, -10601) or the
// service's and transport's codes; nothing throws.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/upload/kivo_halla_upload_env.h"
#include "datacenter/kernel/upload/kivo_halla_upload_param.h"

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}

// The host's upload result callback (slot 95).
using KivoUploadLogFunc = void (*)(unsigned int seq, int error_code, void* user_context);

// Result codes of the upload.
constexpr int kUploadInvalidParams = -2;
constexpr int kUploadLostParams = -100;
constexpr int kUploadRespondFailed = -101;
constexpr int kUploadNetworkTimeout = -102;
constexpr int kUploadParseFailed = -103;
constexpr int kUploadFileNotExist = -105;
constexpr int kUploadTooManyRequests = -107;
constexpr int kUploadTooMany = -10601;

// Largest log file put into the zip and largest pending-upload file.
constexpr uint64_t kUploadMaxFileBytes = 104857600;

class KivoHallaUpload {
  public:
    explicit KivoHallaUpload(KivoHallaUploadEnv env);
    ~KivoHallaUpload();
    KivoHallaUpload(const KivoHallaUpload&) = delete;
    KivoHallaUpload& operator=(const KivoHallaUpload&) = delete;

    // Returns the upload's seq at once; a null record becomes MakeUploadParam().
    uint32_t UploadLog(std::shared_ptr<UploadParam> param);
    std::shared_ptr<UploadParam> MakeUploadParam();

    bool CheckUploadInterval(const std::shared_ptr<UploadParam>& param);
    bool MakeZip(const std::shared_ptr<UploadParam>& param);
    std::string MakeZipName(const std::shared_ptr<UploadParam>& param);
    void WriteDirInZip(const std::string& folder,
                       zipFile zip,
                       const std::string& prefix,
                       const std::vector<std::string>& names);
    void WriteFileInZip(const std::string& path, zipFile zip, const std::string& prefix);
    void WriteSysteminfoInZip(zipFile zip, const std::string& error_content);
    std::string MakeSysteminfoText(const std::string& error_content);

    uint32_t GetOss(const std::shared_ptr<UploadParam>& param);
    std::string MakeSign(uint64_t timestamp, const UploadParam& param);
    void UploadToOss(const OSS& oss, const std::shared_ptr<UploadParam>& param);
    static std::string GetGMTTime();

    void NotifyUploadLogCallback(const std::shared_ptr<UploadParam>& param, uint32_t seq, int code);

    // Pending upload.
    void SetCheckInfo(const std::string& text);
    void CheckUpload();
    uint32_t CreateErrorReportRecord(const std::shared_ptr<UploadParam>& param, int code);
    std::string CheckInfoPath();

    int64_t last_success_time = 0;
    bool uploading = false;

  private:
    struct ReplyOutcome {
        bool has_code = false;  // false: `result` is the library code of a failed reply
        int result = 0;
        UTILS::KivoJsonParser json;
    };
    void UploadJob(const std::shared_ptr<UploadParam>& param, uint32_t seq);
    void OnOssReply(const std::shared_ptr<UploadParam>& param,
                    uint32_t request_seq,
                    uint32_t error,
                    const std::shared_ptr<std::string>& body,
                    uint32_t net_seq);
    void OnPutDone(const std::shared_ptr<UploadParam>& param, uint32_t put_seq, uint32_t code);
    void EndAfterAuthFailure(const std::shared_ptr<UploadParam>& param, int result);
    void RemoveUploadFiles(const UploadParam& param);
    ReplyOutcome ClassifyReply(const char* name,
                               uint32_t request_seq,
                               uint32_t error,
                               const std::shared_ptr<std::string>& body,
                               uint32_t net_seq);
    std::string FeedbackFields(const UploadParam& param, uint64_t timestamp, bool record);
    void RunOnMain(const std::function<void()>& job);

    KivoHallaUploadEnv env_;
    uint32_t uploading_seq_ = 0;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<UTILS::CKivoQueueRunner> runner_;
};

}  // namespace KIVO
