// Readers of a JSON object's members as the relay's and the rooms' messages
// use them: the value when the member has the type asked for, else the
// fallback.
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace kivo {
namespace strata {

std::string JsonStr(const rapidjson::Value& object, const char* key);
// Integers of either sign and booleans (1 or 0).
long long JsonInt(const rapidjson::Value& object, const char* key, long long fallback = 0);
unsigned long long JsonUint(const rapidjson::Value& object, const char* key);
// A finite number.
double JsonDouble(const rapidjson::Value& object, const char* key, double fallback = 0);

}  // namespace strata
}  // namespace kivo
