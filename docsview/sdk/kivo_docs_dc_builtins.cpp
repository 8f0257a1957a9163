// The built-in values that the data centre's shared code reads, answered
// from this library's own set: its copy of that code runs with this
// library's keys, never the data centre's.
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "docsview/sdk/kivo_docs_builtins.h"

namespace KIVO {

std::shared_ptr<const KivoHallaBuiltins> Builtins() {
    const auto docs = DocsBuiltins();
    auto b = std::make_shared<KivoHallaBuiltins>();
    b->storage_raw_key_number = docs->storage_raw_key_number;
    b->storage_raw_iv_table = docs->storage_raw_iv_table;
    b->storage_hex_iv = docs->storage_hex_iv;
    b->general_body = {docs->body_key_head, docs->body_key_tail, docs->body_iv_head,
                       docs->body_iv_tail};
    b->global_room_body = {docs->room_body_key_head, docs->room_body_key_tail,
                           docs->room_body_iv_head, docs->room_body_iv_tail};
    b->db_store_key = docs->db_store_key;
    b->db_default_key = docs->db_default_key;
    return b;
}

}  // namespace KIVO
