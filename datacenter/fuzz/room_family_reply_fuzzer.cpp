// libFuzzer target of the reply handlers that read the room service's reply
// their own way, driven from one table: the live room's list, user and room
// fetches, the large room's login and its room, user and attendee fetches,
// the cloud-disk folder walk and listing, and the share fetches. Each row
// calls its API through the router, as a host's call arrives, with the
// connection centre's requests answered by the input (every request alike,
// so a folder walk reads the same listing for each folder). The first byte
// picks the row and the transport error (mostly none); 0xFF loses the body.
//
// Invariants: the call is answered exactly once, with a JSON object; a call
// that asked the service and met a transport failure, or a reply whose
// "ret"."code" is not 0, is answered with a non-zero integer "ret"."code".
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "datacenter/fuzz/main_task_drain.h"
#include "datacenter/fuzz/reply_answer_check.h"
#include "datacenter/kernel/apperror/kivo_service_reply.h"
#include "datacenter/kernel/connection/kivo_halla_connection_center.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"

namespace {

using Body = std::shared_ptr<std::string>;

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// Where the call runs: the large room's fetches go to the service only
// while its heartbeat runs, so those rows log in first (with a reply of
// their own) and every large-room row logs out after, stopping the beat.
enum class Visit { kNone, kLargeRoom, kLargeRoomLoggedIn };

struct Row {
    const char* api;
    const char* params;
    Visit visit;
};

const Row kRows[] = {
    {"/live_room/get_key_role_list", "{}", Visit::kNone},
    {"/live_room/get_raised_hand_list", "{}", Visit::kNone},
    {"/live_room/get_user_info", "{\"uid\":7}", Visit::kNone},
    {"/live_room/get_room_info", "{}", Visit::kNone},
    {"/large_room/login_room", "{}", Visit::kLargeRoom},
    {"/large_room/get_room_info", "{}", Visit::kLargeRoomLoggedIn},
    {"/large_room/get_user_info", "{\"uid\":7}", Visit::kLargeRoomLoggedIn},
    {"/large_room/get_attendee_list", "{}", Visit::kLargeRoomLoggedIn},
    {"/cloud_disk/get_folder_content", "{\"file_id\":\"root\"}", Visit::kNone},
    {"/cloud_disk/list_folder", "{\"file_id\":\"root\"}", Visit::kNone},
    {"/share/get_share_list", "{}", Visit::kNone},
    {"/share/get_current_share", "{}", Visit::kNone},
};

const char kLoginReply[] = "{\"ret\":{\"code\":0,\"message\":\"\"},\"data\":{}}";
constexpr size_t kRowCount = sizeof(kRows) / sizeof(kRows[0]);

constexpr uint32_t kErrors[] = {0, 1200004, 1101001, 1000000500u};

struct Answered {
    int count = 0;
    std::string json;
};

std::mutex g_lock;
// By seq: a call may be answered before its number is returned.
std::map<uint32_t, Answered> g_answers;
int g_answer_count = 0;
int g_requests = 0;
// Requests of the call itself: not the heartbeats nor the online-list pages,
// which run on their own.
int g_call_requests = 0;
uint32_t g_error = 0;
Body g_body;

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void OnResult(uint32_t seq, const char*, const char* json, void*) {
    std::lock_guard<std::mutex> hold(g_lock);
    ++g_answer_count;
    Answered& answered = g_answers[seq];
    ++answered.count;
    answered.json = json;
}

void Answer(const std::string& path, const kivo::strutf8&, KIVO::HttpReplyCallback reply) {
    uint32_t error;
    Body body;
    uint32_t net_seq;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        net_seq = static_cast<uint32_t>(++g_requests);
        if (path.find("heartbeat") == std::string::npos &&
            path.find("get_online_list") == std::string::npos)
            ++g_call_requests;
        error = g_error;
        body = g_body;
    }
    reply(net_seq, body, error);
}

int Counts() {
    std::lock_guard<std::mutex> hold(g_lock);
    return g_answer_count + g_requests;
}

// Every step that queues another answers or asks first: the work has ended
// once the counts stand still from one drained main task to the next.
void RunToEnd() {
    int last = kivo_fuzz::DrainMainTask(Counts);
    for (int now = kivo_fuzz::DrainMainTask(Counts); now != last;
         now = kivo_fuzz::DrainMainTask(Counts))
        last = now;
}

bool IsFailure(uint32_t error, const Body& body) {
    const KIVO::ServiceReply read = KIVO::ParseServiceReply(error, body);
    return read.stage == KIVO::ServiceReplyStage::kTransportFailed ||
           (read.stage == KIVO::ServiceReplyStage::kCoded && read.code != 0);
}

void SetReply(uint32_t error, Body body) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_error = error;
    g_body = std::move(body);
    g_answers.clear();
    g_answer_count = 0;
    g_requests = 0;
    g_call_requests = 0;
}

// Runs one call to its end; its answer and whether it asked the service.
Answered Call(const Row& row, bool* asked) {
    const uint32_t seq = Impl().GetRouter()->RouteExecute(row.api, row.params);
    RunToEnd();
    std::lock_guard<std::mutex> hold(g_lock);
    *asked = g_call_requests > 0;
    return g_answers[seq];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Impl().StartThreadIfNeeded();
    Impl().GetRouter()->RegRouteCallbck(OnResult, nullptr);
    Impl().GetConnectionCenter()->SetDispatchRoute(Answer);
    // The live room answers only while a user is in it.
    Impl().GetLiveRoomModule()->SetCurrentUserInfo(7, 1, "Ann");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const Row& row = kRows[data[0] % kRowCount];
    const uint32_t error = kErrors[data[0] / kRowCount < 16 ? 0 : (data[0] / kRowCount) % 4];
    const Body body = data[0] == 0xFF ? nullptr
                                      : std::make_shared<std::string>(
                                            reinterpret_cast<const char*>(data) + 1, size - 1);
    bool asked = false;
    if (row.visit == Visit::kLargeRoomLoggedIn) {
        SetReply(0, std::make_shared<std::string>(kLoginReply));
        Call({"/large_room/login_room", "{}", row.visit}, &asked);
    }
    SetReply(error, body);
    const Answered answered = Call(row, &asked);
    if (answered.count != 1)
        Fail(answered.count == 0 ? "not answered" : "answered twice", row.api);
    // A call answered from the cache has read nothing.
    kivo_fuzz::CheckReplyAnswer(answered.json, asked && IsFailure(error, body));
    if (row.visit != Visit::kNone) {
        SetReply(0, std::make_shared<std::string>(kLoginReply));
        Call({"/large_room/set_logout_room", "{}", row.visit}, &asked);
    }
    return 0;
}
