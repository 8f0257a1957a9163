// One member's board changes (an item's state, a deletion, a clear) in the
// order made, until the room's server has taken them. A link can lose what
// it carried when it breaks, so changes are numbered, from 1 per member of a
// room: the server takes each number once, answers the highest it took as
// it goes and at every join, and what is past that goes again on the next
// link. Changes made while no link is up wait here in the same way.
//
// Not thread-safe: the whiteboard module holds it under its mutex.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/strata_engine/src/whiteboard_records.h"

namespace kivo {
namespace strata {
namespace whiteboard {

struct BoardChange {
    enum Kind { kItem, kDelete, kClear } kind = kItem;
    uint64_t board = 0;
    ItemRecord item;             // kItem
    std::vector<uint64_t> gids;  // kDelete
    std::string operator_id;     // kDelete, kClear
    std::string operator_name;
};

// The message of change number `n` ("wb_item", "wb_delete" or "wb_clear").
std::string BoardChangeJson(const BoardChange& change, uint64_t n);

class BoardOutbox {
  public:
    // Whether the changes kept are this member's of this room.
    bool Holds(const std::string& room_id, const std::string& user_id) const;
    // Starts over for a member whose server took up to `taken`.
    void Reset(const std::string& room_id, const std::string& user_id, uint64_t taken);
    // A new link, whose server took up to `taken`: what it took goes, the
    // rest is to be sent again.
    void Rejoined(uint64_t taken);

    // A later state of the item last added replaces it while no link has
    // carried it: a broken link may have delivered it under its number.
    void Add(BoardChange change);
    // The server took everything up to `n`.
    void Taken(uint64_t n);
    // The messages not sent on this link yet, oldest first; now sent.
    std::vector<std::string> TakeUnsent();

    // The changes the server has not taken, oldest first.
    std::vector<BoardChange> Untaken() const;
    // The number of the newest change sent on this link.
    uint64_t sent() const { return sent_; }

  private:
    struct Entry {
        uint64_t n = 0;
        BoardChange change;
    };

    std::string room_id_;
    std::string user_id_;
    uint64_t last_ = 0;     // the number of the newest change
    uint64_t sent_ = 0;     // sent on this link up to here
    uint64_t carried_ = 0;  // sent on some link up to here
    std::deque<Entry> entries_;
};

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
