// The stages every room-service reply passes before its code is read: the
// transport's error, the general body key, the JSON and its "ret". The
// readers of the request families log each stage in their own words.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"

namespace KIVO {

enum class ServiceReplyStage {
    kTransportFailed,  // an error, or no body
    kNotDecrypted,     // not JSON, or its "s" does not decrypt
    kNoRet,            // the decrypted text is not JSON or has no "ret"
    kRetInvalid,       // "ret" is present but not a node
    kCoded,            // `code` is "ret"."code"
};

struct ServiceReply {
    ServiceReplyStage stage = ServiceReplyStage::kTransportFailed;
    int code = 0;
    std::string plain;  // the decrypted text (from kNoRet on)
    UTILS::KivoJsonParser reply;
    UTILS::KivoJsonParser ret;
};

ServiceReply ParseServiceReply(uint32_t error, const std::shared_ptr<std::string>& body);

}  // namespace KIVO
