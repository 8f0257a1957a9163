// KIVO::LOGGER::KivoLogUploader: zips the log files of chosen writers (or
// given files) with a scrambled "systeminfo.txt", asks the feedback service
// for object-storage credentials and puts the zip there. Each upload ends in
// exactly one KivoLogErrorCode through its result callback, always on the
// logger's worker task, after which its zip is deleted.
//
// Threads: any. Fields, callbacks and modules are set up before uploads
// start and are not changed while one runs. Upload operations before Init
// or after Uninit do nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docsview/logger/kivo_log_upload_pkg.h"

namespace KIVO {
namespace LOGGER {

class KivoLogUploader {
  public:
    virtual ~KivoLogUploader() = default;
    virtual void Init(const KivoLogUploaderParam& param) = 0;
    // Empty texts become "0", "0", "unknown" and "0.0.0"; a second Init
    // keeps the first values.
    virtual void Init(const std::string& app_id,
                      const std::string& app_sign,
                      const std::string& app_name,
                      const std::string& app_version) = 0;
    virtual void Uninit() = 0;
    virtual void ResetCallback() = 0;
    virtual void SetTestEnv(bool test) = 0;
    // The count of names that have a writer (each writer is kept once).
    virtual uint32_t AddModules(const std::vector<std::string>& names) = 0;
    virtual void Upload() = 0;
    virtual void Upload(const std::string& name) = 0;
    virtual void Upload(const std::vector<std::string>& names) = 0;
    virtual void UploadFiles(const std::vector<std::string>& files) = 0;
    virtual void Upload(KivoLogUploadCallback cb, const void* context) = 0;
    virtual void Upload(const std::string& name, KivoLogUploadCallback cb, const void* context) = 0;
    virtual void Upload(const std::vector<std::string>& names,
                        KivoLogUploadCallback cb,
                        const void* context) = 0;
    virtual void UploadFiles(const std::vector<std::string>& files,
                             KivoLogUploadCallback cb,
                             const void* context) = 0;
    // 0, or -1 for an empty function (nothing changes).
    virtual int SetZipNameCallback(KivoLogPkgTextCallback cb, const void* context) = 0;
    virtual int SetFilePathCallback(KivoLogPkgTextCallback cb, const void* context) = 0;
    virtual int SetExtraInfoCallback(KivoLogPkgTextCallback cb, const void* context) = 0;
    // Empty texts are ignored.
    virtual void SetAppID(const std::string& text) = 0;
    virtual void SetAppSign(const std::string& text) = 0;
    virtual void SetAppName(const std::string& text) = 0;
    virtual void SetAppVersion(const std::string& text) = 0;
    virtual std::string GetAppID() = 0;
    virtual std::string GetAppSign() = 0;
    virtual std::string GetAppName() = 0;
    virtual std::string GetAppVersion() = 0;
    // "<local %Y%m%d%H%M%S>_<seq>_mac.zip".
    virtual std::string GetDefaultZipName(const std::shared_ptr<KivoLogUploadPkg>& pkg) = 0;
    virtual std::string GetDefaultFilePath(const std::shared_ptr<KivoLogUploadPkg>& pkg) = 0;
};

}  // namespace LOGGER
}  // namespace KIVO
