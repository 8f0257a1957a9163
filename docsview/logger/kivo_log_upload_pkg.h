// One log upload of KIVO::LOGGER::KivoLogUploaderImpl: what it collects,
// where its zip is written and where it went. Shared by the upload's steps
// and handed to every callback; touched on the logger's worker task only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KIVO {
namespace LOGGER {

class KivoLogWriter;
class KivoLogUploaderImpl;

// The one result every upload that runs to its end reports.
enum KivoLogErrorCode : int32_t {
    kKivoLogUploadOk = 0,
    kKivoLogUploadNothingToPack = -3,
    kKivoLogUploadEmptyZipName = -4,
    kKivoLogUploadNoWriter = -5,
    kKivoLogUploadZipNotCreated = -6,
    kKivoLogUploadBadZip = -9,
    kKivoLogUploadEmptyAuthBody = -10,
    kKivoLogUploadEmptyAuthUrl = -11,
    kKivoLogUploadAuthFailed = -13,
};

struct KivoLogUploadPkg {
    std::weak_ptr<KivoLogUploaderImpl> uploader;
    uint32_t seq = 0;
    int64_t timestamp = 0;  // seconds since 1970, UTC
    std::string file_path;  // the server file path, sent as "file_path"
    std::string file_name;  // the zip's name, ending in ".zip" once set
    std::vector<std::shared_ptr<KivoLogWriter>> writers;
    std::string zip_path;  // folder + file name
    std::vector<std::string> files;
    std::string folder;  // ends with "/" unless empty
    std::string url;     // the object's URL
    bool uploaded = false;

    uint32_t GetSeq() const { return seq; }
    int64_t GetTimestamp() const { return timestamp; }
    std::weak_ptr<KivoLogUploaderImpl> GetUploader() const { return uploader; }
    std::string GetUploadedUrl() const { return uploaded ? url : std::string(); }
};

using KivoLogPkgTextCallback =
    std::function<std::string(const std::shared_ptr<KivoLogUploadPkg>&, const void* context)>;
using KivoLogUploadCallback = std::function<void(const std::shared_ptr<KivoLogUploadPkg>&,
                                                 KivoLogErrorCode,
                                                 const void* context)>;

struct KivoLogUploaderParam {
    std::string app_id;
    std::string app_sign;
    std::string app_name;
    std::string app_version;
};

}  // namespace LOGGER
}  // namespace KIVO
