// Documents that carry their own memory pool sized for their content.
//
// rapidjson's default pool starts with a 64 KB chunk per document; the JSON
// reader makes a document for every member it hands out, so small pools keep
// that from dominating. The pool lives beside the document inside the one
// shared allocation: add values through doc.GetAllocator() as usual, but do
// not move or swap the document's contents into a document outside it.
#pragma once

#include <cstddef>
#include <memory>

#include <rapidjson/document.h>

namespace KIVO {
namespace UTILS {

// A null-valued document whose pool grows in chunks of `chunk_bytes`.
std::shared_ptr<rapidjson::Document> MakeOwnedDocument(std::size_t chunk_bytes);

}  // namespace UTILS
}  // namespace KIVO
