// The request pipeline of the cloud-disk family of modules ("/cloud_disk",
// "/record", and the share requests): a front-end handler that only checks
// the parameters and queues, a request job that adds the module's common
// fields, and the "/room" module's reply step (room_request_pipeline.h,
// room_request_reply.h) for everything after the send.
//
//   PostCloudDiskRequest    caller's thread: seq, parameter check, queues job
//   CloudDiskCommonFields   "halladc_mt": the fields with the token rule
//   BuildCloudDiskBody      the encrypted body (plain copy logged masked)
//   RunCloudDiskRequestJob  "halladc_mt": fields, body, send to the API name
//
// Every call started through PostCloudDiskRequest is answered exactly once
// through the router's RouteCallbck, under the API name as called, from
// "halladc_mt" (also before Init and after UnInit: the transport refuses).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

// What the jobs of one call hold.
struct CloudDiskCall {
    RoomRequest request;           // seq, API name as called, parameter text
    UTILS::KivoJsonParser params;  // the parse of the text; not valid for ""
};

using CloudDiskJob = std::function<void(const CloudDiskCall& call)>;

// The front-end handler: returns a fresh seq at once. An empty text or a
// JSON object queues `job` on "halladc_mt"; anything else (also JSON that is
// not an object, which cannot carry the fields) is logged "API ERROR Invalid
// Params, ..." and answered -2 "invalid params", nothing sent. Any thread.
uint32_t PostCloudDiskRequest(const std::string& api, const std::string& params, CloudDiskJob job);

// The caller's "sdk_token" when it is a non-empty text, else "".
std::string CallerSdkToken(const UTILS::KivoJsonParser& params);

// "meeting_id" and "room_id" (the conference id as text), "uid", "pid",
// "secret_id", "app_id", "verify_type" 3, "device_id", and the settings'
// "sdk_token" only when the caller sent no token of its own and the
// settings hold one. Empty without the singleton. Call on "halladc_mt".
VariantMap CloudDiskCommonFields(const UTILS::KivoJsonParser& params);

// The parameters with `fields` and "common_data" (for seq), encrypted under
// the general body key as {"s": hex}; with `log` the plain body is logged
// with its secrets blanked. "" when the parameters are not an object.
std::string BuildCloudDiskBody(uint32_t seq,
                               const std::string& params,
                               VariantMap& fields,
                               bool log);

// The request job of an operation that passes its reply on whole: common
// fields, logged body, POST to the API name; the reply is answered by the
// room pipeline's rules with `log_label` opening its lines.
void RunCloudDiskRequestJob(const CloudDiskCall& call, const std::string& log_label);

}  // namespace KIVO
