// Room login and room state of the twin room modules: the attend's login,
// the "login_room" request with its retries, the gateway's engine login and
// logout reports, cache clearing and reset.
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/common/room_cache_refill.h"
#include "datacenter/kernel/modules/twin_room/twin_room_module.h"
#include "datacenter/kernel/result/kivo_result_codes.h"

namespace KIVO {
namespace {

constexpr int kLoginTries = 3;
constexpr int kNetworkTimeout = -102;

}  // namespace

void TwinRoomModule::SetTrans(RoomStatus from, RoomStatus to) {
    RoomStatus expected = from;
    if (!m_roomStatus.compare_exchange_strong(expected, to))
        HALLADC_INFO("%s", names_.trans_log);
}

void TwinRoomModule::LogLoginLine() {
    if (m_roomStatus.load() == LoginSuccess) {
        HALLADC_INFO("%s login room, already LoginSuccess, just get new room info ...",
                     names_.log_name);
    } else {
        HALLADC_INFO("%s login room, waiting gateway notify result ...", names_.log_name);
    }
}

void TwinRoomModule::login(std::string json) {
    RoomModuleLogin(names_.module, json);
    CleanCache(true);
    SetTrans(LoginNone, LoginWaiting);
    LogLoginLine();
    m_roomStatusSerializer->RemoteFetch(json, false);
    HeartBeatStart();
    GetAttendeeList(0, false);
}

uint32_t TwinRoomModule::login_room(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, true, [this, params](uint32_t seq) {
        UTILS::KivoJsonParser json(params.c_str());
        const int reconnect = json.HasMember("reconnect") ? static_cast<int>(json["reconnect"]) : 1;
        LoginRoom(seq, reconnect, kLoginTries);
    });
}

void TwinRoomModule::LoginRoom(uint32_t seq, int reconnect, int tries) {
    PostMain([this, seq, reconnect, tries] {
        VariantMap fields = RequestFields(names_.slim_session_requests, true);
        fields["reconnect"] = reconnect;
        SendRequest(seq, Api("login_room"), "", fields, names_.login_room_tag,
                    [this, seq, reconnect, tries](uint32_t, RoomReplyOutcome& outcome) {
                        LoginRoomReply(seq, reconnect, tries, outcome);
                    });
    });
}

void TwinRoomModule::LoginRoomReply(uint32_t seq,
                                    int reconnect,
                                    int tries,
                                    RoomReplyOutcome& outcome) {
    const std::string api = Api("login_room");
    if (outcome.transport_failed) {
        if (outcome.code == kNetworkTimeout) {
            HALLADC_ERROR("%s LoginRoom, error:%d, count:%d (0 will give up retry)",
                          names_.log_name, outcome.code, tries - 1);
            if (tries > 1) {
                LoginRoom(seq, reconnect, tries - 1);
                return;
            }
        }
        Answer(seq, api, RoomErrorResult(outcome));
        return;
    }
    if (!outcome.success) {
        Answer(seq, api, RoomErrorResult(outcome));
        EndOnRoomCode(outcome);
        return;
    }
    CleanCache(true);
    SetTrans(LoginNone, LoginWaiting);
    LogLoginLine();
    m_roomStatusSerializer->RemoteFetch(outcome.reply.GetContent(), false);
    ReportLoginInfo(seq);
    HeartBeatStart();
    GetAttendeeList(0, false);
}

uint32_t TwinRoomModule::set_login_room(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, false, [this, api, params](uint32_t seq) {
        UTILS::KivoJsonParser json(params.c_str());
        if (json.HasMember("result") && static_cast<int>(json["result"]) == 0) {
            HALLADC_INFO("%s login room, gateway notify  : login_room result success",
                         names_.log_name);
            SetTrans(LoginWaiting, LoginSuccess);
            HeartBeatStart();
            CleanCache(true);
            GetRoomInfo(0, false);
            GetAttendeeList(0, false);
            HeartBeat();
        } else {
            HALLADC_INFO("%s login room, gateway notify  : login_room result faild",
                         names_.log_name);
            SetTrans(LoginWaiting, LoginNone);
            HeartBeatStop();
            CleanCache(true);
        }
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

uint32_t TwinRoomModule::set_logout_room(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, false, [this, api](uint32_t seq) {
        HALLADC_INFO("%s logout room,", names_.log_name);
        SetTrans(LoginSuccess, LoginNone);
        HeartBeatStop();
        CleanCache(true);
        Answer(seq, api, BuildRetJsonStr(0));
    });
}

void TwinRoomModule::CleanCache(bool with_user) {
    m_userListSerializer->Reset();
    m_userStatusSerializer->Reset();
    m_roomStatusSerializer->Reset();
    m_roomCache = std::make_shared<TwinRoomCache>(names_.default_can_draw);
    if (with_user)
        RefillRoomCacheUser(m_roomCache->user->uid);
}

void TwinRoomModule::Reset() {
    m_roomStatus.store(LoginNone);
    HeartBeatStop();
    CleanCache(true);
}

}  // namespace KIVO
