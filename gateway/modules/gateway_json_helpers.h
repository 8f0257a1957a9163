// JSON helpers of the room modules. Pure; any thread.
#pragma once

#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

// The base object (empty text: {}) with every map entry appended, compact.
// An empty map, or a base text that is not a JSON object, gives "".
std::shared_ptr<std::string> ConvertVariantMapToJSON(const std::string& base,
                                                     const VariantMap& map);

// The text of a string member; empty when absent or not a string.
std::string TextMember(const UTILS::KivoJsonParser& json, const char* name);

}  // namespace KIVO
