#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

namespace KIVO {

KivoHallaConference::KivoHallaConference() = default;

KivoHallaConference::~KivoHallaConference() = default;

void KivoHallaConference::RegisterRouterFunctions() {
    using Method = uint32_t (KivoHallaConference::*)(const std::string&, const std::string&);
    static const struct {
        const char* name;
        Method method;
    } kRoutes[] = {
        {"/room/attend", &KivoHallaConference::attend},
        {"/room/disable_chat", &KivoHallaConference::disable_chat},
        {"/room/enable_chat", &KivoHallaConference::enable_chat},
        {"/room/withdraw", &KivoHallaConference::withdraw},
        {"/room/get_server_room_id", &KivoHallaConference::get_server_room_id},
        {"/room/end", &KivoHallaConference::end},
        {"/room/get", &KivoHallaConference::get},
        {"/room/get_assistants", &KivoHallaConference::get_assistants},
        {"/room/get_password", &KivoHallaConference::get_password},
        {"/room/get_wechat_mini_program_qr_code",
         &KivoHallaConference::get_wechat_mini_program_qr_code},
        {"/room/over_class", &KivoHallaConference::over_class},
        {"/room/query", &KivoHallaConference::query},
        {"/room/query_status", &KivoHallaConference::query_status},
        {"/room/quit", &KivoHallaConference::quit},
        {"/room/get_schedule", &KivoHallaConference::get_schedule},
        {"/room/set_assistant", &KivoHallaConference::set_assistant},
        {"/room/update", &KivoHallaConference::update},
        {"/room/kickout", &KivoHallaConference::kickout},
        {"/room/get_config", &KivoHallaConference::GetConfig_Execute},
        {"/room/create_context", &KivoHallaConference::CreateContext_Execute},
        {"/room/free_context", &KivoHallaConference::FreeContext_Execute},
        {"/room/switch_context", &KivoHallaConference::SwitchContext_Execute},
        {"/room/add_department", &KivoHallaConference::AddDepartment_Execute},
        {"/room/remove_department", &KivoHallaConference::RemoveDepartment_Execute},
        {"/room/add_member", &KivoHallaConference::AddUser_Execute},
        {"/room/remove_member", &KivoHallaConference::RemoveUser_Execute},
        {"/room/get_selected_members_from_given_users",
         &KivoHallaConference::GetSelectedMembersFrom_Execute},
        {"/room/get_selected_members", &KivoHallaConference::GetSelectedMembers_Execute},
        {"/room/save_selected_members", &KivoHallaConference::SaveSelectedMembers_Execute},
        {"/room/restore_selected_members", &KivoHallaConference::RestoreSelectedMembers_Execute},
        {"/room/get_department_members", &KivoHallaConference::GetDepartmentMembers_Execute},
        {"/room/get_attendees", &KivoHallaConference::GetAttendUser_Execute},
        {"/room/get_history", &KivoHallaConference::GetHistoryRecord_Execute},
        {"/room/remove_history", &KivoHallaConference::RemoveHistoryRecord_Execute},
    };
    for (const auto& route : kRoutes) {
        const Method method = route.method;
        RegisterRouterFunction(route.name,
                               [this, method](const std::string& api, const std::string& params) {
                                   return (this->*method)(api, params);
                               });
    }
}

}  // namespace KIVO
