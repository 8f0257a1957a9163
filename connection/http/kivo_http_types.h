// The records of an HTTP request: its options and the result handed to its
// completion. Plain values; a context is filled on the HTTP module's task and
// handed over whole to the completion.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "connection/dns/kivo_dns_data.h"

namespace KIVO {
namespace CONNECTION {

// Per-try timing of a request sent through the net agent (agent's record).
struct NetAgentCollectedData;

struct HttpRequestConfig {
    // With no known address for the host, let libcurl resolve it; otherwise
    // such a request ends with 1102003.
    bool allow_host_fallback = true;
    bool priority_low = false;
    // Hand the response headers back on status 200.
    bool keep_headers = false;
    // Attempts in all, the first included.
    uint32_t max_tries = 1;
};

struct HttpAttemptData {
    std::string url;
    int64_t start_time = 0;
    int64_t end_time = 0;
    std::string connect_ip;
    std::string primary_ip;
    double dns_time = 0;
    double connect_time = 0;
    double app_connect_time = 0;
    double pre_transfer_time = 0;
    double start_transfer_time = 0;
    double total_time = 0;
    double upload_speed = 0;
    double download_speed = 0;
    double upload_bytes = 0;
    double download_bytes = 0;
    double upload_content_length = 0;
    double download_content_length = 0;
    std::string local_ip;
    uint16_t local_port = 0;
    int32_t curl_code = 0;
    int32_t status = 0;
    bool force_new_connection = false;
};

struct HttpCollectedData {
    // The URL of the first preparation, query included.
    std::string url;
    std::vector<HttpAttemptData> attempts;
    std::vector<DNSData> dns_results;
};

struct HttpContext {
    uint32_t seq = 0;
    uint32_t error = 0;
    int64_t status = 200;
    std::string text;
    std::shared_ptr<std::string> headers;
    std::shared_ptr<std::string> body;
    int64_t start_time = 0;
    int64_t end_time = 0;
    std::shared_ptr<HttpCollectedData> collected_data;
    // Filled by the net agent's requests only.
    std::shared_ptr<NetAgentCollectedData> agent_data;
};

}  // namespace CONNECTION
}  // namespace KIVO
