// libFuzzer target of the room notices the host relays from the room
// service into the library's routed API: share list, switch and status
// notices, the member-list, user, room and login notices of the twin,
// large and live rooms. The first byte picks the notice, the rest is its
// parameter text; it is routed as the host routes it and the target waits
// until the library's main task has run everything it queued.
//
// Invariants: the call is answered exactly once under its seq (at most
// once for the notices that are answered only when refused); every
// notification the library sends on is a JSON object (or the empty text a
// twin room passes on for a notice that is not JSON). Each input starts
// from emptied caches of its room and of the shares, so a finding replays
// on its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

#include <rapidjson/document.h>

#include "datacenter/fuzz/main_task_drain.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"

namespace {

void Reset(std::initializer_list<KIVO::RoomModule> modules) {
    for (KIVO::RoomModule module : modules)
        KIVO::RoomModuleReset(module);
}
void EmptyShares() {
    KIVO::KivoHallaDCImpl::Instance().PostToMainTask(
        [] { KIVO::KivoHallaDCImpl::Instance().GetShareModule()->CleanCache(); });
}
// A twin room's status notices go to whichever twin holds the room.
void EmptyTwinRooms() {
    Reset({KIVO::RoomModule::MeetingRoom, KIVO::RoomModule::Edu1v1Room});
    EmptyShares();
}
void EmptyLargeRoom() {
    Reset({KIVO::RoomModule::LargeRoom});
    EmptyShares();
}
void EmptyLiveRoom() {
    Reset({KIVO::RoomModule::Live});
    EmptyShares();
}

// `answered`: the notice is answered; the member-list and user-status
// notices of the twin and large rooms are answered only when refused.
// `empty` empties the caches the notice can fill (a room module's reset
// takes milliseconds, so only the module's own).
struct Notice {
    const char* api;
    bool answered;
    void (*empty)();
};

const Notice kNotices[] = {
    {"/share/set_share_list", true, EmptyShares},
    {"/share/set_share_switch", true, EmptyShares},
    {"/share/set_share_status", true, EmptyShares},
    {"/meeting_room/set_user_list_status", false, EmptyTwinRooms},
    {"/meeting_room/set_user_status", false, EmptyTwinRooms},
    {"/meeting_room/set_room_status", true, EmptyTwinRooms},
    {"/meeting_room/set_login_room", true, EmptyTwinRooms},
    {"/meeting_room/set_logout_room", true, EmptyTwinRooms},
    {"/edu_1v1_room/set_user_list_status", false, EmptyTwinRooms},
    {"/large_room/set_user_list_status", false, EmptyLargeRoom},
    {"/large_room/set_user_status", false, EmptyLargeRoom},
    {"/large_room/set_room_status", true, EmptyLargeRoom},
    {"/large_room/set_login_room", true, EmptyLargeRoom},
    {"/large_room/set_logout_room", true, EmptyLargeRoom},
    {"/live_room/set_key_role_list", true, EmptyLiveRoom},
    {"/live_room/set_key_role_status", true, EmptyLiveRoom},
    {"/live_room/set_raised_hand_list", true, EmptyLiveRoom},
    {"/live_room/set_request_join_live_list", true, EmptyLiveRoom},
    {"/live_room/set_join_live_list", true, EmptyLiveRoom},
    {"/live_room/set_join_live_list_audience", true, EmptyLiveRoom},
    {"/live_room/set_guest_added", true, EmptyLiveRoom},
    {"/live_room/set_login_room", true, EmptyLiveRoom},
    {"/live_room/set_logout_room", true, EmptyLiveRoom},
};

std::mutex g_mutex;
std::map<uint32_t, int> g_answers;

bool IsJsonObject(const char* text) {
    rapidjson::Document doc;
    doc.Parse(text);
    return !doc.HasParseError() && doc.IsObject();
}

void OnResult(uint32_t seq, const char*, const char* json, void*) {
    if (!IsJsonObject(json))
        std::abort();
    std::lock_guard<std::mutex> lock(g_mutex);
    if (seq != 0 && ++g_answers[seq] > 1)
        std::abort();
}

// The twin rooms pass a notice that is not JSON on as an empty text.
void OnNotify(const char*, const char* json, void*) {
    if (*json != '\0' && !IsJsonObject(json))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto router = KIVO::KivoHallaDCImpl::Instance().GetRouter();
    router->RegRouteCallbck(OnResult, nullptr);
    router->RegRouteNotify(OnNotify, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const Notice& notice = kNotices[data[0] % (sizeof(kNotices) / sizeof(kNotices[0]))];
    const std::string params(reinterpret_cast<const char*>(data) + 1, size - 1);
    const uint32_t seq =
        KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteExecute(notice.api, params.c_str());
    kivo_fuzz::DrainMainTask();
    std::unique_lock<std::mutex> lock(g_mutex);
    const auto answered = g_answers.find(seq);
    if (seq == 0 || (notice.answered && answered == g_answers.end()))
        std::abort();
    if (answered != g_answers.end())
        g_answers.erase(answered);
    lock.unlock();
    // Emptied before the input ends: what it cached is freed within it (so
    // the leak check has nothing to look for) and the next starts clean.
    notice.empty();
    kivo_fuzz::DrainMainTask();
    return 0;
}
