#include "datacenter/kernel/modules/share/kivo_halla_share_cache.h"

namespace KIVO {
namespace {

template <class T>
bool Store(const UTILS::KivoJsonParser& json, const char* key, T& field) {
    if (!json.HasMember(key))
        return false;
    T value = static_cast<T>(json[key]);
    if (value == field)
        return false;
    field = value;
    return true;
}

}  // namespace

VariantMap GenerateShareJson(const KivoHallaShareCache::Share& share) {
    VariantMap map;
    map["create_time"] = share.create_time;
    map["creator_id"] = share.creator_id;
    map["creator_name"] = share.creator_name;
    map["id"] = share.id;
    map["meta_data"] = share.meta_data;
    map["sheet_index"] = share.sheet_index;
    map["title"] = share.title;
    map["type"] = share.type;
    map["video_play_state"] = share.video_play_state;
    return map;
}

bool UpdateShareFromJson(KivoHallaShareCache::Share& share, const UTILS::KivoJsonParser& json) {
    bool changed = false;
    changed |= Store(json, "id", share.id);
    changed |= Store(json, "title", share.title);
    changed |= Store(json, "meta_data", share.meta_data);
    changed |= Store(json, "type", share.type);
    changed |= Store(json, "creator_id", share.creator_id);
    changed |= Store(json, "creator_name", share.creator_name);
    changed |= Store(json, "create_time", share.create_time);
    changed |= Store(json, "sheet_index", share.sheet_index);
    changed |= Store(json, "video_play_state", share.video_play_state);
    return changed;
}

}  // namespace KIVO
