/*
 * Collects named values in a sorted map and writes them out as one JSON object, each with the kind
 * it was set with. The map gives the name order whatever the order of the Set calls, and setting a
 * name again replaces both its value and its kind.
 */
#include "datacenter/kernel/upload/upload_fields.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace KIVO {
namespace UPLOAD {

void UploadFields::SetInt(const std::string& name, int64_t value) {
    Value v;
    v.kind = Value::kInt;
    v.i = value;
    values_[name] = v;
}

void UploadFields::SetUint(const std::string& name, uint64_t value) {
    Value v;
    v.kind = Value::kUint;
    v.u = value;
    values_[name] = v;
}

void UploadFields::SetText(const std::string& name, const std::string& value) {
    Value v;
    v.kind = Value::kText;
    v.text = value;
    values_[name] = v;
}

// SetText("b", "x") followed by SetInt("a", -1) gives {"a":-1,"b":"x"}; with nothing set the
// result is {}.
std::string UploadFields::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : values_) {
        writer.Key(entry.first.c_str(), static_cast<rapidjson::SizeType>(entry.first.size()));
        switch (entry.second.kind) {
            case Value::kInt:
                writer.Int64(entry.second.i);
                break;
            case Value::kUint:
                // Kept apart from the signed case so that values above the int64_t maximum are not
                // written as negative numbers.
                writer.Uint64(entry.second.u);
                break;
            case Value::kText:
                writer.String(entry.second.text.c_str(),
                              static_cast<rapidjson::SizeType>(entry.second.text.size()));
                break;
        }
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace UPLOAD
}  // namespace KIVO
