// Decoding of every document-service reply, in this order: the request
// layer's code, the body's envelope, the JSON object and its "ret", then
// "ret"."code". A reply is usable only when all of them pass and the code is
// 0; then `doc` holds the payload without "ret".
//
// Bodies are logged by length only; a usable reply is logged at debug level
// with its secrets blanked. Pure apart from logging; any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <rapidjson/document.h>

namespace KIVO {

// Larger replies are refused as unreadable.
constexpr size_t kDocMaxReplyBytes = 16u << 20;

struct DocReply {
    int32_t code = 0;
    bool usable = false;
    rapidjson::Document doc;
};

// The code a request-layer failure stands for (0 for 0).
int32_t DocLayerCode(uint32_t layerCode);
DocReply DecodeDocReply(uint32_t requestSeq,
                        uint32_t layerCode,
                        const std::shared_ptr<std::string>& body);

}  // namespace KIVO
