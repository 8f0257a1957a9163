/*
 * Plays the room server inside the process for rooms that have no relay link. A JSON message goes
 * through its room's ServerRoom::Handle under one shared lock and yields answers marked with whom
 * they are for. Once the lock is free, LocalRoomMessage passes on what concerns the sender through
 * FromServer, while LocalRoomRemoteMessage returns the sender's answers and gives the rest to the
 * joined member. A room comes into being when first named and keeps its boards until
 * ResetLocalRooms, so a member who logs in again finds them in LocalRoomSnapshot.
 */
#include "platform/strata_engine/src/whiteboard_local_rooms.h"

#include <chrono>
#include <map>
#include <mutex>

#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {
namespace whiteboard {
namespace {

// Wall-clock time, since it becomes a whiteboard's creation time and has to mean something outside
// this process.
unsigned long long NowMs() {
    return static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
}

// `rest` is ready-made JSON members without a leading comma. Result(5, 0, IdMember(2)) gives
// {"op":"wb_result","seq":5,"code":0,"id":2}; with an empty rest the text ends after the code.
std::string Result(long long seq, int code, const std::string& rest) {
    return "{\"op\":\"wb_result\",\"seq\":" + std::to_string(seq) +
           ",\"code\":" + std::to_string(code) + (rest.empty() ? "" : "," + rest) + "}";
}

std::string IdMember(uint64_t id) {
    return "\"id\":" + std::to_string(id);
}

struct LocalRooms {
    std::mutex mutex;
    std::map<std::string, ServerRoom> rooms;
};

LocalRooms& Rooms() {
    // Never deleted, so a thread still running at exit cannot meet a destroyed map or mutex.
    static LocalRooms* rooms = new LocalRooms();
    return *rooms;
}

// The session of the in-process room joined to `room_id`, else 0.
uint64_t JoinedSession(const std::string& room_id) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    const EngineState& state = EngineCore::Get().state();
    if (state.room && !state.room->link && state.room->room_id == room_id &&
        state.room->state == KIVO_ROOM_STATE_CONNECTED) {
        return state.room->session;
    }
    return 0;
}

}  // namespace

// The pointer goes into a vector: it is good until a board is added or erased.
ServerRoom::Board* ServerRoom::Find(uint64_t id) {
    for (Board& board : boards_) {
        if (board.info.id == id) {
            return &board;
        }
    }
    return nullptr;
}

bool ServerRoom::Has(uint64_t id) const {
    for (const Board& board : boards_) {
        if (board.info.id == id) {
            return true;
        }
    }
    return false;
}

std::vector<BoardSnapshot> ServerRoom::Snapshot() const {
    std::vector<BoardSnapshot> boards;
    for (const Board& board : boards_) {
        boards.push_back(BoardSnapshot{board.info, board.items});
    }
    return boards;
}

std::vector<Outgoing> ServerRoom::Handle(const std::string& json) {
    rapidjson::Document message;
    message.Parse(json.c_str(), json.size());
    // A message that is not a JSON object gets no answer, as there is no sequence number to answer
    // under.
    if (message.HasParseError() || !message.IsObject()) {
        return {};
    }
    const std::string op = JsonStr(message, "op");
    const long long seq = JsonInt(message, "seq");
    const uint64_t id = JsonUint(message, "id");
    Board* board = Find(id);
    const int unknown = KIVO_WHITEBOARD_ERROR_NO_SUCH_WHITEBOARD;
    if (op == "wb_create") {
        auto member = message.FindMember("whiteboard");
        WhiteboardInfo info;
        if (member == message.MemberEnd() || !ReadWhiteboard(member->value, &info)) {
            return {{To::kSender, Result(seq, KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER, "")}};
        }
        // The server decides these fields whatever the sender wrote: IDs count up from 1 and are
        // not given again after a destroy, and a new board starts unscrolled and without h5_extra.
        // The other fields stay as sent.
        info.id = next_id_++;
        info.create_time = NowMs();
        info.h5_extra.clear();
        info.horizontal = info.vertical = 0;
        info.step = 0;
        boards_.push_back(Board{info, {}});
        const std::string whiteboard = WhiteboardJson(info);
        return {{To::kSender, Result(seq, 0, "\"whiteboard\":" + whiteboard)},
                {To::kOthers, "{\"op\":\"wb_added\",\"whiteboard\":" + whiteboard + "}"}};
    }
    if (op == "wb_destroy") {
        if (!board) {
            return {{To::kSender, Result(seq, unknown, IdMember(id))}};
        }
        // The distance from the start of the vector is the index: for the third board it is 2. The
        // pointer is stale after this, so the answers use the ID.
        boards_.erase(boards_.begin() + (board - boards_.data()));
        return {{To::kSender, Result(seq, 0, IdMember(id))},
                {To::kOthers, "{\"op\":\"wb_removed\"," + IdMember(id) + "}"}};
    }
    if (op == "wb_scroll") {
        if (!board) {
            return {
                {To::kSender, Result(seq, unknown, IdMember(id) + ",\"h\":0,\"v\":0,\"step\":0")}};
        }
        board->info.horizontal = static_cast<float>(JsonDouble(message, "h"));
        board->info.vertical = static_cast<float>(JsonDouble(message, "v"));
        board->info.step = static_cast<unsigned int>(JsonUint(message, "step"));
        // Built from the stored floats, so the sender and the others hear the values the room now
        // holds, not the digits that were sent.
        const std::string where = IdMember(id) + ",\"h\":" + JsonNumber(board->info.horizontal) +
                                  ",\"v\":" + JsonNumber(board->info.vertical) +
                                  ",\"step\":" + std::to_string(board->info.step);
        return {{To::kSender, Result(seq, 0, where)},
                {To::kOthers, "{\"op\":\"wb_scrolled\"," + where + "}"}};
    }
    if (op == "wb_content" || op == "wb_h5") {
        const bool content = op == "wb_content";
        const char* key = content ? "content" : "h5_extra";
        if (!board) {
            return {{To::kSender, Result(seq, unknown, IdMember(id))}};
        }
        const std::string text = JsonStr(message, key);
        (content ? board->info.content : board->info.h5_extra) = text;
        // New content goes to the sender as well, after its result; h5_extra goes to the others
        // alone.
        return {
            {To::kSender, Result(seq, 0, IdMember(id))},
            {content ? To::kAll : To::kOthers, "{\"op\":\"" + op + "\"," + IdMember(id) + ",\"" +
                                                   key + "\":" + JsonQuote(text) + "}"}};
    }
    // The drawing messages from here on have no result, so one for an unknown board is dropped
    // without an answer.
    if (!board) {
        return {};
    }
    if (op == "wb_item" || op == "wb_zorder") {
        auto member = message.FindMember("item");
        ItemRecord item;
        if (op == "wb_item" && (member == message.MemberEnd() || !ReadItem(member->value, &item))) {
            return {};
        }
        const uint64_t gid = op == "wb_item" ? item.gid : JsonUint(message, "gid");
        bool found = false;
        for (ItemRecord& kept : board->items) {
            if (kept.gid == gid) {
                found = true;
                if (op == "wb_item") {
                    // An item message carries the whole record, so it replaces the old one in
                    // place and keeps its position in the list. A zorder message touches that one
                    // field.
                    kept = item;
                } else {
                    kept.zorder = JsonUint(message, "zorder");
                }
            }
        }
        // A zorder message holds no item to store; without this return an empty record would be
        // added below.
        if (!found && op == "wb_zorder") {
            return {};
        }
        if (!found) {
            board->items.push_back(item);
        }
        return {{To::kOthers, json}};
    }
    if (op == "wb_delete") {
        auto gids = message.FindMember("gids");
        if (gids == message.MemberEnd() || !gids->value.IsArray()) {
            return {};
        }
        for (const auto& gid : gids->value.GetArray()) {
            for (auto it = board->items.begin(); it != board->items.end(); ++it) {
                if (gid.IsUint64() && it->gid == gid.GetUint64()) {
                    // erase invalidates the iterator, so the search for this ID has to stop here.
                    // IDs that are not found are passed over, and the message still goes out as it
                    // came.
                    board->items.erase(it);
                    break;
                }
            }
        }
        return {{To::kOthers, json}};
    }
    if (op == "wb_clear") {
        board->items.clear();
        return {{To::kOthers, json}};
    }
    if (op == "wb_laser") {
        return {{To::kOthers, json}};
    }
    return {};
}

void LocalRoomMessage(const std::string& room_id, uint64_t session, const std::string& json) {
    std::vector<Outgoing> out;
    {
        std::lock_guard<std::mutex> lock(Rooms().mutex);
        out = Rooms().rooms[room_id].Handle(json);
    }
    // Messages meant for the others are dropped, because this room has no second member listening.
    // The lock is free by now.
    for (const Outgoing& message : out) {
        if (message.to != To::kOthers) {
            FromServer(session, message.json);
        }
    }
}

std::vector<BoardSnapshot> LocalRoomSnapshot(const std::string& room_id) {
    std::lock_guard<std::mutex> lock(Rooms().mutex);
    return Rooms().rooms[room_id].Snapshot();
}

std::vector<std::string> LocalRoomRemoteMessage(const std::string& room_id,
                                                const std::string& json) {
    // Takes the engine's mutex, so it has to come before the rooms' lock.
    const uint64_t session = JoinedSession(room_id);
    std::vector<Outgoing> out;
    {
        std::lock_guard<std::mutex> lock(Rooms().mutex);
        out = Rooms().rooms[room_id].Handle(json);
    }
    std::vector<std::string> answers;
    for (const Outgoing& message : out) {
        // The remote member gets back just what was addressed to the sender. After a wb_content
        // that is the result, while the kAll message goes to the joined member; with nobody joined
        // it is dropped.
        if (message.to == To::kSender) {
            answers.push_back(message.json);
        } else if (session) {
            FromServer(session, message.json);
        }
    }
    return answers;
}

std::vector<uint64_t> LocalRoomWhiteboards(const std::string& room_id) {
    std::lock_guard<std::mutex> lock(Rooms().mutex);
    std::vector<uint64_t> ids;
    for (const BoardSnapshot& board : Rooms().rooms[room_id].Snapshot()) {
        ids.push_back(board.info.id);
    }
    return ids;
}

void ResetLocalRooms() {
    std::lock_guard<std::mutex> lock(Rooms().mutex);
    Rooms().rooms.clear();
}

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
