// Records of the network detector's probes, shared by the detector and the
// connection layer's facade (which passes them through without reading them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KIVO {
namespace CONNECTION {

struct KivoDetectMessage {
    std::string payload;
    uint32_t number = 0;
};

struct KivoDetectItem {
    int32_t code = 0;
    int64_t send_time_ms = 0;
    int64_t recv_time_ms = 0;
    std::string payload;
};

struct KivoNetDetectRequest {
    std::string target;
    bool use_dns_module = false;
    int32_t port = 0;
    int32_t connect_timeout_ms = 0;
    int32_t report_tag = 0;
    bool need_report = false;
    std::vector<KivoDetectMessage> messages;
};

struct KivoHttpDetectRequest {
    std::string url;
    bool use_dns_module = false;
    std::string host;
    int32_t port = 0;
    int32_t timeout_ms = 0;
    std::string body;
    bool post_json = false;
    bool need_report = false;
};

struct KivoNetDetectResult {
    uint32_t request_id = 0;
    int32_t error_code = 0;
    std::string ip;
    int32_t port = 0;
    int64_t cost_ms = 0;
    int64_t start_time_ms = 0;
    int64_t end_time_ms = 0;
    int64_t dns_begin_ms = 0;
    int64_t dns_end_ms = 0;
    std::vector<KivoDetectItem> items;
};

struct KivoDetectReportInfo {
    uint32_t detect_type = 0;
    int32_t report_tag = 0;
    int32_t error_code = 0;
    std::string key;
    std::string ip;
    int32_t port = 0;
    int64_t start_time_ms = 0;
    int64_t end_time_ms = 0;
    int64_t dns_begin_ms = 0;
    int64_t dns_end_ms = 0;
};

}  // namespace CONNECTION
}  // namespace KIVO
