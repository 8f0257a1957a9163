// Serialising and merging rapidjson documents.
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "base/base_export.h"

namespace KIVO {
namespace UTILS {

// The compact text of the document (no spaces or line breaks).
KIVO_BASE_API std::string GetDocBuffer(rapidjson::Document& doc);
// The same; a null pointer gives an empty text.
KIVO_BASE_API std::string GetDocBuffer(rapidjson::Document* doc);
// The compact text of any value.
KIVO_BASE_API std::string GetValueBuffer(const rapidjson::Value& value);

// Merges the members of `source` into `target`, copying with `allocator`
// (the target document's): a missing member is appended; an object merges
// into an object member; an array's elements are appended to an array
// member; any other value, or a value whose kind differs from the target
// member's, replaces the member with a copy. Nothing happens unless both
// are objects. `source` is left unchanged; it must not be part of `target`.
KIVO_BASE_API void mergeObjects(rapidjson::Value& target,
                                rapidjson::Value& source,
                                rapidjson::Document::AllocatorType& allocator);

}  // namespace UTILS
}  // namespace KIVO
