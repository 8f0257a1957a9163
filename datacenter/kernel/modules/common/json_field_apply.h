// Applies one member of a JSON object to a record field, for the room
// caches' record updates. Not thread-safe beyond its arguments.
#pragma once

#include "base/json/kivo_json_parser.h"

namespace KIVO {

// An absent `key` leaves `field` alone; a present one is converted to T and
// stored, setting `changed` when the value differs.
template <class T>
void ApplyJsonField(const UTILS::KivoJsonParser& json, const char* key, T& field, bool& changed) {
    if (!json.HasMember(key))
        return;
    const T value = static_cast<T>(json[key]);
    if (value != field) {
        field = value;
        changed = true;
    }
}

}  // namespace KIVO
