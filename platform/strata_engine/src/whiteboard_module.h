// The whiteboard module of the engine: one member's side of the room's
// whiteboards. It keeps a mirror of the room's whiteboards and items, turns
// requests into messages for the room's server (the relay, or the
// in-process room of whiteboard_local_rooms.h) and what the server sends
// into callbacks, all delivered on the lane "strata_wb".
//
// The rules every member follows, relay or not: each sequence number is
// answered once, on the lane, never in the call; the requester of a create,
// destroy or scroll gets the callback, the others the notification; graphic
// IDs are (client << 40) | counter; item changes are notified at most once
// per item per 30 ms, the final state at end_draw, end_update and delete;
// points travel as fractions of the sender's drawing width; undo and redo
// work on this member's own steps (and on its items removed by others),
// restoring under new IDs. Requests before the room is joined wait, and
// fail after the request timeout.
//
// Thread-safe. Lock order: the engine mutex is never taken while the
// module's mutex is held.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/src/whiteboard_records.h"

namespace kivo {
namespace strata {

struct Room;

namespace whiteboard {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;
constexpr int kNotifyIntervalMs = 30;
constexpr int kDefaultRequestTimeoutMs = 10000;

// What a member knows of one whiteboard when it joins.
struct BoardSnapshot {
    WhiteboardInfo info;
    std::vector<ItemRecord> items;
};
std::string SnapshotJson(const std::vector<BoardSnapshot>& boards);
bool ReadSnapshot(const rapidjson::Value& array, std::vector<BoardSnapshot>* boards);

KivoSeq Init();
void Uninit();

KivoSeq GetList();
kivo_whiteboard_model* MakeModel();
KivoSeq Create(kivo_whiteboard_model* model);
KivoSeq Destroy(KivoWhiteboardId id);
int SetSize(KivoWhiteboardId id, int width, int height);
int SetViewportSize(KivoWhiteboardId id, int width, int height);
int LoadCurrentGraphics(KivoWhiteboardId id);
KivoSeq Scroll(KivoWhiteboardId id, float horizontal, float vertical, unsigned int step);
KivoSeq SetContent(KivoWhiteboardId id, const std::string& content);
KivoSeq AppendH5Extra(KivoWhiteboardId id, const std::string& h5_extra);
// False for an unknown whiteboard.
bool H5Extra(KivoWhiteboardId id, std::string* h5_extra);

KivoWhiteboardGraphicId BeginDraw(KivoWhiteboardId id, int type, int x, int y);
int DrawPoint(KivoWhiteboardId id, int type, int x, int y);
int DrawText(KivoWhiteboardId id, const std::string& text);
int EndDraw(KivoWhiteboardId id);
int BeginUpdate(KivoWhiteboardId id);
int EndUpdate(KivoWhiteboardId id);
int EditText(KivoWhiteboardId id, KivoWhiteboardGraphicId gid, const std::string& text);
int Move(KivoWhiteboardId id, const std::vector<KivoWhiteboardMoveInfo>& moves);
int Delete(KivoWhiteboardId id, const std::vector<KivoWhiteboardGraphicId>& gids);
int Clear(KivoWhiteboardId id);
int Undo(KivoWhiteboardId id);
int Redo(KivoWhiteboardId id);

// The room hooks: the login joined (engine mutex held: only posts), and a
// message of the room's server for that login (any thread).
void RoomJoinedLocked(const Room& room);
// The login is over: later requests wait for the next join.
void RoomLeftLocked(uint64_t session);
void FromServer(uint64_t session, const std::string& json);

// Test control.
enum class Request { kInit, kCreate, kDestroy };
void FailNext(Request request, int error_code);
void SetRequestTimeout(int timeout_ms);
void SetAnswerInCall(bool on);
void Reset();

}  // namespace whiteboard
}  // namespace strata
}  // namespace kivo
