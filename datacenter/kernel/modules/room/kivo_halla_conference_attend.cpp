#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/room_attend_request.h"
#include "datacenter/kernel/modules/room/room_attend_success.h"
#include "datacenter/kernel/modules/room/room_request_pipeline.h"
#include "datacenter/kernel/modules/room/room_request_reply.h"
#include "datacenter/kernel/modules/room/room_token.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr char kAttendTag[] = "API_Meeting_attend";
constexpr char kAttendPath[] = "/room/v2/login";

}  // namespace

uint32_t KivoHallaConference::attend(const std::string& api, const std::string& params) {
    const uint32_t seq = GetNextSeq();
    if (!IsRoomParams(params)) {
        // The join parameters carry the caller's token: never logged.
        HALLADC_ERROR("API ERROR Invalid Params, seq: %u, api: %s", seq, api.c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-2));
        return seq;
    }
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    auto job = [this, seq, api, params] {
        if (m_membershipOrder.Busy())
            HALLADC_INFO("%s, seq: %u, follows the room call still out", kAttendTag, seq);
        m_membershipOrder.Run([this, seq, api, params](RoomMembershipOrder::Done done) {
            AttendJob(seq, api, params, std::move(done));
        });
    };
    if (!impl.PostToMainTask(std::move(job)))
        HALLADC_ERROR("%s, request not queued, seq: %u", kAttendTag, seq);
    return seq;
}

void KivoHallaConference::AttendJob(uint32_t seq,
                                    const std::string& api,
                                    const std::string& params,
                                    RoomMembershipOrder::Done done) {
    RoomRequest request;
    request.seq = seq;
    request.api = api;
    request.params = params;
    RoomResultSpec result;
    result.log_tag = kAttendTag;
    result.on_success = [this](const RoomRequest& answered, UTILS::KivoJsonParser& reply) {
        return RunAttendSuccess(answered.seq, reply.GetContent(), *this, m_attendAppSignature);
    };

    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    std::shared_ptr<KivoHallaSettings> settings = impl.GetSettings();
    VariantMap fields;
    if (settings) {
        fields = PrepareAttendRequest(UTILS::KivoJsonParser(params.c_str()), *settings,
                                      impl.GetDeviceIdText());
    }
    const std::string body = BuildRoomRequestBody(request, fields);
    HALLADC_INFO("%s, seq: %u, content: %s", kAttendTag, seq, RoomLoggableBody(body).c_str());
    SendRoomRequest(request, kAttendPath, "", body, result, std::move(done));
}

int KivoHallaConference::GenerateRoomToken2(const std::string& text, std::string& token) {
    const std::string key_text = KivoHallaDCImpl::GetSDKVersion();
    auto settings = KivoHallaDCImpl::Instance().GetSettings();
    const std::string iv_text = settings ? settings->GetExternVersion() : std::string();
    if (key_text.empty() || iv_text.empty()) {
        HALLADC_ERROR("GenerateRoomToken2, lost sth: app(%s) ext(%s)", key_text.c_str(),
                      iv_text.c_str());
        return -3;
    }
    return EncryptRoomToken("GenerateRoomToken2", text, key_text, iv_text, token);
}

int KivoHallaConference::GenerateRoomToken(const std::string& text, std::string& token) {
    auto settings = KivoHallaDCImpl::Instance().GetSettings();
    const std::string key_text = settings ? settings->GetRoomSDKVersion() : std::string();
    const std::string iv_text = settings ? settings->GetRoomEngineVersion() : std::string();
    if (key_text.empty() || iv_text.empty()) {
        HALLADC_ERROR("GenerateRoomToken, lost sth: %s %s", key_text.c_str(), iv_text.c_str());
        return -3;
    }
    return EncryptRoomToken("GenerateRoomToken", text, key_text, iv_text, token);
}

void KivoHallaConference::GenerateConferenceInfo(const UTILS::KivoJsonParser& conference,
                                                 KivoHallaConferenceInfo& info) {
    FillConferenceInfo(conference, info);
}

}  // namespace KIVO
