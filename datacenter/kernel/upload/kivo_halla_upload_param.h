// KIVO::UploadParam: the record of one log or crash upload, shared by every
// step and job of that upload (it dies with the last one). KIVO::OSS: the
// temporary object-storage credentials of one upload, kept in memory only.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

// Upload types.
constexpr int kUploadTypeLog = 0;
constexpr int kUploadTypeFeedback = 1;
constexpr int kUploadTypeAndroidCrash = 2;
constexpr int kUploadTypeIosCrash = 3;
constexpr int kUploadTypePcCrash = 4;

struct UploadParam {
    int32_t type = kUploadTypeLog;
    uint32_t seq = 0;
    std::string zip_path;
    std::string zip_name;  // without ".zip"; generated when empty
    std::string add_to_name;
    std::string check_info_path;
    std::string app_id;
    std::string device_id;
    std::string account;
    std::string product_id;
    std::string user_id;
    std::string app_version;
    std::string con_token_id;
    std::string app_sign;
    std::string app_name;
    std::string error_content;
    std::string system_version;
    // The pending-upload text this record was read from: the file is removed
    // only while it still holds exactly this text.
    std::string check_info_text;
};

struct OSS {
    std::string end_point;
    std::string access_key_id;
    std::string access_key_secret;
    std::string security_token;
    std::string bucket_name;
    std::string object_name;

    bool IsComplete() const {
        return !end_point.empty() && !access_key_id.empty() && !access_key_secret.empty() &&
               !security_token.empty() && !bucket_name.empty() && !object_name.empty();
    }
};

}  // namespace KIVO
