// What the log uploader needs from the rest of the library, as one record of
// values and functions, so the uploader can be built and tested on its own.
// The library singleton fills it from the settings store, the request
// builders, the connection centre and the callback bridge.
//
// Threads: `settings` and the builders may be called on any thread; the
// transport functions are called on the main task and must deliver their
// completion on the main task, exactly once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CKIVOTaskBase;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}
class KivoHallaCallbackBridge;

// The settings the uploader reads, taken in one go.
struct UploadSettings {
    std::string log_folder;
    std::vector<std::string> uploadable_log_names;
    uint32_t upload_interval_s = 180;
    uint32_t upload_max_size_mib = 200;
    std::string app_name;
    std::string app_version;
    std::string account;
    std::string app_sign;
    std::string user_id;  // numeric user id when signed in, else the default one
    std::string con_token_id;
    std::string device_id;
    std::string info_product_id;  // app-info "product_id"
    std::string system_version;   // app-info "system_version"
    std::string storage_info;     // app-info "storage_info"
    bool test_env = false;
    bool alpha_env = false;
    int platform_type = 2;
    std::string platform_type_string = "2";
    std::string platform_name = "mac";
};

// Transport error code, shared reply body (null without one), transport seq.
using UploadPostReply =
    std::function<void(uint32_t error, std::shared_ptr<std::string> body, uint32_t net_seq)>;
// 0 for HTTP 200 without transport error, else the transport's code.
using UploadPutReply = std::function<void(uint32_t code)>;

struct KivoHallaUploadEnv {
    std::function<UploadSettings()> settings;
    // The feedback host joined with the path by one "/".
    std::function<std::string(const std::string& path)> feedback_url;
    // The encrypted request body of a field object (JSON text) plus
    // "common_data" for the seq; empty when it cannot be built.
    std::function<std::string(uint32_t seq, const std::string& fields)> build_request;
    // False when the reply does not decrypt; a plain JSON reply passes unchanged.
    std::function<bool(const std::string& body, std::string& out)> decrypt_reply;
    std::function<void(const std::string& url, const std::string& body, UploadPostReply reply)>
        direct_post;
    // PUT of the file's bytes with the header lines in order.
    std::function<void(const std::string& url,
                       const std::vector<std::string>& headers,
                       const std::string& path,
                       UploadPutReply reply)>
        direct_put;
    // The app-error rule for service codes 1, 13, 14, 15, 19, 20 and 21.
    std::function<void(uint32_t seq, int code)> notify_app_error;
    std::function<uint32_t()> next_seq;
    std::function<double()> cpu_usage;
    std::function<double()> memory_usage;
    // Slot 95 holds the host's result callback. Not owned.
    KivoHallaCallbackBridge* bridge = nullptr;
    // The main task "halladc_mt". Not owned; must outlive the uploader.
    CKIVOTaskBase* main_task = nullptr;
    // Scheme of the object-store URL; plain http is for loopback tests.
    std::string oss_scheme = "https";
    // The feedback service's application id (ten decimal digits).
    std::string feedback_app_id = "1000000001";
};

}  // namespace KIVO
