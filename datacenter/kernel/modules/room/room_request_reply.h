// Reading a room-service reply: the stages of the result step that do not
// deliver. Each is callable on its own so operations with a result step of
// their own (attend, the older class interface) share the same rules.
//
// ReadRoomReply maps transport errors (the configuration request's mapping,
// ConfigTransportResult), decrypts with the general body key, parses and reads
// "ret"."code" and "ret"."message", logging each failure under the operation's
// tag. Bodies are logged masked (secrets blanked) or, when still enciphered,
// by length only. Pure apart from logging; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"

namespace KIVO {

struct RoomReplyOutcome {
    // "ret"."code" was 0 (or absent): `reply` holds the decrypted document.
    bool success = false;
    // The transport reported an error or no body: `code` is its mapping.
    bool transport_failed = false;
    uint32_t transport_error = 0;
    int code = -103;
    std::string message = "error";
    // The decrypted reply; valid once it parsed with a "ret".
    UTILS::KivoJsonParser reply;
};

// How a reply's failures are written to the log. The live room names no
// body when decryption fails, logs its soft codes (17, 22, 10010, 10013)
// as received content at info level and leaves the session codes to
// RoomAppErrorStep's line; the other modules keep the large room's texts.
enum class RoomReplyLog { kRoom, kLiveRoom };

RoomReplyOutcome ReadRoomReply(const std::string& tag,
                               uint32_t seq,
                               uint32_t net_seq,
                               uint32_t error,
                               const std::shared_ptr<std::string>& body,
                               RoomReplyLog log = RoomReplyLog::kRoom);

// The transport's error as a library code: -102 for the transfer failures,
// -107 for the frequency limit, else -101 (also for 0 without a body).
int RoomTransportResult(uint32_t error);

// The application-error step: for a reply (no transport failure) whose code
// is one of the session codes (1, 13, 14, 15, 19, 20, 21), logs and runs the
// library's application-error rule, which may turn the code into -101.
// Call on "halladc_mt".
void RoomAppErrorStep(const std::string& tag,
                      uint32_t seq,
                      uint32_t net_seq,
                      RoomReplyOutcome& outcome);

// {"ret":{"code":..,"message":..}} of a failed outcome: the library's message
// for a transport error, else the outcome's message ("error" for a reply
// without a body).
std::string RoomErrorResult(const RoomReplyOutcome& outcome);

// A body text as it may be logged: masked JSON, or its length when it is
// the {"s": ...} envelope (its key ships with every client).
std::string RoomLoggableBody(const std::string& body);

}  // namespace KIVO
