#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include <algorithm>
#include <memory>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/common/room_family_log.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {

using UTILS::KivoJsonParser;

namespace {

// The error line names the handler the call came through.
void LogInvalidParams(const char* handler,
                      uint32_t seq,
                      const std::string& api,
                      const std::string& params) {
    HALLADC_LOG_AS(handler, kDCLogError, "API ERROR Invalid Params, seq: %u, api: %s, params: %s",
                   seq, api.c_str(), MaskSecrets(params).c_str());
}

int ReadRoomType(const KivoJsonParser& params) {
    return static_cast<int>(params["room_type"]);
}

unsigned ReadDepartmentId(const KivoJsonParser& params) {
    return static_cast<unsigned int>(params["department_id"]);
}

}  // namespace

uint32_t KivoHallaConference::RunOlderHandler(const char* handler,
                                              const std::string& api,
                                              const std::string& params,
                                              OlderJob job) {
    KivoJsonParser parser(params.c_str());
    const uint32_t seq = GetNextSeq();
    if (!params.empty() && !parser.IsValid()) {
        LogInvalidParams(handler, seq, api, params);
        PostAnswer(seq, api, BuildRetJsonStr(-2));
        return seq;
    }
    // Pending before the post: the job may answer before the post returns.
    AddPendingRequest(seq, api);
    if (!KivoHallaDCImpl::Instance().PostToMainTask([job, seq, parser] { job(seq, parser); })) {
        TakePendingRequest(seq, nullptr);
        HALLADC_LOG_AS(handler, kDCLogError, "request not queued, seq: %u, api: %s", seq,
                       api.c_str());
        PostAnswer(seq, api, BuildRetJsonStr(-6));
    }
    return seq;
}

uint32_t KivoHallaConference::GetConfig_Execute(const std::string& api, const std::string& params) {
    if (!params.empty() && !UTILS::KivoJsonParser(params.c_str()).IsValid())
        return AnswerInvalidParams(api, params, __func__);
    const uint32_t seq = GetNextSeq();
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    impl.PostToMainTask([seq] { KivoHallaDCImpl::Instance().GetConfig(seq); });
    return seq;
}

uint32_t KivoHallaConference::CreateContext_Execute(const std::string& api,
                                                    const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        CreateContext(ReadRoomType(p), seq);
    });
}

uint32_t KivoHallaConference::FreeContext_Execute(const std::string& api,
                                                  const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        FreeContext(ReadRoomType(p), seq);
    });
}

uint32_t KivoHallaConference::SwitchContext_Execute(const std::string& api,
                                                    const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        SwitchContext(ReadRoomType(p), seq);
    });
}

uint32_t KivoHallaConference::AddDepartment_Execute(const std::string& api,
                                                    const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        AddDepartment(ReadDepartmentId(p), seq);
    });
}

uint32_t KivoHallaConference::RemoveDepartment_Execute(const std::string& api,
                                                       const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        RemoveDepartment(ReadDepartmentId(p), seq);
    });
}

uint32_t KivoHallaConference::AddUser_Execute(const std::string& api, const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        AddUser(p.GetContent(), seq);
    });
}

uint32_t KivoHallaConference::RemoveUser_Execute(const std::string& api,
                                                 const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        RemoveUser(p.GetContent(), seq);
    });
}

uint32_t KivoHallaConference::GetSelectedMembersFrom_Execute(const std::string& api,
                                                             const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        GetSelectedMembersFromJob(seq, p);
    });
}

void KivoHallaConference::GetSelectedMembersFromJob(uint32_t seq, const KivoJsonParser& params) {
    KivoJsonParser list = params["member_list"];
    unsigned count = 0;
    if (params.HasMember("member_count"))
        count = static_cast<unsigned int>(params["member_count"]);
    if (count == 0 || !list.IsValid())
        NotifyGetSelectedMembersFromCallback(seq, -2, nullptr, 0);
    // The array is sized by the caller's count; never beyond the list given,
    // so a huge count cannot exhaust memory.
    count = std::min(count, list.GetSize());
    KivoHallaUserInfo* records = count ? new KivoHallaUserInfo[count] : nullptr;
    for (unsigned i = 0; i < count; ++i) {
        KivoJsonParser member = list[i];
        records[i] = member.IsValid() ? ReadUserInfo(member) : ZeroUserInfo();
    }
    GetSelectedMembersFrom(records, count, seq);
}

uint32_t KivoHallaConference::GetSelectedMembers_Execute(const std::string& api,
                                                         const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser&) {
        GetSelectedMembers(seq);
    });
}

uint32_t KivoHallaConference::SaveSelectedMembers_Execute(const std::string& api,
                                                          const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser&) {
        SaveSelectedMembers(seq);
    });
}

uint32_t KivoHallaConference::RestoreSelectedMembers_Execute(const std::string& api,
                                                             const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser&) {
        RestoreSelectedMembers(seq);
    });
}

uint32_t KivoHallaConference::GetDepartmentMembers_Execute(const std::string& api,
                                                           const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        GetDepartmentMembers(ReadDepartmentId(p), seq);
    });
}

uint32_t KivoHallaConference::GetAttendUser_Execute(const std::string& api,
                                                    const std::string& params) {
    return RunOlderHandler(__func__, api, params,
                           [this](uint32_t seq, const KivoJsonParser&) { GetAttendUser(seq); });
}

uint32_t KivoHallaConference::LockConference_Execute(const std::string& api,
                                                     const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        LockConference(std::string(p["id"]), seq);
    });
}

uint32_t KivoHallaConference::UnlockConference_Execute(const std::string& api,
                                                       const std::string& params) {
    return RunOlderHandler(__func__, api, params, [this](uint32_t seq, const KivoJsonParser& p) {
        UnlockConference(std::string(p["id"]), seq);
    });
}

}  // namespace KIVO
