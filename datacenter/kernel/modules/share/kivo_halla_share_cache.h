// KIVO::KivoHallaShareCache: the room's open shares and the current share as
// the share module last learnt them from the room service.
//
// A plain value held in a shared pointer by the share module; it has no lock
// because only the main task "halladc_mt" touches it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

class KivoHallaShareCache {
  public:
    struct Share {
        std::string id;
        std::string title;
        int type = 0;           // ShareContentType
        std::string meta_data;  // a JSON text carried inside a string
        unsigned long long creator_id = 0;
        std::string creator_name;
        unsigned long long create_time = 0;
        int sheet_index = 1;
        // The service's play state of a media share; 0 when it sent none.
        int video_play_state = 0;
    };
    using SharePtr = std::shared_ptr<Share>;

    std::string m_currentShareID;
    // Byte-wise ascending ids: the order in which the list is reported.
    std::map<std::string, SharePtr> m_shares;
};

// The nine keys of `share`, all present, in ascending key order when
// written.
VariantMap GenerateShareJson(const KivoHallaShareCache::Share& share);

// Stores every member of `json` (an object) that differs from its field;
// members it lacks leave their fields alone. True when a field changed.
bool UpdateShareFromJson(KivoHallaShareCache::Share& share, const UTILS::KivoJsonParser& json);

}  // namespace KIVO
