// Serializes a message into *body only when the whole serialization succeeds.
#pragma once

#include <string>

#include <google/protobuf/message_lite.h>

namespace KIVO {
namespace CONNECTION {

inline bool SerializeAccessHubBody(const google::protobuf::MessageLite& message,
                                   std::string* body) {
    std::string out;
    if (body == nullptr || !message.SerializeToString(&out))
        return false;
    body->swap(out);
    return true;
}

}  // namespace CONNECTION
}  // namespace KIVO
