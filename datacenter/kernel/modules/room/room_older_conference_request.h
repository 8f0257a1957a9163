// One conference request of the "/room" module's class interface: the
// request job, reply step and result step that every member of the family
// shares. The operation fills the record and says how its result operation
// is called; the result operation runs exactly once, on "halladc_mt".
//
// The module must outlive its requests (it lives as long as the library).
#pragma once

#include <functional>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {
namespace room_older {

struct ConferenceCall {
    const char* name;  // begins the request and result log lines
    const char* path;  // conference path, without a leading "/"
    bool log_content;  // the "<name>, seq: %u, content: %s" line
    // Calls the result operation. `reply` is the decrypted reply when the
    // service code is one that carries a payload (0, 17, 22, 10010, 10013),
    // else null.
    std::function<void(unsigned seq, int code, const UTILS::KivoJsonParser* reply)> finish;
};

// Builds the encrypted body of `fields` (with "common_data") on the
// caller's thread and runs the request job on "halladc_mt" (at once when
// already there). Returns seq.
unsigned SendConferenceRequest(unsigned seq, VariantMap fields, ConferenceCall call);

// The user ID text the conference requests send as "tmp_uid".
std::string ConferenceUserId();

}  // namespace room_older
}  // namespace KIVO
