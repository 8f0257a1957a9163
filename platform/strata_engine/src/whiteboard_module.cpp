/*
 * Keeps this member's mirror of the room's whiteboards and turns calls into callbacks and server
 * messages. A call works under the module's lock and collects actions, which run on the whiteboard
 * lane once the lock is free, unless the module was stopped meanwhile. Requests such as create or
 * scroll change the mirror when the server answers; drawing changes it at once and goes through an
 * outbox that outlives a lost link. RoomJoinedLocked rebuilds the mirror from the server's
 * snapshot and lays untaken changes over it. The engine's mutex is taken before the module's where
 * both are held.
 */
#include "platform/strata_engine/src/whiteboard_module.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/whiteboard_emit.h"
#include "platform/strata_engine/src/whiteboard_local_rooms.h"
#include "platform/strata_engine/src/whiteboard_outbox.h"
#include "platform/strata_engine/src/whiteboard_settings.h"

namespace kivo {
namespace strata {
namespace whiteboard {
namespace {

using Action = std::function<void()>;
using Actions = std::vector<Action>;

// Steady time, for measuring the interval between notices: setting the system clock neither holds
// a notice back nor brings it forward.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The kind decides which fields count. Create, delete and clear use gids while their items are on
// the board and items while they are off it; ApplyLocked fills one from the other at each undo or
// redo. A move keeps before and after parallel to gids. An edit has one gid and the two texts.
struct UndoStep {
    enum Kind { kCreate, kDelete, kClear, kMove, kEdit } kind = kCreate;
    std::vector<ItemRecord> items;  // what a restore brings back
    std::vector<uint64_t> gids;     // the items the step acts on now
    std::vector<FractionPoint> before;
    std::vector<FractionPoint> after;
    std::string before_text;
    std::string after_text;
    bool open = false;  // moves of one update bracket merge into it
};

// `drawing` is the graphic between BeginDraw and EndDraw, 0 for none. `dirty` holds items changed
// since their last notice, and `sent_at` the steady time of that notice. While `flush_posted` is
// true a FlushDue for this board is on its way.
struct Board {
    WhiteboardInfo info;
    std::map<uint64_t, ItemRecord> items;
    uint64_t drawing = 0;
    bool updating = false;
    std::set<uint64_t> dirty;
    std::map<uint64_t, int64_t> sent_at;
    bool flush_posted = false;
    std::vector<UndoStep> undo;
    std::vector<UndoStep> redo;
};

enum class Pending { kList, kCreate, kDestroy, kScroll, kContent, kH5 };

// A request made before the join stays with sent false until RoomJoinedLocked sends it, under the
// sequence number its caller already has.
struct PendingRequest {
    Pending kind = Pending::kList;
    uint64_t id = 0;
    std::string json;  // empty: answered here (the list)
    bool sent = false;
};

// The mutex guards these fields except the atomic generation, and it is not recursive, so
// callbacks must run with it released. A session of 0 means no room: drawing calls are refused and
// requests wait. `client` is the number in the upper bits of the graphic IDs this member makes.
struct Module {
    std::mutex mutex;
    // Goes up when the module starts, stops or is reset. Work queued under an older number is
    // dropped when its turn comes, which is why the lane can check it without the mutex.
    std::atomic<uint64_t> generation{0};
    bool initialized = false;
    uint64_t session = 0;
    int client = 0;
    std::string user_id;
    std::string user_name;
    uint64_t counter = 0;
    std::map<uint64_t, Board> boards;
    std::vector<uint64_t> order;  // creation order of the boards
    // Kept apart from the boards, which are rebuilt at each join, so a drawing size outlasts a new
    // snapshot and can be set before the board is known.
    std::map<uint64_t, std::pair<int, int>> sizes;
    std::map<KivoSeq, PendingRequest> pending;
    // Outlives logins and the module's stops: what a lost link did not carry
    // goes when this member is back in the room.
    BoardOutbox outbox;
    // Models handed out by MakeModel that Create has not consumed yet. Uninit and Reset delete
    // what is left, so such a pointer is dead after either.
    std::set<kivo_whiteboard_model*> made;
    std::map<Request, std::deque<int>> fail_next;
    int timeout_ms = kDefaultRequestTimeoutMs;
    bool answer_in_call = false;
};

Module& M() {
    static Module* module = new Module();  // outlives static destructors
    return *module;
}

TaskLane& WbLane() {
    return EngineCore::Get().lane(Lane::kWhiteboard);
}

// Runs `actions` on the lane unless the module was stopped or restarted
// since `generation`.
void PostActions(uint64_t generation, Actions actions, int delay_ms = 0) {
    if (actions.empty()) {
        return;
    }
    // The number is compared before each action and not once for the batch: a callback that stops
    // the module keeps the actions after it from running.
    auto task = [generation, actions = std::move(actions)] {
        for (const Action& action : actions) {
            if (M().generation.load() != generation) {
                return;
            }
            action();
        }
    };
    if (delay_ms > 0) {
        WbLane().PostDelayed(std::move(task), delay_ms);
    } else {
        WbLane().Post(std::move(task));
    }
}

// With "answer in the call" the caller waits for what its call caused.
void MaybeAnswerInCall() {
    bool wait = false;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        wait = M().answer_in_call;
    }
    if (wait && !OnEngineThread()) {
        // The first wait covers the actions just posted. In an in-process room these may send a
        // message whose answer FromServer posts as a further task, and the second wait covers that
        // one. A call from an engine thread does not wait, as the lane could be waiting for
        // itself.
        WbLane().RunAndWait([] {});
        WbLane().RunAndWait([] {});
    }
}

KivoSeq NextSeq() {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    return static_cast<KivoSeq>(EngineCore::Get().NextSeqLocked());
}

int ForcedFailureLocked(Request request) {
    auto& queue = M().fail_next[request];
    if (queue.empty()) {
        return 0;
    }
    // Used up in the order FailNext added them. An entry of 0 lets one call through: after 0 and
    // then 5, the first call goes ahead and the second fails with 5.
    const int error = queue.front();
    queue.pop_front();
    return error;
}

// Sends one message to the room's server for `session`; dropped when that
// login is over. On the lane.
void Transmit(uint64_t session, const std::string& json) {
    std::shared_ptr<RelayLink> link;
    std::string room_id;
    {
        // The room is looked up when the action runs, not when it was queued, because the login
        // may have ended in between. The shared pointer keeps the link alive after the mutex is
        // released.
        std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
        Room* room = SessionRoomLocked(&EngineCore::Get().state(), session);
        if (!room || room->state != KIVO_ROOM_STATE_CONNECTED) {
            return;
        }
        link = room->link;
        room_id = room->room_id;
    }
    // Without a link the room is in this process. Its answer comes back through FromServer as a
    // later task on this lane, not inside this call.
    if (link) {
        link->SendControl(json);
    } else {
        LocalRoomMessage(room_id, session, json);
    }
}

Action SendAction(uint64_t session, std::string json) {
    return [session, json = std::move(json)] { Transmit(session, json); };
}

// Sends this member's board changes that the present link has not carried,
// oldest first; while the room is not connected they wait. On the lane.
void SendChanges() {
    std::shared_ptr<RelayLink> link;
    std::string room_id;
    uint64_t session = 0;
    std::vector<std::string> messages;
    {
        std::lock_guard<std::mutex> engine(EngineCore::Get().mutex());
        const Room* room = EngineCore::Get().state().room.get();
        if (!room || room->state != KIVO_ROOM_STATE_CONNECTED) {
            return;
        }
        std::lock_guard<std::mutex> lock(M().mutex);
        // The room can be connected before RoomJoinedLocked has taken over its session here. The
        // changes wait until then; that function queues a SendChanges of its own.
        if (M().session != room->session) {
            return;
        }
        messages = M().outbox.TakeUnsent();
        if (!room->link) {
            M().outbox.Taken(UINT64_MAX);  // the in-process room takes what it is given
        }
        link = room->link;
        room_id = room->room_id;
        session = room->session;
    }
    // Sent from a copy with both locks released. Running on the lane keeps the messages in the
    // order they were queued.
    for (const std::string& json : messages) {
        if (link) {
            link->SendControl(json);
        } else {
            LocalRoomMessage(room_id, session, json);
        }
    }
}

// Keeps a change of this member's for the room's server and sends it.
void QueueChangeLocked(BoardChange change, Actions* actions) {
    // Stored before the send is queued, so a change made while the room is not connected is kept
    // for a later SendChanges and not lost with this action.
    M().outbox.Add(std::move(change));
    actions->push_back(SendChanges);
}

int WidthLocked(uint64_t id) {
    auto size = M().sizes.find(id);
    return size == M().sizes.end() ? kDefaultWidth : size->second.first;
}

// Turns a fraction back into a pixel for the given width: 0.25 at width 1000 is 250. Clamping
// comes before the cast, because converting a double outside the int range is undefined.
int Scaled(double fraction, int width) {
    const double value = std::round(fraction * width);
    return static_cast<int>(std::max(std::min(value, 2147483647.0), -2147483648.0));
}

FractionPoint Fraction(int x, int y, int width) {
    // Both axes are divided by the width, which keeps shapes in proportion on members with other
    // sizes. At width 1200 the point (300, 600) becomes (0.25, 0.5); on a tall board y can go
    // above 1.
    return FractionPoint{static_cast<double>(x) / width, static_cast<double>(y) / width};
}

// The pointer stays good while other boards come and go, as map nodes do not move; it ends with
// its own board.
Board* BoardLocked(uint64_t id) {
    auto board = M().boards.find(id);
    return board == M().boards.end() ? nullptr : &board->second;
}

// The item as this member's callbacks see it, in its drawing width.
Action ItemNotice(uint64_t id, const ItemRecord& item, int width) {
    // Captures a copy of the item and the width. The callback thus shows the item as it was when
    // the change was made, even if the mirror has moved on before the lane gets to it.
    return [id, item, width] {
        kivo_whiteboard_graphic_properties properties;
        properties.color = item.color;
        properties.size = item.size;
        properties.zorder = item.zorder;
        properties.pos = KivoWhiteboardPoint{Scaled(item.pos.x, width), Scaled(item.pos.y, width)};
        properties.operator_id = item.operator_id;
        properties.operator_name = item.operator_name;
        properties.bold = item.bold;
        properties.italic = item.italic;
        std::vector<KivoWhiteboardPoint> points;
        for (const FractionPoint& point : item.points) {
            points.push_back(KivoWhiteboardPoint{Scaled(point.x, width), Scaled(point.y, width)});
        }
        // The calls below read the first and last point, so an item without points is not
        // notified.
        if (points.empty()) {
            return;
        }
        switch (item.type) {
            case KIVO_WHITEBOARD_GRAPHIC_PATH:
                emit::whiteboard_path(id, item.gid, &properties, points.data(),
                                      static_cast<unsigned int>(points.size()));
                break;
            case KIVO_WHITEBOARD_GRAPHIC_TEXT:
                emit::whiteboard_text(id, item.gid, &properties, &points[0], item.text.c_str());
                break;
            case KIVO_WHITEBOARD_GRAPHIC_LINE:
            case KIVO_WHITEBOARD_GRAPHIC_RECT:
            case KIVO_WHITEBOARD_GRAPHIC_ELLIPSE: {
                // The last point is the far end of the shape. A record with a single point gives a
                // shape that starts and ends in the same place.
                const KivoWhiteboardPoint end = points.back();
                if (item.type == KIVO_WHITEBOARD_GRAPHIC_LINE) {
                    emit::whiteboard_line(id, item.gid, &properties, &points[0], &end);
                } else if (item.type == KIVO_WHITEBOARD_GRAPHIC_RECT) {
                    emit::whiteboard_rect(id, item.gid, &properties, &points[0], &end);
                } else {
                    emit::whiteboard_ellipse(id, item.gid, &properties, &points[0], &end);
                }
                break;
            }
            case KIVO_WHITEBOARD_GRAPHIC_LASER:
                emit::whiteboard_laser(id, item.gid, &properties, &points[0]);
                break;
            default:
                break;
        }
    };
}

// Notifies this member and the others of the item's present state.
void PublishLocked(uint64_t id, Board* board, uint64_t gid, Actions* actions) {
    auto item = board->items.find(gid);
    // Cleared before the lookup, so that an item removed meanwhile does not stay due.
    board->dirty.erase(gid);
    if (item == board->items.end()) {
        return;
    }
    board->sent_at[gid] = NowMs();
    actions->push_back(ItemNotice(id, item->second, WidthLocked(id)));
    // The whole record is queued, not the difference. Several quick changes can therefore go out
    // as one message, and the receiver just replaces what it has.
    BoardChange change;
    change.board = id;
    change.item = item->second;
    QueueChangeLocked(std::move(change), actions);
}

void ScheduleFlushLocked(uint64_t id, Board* board, int delay_ms);

// Publishes the items whose interval has passed; waits for the others.
void FlushDue(uint64_t id) {
    Actions actions;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        generation = M().generation.load();
        Board* board = BoardLocked(id);
        if (!board) {
            return;
        }
        // Must be cleared before the loop's result is scheduled: ScheduleFlushLocked returns at
        // once while this is true, and the items still waiting would get no flush.
        board->flush_posted = false;
        const int64_t now = NowMs();
        int64_t wait = -1;
        // Walks a copy, since PublishLocked erases from `dirty`.
        for (uint64_t gid : std::vector<uint64_t>(board->dirty.begin(), board->dirty.end())) {
            // If the interval were 50 ms and two items were last sent at 1000 and 1030, a flush at
            // 1050 would publish the first and find the second due at 1080, so the next flush is
            // set 30 ms ahead.
            const int64_t due = board->sent_at[gid] + kNotifyIntervalMs;
            if (due <= now) {
                PublishLocked(id, board, gid, &actions);
            } else if (wait < 0 || due - now < wait) {
                wait = due - now;
            }
        }
        if (wait >= 0) {
            ScheduleFlushLocked(id, board, static_cast<int>(wait));
        }
    }
    // Already on the lane, so the actions run right here, but after the lock is released: a
    // callback may call into the module again.
    for (const Action& action : actions) {
        action();
    }
    (void)generation;
}

void ScheduleFlushLocked(uint64_t id, Board* board, int delay_ms) {
    // One flush per board is enough, because FlushDue looks at the whole dirty set and sets the
    // next one itself.
    if (board->flush_posted) {
        return;
    }
    board->flush_posted = true;
    PostActions(M().generation.load(), {[id] { FlushDue(id); }}, std::max(delay_ms, 1));
}

// A change of one of this member's items: notified now, or once its
// interval has passed.
void ChangedLocked(uint64_t id, Board* board, uint64_t gid, Actions* actions) {
    auto sent = board->sent_at.find(gid);
    const int64_t now = NowMs();
    // A first change, or one after a quiet interval, goes out at once. A faster one is only
    // marked: the flush later reads the item's state at that time, so points in between are merged
    // and the last state is still sent.
    if (sent == board->sent_at.end() || now - sent->second >= kNotifyIntervalMs) {
        PublishLocked(id, board, gid, actions);
        return;
    }
    board->dirty.insert(gid);
    // The time left of the interval. With an interval of 50 ms, a notice at 1000 and a change at
    // 1020, this is 1000 + 50 - 1020 = 30.
    ScheduleFlushLocked(id, board, static_cast<int>(sent->second + kNotifyIntervalMs - now));
}

void FlushAllLocked(uint64_t id, Board* board, Actions* actions) {
    // Publishes without regard to the interval, over a copy because PublishLocked erases from
    // `dirty`.
    for (uint64_t gid : std::vector<uint64_t>(board->dirty.begin(), board->dirty.end())) {
        PublishLocked(id, board, gid, actions);
    }
}

uint64_t NewGidLocked() {
    // The client number fills the bits from 40 up and the counter the bits below, so members with
    // different numbers cannot make the same ID. Client 3 with counter 1 gives 3298534883329. The
    // counter must stay below 2^40.
    return (static_cast<uint64_t>(M().client) << 40) | ++M().counter;
}

unsigned long long HighestZorderLocked(const Board& board) {
    unsigned long long highest = 0;
    for (const auto& item : board.items) {
        highest = std::max(highest, item.second.zorder);
    }
    return highest;
}

void ReplaceGidInSteps(Board* board, uint64_t from, uint64_t to) {
    // Older steps have to follow an item to its new ID. If item 7 was moved, then deleted and
    // brought back as 12, the move step must name 12 or undoing it would find nothing. Both stacks
    // are searched, in the IDs and in the saved records.
    for (auto* steps : {&board->undo, &board->redo}) {
        for (UndoStep& step : *steps) {
            std::replace(step.gids.begin(), step.gids.end(), from, to);
            for (ItemRecord& item : step.items) {
                if (item.gid == from) {
                    item.gid = to;
                }
            }
        }
    }
}

// Brings items back under new IDs; returns the new IDs.
std::vector<uint64_t> RestoreLocked(uint64_t id,
                                    Board* board,
                                    const std::vector<ItemRecord>& items,
                                    Actions* actions) {
    std::vector<uint64_t> gids;
    for (ItemRecord item : items) {
        const uint64_t old_gid = item.gid;
        item.gid = NewGidLocked();
        item.operator_id = M().user_id;
        item.operator_name = M().user_name;
        // In the map before PublishLocked, which looks the item up by its ID. The item keeps its
        // zorder and points, while the member who restores it becomes its operator, whoever drew
        // it.
        board->items[item.gid] = item;
        ReplaceGidInSteps(board, old_gid, item.gid);
        gids.push_back(item.gid);
        PublishLocked(id, board, item.gid, actions);
    }
    return gids;
}

// Removes items as this member, telling everyone; returns their records.
std::vector<ItemRecord> RemoveLocked(uint64_t id,
                                     Board* board,
                                     const std::vector<uint64_t>& gids,
                                     Actions* actions) {
    std::vector<ItemRecord> removed;
    BoardChange change;
    change.kind = BoardChange::kDelete;
    change.board = id;
    change.operator_id = M().user_id;
    change.operator_name = M().user_name;
    for (uint64_t gid : gids) {
        auto item = board->items.find(gid);
        if (item == board->items.end()) {
            continue;
        }
        // Points not yet notified go out first, so the others hold the same last state as the undo
        // record before the deletion reaches them.
        if (board->dirty.count(gid)) {
            PublishLocked(id, board, gid, actions);
        }
        removed.push_back(item->second);
        board->items.erase(item);
        board->sent_at.erase(gid);
        if (board->drawing == gid) {
            board->drawing = 0;
        }
        // One message lists the removed IDs, while the callback comes once per item. IDs not on
        // the board are left out of both and of the returned records.
        change.gids.push_back(gid);
        const std::string user_id = M().user_id;
        const std::string user_name = M().user_name;
        actions->push_back([id, gid, user_id, user_name] {
            emit::whiteboard_item_deleted(id, gid, user_id.c_str(), user_name.c_str());
        });
    }
    // When none of the IDs was on the board, nothing is queued for the server.
    if (!removed.empty()) {
        QueueChangeLocked(std::move(change), actions);
    }
    return removed;
}

std::vector<ItemRecord> ClearLocked(uint64_t id, Board* board, Actions* actions) {
    std::vector<ItemRecord> removed;
    for (const auto& item : board->items) {
        removed.push_back(item.second);
    }
    // Pending changes are dropped without a notice, as the clear would wipe them out on the other
    // side anyway.
    board->items.clear();
    board->dirty.clear();
    board->sent_at.clear();
    board->drawing = 0;
    const std::string user_id = M().user_id;
    const std::string user_name = M().user_name;
    actions->push_back([id, user_id, user_name] {
        emit::whiteboard_cleared(id, user_id.c_str(), user_name.c_str());
    });
    BoardChange change;
    change.kind = BoardChange::kClear;
    change.board = id;
    change.operator_id = user_id;
    change.operator_name = user_name;
    // Queued even for an empty board, so the server gets the clear in either case.
    QueueChangeLocked(std::move(change), actions);
    return removed;
}

void MoveToLocked(uint64_t id,
                  Board* board,
                  const std::vector<uint64_t>& gids,
                  const std::vector<FractionPoint>& positions,
                  Actions* actions) {
    // Published straight away and not through ChangedLocked: an undo shows at once even if the
    // item was notified a moment ago. Items that another member has removed are skipped.
    for (size_t i = 0; i < gids.size() && i < positions.size(); ++i) {
        auto item = board->items.find(gids[i]);
        if (item != board->items.end()) {
            item->second.pos = positions[i];
            PublishLocked(id, board, gids[i], actions);
        }
    }
}

void EditToLocked(uint64_t id,
                  Board* board,
                  uint64_t gid,
                  const std::string& text,
                  Actions* actions) {
    auto item = board->items.find(gid);
    if (item != board->items.end()) {
        item->second.text = text;
        PublishLocked(id, board, gid, actions);
    }
}

void PushStepLocked(Board* board, UndoStep step) {
    // A new step ends the merging of moves into an older one, and it makes the undone steps
    // unreachable, so redo is emptied.
    for (UndoStep& open : board->undo) {
        open.open = false;
    }
    board->undo.push_back(std::move(step));
    board->redo.clear();
}

// Undoes (forward false) or redoes a step; returns the step to keep on the
// other stack.
UndoStep ApplyLocked(uint64_t id, Board* board, UndoStep step, bool forward, Actions* actions) {
    // True when the items have to come back. Redoing a create (true == true) and undoing a delete
    // (false == false) restore; undoing a create and redoing a delete remove.
    const bool restore = (step.kind == UndoStep::kCreate) == forward;
    switch (step.kind) {
        case UndoStep::kCreate:
        case UndoStep::kDelete:
            if (restore) {
                step.gids = RestoreLocked(id, board, step.items, actions);
            } else {
                // The records are taken at the moment of removal, so what comes back later is the
                // item as it last looked, not as it was first drawn.
                step.items = RemoveLocked(id, board, step.gids, actions);
            }
            break;
        case UndoStep::kClear:
            if (forward) {
                // Redoing a clear removes whatever is on the board now, including items added by
                // others since the undo, and keeps those records for the next undo.
                step.items = ClearLocked(id, board, actions);
                step.gids.clear();
            } else {
                step.gids = RestoreLocked(id, board, step.items, actions);
            }
            break;
        case UndoStep::kMove:
            MoveToLocked(id, board, step.gids, forward ? step.after : step.before, actions);
            break;
        case UndoStep::kEdit:
            if (!step.gids.empty()) {
                EditToLocked(id, board, step.gids[0], forward ? step.after_text : step.before_text,
                             actions);
            }
            break;
    }
    // A step that has been through undo or redo must not absorb later moves.
    step.open = false;
    return step;
}

kivo_whiteboard_model* NewModel(const WhiteboardInfo& info) {
    auto* model = new kivo_whiteboard_model();
    model->info = info;
    return model;
}

Action ListNotice(KivoSeq seq, int error, std::vector<WhiteboardInfo> infos) {
    return [seq, error, infos = std::move(infos)] {
        // The models live until the callback returns; the receiver has to copy what it wants to
        // keep. An empty list is passed as a null array with count 0.
        std::vector<std::unique_ptr<kivo_whiteboard_model>> models;
        std::vector<kivo_whiteboard_model*> pointers;
        for (const WhiteboardInfo& info : infos) {
            models.emplace_back(NewModel(info));
            pointers.push_back(models.back().get());
        }
        emit::whiteboard_get_list(seq, error, pointers.empty() ? nullptr : pointers.data(),
                                  static_cast<unsigned int>(pointers.size()));
    };
}

std::vector<WhiteboardInfo> ListLocked() {
    std::vector<WhiteboardInfo> infos;
    for (uint64_t id : M().order) {
        if (const Board* board = BoardLocked(id)) {
            infos.push_back(board->info);
        }
    }
    return infos;
}

// The answer to a request that failed, with what this member knows.
Action FailureNotice(KivoSeq seq, const PendingRequest& request, int error) {
    // Call this with the module's lock held: a failed scroll reads the board's present position
    // here and copies it into the action, which runs without the lock.
    const uint64_t id = request.id;
    switch (request.kind) {
        case Pending::kList:
            return ListNotice(seq, error, {});
        case Pending::kCreate:
            return [seq, error] {
                // The callback gets an empty model instead of a null pointer.
                kivo_whiteboard_model empty;
                emit::whiteboard_create(seq, error, &empty);
            };
        case Pending::kDestroy:
            return [seq, error, id] { emit::whiteboard_destroy(seq, error, id); };
        case Pending::kScroll: {
            const Board* board = BoardLocked(id);
            const float h = board ? board->info.horizontal : 0;
            const float v = board ? board->info.vertical : 0;
            const unsigned int step = board ? board->info.step : 0;
            return [=] { emit::whiteboard_scroll_canvas(seq, error, id, h, v, step); };
        }
        case Pending::kContent:
            return [seq, error, id] { emit::whiteboard_set_content(seq, error, id); };
        case Pending::kH5:
            return [seq, error, id] { emit::whiteboard_append_h5_extra(seq, error, id); };
    }
    return [] {};
}

void AddBoardLocked(const WhiteboardInfo& info) {
    if (info.id == 0) {
        return;
    }
    // A board that is already known keeps its items, undo steps and place in the order, and just
    // its info is replaced. This stops a second message about it from listing it twice.
    if (!BoardLocked(info.id)) {
        M().order.push_back(info.id);
    }
    M().boards[info.id].info = info;
}

void RemoveBoardLocked(uint64_t id) {
    M().boards.erase(id);
    M().order.erase(std::remove(M().order.begin(), M().order.end(), id), M().order.end());
}

// Starts a request answered later under `seq`: sent now when joined, else
// kept until the join; any request unanswered after the timeout fails.
KivoSeq RequestLocked(KivoSeq seq, PendingRequest request, Actions* actions) {
    const uint64_t generation = M().generation.load();
    // The list has no message: once joined it is answered from the mirror, since that follows the
    // server. The others are sent and wait for their wb_result.
    if (M().session != 0) {
        request.sent = true;
        if (request.json.empty()) {
            actions->push_back(ListNotice(seq, 0, ListLocked()));
        } else {
            actions->push_back(SendAction(M().session, request.json));
        }
    }
    // A list answered above is done. What remains waits in `pending`, sent requests for their
    // result and unsent ones for the join, each with a timer that runs from now and not from the
    // join.
    if (!request.json.empty() || !request.sent) {
        M().pending[seq] = request;
        PostActions(generation, {[seq] {
                        Action notice;
                        {
                            std::lock_guard<std::mutex> lock(M().mutex);
                            // Whoever erases the entry gives the answer. If the result came first
                            // the entry is gone and the timer does nothing; if the timer comes
                            // first, HandleResultLocked finds nothing later. So the caller hears
                            // once.
                            auto pending = M().pending.find(seq);
                            if (pending == M().pending.end()) {
                                return;
                            }
                            LogWarning("whiteboard request %u unanswered, failed", seq);
                            notice = FailureNotice(seq, pending->second,
                                                   KIVO_WHITEBOARD_ERROR_NOT_IN_ROOM);
                            M().pending.erase(pending);
                        }
                        // Outside the lock, because the callback may make a new request.
                        notice();
                    }},
                    M().timeout_ms);
    }
    return seq;
}

// Runs a request-making call: a sequence number, the module's lock, the
// actions posted after it.
template <typename Make>
KivoSeq MakeRequest(const Make& make) {
    // Takes the engine's mutex and so has to come before the module's lock. A return value of 0
    // means the module is not initialized, and no callback follows.
    const KivoSeq seq = NextSeq();
    Actions actions;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        if (!M().initialized) {
            return 0;
        }
        generation = M().generation.load();
        make(seq, &actions);
    }
    PostActions(generation, std::move(actions));
    MaybeAnswerInCall();
    return seq;
}

// Runs a drawing call on a known whiteboard; the result, or an error.
template <typename Change>
int OnBoard(KivoWhiteboardId id, const Change& change) {
    Actions actions;
    uint64_t generation = 0;
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        if (!M().initialized) {
            return KIVO_WHITEBOARD_ERROR_NOT_INITIALIZED;
        }
        Board* board = BoardLocked(id);
        // Drawing needs a session, but not a live link: while the session stands, changes go to
        // the mirror and wait in the outbox.
        if (!board || M().session == 0) {
            return KIVO_WHITEBOARD_ERROR_NO_SUCH_WHITEBOARD;
        }
        generation = M().generation.load();
        // Runs under the module's lock, so `change` may use the Locked helpers but must not call a
        // function that takes the lock itself. Actions it has collected are posted even when it
        // returns an error.
        result = change(board, &actions);
    }
    PostActions(generation, std::move(actions));
    MaybeAnswerInCall();
    return result;
}

// ---- What the server says ----

void HandleResultLocked(const rapidjson::Document& message, Actions* actions) {
    const KivoSeq seq = static_cast<KivoSeq>(JsonUint(message, "seq"));
    // No entry means the request has already failed by its timer or was dropped when the module
    // stopped; the late result is ignored.
    auto pending = M().pending.find(seq);
    if (pending == M().pending.end()) {
        return;
    }
    const PendingRequest request = pending->second;
    M().pending.erase(pending);
    const int code = static_cast<int>(JsonInt(message, "code"));
    if (code != 0) {
        if (request.kind == Pending::kScroll) {
            // The server's own values, where it gave them.
            if (Board* board = BoardLocked(request.id)) {
                // Done before FailureNotice below, which reads the position from the mirror. A
                // value the server left out keeps what the mirror has.
                board->info.horizontal =
                    static_cast<float>(JsonDouble(message, "h", board->info.horizontal));
                board->info.vertical =
                    static_cast<float>(JsonDouble(message, "v", board->info.vertical));
                board->info.step =
                    static_cast<unsigned int>(JsonInt(message, "step", board->info.step));
            }
        }
        actions->push_back(FailureNotice(seq, request, code));
        return;
    }
    const uint64_t id = request.id;
    switch (request.kind) {
        case Pending::kCreate: {
            auto member = message.FindMember("whiteboard");
            WhiteboardInfo info;
            // A success without a usable whiteboard is reported as a failure, since there is no ID
            // the caller could draw on.
            if (member == message.MemberEnd() || !ReadWhiteboard(member->value, &info) ||
                info.id == 0) {
                actions->push_back(
                    FailureNotice(seq, request, KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER));
                return;
            }
            AddBoardLocked(info);
            actions->push_back([seq, info] {
                kivo_whiteboard_model model;
                model.info = info;
                emit::whiteboard_create(seq, 0, &model);
            });
            return;
        }
        case Pending::kDestroy:
            RemoveBoardLocked(id);
            actions->push_back([seq, id] { emit::whiteboard_destroy(seq, 0, id); });
            return;
        case Pending::kScroll: {
            // The server's values and not the requested ones go into the mirror and the callback.
            const float h = static_cast<float>(JsonDouble(message, "h"));
            const float v = static_cast<float>(JsonDouble(message, "v"));
            const unsigned int step = static_cast<unsigned int>(JsonUint(message, "step"));
            if (Board* board = BoardLocked(id)) {
                board->info.horizontal = h;
                board->info.vertical = v;
                board->info.step = step;
            }
            actions->push_back([=] { emit::whiteboard_scroll_canvas(seq, 0, id, h, v, step); });
            return;
        }
        case Pending::kContent:
            // Reports the result alone. The mirror's content is set by the wb_content message,
            // which the in-process room sends to the author as well.
            actions->push_back([seq, id] { emit::whiteboard_set_content(seq, 0, id); });
            return;
        case Pending::kH5:
            actions->push_back([seq, id] { emit::whiteboard_append_h5_extra(seq, 0, id); });
            return;
        case Pending::kList:
            return;
    }
}

// Items of this member that another removed: its undo can bring them back.
void NoteRemovedByOthersLocked(Board* board, std::vector<ItemRecord> items) {
    std::vector<ItemRecord> own;
    for (ItemRecord& item : items) {
        // The bits above 40 name the member who made the item: 3298534883329 >> 40 is 3, so client
        // 3 takes it as its own. Items of others are not put on this member's undo stack.
        if (M().client != 0 && (item.gid >> 40) == static_cast<uint64_t>(M().client)) {
            own.push_back(std::move(item));
        }
    }
    if (own.empty()) {
        return;
    }
    UndoStep step;
    step.kind = UndoStep::kDelete;
    step.items = std::move(own);
    for (UndoStep& open : board->undo) {
        open.open = false;
    }
    // The redo stack is left alone here, unlike in PushStepLocked: what another member deletes
    // does not cost this one its undone steps.
    board->undo.push_back(std::move(step));
}

void HandleServerLocked(const rapidjson::Document& message, Actions* actions) {
    const std::string op = JsonStr(message, "op");
    if (op == "wb_result") {
        HandleResultLocked(message, actions);
        return;
    }
    // Names no whiteboard, so it has to be handled before the lookup by ID below, which would drop
    // it.
    if (op == "wb_taken") {
        M().outbox.Taken(JsonUint(message, "n"));
        return;
    }
    if (op == "wb_added") {
        auto member = message.FindMember("whiteboard");
        WhiteboardInfo info;
        if (member == message.MemberEnd() || !ReadWhiteboard(member->value, &info) ||
            info.id == 0) {
            return;
        }
        AddBoardLocked(info);
        actions->push_back([info] {
            kivo_whiteboard_model model;
            model.info = info;
            emit::whiteboard_added(&model);
        });
        return;
    }
    const uint64_t id = JsonUint(message, "id");
    Board* board = BoardLocked(id);
    if (!board) {
        return;  // a whiteboard this member does not know
    }
    if (op == "wb_removed") {
        // `board` is dangling after this; the action uses the ID. The board's undo steps go with
        // it.
        RemoveBoardLocked(id);
        actions->push_back([id] { emit::whiteboard_removed(id); });
    } else if (op == "wb_scrolled") {
        board->info.horizontal = static_cast<float>(JsonDouble(message, "h"));
        board->info.vertical = static_cast<float>(JsonDouble(message, "v"));
        board->info.step = static_cast<unsigned int>(JsonUint(message, "step"));
        const WhiteboardInfo info = board->info;
        actions->push_back([id, info] {
            emit::whiteboard_canvas_scrolled(id, info.horizontal, info.vertical, info.step);
        });
    } else if (op == "wb_content") {
        board->info.content = JsonStr(message, "content");
        const std::string content = board->info.content;
        actions->push_back(
            [id, content] { emit::whiteboard_content_changed(id, content.c_str()); });
    } else if (op == "wb_h5") {
        board->info.h5_extra = JsonStr(message, "h5_extra");
        const std::string h5 = board->info.h5_extra;
        actions->push_back([id, h5] { emit::whiteboard_h5_extra_appended(id, h5.c_str()); });
    } else if (op == "wb_item" || op == "wb_laser") {
        auto member = message.FindMember("item");
        ItemRecord item;
        if (member == message.MemberEnd()) {
            return;
        }
        if (op == "wb_laser") {
            // A laser pointer is a position, not an item: never kept.
            rapidjson::Document copy;
            copy.CopyFrom(member->value, copy.GetAllocator());
            if (!copy.IsObject()) {
                return;
            }
            copy["type"].SetInt(KIVO_WHITEBOARD_GRAPHIC_PATH);
            if (!ReadItem(copy, &item) || item.points.size() != 1) {
                return;
            }
            item.type = KIVO_WHITEBOARD_GRAPHIC_LASER;
        } else if (!ReadItem(member->value, &item)) {
            return;  // unknown types and bad records are dropped
        } else {
            // A whole record, so it replaces the item or adds it, whichever applies.
            board->items[item.gid] = item;
        }
        actions->push_back(ItemNotice(id, item, WidthLocked(id)));
    } else if (op == "wb_zorder") {
        const uint64_t gid = JsonUint(message, "gid");
        auto item = board->items.find(gid);
        if (item == board->items.end()) {
            return;
        }
        item->second.zorder = JsonUint(message, "zorder");
        const unsigned long long zorder = item->second.zorder;
        actions->push_back(
            [id, gid, zorder] { emit::whiteboard_item_zorder_changed(id, gid, zorder); });
    } else if (op == "wb_delete") {
        auto gids = message.FindMember("gids");
        if (gids == message.MemberEnd() || !gids->value.IsArray()) {
            return;
        }
        const std::string user_id = JsonStr(message, "operator_id");
        const std::string user_name = JsonStr(message, "operator_name");
        std::vector<ItemRecord> removed;
        for (const auto& value : gids->value.GetArray()) {
            if (!value.IsUint64()) {
                continue;
            }
            const uint64_t gid = value.GetUint64();
            auto item = board->items.find(gid);
            if (item == board->items.end()) {
                continue;
            }
            // Saved before the erase, because the member's own items among them become an undo
            // step below.
            removed.push_back(item->second);
            board->items.erase(item);
            board->dirty.erase(gid);
            // Another member removed the graphic being drawn. With `drawing` at 0 the next
            // DrawPoint finds no item and returns an error instead of adding points.
            if (board->drawing == gid) {
                board->drawing = 0;
            }
            actions->push_back([id, gid, user_id, user_name] {
                emit::whiteboard_item_deleted(id, gid, user_id.c_str(), user_name.c_str());
            });
        }
        NoteRemovedByOthersLocked(board, std::move(removed));
    } else if (op == "wb_clear") {
        std::vector<ItemRecord> removed;
        for (const auto& item : board->items) {
            removed.push_back(item.second);
        }
        board->items.clear();
        board->dirty.clear();
        board->drawing = 0;
        const std::string user_id = JsonStr(message, "operator_id");
        const std::string user_name = JsonStr(message, "operator_name");
        actions->push_back([id, user_id, user_name] {
            emit::whiteboard_cleared(id, user_id.c_str(), user_name.c_str());
        });
        // A clear by another member leaves this one a delete step with its own items, so its undo
        // brings back just those.
        NoteRemovedByOthersLocked(board, std::move(removed));
    }
}

}  // namespace

std::string SnapshotJson(const std::vector<BoardSnapshot>& boards) {
    std::string json = "[";
    for (size_t i = 0; i < boards.size(); ++i) {
        std::string items = "[";
        for (size_t j = 0; j < boards[i].items.size(); ++j) {
            items += (j ? "," : "") + ItemJson(boards[i].items[j]);
        }
        items += "]";
        std::string board = WhiteboardJson(boards[i].info);
        // Slips the items in before the closing brace: {"id":1} becomes {"id":1,"items":[]}. This
        // relies on WhiteboardJson ending in a brace and having at least one member.
        board.insert(board.size() - 1, ",\"items\":" + items);
        json += (i ? "," : "") + board;
    }
    return json + "]";
}

bool ReadSnapshot(const rapidjson::Value& array, std::vector<BoardSnapshot>* boards) {
    if (!array.IsArray()) {
        return false;
    }
    for (const auto& value : array.GetArray()) {
        BoardSnapshot board;
        // A bad whiteboard ends the reading, and the boards read before it stay in the output. A
        // bad item is merely skipped, so it does not cost its board.
        if (!ReadWhiteboard(value, &board.info) || board.info.id == 0) {
            return false;
        }
        auto items = value.FindMember("items");
        if (items != value.MemberEnd() && items->value.IsArray()) {
            for (const auto& item_value : items->value.GetArray()) {
                ItemRecord item;
                if (ReadItem(item_value, &item)) {
                    board.items.push_back(item);
                }
            }
        }
        boards->push_back(std::move(board));
    }
    return true;
}

KivoSeq Init() {
    const KivoSeq seq = NextSeq();
    uint64_t generation = 0;
    int error = 0;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        error = ForcedFailureLocked(Request::kInit);
        // A new number on a fresh start cuts off what an earlier run left queued. An Init on a
        // running module keeps the number, so actions already posted still run.
        if (!M().initialized) {
            generation = M().generation.fetch_add(1) + 1;
        } else {
            generation = M().generation.load();
        }
        M().initialized = error == 0;
    }
    // The result is told through the callback, also on failure. SendChanges follows because a stop
    // drops the sends that were queued while the outbox keeps their changes.
    PostActions(generation, {[seq, error] { emit::whiteboard_init(seq, error); }, SendChanges});
    MaybeAnswerInCall();
    return seq;
}

void Uninit() {
    std::vector<kivo_whiteboard_model*> made;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        M().initialized = false;
        M().generation.fetch_add(1);
        M().pending.clear();
        // Taken out under the lock and deleted after it, so the list and the models cannot be
        // touched from two sides.
        made.assign(M().made.begin(), M().made.end());
        M().made.clear();
        for (auto& board : M().boards) {
            board.second.drawing = 0;
            board.second.updating = false;
            board.second.dirty.clear();
            // The posted flush belongs to the old number and will be dropped. Left true, this
            // would keep ScheduleFlushLocked from posting another after the next Init.
            board.second.flush_posted = false;
        }
    }
    for (kivo_whiteboard_model* model : made) {
        delete model;
    }
    // What the lane runs right now finishes before this returns.
    if (!OnEngineThread()) {
        // Callbacks of the caller can be unloaded after Uninit, so a running one has to end first.
        // On an engine thread there is no wait, since it could be the lane waiting for itself.
        WbLane().RunAndWait([] {});
    }
}

KivoSeq GetList() {
    return MakeRequest([](KivoSeq seq, Actions* actions) {
        // The JSON stays empty, which marks the request as one that is answered from the mirror.
        PendingRequest request;
        request.kind = Pending::kList;
        RequestLocked(seq, request, actions);
    });
}

kivo_whiteboard_model* MakeModel() {
    auto* model = new kivo_whiteboard_model();
    std::lock_guard<std::mutex> lock(M().mutex);
    M().made.insert(model);
    return model;
}

KivoSeq Create(kivo_whiteboard_model* model) {
    WhiteboardInfo info;
    if (model) {
        // The call consumes the model whether or not the request succeeds, even when the module is
        // not initialized. The info is copied first, and the model leaves `made` so that Uninit
        // does not delete it again.
        info = model->info;
        {
            std::lock_guard<std::mutex> lock(M().mutex);
            M().made.erase(model);
        }
        delete model;
    }
    return MakeRequest([&](KivoSeq seq, Actions* actions) {
        PendingRequest request;
        request.kind = Pending::kCreate;
        const int error = ForcedFailureLocked(Request::kCreate);
        if (error != 0 || !model) {
            // A refused request still has its own sequence number and answers through its
            // callback, so the caller handles this like a failure from the server.
            actions->push_back(FailureNotice(
                seq, request, error ? error : KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER));
            return;
        }
        request.json = JsonObject()
                           .Str("op", "wb_create")
                           .Raw("seq", std::to_string(seq))
                           .Raw("whiteboard", WhiteboardJson(info))
                           .Text();
        RequestLocked(seq, request, actions);
    });
}

KivoSeq Destroy(KivoWhiteboardId id) {
    return MakeRequest([&](KivoSeq seq, Actions* actions) {
        PendingRequest request;
        request.kind = Pending::kDestroy;
        request.id = id;
        const int error = ForcedFailureLocked(Request::kDestroy);
        if (error != 0) {
            actions->push_back(FailureNotice(seq, request, error));
            return;
        }
        request.json = JsonObject()
                           .Str("op", "wb_destroy")
                           .Raw("seq", std::to_string(seq))
                           .Raw("id", std::to_string(id))
                           .Text();
        RequestLocked(seq, request, actions);
    });
}

int SetSize(KivoWhiteboardId id, int width, int height) {
    // Zero is refused as well, because Fraction divides by the width.
    if (width <= 0 || height <= 0) {
        return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> lock(M().mutex);
    // No check that the board exists: the size may come before the board does, and until one is
    // set the default width applies.
    M().sizes[id] = std::make_pair(width, height);
    return 0;
}

int SetViewportSize(KivoWhiteboardId id, int width, int height) {
    return id != 0 && width >= 0 && height >= 0 ? 0 : KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
}

int LoadCurrentGraphics(KivoWhiteboardId id) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        std::vector<const ItemRecord*> items;
        for (const auto& item : board->items) {
            items.push_back(&item.second);
        }
        // Lowest zorder first, so a view that paints in callback order ends with the topmost item.
        // Equal zorders keep the map's order by ID. The pointers hold because the lock is held,
        // and ItemNotice copies each item.
        std::stable_sort(items.begin(), items.end(), [](const ItemRecord* a, const ItemRecord* b) {
            return a->zorder < b->zorder;
        });
        for (const ItemRecord* item : items) {
            actions->push_back(ItemNotice(id, *item, WidthLocked(id)));
        }
        return 0;
    });
}

KivoSeq Scroll(KivoWhiteboardId id, float horizontal, float vertical, unsigned int step) {
    return MakeRequest([&](KivoSeq seq, Actions* actions) {
        PendingRequest request;
        request.kind = Pending::kScroll;
        request.id = id;
        // JSON has no way to write NaN or infinity, so they are turned down here, through the
        // callback.
        if (!std::isfinite(horizontal) || !std::isfinite(vertical)) {
            actions->push_back(
                FailureNotice(seq, request, KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER));
            return;
        }
        request.json = JsonObject()
                           .Str("op", "wb_scroll")
                           .Raw("seq", std::to_string(seq))
                           .Raw("id", std::to_string(id))
                           .Raw("h", JsonNumber(horizontal))
                           .Raw("v", JsonNumber(vertical))
                           .Raw("step", std::to_string(step))
                           .Text();
        RequestLocked(seq, request, actions);
    });
}

namespace {

KivoSeq TextRequest(Pending kind,
                    const char* op,
                    const char* key,
                    KivoWhiteboardId id,
                    const std::string& text) {
    return MakeRequest([&](KivoSeq seq, Actions* actions) {
        PendingRequest request;
        request.kind = kind;
        request.id = id;
        // The op and key have to be the pair the server and HandleServerLocked read: wb_content
        // with content, wb_h5 with h5_extra.
        request.json = JsonObject()
                           .Str("op", op)
                           .Raw("seq", std::to_string(seq))
                           .Raw("id", std::to_string(id))
                           .Str(key, text)
                           .Text();
        RequestLocked(seq, request, actions);
    });
}

}  // namespace

KivoSeq SetContent(KivoWhiteboardId id, const std::string& content) {
    return TextRequest(Pending::kContent, "wb_content", "content", id, content);
}

KivoSeq AppendH5Extra(KivoWhiteboardId id, const std::string& h5_extra) {
    return TextRequest(Pending::kH5, "wb_h5", "h5_extra", id, h5_extra);
}

bool H5Extra(KivoWhiteboardId id, std::string* h5_extra) {
    std::lock_guard<std::mutex> lock(M().mutex);
    const Board* board = BoardLocked(id);
    // When the board is unknown the output string is left untouched.
    if (!board) {
        return false;
    }
    *h5_extra = board->info.h5_extra;
    return true;
}

KivoWhiteboardGraphicId BeginDraw(KivoWhiteboardId id, int type, int x, int y) {
    if (!KnownItemType(type)) {
        return 0;
    }
    // Read before OnBoard takes the module's lock. `gid` stays 0 if OnBoard refuses the call, and
    // 0 is then the returned error.
    const GraphicSetting setting = GetGraphicSetting(type);
    uint64_t gid = 0;
    OnBoard(id, [&](Board* board, Actions* actions) -> int {
        // Starting a new graphic ends the one before without an EndDraw, so its points still
        // waiting are sent first.
        if (board->drawing != 0) {
            FlushAllLocked(id, board, actions);
        }
        const int width = WidthLocked(id);
        ItemRecord item;
        item.gid = gid = NewGidLocked();
        item.type = type;
        item.color = setting.color;
        item.size = setting.size;
        item.bold = setting.bold;
        item.italic = setting.italic;
        // On top of everything: an empty board gives 1, a highest zorder of 7 gives 8.
        item.zorder = HighestZorderLocked(*board) + 1;
        item.operator_id = M().user_id;
        item.operator_name = M().user_name;
        item.points.push_back(Fraction(x, y, width));
        // Shapes start with both ends in the same place, so DrawPoint has a second point to move.
        // A path grows by appending, and a text has its position alone.
        if (type != KIVO_WHITEBOARD_GRAPHIC_PATH && type != KIVO_WHITEBOARD_GRAPHIC_TEXT) {
            item.points.push_back(item.points[0]);
        }
        board->items[gid] = item;
        board->drawing = gid;
        UndoStep step;
        // The step holds the ID and no record yet. The record is taken when the step is undone, by
        // which time the stroke is complete.
        step.kind = UndoStep::kCreate;
        step.gids = {gid};
        PushStepLocked(board, step);
        PublishLocked(id, board, gid, actions);
        return 0;
    });
    return gid;
}

int DrawPoint(KivoWhiteboardId id, int type, int x, int y) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        // With nothing being drawn, `drawing` is 0 and the lookup fails. The type must match too,
        // so points meant for a line cannot end up in a path.
        auto item = board->items.find(board->drawing);
        if (item == board->items.end() || item->second.type != type) {
            return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
        }
        const FractionPoint point = Fraction(x, y, WidthLocked(id));
        if (type == KIVO_WHITEBOARD_GRAPHIC_PATH) {
            item->second.points.push_back(point);
        } else {
            // A shape keeps its start and moves its end: a line begun at (0, 0) and drawn to (10,
            // 20) and (30, 40) still has two points, the last of them (30, 40).
            item->second.points.back() = point;
        }
        ChangedLocked(id, board, board->drawing, actions);
        return 0;
    });
}

int DrawText(KivoWhiteboardId id, const std::string& text) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        auto item = board->items.find(board->drawing);
        if (item == board->items.end() || item->second.type != KIVO_WHITEBOARD_GRAPHIC_TEXT) {
            return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
        }
        // Replaces the whole text and does not append, so the caller passes the full text at each
        // keystroke.
        item->second.text = text;
        ChangedLocked(id, board, board->drawing, actions);
        return 0;
    });
}

// A text box closed without a character was never a graphic: it goes from
// every board and takes its create step with it.
void DropEmptyTextLocked(uint64_t id, Board* board, Actions* actions) {
    const auto item = board->items.find(board->drawing);
    if (item == board->items.end() || item->second.type != KIVO_WHITEBOARD_GRAPHIC_TEXT ||
        !item->second.text.empty()) {
        return;
    }
    const uint64_t gid = item->first;
    // Keeps RemoveLocked from publishing the empty text once more just before it deletes it. The
    // ID was copied above because the removal ends the iterator.
    board->dirty.erase(gid);
    RemoveLocked(id, board, {gid}, actions);
    const auto create =
        std::find_if(board->undo.rbegin(), board->undo.rend(), [gid](const UndoStep& step) {
            return step.kind == UndoStep::kCreate && step.gids == std::vector<uint64_t>{gid};
        });
    if (create != board->undo.rend()) {
        // A reverse iterator's base is one past its element, so it is advanced first. With three
        // steps and a match at index 1, create.base() is index 2 and std::next(create).base() is
        // index 1, the step to erase.
        board->undo.erase(std::next(create).base());
    }
}

int EndDraw(KivoWhiteboardId id) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        // Before the flush, which would otherwise publish a text that is about to vanish, and
        // before `drawing` is cleared, which names the item to check.
        DropEmptyTextLocked(id, board, actions);
        FlushAllLocked(id, board, actions);
        board->drawing = 0;
        return 0;
    });
}

int BeginUpdate(KivoWhiteboardId id) {
    return OnBoard(id, [&](Board* board, Actions*) -> int {
        // Sets the flag alone; the undo step is opened by the first Move that follows.
        board->updating = true;
        return 0;
    });
}

int EndUpdate(KivoWhiteboardId id) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        // Sends the final positions now and not after their interval. Closing the steps makes the
        // next drag a step of its own.
        FlushAllLocked(id, board, actions);
        board->updating = false;
        for (UndoStep& step : board->undo) {
            step.open = false;
        }
        return 0;
    });
}

int EditText(KivoWhiteboardId id, KivoWhiteboardGraphicId gid, const std::string& text) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        auto item = board->items.find(gid);
        if (item == board->items.end() || item->second.type != KIVO_WHITEBOARD_GRAPHIC_TEXT) {
            return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
        }
        // The same text makes no undo step, no message and no callback.
        if (item->second.text == text) {
            return 0;
        }
        UndoStep step;
        step.kind = UndoStep::kEdit;
        step.gids = {gid};
        // Read before the item is changed, or undo would bring back the new text.
        step.before_text = item->second.text;
        step.after_text = text;
        item->second.text = text;
        PushStepLocked(board, step);
        ChangedLocked(id, board, gid, actions);
        return 0;
    });
}

int Move(KivoWhiteboardId id, const std::vector<KivoWhiteboardMoveInfo>& moves) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        UndoStep step;
        step.kind = UndoStep::kMove;
        const int width = WidthLocked(id);
        for (const KivoWhiteboardMoveInfo& move : moves) {
            auto item = board->items.find(move.gid);
            if (move.gid == 0 || item == board->items.end()) {
                // Left out of the step as well, which keeps gids, before and after the same
                // length. If nothing moved, no step is made.
                continue;  // unknown items do not move
            }
            step.gids.push_back(move.gid);
            step.before.push_back(item->second.pos);
            item->second.pos = Fraction(move.x, move.y, width);
            step.after.push_back(item->second.pos);
            ChangedLocked(id, board, move.gid, actions);
        }
        if (step.gids.empty()) {
            return 0;
        }
        UndoStep* open = board->undo.empty() ? nullptr : &board->undo.back();
        // Merges if the newest step is an open move of the same items in the same order. A drag
        // from 10 over 15 to 20 within one bracket leaves a step with before 10 and after 20, so
        // one undo goes back to 10.
        if (board->updating && open && open->open && open->kind == UndoStep::kMove &&
            open->gids == step.gids) {
            open->after = step.after;  // one step per drag
        } else {
            step.open = board->updating;
            PushStepLocked(board, step);
            board->undo.back().open = board->updating;
        }
        return 0;
    });
}

int Delete(KivoWhiteboardId id, const std::vector<KivoWhiteboardGraphicId>& gids) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        UndoStep step;
        step.kind = UndoStep::kDelete;
        step.items =
            RemoveLocked(id, board, std::vector<uint64_t>(gids.begin(), gids.end()), actions);
        // Deleting unknown IDs returns 0 but adds no step, and so leaves the redo stack as it is.
        if (!step.items.empty()) {
            PushStepLocked(board, step);
        }
        return 0;
    });
}

int Clear(KivoWhiteboardId id) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        UndoStep step;
        step.kind = UndoStep::kClear;
        step.items = ClearLocked(id, board, actions);
        PushStepLocked(board, step);
        return 0;
    });
}

namespace {

int UndoOrRedo(KivoWhiteboardId id, bool forward) {
    return OnBoard(id, [&](Board* board, Actions* actions) -> int {
        std::vector<UndoStep>& from = forward ? board->redo : board->undo;
        std::vector<UndoStep>& to = forward ? board->undo : board->redo;
        // Refused while a graphic is being drawn, since its create step is already on the stack
        // and undoing it would pull the item from under the pen.
        if (from.empty() || board->drawing != 0) {
            return KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER;
        }
        // The others should see the state that is being undone before they see it undone.
        FlushAllLocked(id, board, actions);
        // Taken off its stack before it is applied: RestoreLocked rewrites the steps in both
        // stacks, and the applied step gets its new IDs from the return value.
        UndoStep step = std::move(from.back());
        from.pop_back();
        to.push_back(ApplyLocked(id, board, std::move(step), forward, actions));
        return 0;
    });
}

}  // namespace

int Undo(KivoWhiteboardId id) {
    return UndoOrRedo(id, false);
}

int Redo(KivoWhiteboardId id) {
    return UndoOrRedo(id, true);
}

namespace {

// A change of this member's that the room's server has not taken, on the
// mirror made from what the server holds.
void ApplyUntakenLocked(const BoardChange& change) {
    // A board that the server's snapshot lacks was destroyed meanwhile; changes to it have nowhere
    // to go in the mirror.
    Board* board = BoardLocked(change.board);
    if (!board) {
        return;
    }
    switch (change.kind) {
        case BoardChange::kItem:
            board->items[change.item.gid] = change.item;
            break;
        case BoardChange::kDelete:
            for (uint64_t gid : change.gids) {
                board->items.erase(gid);
            }
            break;
        case BoardChange::kClear:
            board->items.clear();
            break;
    }
}

// A stroke or drag under way, and points not notified yet, go on over a
// link that came back; an item the server no longer holds stays gone.
void KeepDrawingLocked(const Board& before, Board* board) {
    board->updating = before.updating;
    board->flush_posted = before.flush_posted;  // its flush finds this board
    for (const auto& sent : before.sent_at) {
        if (board->items.count(sent.first)) {
            board->sent_at.insert(sent);
        }
    }
    for (uint64_t gid : before.dirty) {
        auto item = board->items.find(gid);
        auto local = before.items.find(gid);
        // These points are not in the outbox yet, so the local record is the newest and goes over
        // the server's. Marking it dirty again has the next flush send it.
        if (item != board->items.end() && local != before.items.end()) {
            item->second = local->second;
            board->dirty.insert(gid);
        }
    }
    // If the item is gone, `drawing` stays 0 and further points are refused.
    if (board->items.count(before.drawing)) {
        board->drawing = before.drawing;
    }
}

// What a link that came back changed on the boards this member shows: the
// others' changes it missed meanwhile.
void RejoinNoticesLocked(const std::map<uint64_t, Board>& before, Actions* actions) {
    for (const auto& now : M().boards) {
        const uint64_t id = now.first;
        auto old = before.find(id);
        if (old == before.end()) {
            continue;  // a new whiteboard: its view loads its items
        }
        for (const auto& item : old->second.items) {
            if (!now.second.items.count(item.first)) {
                const uint64_t gid = item.first;
                // The snapshot says that the item is gone but not who removed it, so the operator
                // is given as empty strings.
                actions->push_back([id, gid] { emit::whiteboard_item_deleted(id, gid, "", ""); });
            }
        }
        std::vector<const ItemRecord*> changed;
        for (const auto& item : now.second.items) {
            auto was = old->second.items.find(item.first);
            // Comparing the JSON covers every field that goes over the wire in one test. Local
            // points were put back before this, so a stroke under way does not count as changed.
            if (was == old->second.items.end() || ItemJson(was->second) != ItemJson(item.second)) {
                changed.push_back(&item.second);
            }
        }
        // Lowest zorder first, as in LoadCurrentGraphics, so a view that paints in order ends up
        // right.
        std::stable_sort(
            changed.begin(), changed.end(),
            [](const ItemRecord* a, const ItemRecord* b) { return a->zorder < b->zorder; });
        for (const ItemRecord* item : changed) {
            actions->push_back(ItemNotice(id, *item, WidthLocked(id)));
        }
    }
}

// The highest counter of this member's graphic IDs among the boards.
uint64_t HighestOwnCounterLocked(int client) {
    uint64_t highest = 0;
    for (const auto& board : M().boards) {
        for (const auto& item : board.second.items) {
            // Selects this member's IDs and cuts the client number off: for client 3,
            // 3298534883335 gives 7, and the next ID then uses 8.
            if ((item.first >> 40) == static_cast<uint64_t>(client)) {
                highest = std::max(highest, item.first & ((uint64_t{1} << 40) - 1));
            }
        }
    }
    return highest;
}

}  // namespace

void RoomJoinedLocked(const Room& room) {
    std::vector<BoardSnapshot> boards;
    int client = 1;
    if (room.link) {
        rapidjson::Document snapshot;
        snapshot.Parse(room.content.whiteboards.c_str(), room.content.whiteboards.size());
        if (!snapshot.HasParseError()) {
            ReadSnapshot(snapshot, &boards);
        }
        client = room.content.whiteboard_client;
    } else {
        // Fetched before the module's lock is taken, so the rooms' lock and the module's are not
        // held together here.
        boards = LocalRoomSnapshot(room.room_id);
    }
    Actions actions;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        generation = M().generation.load();
        const bool same_client = M().client == client && client != 0;
        // The same login whose link came back: its boards are on screen.
        const bool link_back = M().session == room.session && M().initialized;
        M().session = room.session;
        M().client = client;
        M().user_id = room.user_id;
        M().user_name = room.user_name;
        // The client number is part of the graphic IDs, so the count starts again under a new
        // number.
        if (!same_client) {
            M().counter = 0;
        }
        // The in-process room has taken all it was given.
        const uint64_t taken = room.link ? room.content.whiteboard_taken : M().outbox.sent();
        const bool same_member = same_client && M().outbox.Holds(room.room_id, room.user_id);
        // The same member's link back in the same room: what it draws goes on.
        const bool resumed = link_back && same_member;
        // What the server says it has taken decides which changes are still owed. Another room or
        // member starts with an empty outbox, so changes do not end up on the wrong boards.
        if (same_member) {
            M().outbox.Rejoined(taken);
        } else {
            M().outbox.Reset(room.room_id, room.user_id, taken);
        }
        std::map<uint64_t, Board> kept;
        // The old boards are set aside whole: their undo steps, strokes and items are needed
        // below, while the mirror is built anew from the snapshot.
        kept.swap(M().boards);
        M().order.clear();
        for (BoardSnapshot& snapshot : boards) {
            Board& board = M().boards[snapshot.info.id];
            auto old = kept.find(snapshot.info.id);
            // Undo steps name items by ID, so they carry over when the client number is the same.
            // Otherwise the histories start empty.
            if (old != kept.end() && same_client) {
                board.undo = std::move(old->second.undo);
                board.redo = std::move(old->second.redo);
            }
            board.info = snapshot.info;
            for (ItemRecord& item : snapshot.items) {
                board.items[item.gid] = item;
            }
            M().order.push_back(snapshot.info.id);
        }
        // Over the snapshot and after the outbox was told what the server has, so the mirror shows
        // this member's own changes again, in order, though the server lacks them yet.
        for (const BoardChange& change : M().outbox.Untaken()) {
            ApplyUntakenLocked(change);
        }
        // After the untaken changes, since points not even queued are newer still.
        if (resumed) {
            for (auto& board : M().boards) {
                auto old = kept.find(board.first);
                if (old != kept.end()) {
                    KeepDrawingLocked(old->second, &board.second);
                }
            }
        }
        // A client of the same number before this one (an earlier run of
        // the program) left items whose IDs must not be given again.
        M().counter = std::max(M().counter, HighestOwnCounterLocked(client));
        // Compares with the finished mirror, hence after the steps above. Run earlier, it would
        // report this member's own unsent items as deleted.
        if (link_back) {
            RejoinNoticesLocked(kept, &actions);
        }
        // Ahead of the waiting requests, so earlier drawing reaches the server before them.
        actions.push_back(SendChanges);
        for (auto& pending : M().pending) {
            if (!pending.second.sent) {
                pending.second.sent = true;
                if (pending.second.json.empty()) {
                    actions.push_back(ListNotice(pending.first, 0, ListLocked()));
                } else {
                    actions.push_back(SendAction(room.session, pending.second.json));
                }
            }
        }
        // Lists have just been answered and leave. The others stay until their result or their
        // timer.
        for (auto it = M().pending.begin(); it != M().pending.end();) {
            it = it->second.json.empty() ? M().pending.erase(it) : std::next(it);
        }
    }
    PostActions(generation, std::move(actions));
}

void RoomLeftLocked(uint64_t session) {
    std::lock_guard<std::mutex> lock(M().mutex);
    // A late end of an older login must not cut off the newer one. The boards stay, so a later
    // join can take over their undo steps.
    if (M().session == session) {
        M().session = 0;
    }
}

void FromServer(uint64_t session, const std::string& json) {
    // Hands the message to the lane, so the calling thread neither parses nor waits for the lock,
    // and messages are handled in the order they arrive.
    WbLane().Post([session, json] {
        rapidjson::Document message;
        message.Parse(json.c_str(), json.size());
        if (message.HasParseError() || !message.IsObject()) {
            LogWarning("whiteboard message dropped: not a JSON object");
            return;
        }
        Actions actions;
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(M().mutex);
            // Checked when the task runs: messages of a login that has ended must not touch the
            // mirror of the next.
            if (session != M().session) {
                return;
            }
            generation = M().generation.load();
            HandleServerLocked(message, &actions);
            if (!M().initialized) {
                return;  // the mirror follows the room; nobody is told
            }
        }
        for (const Action& action : actions) {
            // A callback in this batch may stop the module; the rest is then not delivered.
            if (M().generation.load() != generation) {
                return;
            }
            action();
        }
    });
}

void FailNext(Request request, int error_code) {
    std::lock_guard<std::mutex> lock(M().mutex);
    M().fail_next[request].push_back(error_code);
}

void SetRequestTimeout(int timeout_ms) {
    std::lock_guard<std::mutex> lock(M().mutex);
    // Applies to requests made from now on, as timers already posted keep their delay. Zero or
    // less brings back the default.
    M().timeout_ms = timeout_ms > 0 ? timeout_ms : kDefaultRequestTimeoutMs;
}

void SetAnswerInCall(bool on) {
    std::lock_guard<std::mutex> lock(M().mutex);
    M().answer_in_call = on;
}

void Reset() {
    std::set<kivo_whiteboard_model*> made;
    {
        std::lock_guard<std::mutex> lock(M().mutex);
        Module& m = M();
        made.swap(m.made);
        // Drops everything queued on the lane, timers included, so old requests cannot answer into
        // the fresh state.
        m.generation.fetch_add(1);
        m.initialized = false;
        m.session = 0;
        m.client = 0;
        m.user_id.clear();
        m.user_name.clear();
        m.counter = 0;
        m.boards.clear();
        m.order.clear();
        m.sizes.clear();
        m.pending.clear();
        // Unlike Uninit, this also forgets changes the server has not taken, along with the login,
        // boards and sizes.
        m.outbox = BoardOutbox();
        m.fail_next.clear();
        m.timeout_ms = kDefaultRequestTimeoutMs;
        m.answer_in_call = false;
    }
    for (kivo_whiteboard_model* model : made) {
        delete model;
    }
    // Has a lock of its own, and is called after the module's has been released.
    ResetLocalRooms();
    ResetGraphicSettings();
}

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
