/*
 * Turns a member's board changes into numbered JSON messages and keeps each change queued until
 * the server is known to have it. Add appends at the back, TakeUnsent writes out what lies past
 * sent_ but leaves it queued, and Taken, also called by Rejoined, drops entries from the front.
 * Numbers must rise from front to back, since both the dropping and the sending rely on it.
 */
#include "platform/strata_engine/src/whiteboard_outbox.h"

#include <algorithm>
#include <utility>

#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace whiteboard {

std::string BoardChangeJson(const BoardChange& change, uint64_t n) {
    JsonObject json;
    switch (change.kind) {
        case BoardChange::kItem:
            json.Str("op", "wb_item");
            break;
        case BoardChange::kDelete:
            json.Str("op", "wb_delete");
            break;
        case BoardChange::kClear:
            json.Str("op", "wb_clear");
            break;
    }
    json.Raw("n", std::to_string(n)).Raw("id", std::to_string(change.board));
    if (change.kind == BoardChange::kItem) {
        return json.Raw("item", ItemJson(change.item)).Text();
    }
    if (change.kind == BoardChange::kDelete) {
        std::string list;
        for (uint64_t gid : change.gids) {
            list += (list.empty() ? "" : ",") + std::to_string(gid);
        }
        json.Raw("gids", "[" + list + "]");
    }
    // Deletions and clears both end here with the operator's names; an item returned earlier
    // because its record holds its own.
    return json.Str("operator_id", change.operator_id)
        .Str("operator_name", change.operator_name)
        .Text();
}

bool BoardOutbox::Holds(const std::string& room_id, const std::string& user_id) const {
    return !room_id_.empty() && room_id_ == room_id && user_id_ == user_id;
}

void BoardOutbox::Reset(const std::string& room_id, const std::string& user_id, uint64_t taken) {
    room_id_ = room_id;
    user_id_ = user_id;
    last_ = taken;
    sent_ = taken;
    carried_ = taken;
    entries_.clear();
}

// With changes 4, 5 and 6 queued and `taken` 4, change 4 goes and sent_ falls back to 4, so the
// next TakeUnsent repeats 5 and 6 under their old numbers. carried_ stays at 6, which keeps Add
// from altering them.
void BoardOutbox::Rejoined(uint64_t taken) {
    Taken(taken);
    sent_ = taken;
    if (last_ < taken) {
        last_ = taken;  // numbers go on from the server's
    }
}

void BoardOutbox::Add(BoardChange change) {
    if (change.kind == BoardChange::kItem && !entries_.empty()) {
        Entry& newest = entries_.back();
        // With carried_ at 3, a new state of the item in entry 4 overwrites it and keeps number 4;
        // once 4 was carried, the state becomes entry 5. Comparing with the newest entry alone
        // keeps the order around deletions and clears.
        if (newest.n > carried_ && newest.change.kind == BoardChange::kItem &&
            newest.change.board == change.board && newest.change.item.gid == change.item.gid) {
            newest.change = std::move(change);
            return;
        }
    }
    entries_.push_back(Entry{++last_, std::move(change)});
}

void BoardOutbox::Taken(uint64_t n) {
    while (!entries_.empty() && entries_.front().n <= n) {
        entries_.pop_front();
    }
}

std::vector<std::string> BoardOutbox::TakeUnsent() {
    std::vector<std::string> messages;
    for (const Entry& entry : entries_) {
        if (entry.n > sent_) {
            messages.push_back(BoardChangeJson(entry.change, entry.n));
            sent_ = entry.n;
            carried_ = std::max(carried_, entry.n);
        }
    }
    return messages;
}

std::vector<BoardChange> BoardOutbox::Untaken() const {
    std::vector<BoardChange> changes;
    for (const Entry& entry : entries_) {
        changes.push_back(entry.change);
    }
    return changes;
}

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
