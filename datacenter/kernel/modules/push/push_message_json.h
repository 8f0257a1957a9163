// Pushed messages as the JSON handed to the host application. Message texts
// come from the push service and are untrusted: the writer escapes them.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace protocol {
class PushMessage;
}

namespace KIVO {

// Appends {"message_id","content_type","title","author","content",
// "create_time"} (in that order) to `array`, which must be a JSON array.
void AddMessage(const protocol::PushMessage& message,
                rapidjson::Value& array,
                rapidjson::Document::AllocatorType& allocator);

// Compact JSON text of a value.
std::string PushJsonText(const rapidjson::Value& value);

}  // namespace KIVO
