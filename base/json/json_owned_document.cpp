#include "base/json/json_owned_document.h"

namespace KIVO {
namespace UTILS {
namespace {

// The pool is declared first so that it outlives the document using it.
struct OwnedDocument {
    explicit OwnedDocument(std::size_t chunk_bytes) : pool(chunk_bytes), doc(&pool) {}

    rapidjson::MemoryPoolAllocator<> pool;
    rapidjson::Document doc;
};

}  // namespace

std::shared_ptr<rapidjson::Document> MakeOwnedDocument(std::size_t chunk_bytes) {
    auto owned = std::make_shared<OwnedDocument>(chunk_bytes);
    return std::shared_ptr<rapidjson::Document>(owned, &owned->doc);
}

}  // namespace UTILS
}  // namespace KIVO
