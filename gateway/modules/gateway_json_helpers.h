// JSON helpers of the room modules. Pure; any thread.
#pragma once

#include <memory>
#include <string>

#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

// The base object (empty text: {}) with every map entry appended, compact.
// An empty map, or a base text that is not a JSON object, gives "".
std::shared_ptr<std::string> ConvertVariantMapToJSON(const std::string& base,
                                                     const VariantMap& map);

}  // namespace KIVO
