/*
 * Turns rapidjson values into compact text and merges one object tree into another by deep copy.
 * The document forms end in GetValueBuffer, which drives a rapidjson writer over the value, while
 * the merge recurses into nested objects with the same allocator.
 */
#include "base/json/kivo_json_document.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace KIVO {
namespace UTILS {

std::string GetValueBuffer(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string GetDocBuffer(rapidjson::Document& doc) {
    return GetValueBuffer(doc);
}

std::string GetDocBuffer(rapidjson::Document* doc) {
    return doc == nullptr ? std::string() : GetValueBuffer(*doc);
}

void mergeObjects(rapidjson::Value& target,
                  rapidjson::Value& source,
                  rapidjson::Document::AllocatorType& allocator) {
    if (!target.IsObject() || !source.IsObject()) {
        return;
    }
    for (auto member = source.MemberBegin(); member != source.MemberEnd(); ++member) {
        // Looked up afresh for each member, since AddMember may move the target's member array and
        // leave older iterators dangling. A name that occurs twice in the source meets its own
        // first copy on the second turn.
        auto existing = target.FindMember(member->name);
        if (existing == target.MemberEnd()) {
            rapidjson::Value name(member->name, allocator);
            rapidjson::Value value(member->value, allocator);
            target.AddMember(name, value, allocator);
        } else if (member->value.IsObject() && existing->value.IsObject()) {
            mergeObjects(existing->value, member->value, allocator);
        } else if (member->value.IsArray() && existing->value.IsArray()) {
            // Equal elements are not matched up: [1] merged with [1,2] gives [1,1,2].
            for (auto& element : member->value.GetArray()) {
                existing->value.PushBack(rapidjson::Value(element, allocator), allocator);
            }
        } else {
            existing->value.CopyFrom(member->value, allocator);
        }
    }
}

}  // namespace UTILS
}  // namespace KIVO
