// KIVO::KivoHallaConference: the "/room" API module.
//
// Every handler runs on the caller's thread, returns a fresh seq at once and
// answers it exactly once through the router's RouteCallbck, on the main task
// "halladc_mt" (get_history answers from the data task "ldc"). Request jobs
// and result steps run on "halladc_mt"; the module's state is only touched
// there. Created with the library singleton and registered under "/room".
//
// The handlers are grouped by concern, each group in its own source file
// (kivo_halla_conference_<group>.cpp); the sections below follow that split.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "datacenter/kernel/route/kivo_api_route.h"

namespace KIVO {

class KivoHallaConference : public KivoApiRoute {
  public:
    KivoHallaConference();
    ~KivoHallaConference() override;
    void RegisterRouterFunctions() override;

    // --- request pipeline and room-service requests
    //     (kivo_halla_conference_requests.cpp and room_request_*.cpp)
    uint32_t disable_chat(const std::string& api, const std::string& params);
    uint32_t enable_chat(const std::string& api, const std::string& params);
    uint32_t withdraw(const std::string& api, const std::string& params);
    uint32_t get_server_room_id(const std::string& api, const std::string& params);
    uint32_t end(const std::string& api, const std::string& params);
    uint32_t get(const std::string& api, const std::string& params);
    uint32_t get_assistants(const std::string& api, const std::string& params);
    uint32_t get_password(const std::string& api, const std::string& params);
    uint32_t get_wechat_mini_program_qr_code(const std::string& api, const std::string& params);
    uint32_t over_class(const std::string& api, const std::string& params);
    uint32_t query(const std::string& api, const std::string& params);
    uint32_t query_status(const std::string& api, const std::string& params);
    uint32_t quit(const std::string& api, const std::string& params);
    uint32_t get_schedule(const std::string& api, const std::string& params);
    uint32_t set_assistant(const std::string& api, const std::string& params);
    uint32_t update(const std::string& api, const std::string& params);
    uint32_t kickout(const std::string& api, const std::string& params);
    uint32_t get_user_attend_status(const std::string& api, const std::string& params);
    // (requests section end)

    // --- attend, tokens and the conference record
    //     (kivo_halla_conference_attend.cpp and room_attend_*.cpp)
    uint32_t attend(const std::string& api, const std::string& params);
    // (attend section end)

    // --- older room operations and their result notifications
    //     (kivo_halla_conference_older.cpp and room_older_*.cpp)
    uint32_t GetConfig_Execute(const std::string& api, const std::string& params);
    uint32_t CreateContext_Execute(const std::string& api, const std::string& params);
    uint32_t FreeContext_Execute(const std::string& api, const std::string& params);
    uint32_t SwitchContext_Execute(const std::string& api, const std::string& params);
    uint32_t AddDepartment_Execute(const std::string& api, const std::string& params);
    uint32_t RemoveDepartment_Execute(const std::string& api, const std::string& params);
    uint32_t AddUser_Execute(const std::string& api, const std::string& params);
    uint32_t RemoveUser_Execute(const std::string& api, const std::string& params);
    uint32_t GetSelectedMembersFrom_Execute(const std::string& api, const std::string& params);
    uint32_t GetSelectedMembers_Execute(const std::string& api, const std::string& params);
    uint32_t SaveSelectedMembers_Execute(const std::string& api, const std::string& params);
    uint32_t RestoreSelectedMembers_Execute(const std::string& api, const std::string& params);
    uint32_t GetDepartmentMembers_Execute(const std::string& api, const std::string& params);
    uint32_t GetAttendUser_Execute(const std::string& api, const std::string& params);
    uint32_t LockConference_Execute(const std::string& api, const std::string& params);
    uint32_t UnlockConference_Execute(const std::string& api, const std::string& params);
    // (older section end)

    // --- meeting history (kivo_halla_conference_history.cpp and room_history_*.cpp)
    uint32_t GetHistoryRecord_Execute(const std::string& api, const std::string& params);
    uint32_t RemoveHistoryRecord_Execute(const std::string& api, const std::string& params);
    // Loads the stored history; called by the library's init job on "halladc_mt".
    void InitConferenceHistory();
    // (history section end)

  private:
    // --- requests private

    // --- attend private

    // --- older private

    // --- history private
};

}  // namespace KIVO
