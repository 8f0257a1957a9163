#include "datacenter/kernel/modules/push/push_message_json.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "service.access.message.pb.h"

namespace KIVO {

namespace {

rapidjson::Value Text(const std::string& text, rapidjson::Document::AllocatorType& allocator) {
    return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

}  // namespace

void AddMessage(const protocol::PushMessage& message,
                rapidjson::Value& array,
                rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value item(rapidjson::kObjectType);
    item.AddMember("message_id", Text(message.messageid(), allocator), allocator);
    item.AddMember("content_type", rapidjson::Value(message.contenttype()), allocator);
    item.AddMember("title", Text(message.title(), allocator), allocator);
    item.AddMember("author", Text(message.author(), allocator), allocator);
    item.AddMember("content", Text(message.content(), allocator), allocator);
    item.AddMember("create_time", rapidjson::Value(static_cast<uint64_t>(message.createtime())),
                   allocator);
    array.PushBack(item, allocator);
}

std::string PushJsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace KIVO
