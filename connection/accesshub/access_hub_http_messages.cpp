#include "connection/accesshub/access_hub_http_messages.h"

#include "accesshub.pb.h"
#include "connection/accesshub/access_hub_body.h"
#include "connection/accesshub/access_hub_mappings.h"

namespace KIVO {
namespace CONNECTION {

bool BuildHttpRequestBody(const KivoAppInfo& app_info,
                          const AccessHubHttpRequestInput& input,
                          std::string* body) {
    if (input.request_id.empty())
        return false;
    proto::HTTPRequest message;
    message.set_app_id(app_info.app_id);
    message.set_biz_type(static_cast<uint32_t>(app_info.biz_type));
    message.set_mode_name(AccessHubModeName(app_info.mode));
    message.set_user_id(input.request.user_id);
    message.set_request_id(input.request_id);
    message.set_access_text(input.access_text);
    message.set_service_name(input.request.service);
    message.set_path(input.request.path);
    message.set_method_name(AccessHubMethodName(input.method));
    // std::map already orders names bytewise.
    for (const auto& header : input.request.headers) {
        proto::HTTPRequest_HTTPHeader* entry = message.add_headers();
        entry->set_name(header.first);
        entry->set_value(header.second);
    }
    message.set_body(input.request.body);
    return SerializeAccessHubBody(message, body);
}

bool ReadHttpResponse(const std::string& body, AccessHubHttpResponse* response) {
    proto::HTTPResponse message;
    if (!message.ParseFromString(body))
        return false;
    response->status_code = message.status_code();
    response->headers.clear();
    for (const auto& header : message.headers())
        response->headers.emplace_back(header.name(), header.value());
    response->body = message.body();
    return true;
}

bool ReadHttpRequestDropped(const std::string& body, uint32_t* error) {
    proto::HTTPRequestDroped message;
    if (!message.ParseFromString(body))
        return false;
    *error = AccessHubDroppedRequestError(message.reason());
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
