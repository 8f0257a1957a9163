// Writing variant maps into rapidjson documents.
//
// Held types written: int, unsigned int, long long, unsigned long long (and
// long / unsigned long, which are the 64-bit integer types of this platform),
// bool, std::string, nested VariantMap and std::vector of VariantMap
// everywhere; std::list of VariantMap in maps only; kivo::strutf8 and
// std::vector<unsigned long long> in a top-level map only. Any other entry is
// left out. Reentrant; the document's root must be an object.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "base/string/kivo_strutf8.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

// Appends every entry in key order; true when none was left out.
bool AddMembers(rapidjson::Document& doc, const VariantMap& map);
// Appends one member; always true (an unsupported value is left out).
bool AddMembers(rapidjson::Document& doc, const VariantPair& pair);
// Appends the entries of a nested map to an object value.
void AddValues(rapidjson::Value& value, const VariantMap& map, rapidjson::Document& doc);
// The compact text of the document.
kivo::strutf8 GetStringFromJson(rapidjson::Document& doc);

}  // namespace KIVO
