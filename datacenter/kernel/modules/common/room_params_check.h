// The params check of the room modules' handlers that build their bodies by
// merging fields into the caller's JSON: such a body can only be an object.
// Thread-safe (no state).
#pragma once

#include <string>

namespace KIVO {

// Empty `params` pass; otherwise they must be valid JSON and, when
// `object_only`, a JSON object.
bool RoomParamsValid(const std::string& params, bool object_only);

}  // namespace KIVO
