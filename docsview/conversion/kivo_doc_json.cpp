#include "docsview/conversion/kivo_doc_json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace KIVO {

const rapidjson::Value* JsonMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

namespace {

template <typename T>
T Truncated(double v) {
    if (!std::isfinite(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<T>::lowest()) ||
        v >= static_cast<double>(std::numeric_limits<T>::max()))
        return 0;
    return static_cast<T>(v);
}

}  // namespace

int32_t JsonInt32(const rapidjson::Value* value) {
    if (!value)
        return 0;
    if (value->IsInt())
        return value->GetInt();
    if (value->IsDouble())
        return Truncated<int32_t>(value->GetDouble());
    if (value->IsString()) {
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(value->GetString(), &end, 10);
        if (end == value->GetString() || errno != 0 || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return 0;
        return static_cast<int32_t>(v);
    }
    return 0;
}

uint32_t JsonUint32(const rapidjson::Value* value) {
    if (!value)
        return 0;
    if (value->IsUint())
        return value->GetUint();
    if (value->IsDouble())
        return Truncated<uint32_t>(value->GetDouble());
    return 0;
}

uint64_t JsonUint64(const rapidjson::Value* value) {
    if (!value)
        return 0;
    if (value->IsUint64())
        return value->GetUint64();
    if (value->IsDouble())
        return Truncated<uint64_t>(value->GetDouble());
    return 0;
}

double JsonDouble(const rapidjson::Value* value) {
    return value && value->IsNumber() ? value->GetDouble() : 0.0;
}

int32_t JsonNumberInt32(const rapidjson::Value* value) {
    return Truncated<int32_t>(JsonDouble(value));
}

std::string JsonText(const rapidjson::Value* value) {
    if (!value || !value->IsString())
        return std::string();
    return std::string(value->GetString(), value->GetStringLength());
}

std::vector<std::string> JsonTexts(const rapidjson::Value* value) {
    std::vector<std::string> out;
    if (!JsonIsArray(value))
        return out;
    for (const auto& element : value->GetArray()) {
        if (element.IsString())
            out.emplace_back(element.GetString(), element.GetStringLength());
    }
    return out;
}

}  // namespace KIVO
