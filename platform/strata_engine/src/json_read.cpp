#include "platform/strata_engine/src/json_read.h"

#include <cmath>

namespace kivo {
namespace strata {

std::string JsonStr(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsString()
               ? std::string(member->value.GetString(), member->value.GetStringLength())
               : std::string();
}

long long JsonInt(const rapidjson::Value& object, const char* key, long long fallback) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd()) {
        return fallback;
    }
    if (member->value.IsInt64()) {
        return member->value.GetInt64();
    }
    if (member->value.IsUint64()) {
        return static_cast<long long>(member->value.GetUint64());
    }
    if (member->value.IsBool()) {
        return member->value.GetBool() ? 1 : 0;
    }
    return fallback;
}

unsigned long long JsonUint(const rapidjson::Value& object, const char* key) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsUint64() ? member->value.GetUint64() : 0;
}

double JsonDouble(const rapidjson::Value& object, const char* key, double fallback) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber()) {
        return fallback;
    }
    const double value = member->value.GetDouble();
    return std::isfinite(value) ? value : fallback;
}

}  // namespace strata
}  // namespace kivo
