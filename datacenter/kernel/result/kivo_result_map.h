// The "ret" object of an answer as a variant map, to which a module adds
// "data" before serialising: {"ret": {"code": int, "message": std::string}}.
// Pure; any thread.
#pragma once

#include <string>

#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

VariantMap BuildRetJson(int code);
VariantMap BuildRetJson(int code, const std::string& message);

}  // namespace KIVO
