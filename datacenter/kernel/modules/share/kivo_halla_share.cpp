#include "datacenter/kernel/modules/share/kivo_halla_share.h"

#include <functional>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/share/share_room_mode.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr unsigned int kShareGapSeconds = 3;

int CurrentMeetingType() {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    return settings ? settings->GetCurrentMeetingType() : 0;
}

const char* FamilyWord(int type) {
    switch (type) {
        case 1:
        case 4:
            return "meeting_room";
        case 2:
            return "live_room";
        case 3:
            return "edu_1v1_room";
        case 5:
            return "large_room";
        default:
            return nullptr;
    }
}

}  // namespace

KivoHallaShare::KivoHallaShare()
    : m_shareCache(std::make_shared<KivoHallaShareCache>()),
      m_listSerializer(
          std::make_shared<KivoHallaSequenceSerializer>(kShareGapSeconds, "Serializer_ShareList")),
      m_currentSerializer(
          std::make_shared<KivoHallaSequenceSerializer>(kShareGapSeconds,
                                                        "Serializer_ShareCurrent")) {
    InitSerializer();
}

KivoHallaShare::~KivoHallaShare() {
    // Only the own state: the room-service hooks may be gone at shutdown.
    ResetState();
}

void KivoHallaShare::RegisterRouterFunctions() {
    using std::placeholders::_1;
    using std::placeholders::_2;
    RegisterRouterFunction("/share/set_room_mode",
                           std::bind(&KivoHallaShare::set_room_mode, this, _1, _2));
    RegisterRouterFunction("/share/get_share_list",
                           std::bind(&KivoHallaShare::get_share_list, this, _1, _2));
    RegisterRouterFunction("/share/create_share",
                           std::bind(&KivoHallaShare::create_share, this, _1, _2));
    RegisterRouterFunction("/share/switch_share",
                           std::bind(&KivoHallaShare::switch_share, this, _1, _2));
    RegisterRouterFunction("/share/close_share",
                           std::bind(&KivoHallaShare::close_share, this, _1, _2));
    RegisterRouterFunction("/share/set_share_state",
                           std::bind(&KivoHallaShare::set_share_state, this, _1, _2));
    RegisterRouterFunction("/share/get_current_share",
                           std::bind(&KivoHallaShare::get_current_share, this, _1, _2));
    RegisterRouterFunction("/share/set_share_list",
                           std::bind(&KivoHallaShare::set_share_list, this, _1, _2));
    RegisterRouterFunction("/share/set_share_switch",
                           std::bind(&KivoHallaShare::set_share_switch, this, _1, _2));
    RegisterRouterFunction("/share/set_share_status",
                           std::bind(&KivoHallaShare::set_share_status, this, _1, _2));
}

void KivoHallaShare::FixAPI(std::string& api) {
    const char* word = FamilyWord(CurrentMeetingType());
    static const char kShare[] = "/share";
    if (word && api.compare(0, sizeof(kShare) - 1, kShare) == 0)
        api.replace(1, sizeof(kShare) - 2, word);
}

uint32_t KivoHallaShare::set_room_mode(const std::string& api, const std::string& params) {
    const int type = CurrentMeetingType();
    const char* target = ShareRoomModeApi(type);
    if (*target)
        return ShareHandRoomMode(type, target, params);
    UTILS::KivoJsonParser json;
    if (!params.empty() && !json.SetContent(params.c_str()))
        return AnswerInvalidParams(api, params, __func__);
    const uint32_t seq = GetNextSeq();
    HALLADC_ERROR("API ERROR Invalid share type, seq: %u, api: %s, params: %s", seq, api.c_str(),
                  params.c_str());
    PostAnswer(seq, api, BuildRetJsonStr(-2));
    return seq;
}

uint32_t KivoHallaShare::get_share_list(const std::string& api, const std::string& params) {
    return ReadShare(api, params, true);
}

uint32_t KivoHallaShare::get_current_share(const std::string& api, const std::string& params) {
    return ReadShare(api, params, false);
}

uint32_t KivoHallaShare::create_share(const std::string& api, const std::string& params) {
    return ShareRequest(api, params, "share_CreateShare");
}

uint32_t KivoHallaShare::switch_share(const std::string& api, const std::string& params) {
    return ShareRequest(api, params, "share_SwitchShare");
}

uint32_t KivoHallaShare::close_share(const std::string& api, const std::string& params) {
    return ShareRequest(api, params, "share_CloseShare");
}

uint32_t KivoHallaShare::set_share_state(const std::string& api, const std::string& params) {
    return ShareRequest(api, params, "share_SetShareState");
}

uint32_t KivoHallaShare::set_share_list(const std::string& api, const std::string& params) {
    return ShareInput(api, params, m_listSerializer);
}

uint32_t KivoHallaShare::set_share_switch(const std::string& api, const std::string& params) {
    return ShareInput(api, params, m_currentSerializer);
}

uint32_t KivoHallaShare::set_share_status(const std::string& api, const std::string& params) {
    return ShareInput(api, params, m_listSerializer);
}

std::shared_ptr<KivoHallaShareCache> KivoHallaShare::GetShareCache() const {
    return std::atomic_load(&m_shareCache);
}

void KivoHallaShare::ResetState() {
    m_listSerializer->Reset();
    m_currentSerializer->Reset();
    std::atomic_store(&m_shareCache, std::make_shared<KivoHallaShareCache>());
}

void KivoHallaShare::CleanCache() {
    ResetState();
    ShareCleanCache();
}

}  // namespace KIVO
