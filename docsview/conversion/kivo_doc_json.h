// Readers of document-service reply members. A member that is missing or
// of another kind reads as 0, false or empty; numbers stored as integers
// are truncated toward zero; an int32 may also come as a decimal text.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace KIVO {

const rapidjson::Value* JsonMember(const rapidjson::Value& object, const char* name);
int32_t JsonInt32(const rapidjson::Value* value);
uint32_t JsonUint32(const rapidjson::Value* value);
uint64_t JsonUint64(const rapidjson::Value* value);
double JsonDouble(const rapidjson::Value* value);
// A number truncated toward zero; 0 when it does not fit an int32.
int32_t JsonNumberInt32(const rapidjson::Value* value);
std::string JsonText(const rapidjson::Value* value);
// The text elements of an array, in order; other elements are skipped.
std::vector<std::string> JsonTexts(const rapidjson::Value* value);
inline bool JsonIsArray(const rapidjson::Value* value) {
    return value && value->IsArray();
}
inline bool JsonIsObject(const rapidjson::Value* value) {
    return value && value->IsObject();
}

}  // namespace KIVO
