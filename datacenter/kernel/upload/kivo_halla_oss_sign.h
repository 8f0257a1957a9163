// Signing of the feedback requests and of the object-store PUT.
//
// Pure functions; any thread. The results are secrets or carry them: never
// log them.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "datacenter/kernel/upload/kivo_halla_upload_param.h"

namespace KIVO {
namespace UPLOAD {

// Lower-case hex MD5 of app_sign, device_id, platform text, timestamp,
// product_id, app_name, app_version, user_id and zip_name + ".zip", joined.
std::string MakeSign(uint64_t timestamp, const UploadParam& param, const std::string& platform);
// RFC 1123 date in GMT with English names, whatever the locale.
std::string FormatGMTTime(time_t when);
// Base64 of the HMAC-SHA1 of the version-1 string to sign, keyed with the
// access key secret.
std::string MakeOssSign(const OSS& oss, const std::string& date);
// scheme "://" bucket "." end_point "/" object.
std::string MakeOssUrl(const std::string& scheme, const OSS& oss);
// The four header lines, in the order the object store expects.
std::vector<std::string> MakeOssHeaders(const OSS& oss, const std::string& date);

}  // namespace UPLOAD
}  // namespace KIVO
