// The request shape shared by the room-family modules ("/im", "/misc",
// "/plugin" and the twin room modules), on top of the "/room" module's
// request pipeline (room_request_pipeline.h, room_request_reply.h), whose
// common fields, body builder, reply reading and delivery they use as they
// are. What differs is here:
//   RoomFamilyExecute       the handler: any valid JSON passes (the body
//                           builder refuses what is not an object), and the
//                           refusal line names the handler;
//   SendRoomFamilyRequest   the common reply step with a follow-up after a
//                           failure answer (the twin rooms end the room on
//                           20075 and 20043);
//   RoomFamilySend          the send with the hop back to "halladc_mt", for
//                           replies an operation reads its own way.
//
// Threads: RoomFamilyExecute runs on the caller's thread and only queues;
// everything else on the main task "halladc_mt". Every request started
// through RoomFamilyExecute is answered exactly once through the router's
// RouteCallbck, also before Init and after UnInit (the transport refuses and
// the refusal is answered).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/string/kivo_strutf8.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"

namespace KIVO {

// Takes a seq; an empty or valid JSON `params` queues job(seq) on the main
// task, anything else logs "API ERROR Invalid Params, ..." under `function`
// and answers -2 "invalid params" for `api`. Returns seq at once.
uint32_t RoomFamilyExecute(const char* function,
                           const std::string& api,
                           const std::string& params,
                           std::function<void(uint32_t seq)> job);

// RoomFamilyExecute, except that a call made on the main task runs job(seq)
// before it returns, so an internal caller's request is under way by then.
uint32_t RoomFamilyRun(const char* function,
                       const std::string& api,
                       const std::string& params,
                       std::function<void(uint32_t seq)> job);

// The room pipeline's result description (log tag, success and failure steps).
using RoomFamilyResultSpec = RoomResultSpec;

// Sends `body` to `path` (empty: the API name) and answers the reply by the
// common rules of room_request_reply.h, then runs `after_failure`.
void SendRoomFamilyRequest(const RoomRequest& request,
                           const std::string& path,
                           const std::string& body,
                           const RoomFamilyResultSpec& spec);

// The transport's view of one reply: (network seq, body or null, error).
using RoomFamilyReplyJob =
    std::function<void(uint32_t net_seq, std::shared_ptr<std::string> body, uint32_t error)>;

// POSTs `body` to `path` on the main API domain; `reply` runs once, on the
// main task. An empty path or body is refused at once (error 4294967294).
void RoomFamilySend(const std::string& path, const kivo::strutf8& body, RoomFamilyReplyJob reply);

}  // namespace KIVO
