// Bodies of HTTP requests over the link (type 4) and of their outcomes
// (types 5 and 6). Builders leave *body untouched and return false when
// nothing can be sent; readers return false for a body that does not parse.
// Pure; safe on any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "connection/agent/kivo_net_agent_types.h"

namespace KIVO {
namespace CONNECTION {

struct AccessHubHttpRequestInput {
    // Its user id, service, path, headers and body are sent.
    NetAgentHttpRequest request;
    // 0 post, 1 get; any other value is sent as an empty method name.
    int32_t method = 0;
    // Made afresh for every try.
    std::string request_id;
    // The HTTP access text of the current dispatch result.
    std::string access_text;
};

// Fields 2 to 10 and 12 are always present; headers go in ascending byte
// order of name. Fails only for an empty request id.
bool BuildHttpRequestBody(const KivoAppInfo& app_info,
                          const AccessHubHttpRequestInput& input,
                          std::string* body);

struct AccessHubHttpResponse {
    int32_t status_code = 0;
    // In the order the hub sent them; a repeated name keeps every value.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};
bool ReadHttpResponse(const std::string& body, AccessHubHttpResponse* response);

// The request's error for a dropped request: 5200000 + the hub's reason.
bool ReadHttpRequestDropped(const std::string& body, uint32_t* error);

}  // namespace CONNECTION
}  // namespace KIVO
