#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/room_placeholder_answer.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"

namespace KIVO {

uint32_t KivoHallaConference::GetConfig_Execute(const std::string& api, const std::string& params) {
    if (!params.empty() && !UTILS::KivoJsonParser(params.c_str()).IsValid())
        return AnswerInvalidParams(api, params);
    const uint32_t seq = GetNextSeq();
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    impl.PostToMainTask([seq] { KivoHallaDCImpl::Instance().GetConfig(seq); });
    return seq;
}

uint32_t KivoHallaConference::CreateContext_Execute(const std::string& api,
                                                    const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::FreeContext_Execute(const std::string& api,
                                                  const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::SwitchContext_Execute(const std::string& api,
                                                    const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::AddDepartment_Execute(const std::string& api,
                                                    const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::RemoveDepartment_Execute(const std::string& api,
                                                       const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::AddUser_Execute(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::RemoveUser_Execute(const std::string& api,
                                                 const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::GetSelectedMembersFrom_Execute(const std::string& api,
                                                             const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::GetSelectedMembers_Execute(const std::string& api,
                                                         const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::SaveSelectedMembers_Execute(const std::string& api,
                                                          const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::RestoreSelectedMembers_Execute(const std::string& api,
                                                             const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::GetDepartmentMembers_Execute(const std::string& api,
                                                           const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::GetAttendUser_Execute(const std::string& api,
                                                    const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::LockConference_Execute(const std::string& api,
                                                     const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::UnlockConference_Execute(const std::string& api,
                                                       const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

}  // namespace KIVO
