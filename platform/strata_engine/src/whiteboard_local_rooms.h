// The server side of the whiteboards of in-process rooms (no relay): it
// keeps each room's whiteboards and the last record of each item, assigns
// whiteboard IDs and answers the joined member as the relay would, with the
// same messages (see testing/fakes/media_relay.py). The test header acts
// here as another member of the room ("another operator").
//
// Thread-safe. It takes the engine mutex only with its own lock released.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/strata_engine/src/whiteboard_module.h"

namespace kivo {
namespace strata {
namespace whiteboard {

// Whom a server message goes to.
enum class To { kSender, kOthers, kAll };
struct Outgoing {
    To to;
    std::string json;
};

// One room's whiteboards, as the relay keeps them.
class ServerRoom {
  public:
    // A member's message; what to send, to whom.
    std::vector<Outgoing> Handle(const std::string& json);
    std::vector<BoardSnapshot> Snapshot() const;
    bool Has(uint64_t id) const;

  private:
    struct Board {
        WhiteboardInfo info;
        std::vector<ItemRecord> items;  // in the order they first came
    };
    Board* Find(uint64_t id);
    std::vector<Board> boards_;
    uint64_t next_id_ = 1;
};

// Messages of the joined member of an in-process room.
void LocalRoomMessage(const std::string& room_id, uint64_t session, const std::string& json);
// The joined member's view at login.
std::vector<BoardSnapshot> LocalRoomSnapshot(const std::string& room_id);
// A message sent by another member of the in-process room (the test
// header); the joined member hears what is meant for the others. Returns
// what the room answered its sender.
std::vector<std::string> LocalRoomRemoteMessage(const std::string& room_id,
                                                const std::string& json);
// Whiteboard IDs of the in-process room, in creation order.
std::vector<uint64_t> LocalRoomWhiteboards(const std::string& room_id);
void ResetLocalRooms();

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
