// The request pipeline of the "/room" module: handler, request job, reply
// step and result step. Every path answers the request's seq exactly once
// through the router's RouteCallbck, under the routed API name.
//
//   PostRoomRequest        caller's thread: seq, parameter check, posts the job
//   RunRoomRequestJob      "halladc_mt": fields, encrypted body, send
//   SendRoomRequest        "halladc_mt": logs and hands a built body to the transport
//   RoomReplyStep          transport thread: re-posts to "halladc_mt"
//   RoomResultStep         "halladc_mt": read (room_request_reply.h), app-error
//                          step, success hook, one delivery
//
// Operations with their own request or result stages call the pieces they
// share. Bodies go under the general crypto index; enciphered bodies are
// logged by length only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/modules/room/room_membership_order.h"
#include "datacenter/kernel/modules/room/room_request_fields.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

// What the jobs of one request carry, by value.
struct RoomRequest {
    uint32_t seq = 0;
    std::string api;     // the routed name; results go under it
    std::string params;  // a JSON object text or empty
};

// On "ret"."code" 0: the operation's state changes; returns the text to
// deliver. Without one the decrypted reply is delivered as it is.
using RoomSuccessStep =
    std::function<std::string(const RoomRequest& request, UTILS::KivoJsonParser& reply)>;

struct RoomResultSpec {
    std::string log_tag;  // begins every line of the result step
    RoomSuccessStep on_success;
    // After a failure has been answered, with the answered code.
    std::function<void(const RoomRequest& request, int code)> after_failure;
};

// Runs once the answer of a request has been delivered, whatever it was.
using RoomAnsweredStep = std::function<void()>;

struct RoomRequestSpec {
    std::string rest_path;  // empty: the API name is the REST path
    // The kick-out style request line "<request_log_name>, seq, api, content"
    // (content by length); empty: no request line.
    std::string request_log_name;
    RoomFieldOptions fields;
    // Runs after the body is built, before it is sent (quit's reset).
    std::function<void(const RoomRequest&)> before_send;
    RoomResultSpec result;
};

// Empty, or a JSON object text. Other JSON (arrays, numbers, texts) cannot
// carry the library's fields, so it is refused like text that is not JSON.
bool IsRoomParams(const std::string& params);

// The handler: a fresh seq, returned at once. Refused parameters are answered
// -2 "invalid params" (logged under `handler`, nothing sent); otherwise
// RunRoomRequestJob runs on "halladc_mt", in its turn of `order` when one is
// given. Any thread; `order` outlives the request.
uint32_t PostRoomRequest(const char* handler,
                         const std::string& api,
                         const std::string& params,
                         const RoomRequestSpec& spec,
                         RoomMembershipOrder* order = nullptr);

// The request job: common fields, body, before_send, send. "halladc_mt".
void RunRoomRequestJob(const RoomRequest& request,
                       const RoomRequestSpec& spec,
                       RoomAnsweredStep answered = nullptr);

// The encrypted body of the parameters with `fields` (and "common_data");
// empty when it cannot be built.
std::string BuildRoomRequestBody(const RoomRequest& request, VariantMap& fields);

// Hands `body` to the transport on `path` (empty: the API name) with the reply
// step of `result`. With a non-empty `request_log_name` the request line is
// logged first. An empty body is answered by the transport (-101).
// `answered` runs after the result's delivery.
void SendRoomRequest(const RoomRequest& request,
                     const std::string& path,
                     const std::string& request_log_name,
                     const std::string& body,
                     const RoomResultSpec& result,
                     RoomAnsweredStep answered = nullptr);

// The transport's reply function for `request`: runs RoomResultStep on
// "halladc_mt" (at once when already there).
HttpReplyCallback RoomReplyStep(const RoomRequest& request,
                                const RoomResultSpec& result,
                                RoomAnsweredStep answered = nullptr);

// Reads the reply, runs the application-error step and the success hook,
// delivers exactly one result, then runs `answered`. "halladc_mt".
void RoomResultStep(const RoomRequest& request,
                    const RoomResultSpec& result,
                    uint32_t net_seq,
                    const std::shared_ptr<std::string>& body,
                    uint32_t error,
                    const RoomAnsweredStep& answered = nullptr);

// The router's RouteCallbck for (seq, api, json); nothing without a router.
void DeliverRoomResult(uint32_t seq, const std::string& api, const std::string& json);

}  // namespace KIVO
