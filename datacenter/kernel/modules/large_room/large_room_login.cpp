// Room login and login state of the large-room module: the attend's login,
// the "login_room" request with its retries, the gateway's login and logout
// results, cache clearing and reset.
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/common/room_cache_refill.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {
namespace {

// Requests in total, the first one included, not retries on top of it.
constexpr int kLoginTries = 3;
// The one transport code that LoginRoomReply retries; other transport failures are answered at
// once.
constexpr int kNetworkTimeout = -102;

// "reconnect" as a signed integer (number or decimal text); 1 when absent.
int ReconnectOf(const UTILS::KivoJsonParser& json) {
    return json.HasMember("reconnect") ? static_cast<int>(json["reconnect"]) : 1;
}

}  // namespace

void KivoHallaLargeRoom::SetLargeRoomTrans(RoomStatus from, RoomStatus to) {
    // The change happens only if the status is exactly "from"; otherwise it stays as it is and a
    // log line is the sole trace. Callers can therefore ask without checking first: a second login
    // during LoginSuccess does not fall back to LoginWaiting.
    RoomStatus expected = from;
    if (!m_roomStatus.compare_exchange_strong(expected, to))
        HALLADC_INFO("%s", "SetLargeRoomTrans");
}

void KivoHallaLargeRoom::LogLoginLine() {
    if (m_roomStatus.load() == LoginSuccess)
        HALLADC_INFO("LargeRoom login room, already LoginSuccess, just get new room info ...");
    else
        HALLADC_INFO("LargeRoom login room, waiting gateway notify result ...");
}

void KivoHallaLargeRoom::SeedLogin(const std::string& text) {
    // The cache has to be cleared before RemoteFetch: CleanCache resets the room serializer and
    // replaces the cache, so the other order would throw away the room data just read from the
    // text.
    CleanCache(true);
    SetLargeRoomTrans(LoginIdle, LoginWaiting);
    LogLoginLine();
    m_seqSerializerRoomStatus->RemoteFetch(text, false);
}

void KivoHallaLargeRoom::login(std::string text) {
    // The text takes the place of a login reply, so no request is sent; from SeedLogin on the
    // steps match a successful LoginRoomReply, apart from ReportLoginInfo.
    RoomModuleLogin(RoomModule::LargeRoom, text);
    SeedLogin(text);
    HeartBeatStart();
    GetAttendeeList(0, false);
}

uint32_t KivoHallaLargeRoom::login_room(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, params](uint32_t seq) {
        LoginRoom(seq, ReconnectOf(UTILS::KivoJsonParser(params.c_str())), kLoginTries);
    });
}

void KivoHallaLargeRoom::LoginRoom(uint32_t seq, int reconnect, int tries) {
    PostMain([this, seq, reconnect, tries] {
        // The fields are built inside the posted job, so a retry picks up the values of its own
        // time. The seq stays the same over the retries, which lets the final answer reach the
        // first caller.
        VariantMap fields = RequestFields(true);
        fields["reconnect"] = reconnect;
        SendRequest(seq, "/large_room/login_room", "", fields, "LargeRoom_login_room",
                    [this, seq, reconnect, tries](uint32_t, RoomReplyOutcome& outcome) {
                        LoginRoomReply(seq, reconnect, tries, outcome);
                    });
    });
}

void KivoHallaLargeRoom::LoginRoomReply(uint32_t seq,
                                        int reconnect,
                                        int tries,
                                        RoomReplyOutcome& outcome) {
    const std::string api = "/large_room/login_room";
    if (outcome.transport_failed) {
        if (outcome.code == kNetworkTimeout) {
            HALLADC_ERROR("LargeRoom LoginRoom, error:%d, count:%d (0 will give up retry)",
                          outcome.code, tries - 1);
            // tries counts the current request too: 3 and 2 send again, logging 1 fewer each time,
            // and 1 falls through to the error answer. The caller hears nothing of the attempts
            // before.
            if (tries > 1) {
                LoginRoom(seq, reconnect, tries - 1);
                return;
            }
        }
        Answer(seq, api, RoomErrorResult(outcome));
        return;
    }
    if (!outcome.success) {
        // A refusal by the service is not retried. The caller gets its answer before EndOnRoomCode
        // may end the room.
        Answer(seq, api, RoomErrorResult(outcome));
        EndOnRoomCode(outcome);
        return;
    }
    SeedLogin(outcome.reply.GetContent());
    ReportLoginInfo(seq);
    HeartBeatStart();
    GetAttendeeList(0, false);
}

uint32_t KivoHallaLargeRoom::set_login_room(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, api, params](uint32_t seq) {
        UTILS::KivoJsonParser json(params.c_str());
        // A message without "result" takes the failure branch, just like a nonzero one.
        if (json.HasMember("result") && static_cast<int>(json["result"]) == 0) {
            HALLADC_INFO("LargeRoom login room, gateway notify  : login_room result success");
            SetLargeRoomTrans(LoginWaiting, LoginSuccess);
            HeartBeatStart();
            // What the login seeded is dropped here and fetched anew. The fetches and the online
            // list start must stay below this line, as it resets the serializers and empties the
            // online index.
            CleanCache(true);
            GetRoomInfo(0, false);
            GetAttendeeList(0, false);
            // Sent at once rather than after the first timer period, so the sequence numbers are
            // compared right after entry.
            HeartBeat();
            GetOnlineListStart();
        } else {
            HALLADC_INFO("LargeRoom login room, gateway notify  : login_room result faild");
            SetLargeRoomTrans(LoginWaiting, LoginIdle);
            HeartBeatStop();
            CleanCache(true);
        }
        // Code 0 goes back in both branches: it acknowledges the gateway's message and does not
        // report the login result.
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

uint32_t KivoHallaLargeRoom::set_logout_room(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, api](uint32_t seq) {
        HALLADC_INFO("LargeRoom logout room,");
        // Once the status is LoginIdle, OnlinePageReply asks for no further page.
        SetLargeRoomTrans(LoginSuccess, LoginIdle);
        HeartBeatStop();
        CleanCache(true);
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

void KivoHallaLargeRoom::CleanCache(bool refill) {
    m_onlineListState = OnlineCacheReady;
    m_seqSerializerAttendList->Reset();
    m_seqSerializerUserStatus->Reset();
    m_seqSerializerRoomStatus->Reset();
    // Works on the index inside the current cache object, so it runs before that object is
    // replaced.
    ClearOnlineUser();
    m_pCache = std::make_shared<KivoHallaLargeRoomCache>();
    if (refill)
        RefillRoomCacheUser(m_pCache->m_pSelf->uid);
}

void KivoHallaLargeRoom::Reset() {
    // Stored directly, not through SetLargeRoomTrans, so that a room still in LoginWaiting becomes
    // idle as well.
    m_roomStatus.store(LoginIdle);
    HeartBeatStop();
    CleanCache(true);
}

}  // namespace KIVO
