// KIVO::LOGGER::KivoLogUploaderImpl: the log uploader of one module name.
//
// Every step after the start of an upload runs on the logger's worker task:
// collecting, packing (files up to 100 MiB each, sorted and without
// duplicates, then the scrambled extra information as "systeminfo.txt"),
// the zip's check (empty or above the limit: -9), the authorisation POST to
// the feedback service's "crash_report/auth" and the signed object-storage
// PUT. A refused or failed PUT, and credentials without an end point,
// bucket, object, key ID or secret, end in -13. The uploader never retries.
//
// Secrets (the application sign, the credentials, the signatures) are never
// logged.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "datacenter/kernel/upload/kivo_halla_upload_param.h"
#include "docsview/logger/kivo_log_uploader.h"

namespace KIVO {
namespace LOGGER {

// The credentials of one upload, used once.
using KivoLogOssHandle = KIVO::OSS;

// Largest file packed and largest zip sent.
constexpr uint64_t kKivoLogMaxPackedFileBytes = 104857600;
constexpr uint64_t kKivoLogMaxZipBytes = 220200960;
constexpr size_t kKivoLogMaxExtraInfoBytes = 10485760;

class KivoLogUploaderImpl : public KivoLogUploader,
                            public std::enable_shared_from_this<KivoLogUploaderImpl> {
  public:
    explicit KivoLogUploaderImpl(const std::string& name);
    ~KivoLogUploaderImpl() override;

    void Init(const KivoLogUploaderParam& param) override;
    void Init(const std::string& app_id,
              const std::string& app_sign,
              const std::string& app_name,
              const std::string& app_version) override;
    void Uninit() override;
    void ResetCallback() override;
    void SetTestEnv(bool test) override;
    uint32_t AddModules(const std::vector<std::string>& names) override;
    void Upload() override;
    void Upload(const std::string& name) override;
    void Upload(const std::vector<std::string>& names) override;
    void UploadFiles(const std::vector<std::string>& files) override;
    void Upload(KivoLogUploadCallback cb, const void* context) override;
    void Upload(const std::string& name, KivoLogUploadCallback cb, const void* context) override;
    void Upload(const std::vector<std::string>& names,
                KivoLogUploadCallback cb,
                const void* context) override;
    void UploadFiles(const std::vector<std::string>& files,
                     KivoLogUploadCallback cb,
                     const void* context) override;
    int SetZipNameCallback(KivoLogPkgTextCallback cb, const void* context) override;
    int SetFilePathCallback(KivoLogPkgTextCallback cb, const void* context) override;
    int SetExtraInfoCallback(KivoLogPkgTextCallback cb, const void* context) override;
    void SetAppID(const std::string& text) override;
    void SetAppSign(const std::string& text) override;
    void SetAppName(const std::string& text) override;
    void SetAppVersion(const std::string& text) override;
    std::string GetAppID() override;
    std::string GetAppSign() override;
    std::string GetAppName() override;
    std::string GetAppVersion() override;
    std::string GetDefaultZipName(const std::shared_ptr<KivoLogUploadPkg>& pkg) override;
    std::string GetDefaultFilePath(const std::shared_ptr<KivoLogUploadPkg>& pkg) override;

    // The feedback base (test or production) followed by `path`.
    std::string MakeFeedbackUrl(const std::string& path);
    // md5hex(sign + "2" + timestamp + "10000" + name + version + file path + file name).
    std::string MakeAuthSign(const KivoLogUploadPkg& pkg);
    // The authorisation body: members in byte order, numbers as numbers.
    std::string MakeAuthParams(const KivoLogUploadPkg& pkg);
    std::string MakeOssSignature(const KivoLogOssHandle& handle, const std::string& date);

    // Seams: the clock of packages, zip names and PUT dates; the zip limit.
    void SetClock(std::function<time_t()> now);
    void SetMaxZipBytes(uint64_t bytes);

  private:
    struct TextCallback {
        KivoLogPkgTextCallback fn;
        const void* context = nullptr;
    };
    struct Job {
        std::shared_ptr<KivoLogUploadPkg> pkg;
        KivoLogUploadCallback cb;
        const void* context;
    };

    std::shared_ptr<KivoLogUploadPkg> MakePkg();
    void Post(std::function<void()> step);
    void PrepareWriterFiles(const Job& job);
    void PrepareGivenFiles(const Job& job);
    void Pack(const Job& job);
    int OpenThenWriteFileInZip(void** zip,
                               const std::string& zip_path,
                               const std::vector<std::string>& files);
    void Authorise(const Job& job);
    void OnAuthReply(const Job& job, uint32_t code, const std::shared_ptr<std::string>& body);
    void UploadToOss(const Job& job, const KivoLogOssHandle& handle);
    void Report(const Job& job, KivoLogErrorCode code);
    TextCallback Callback(const TextCallback& which);
    time_t Now();

    std::mutex mutex_;
    std::string app_id_, app_sign_, app_name_, app_version_;
    std::set<std::shared_ptr<KivoLogWriter>> modules_;
    TextCallback zip_name_, file_path_, extra_info_;
    bool initialised_ = false;
    bool test_env_ = false;
    std::function<time_t()> clock_;
    uint64_t max_zip_bytes_ = kKivoLogMaxZipBytes;
};

}  // namespace LOGGER
}  // namespace KIVO
