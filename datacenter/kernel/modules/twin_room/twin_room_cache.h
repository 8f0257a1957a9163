// KIVO::TwinRoomCache: a room module's copy of the room as the service last
// told it: the room record, the local user's own record (a record of its
// own, not the attendee-map entry of the same uid) and the attendees by uid.
//
// The record operations apply the members present in a JSON object to a
// record (a present member that does not fit its field reads as 0 or "";
// absent members are left alone) and write records back as ordered variant
// maps. Not thread-safe: the owning module uses it on "halladc_mt" only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

class TwinRoomCache {
  public:
    struct Room {
        uint64_t room_id = 0;
        int room_mode = 1;
        int allow_turn_on_mic = 0;
        int allow_turn_on_camera = 0;
        int allow_chat = 0;
        int wait = 1;
        int camera = 0;
        int mic = 0;
        int sync_video_layout = 0;
        int video_layout_type = 0;
        int64_t speaker_uid = 0;
        int locked = 0;
        int status = 0;
    };
    struct Attendee {
        explicit Attendee(int default_can_draw) : can_draw(default_can_draw) {}
        uint64_t uid = 0;
        std::string nick_name;
        int role = 0;
        int camera = 0;
        int mic = 0;
        int wait = 1;
        int can_share = 0;
        int can_draw;
        int64_t login_timestamp = 0;
        // The login the user list told of. A status notice may bring a newer
        // one before the list tells that the member left and came back.
        int64_t listed_login = 0;
    };
    using AttendeeMap = std::map<uint64_t, std::shared_ptr<Attendee>>;

    explicit TwinRoomCache(int default_can_draw)
        : room(std::make_shared<Room>()),
          user(std::make_shared<Attendee>(default_can_draw)),
          default_can_draw_(default_can_draw) {}

    // A record at the module's defaults, filled from `json`.
    std::shared_ptr<Attendee> NewAttendee(const UTILS::KivoJsonParser& json) const;

    const std::shared_ptr<Room> room;
    const std::shared_ptr<Attendee> user;
    AttendeeMap attendees;

  private:
    int default_can_draw_;
};

// True when a stored value changed.
bool UpdateRoomFromJson(TwinRoomCache::Room& room, const UTILS::KivoJsonParser& json);
bool UpdateAttendeeFromJson(TwinRoomCache::Attendee& attendee, const UTILS::KivoJsonParser& json);
VariantMap RoomToMap(const TwinRoomCache::Room& room);
VariantMap AttendeeToMap(const TwinRoomCache::Attendee& attendee);

}  // namespace KIVO
