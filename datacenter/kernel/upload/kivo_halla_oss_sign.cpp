#include "datacenter/kernel/upload/kivo_halla_oss_sign.h"

#include <cstdio>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_iot_sha1.h"
#include "base/crypto/kivo_md5.h"

namespace KIVO {
namespace UPLOAD {
namespace {

constexpr char kContentType[] = "application/x-www-form-urlencoded";

std::string LowerHex(const unsigned char* bytes, size_t length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::string MakeSign(uint64_t timestamp, const UploadParam& param, const std::string& platform) {
    std::string text = param.app_sign + param.device_id + platform + std::to_string(timestamp) +
                       param.product_id + param.app_name + param.app_version + param.user_id +
                       param.zip_name + ".zip";
    unsigned char digest[16];
    kivo::Md5HashBuffer(digest, text.data(), static_cast<unsigned>(text.size()));
    return LowerHex(digest, sizeof(digest));
}

std::string FormatGMTTime(time_t when) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm utc {};
    gmtime_r(&when, &utc);
    char text[64];
    snprintf(text, sizeof(text), "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday % 7],
             utc.tm_mday, kMonths[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
             utc.tm_sec);
    return text;
}

std::string MakeOssSign(const OSS& oss, const std::string& date) {
    std::string to_sign = std::string("PUT\n") + "\n" + kContentType + "\n" + date + "\n" +
                          "x-oss-security-token:" + oss.security_token + "\n" + "/" +
                          oss.bucket_name + "/" + oss.object_name;
    char mac[20];
    iot_common_hmac_sha1(to_sign.data(), static_cast<int>(to_sign.size()), mac,
                         oss.access_key_secret.data(),
                         static_cast<int>(oss.access_key_secret.size()));
    return UTILS::KivoBase64Encode(mac, sizeof(mac));
}

std::string MakeOssUrl(const std::string& scheme, const OSS& oss) {
    return scheme + "://" + oss.bucket_name + "." + oss.end_point + "/" + oss.object_name;
}

std::vector<std::string> MakeOssHeaders(const OSS& oss, const std::string& date) {
    return {
        "Date: " + date,
        std::string("Content-Type: ") + kContentType,
        "Authorization: OSS " + oss.access_key_id + ":" + MakeOssSign(oss, date),
        "x-oss-security-token: " + oss.security_token,
    };
}

}  // namespace UPLOAD
}  // namespace KIVO
