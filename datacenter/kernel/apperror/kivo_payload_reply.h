// Reading a reply of the requests whose service codes 0, 17, 22, 10010 and
// 10013 all carry a payload (the configuration request and the conference
// requests of the older class interface).
//
// Logs one line per outcome under `name`: the transport failure, "failed to
// decrypted", "json result invalid", the session codes ("json ret code = ..."),
// "receive content" (info) for the payload codes, "json ret code != 0" for the
// rest. Bodies are logged with their secrets masked. The caller runs the
// application-error rule for a session code. Pure apart from logging; any
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"

namespace KIVO {

struct PayloadReply {
    // The transport's mapping, -103 for an unreadable reply, else "ret"."code".
    int code = -103;
    // "ret"."code" is a payload code: `reply` is the decrypted reply.
    bool carries_payload = false;
    // "ret"."code" is a session code (1, 13, 14, 15, 19, 20, 21).
    bool session_code = false;
    UTILS::KivoJsonParser reply;
};

PayloadReply ReadPayloadReply(const char* name,
                              uint32_t seq,
                              uint32_t net_seq,
                              uint32_t error,
                              const std::shared_ptr<std::string>& body);

}  // namespace KIVO
