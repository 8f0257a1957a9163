// KIVO::KivoHallaLargeRoomCache: what the large-room module knows of the
// current large room: the room record, the local user's own record (a record
// of its own, not the attendee-map entry of the same uid), the attendees by
// uid and the index of online users with its entity count.
//
// The record operations apply the members present in a JSON object (a
// present member that does not fit its field reads as 0 or "") and write
// records back as ordered variant maps. Not thread-safe: the module uses it
// on "halladc_mt" only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_rax.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

class KivoHallaLargeRoomCache {
  public:
    struct Room {
        uint64_t room_id = 0;
        int room_mode = 1;
        int allow_turn_on_mic = 0;
        int allow_turn_on_camera = 0;
        int allow_chat = 0;
        int allow_raise_hand = 0;
        int wait = 1;
        int camera = 0;
        int mic = 0;
        int sync_video_layout = 0;
        int video_layout_type = 0;
        int64_t speaker_uid = 0;
        int locked = 0;
        int status = 0;
        int64_t status_ch_time = 0;
    };
    struct Attendee {
        uint64_t uid = 0;
        std::string nick_name;
        int role = 0;
        int camera = 1;
        int mic = 1;
        int wait = 1;
        int can_share = 1;
        int can_draw = 1;
        int64_t login_timestamp = 0;
        int64_t onstage_timestamp = 0;
        int onstage_state = 1;
        int allow_chat = 1;
    };
    using AttendeeMap = std::map<uint64_t, std::shared_ptr<Attendee>>;

    KivoHallaLargeRoomCache()
        : m_pRoom(std::make_shared<Room>()),
          m_pSelf(std::make_shared<Attendee>()),
          m_pOnlineIndex(std::make_shared<KivoHallaRax>()) {}

    const std::shared_ptr<Room> m_pRoom;
    const std::shared_ptr<Attendee> m_pSelf;
    AttendeeMap m_attendees;
    const std::shared_ptr<KivoHallaRax> m_pOnlineIndex;
    uint64_t m_onlineUserCount = 0;
    // Users the online-list pages delivered (indexed or not: a user without a
    // name cannot be), less those removed since; the next "page_start".
    uint64_t m_onlineReceivedCount = 0;
    // "ret"."timestamp" of the last online-list page read (0: none given).
    uint64_t m_onlineListTimestamp = 0;
};

// True when a stored value changed.
bool UpdateRoomFromJson(KivoHallaLargeRoomCache::Room& room, const UTILS::KivoJsonParser& json);
bool UpdateAttendeeFromJson(KivoHallaLargeRoomCache::Attendee& attendee,
                            const UTILS::KivoJsonParser& json);
// Merges a user object as the attendee-list rules want it: absent members
// fall back to their defaults and the rights members always count as a
// change when present. Keeps uid and login_timestamp. Returns the count.
int MergeUserObject(KivoHallaLargeRoomCache::Attendee& attendee, const UTILS::KivoJsonParser& json);
VariantMap TransRoomToMap(const KivoHallaLargeRoomCache::Room& room);
VariantMap TransAttendeeToMap(const KivoHallaLargeRoomCache::Attendee& attendee);
// The notification type of a user role (32: 2, 4: 3, 2: 4, others 1).
int RoleToType(int role);

}  // namespace KIVO
