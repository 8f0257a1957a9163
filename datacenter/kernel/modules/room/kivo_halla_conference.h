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
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <Poco/Any.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/room/kivo_halla_user_info.h"
#include "datacenter/kernel/modules/room/room_membership_order.h"
#include "datacenter/kernel/modules/room/room_conference_info.h"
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
    // No router name leads here; it posts to the API name it is called with.
    uint32_t get_user_attend_status(const std::string& api, const std::string& params);
    // Shapes: room_requests_shapes.h; pipeline: room_request_pipeline.h.
    // (requests section end)

    // --- attend, tokens and the conference record
    //     (kivo_halla_conference_attend.cpp and room_attend_*.cpp)
    // Attends and quits reach the service in the order asked
    // (room_membership_order.h).
    uint32_t attend(const std::string& api, const std::string& params);
    // The library stops: attends and quits that wait are dropped. Main task.
    void ForgetMembershipCalls() { m_membershipOrder.Forget(); }
    // The room token of an application-information text (see room_token.h):
    // 0, -3 when the library or the gateway version is empty, -4 when the
    // encryption gives nothing; `token` is untouched on failure.
    int GenerateRoomToken2(const std::string& text, std::string& token);
    // The same under the room SDK and room engine versions; nothing calls it.
    int GenerateRoomToken(const std::string& text, std::string& token);
    void GenerateConferenceInfo(const UTILS::KivoJsonParser& conference,
                                KivoHallaConferenceInfo& info);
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

    // Pending-result map of the older handlers and of the history (seq ->
    // the API name the call came under). Any thread, under the map's own
    // lock. Take erases the entry and gives its name; false when seq is not
    // pending.
    void AddPendingRequest(uint32_t seq, const std::string& api);
    bool TakePendingRequest(uint32_t seq, std::string* api);
    bool IsPendingRequest(uint32_t seq) const;
    // The selected-member list; main task only. No operation adds to it.
    std::vector<KivoHallaUserInfo>& SelectedMembers() { return m_selectedMembers; }

    // Older class interface, main task. Each returns the seq it was given;
    // of these only GetAttendUser gives a result.
    unsigned CreateContext(int type, unsigned seq);
    unsigned FreeContext(int type, unsigned seq);
    unsigned SwitchContext(int type, unsigned seq);
    unsigned AddDepartment(unsigned departmentId, unsigned seq);
    unsigned RemoveDepartment(unsigned departmentId, unsigned seq);
    unsigned AddUser(const std::string& params, unsigned seq);
    unsigned RemoveUser(const std::string& params, unsigned seq);
    // Takes ownership of `members` (new[]) and frees it.
    unsigned GetSelectedMembersFrom(KivoHallaUserInfo* members, unsigned count, unsigned seq);
    unsigned GetSelectedMembers(unsigned seq);
    unsigned SaveSelectedMembers(unsigned seq);
    unsigned RestoreSelectedMembers(unsigned seq);
    unsigned GetDepartmentMembers(unsigned departmentId, unsigned seq);
    unsigned GetAttendUser(unsigned seq);
    void AddUserWithOrganization(unsigned seq, unsigned long long uid);
    void AddUserWithPersonal(unsigned seq, unsigned long long uid);
    void AddUserWithServer(unsigned seq, unsigned long long uid);
    void RemoveUserWithOrganization(unsigned seq, unsigned long long uid);
    void RemoveUserWithPersonal(unsigned seq, unsigned long long uid);
    void RemoveUserWithServer(unsigned seq, unsigned long long uid);
    void CheckAndAddUnregisterUser(unsigned seq,
                                   const std::string& params,
                                   unsigned long long* uid);
    // Takes a member known only by e-mail out of the selected-member list; a
    // non-zero "uid" is only stored through `uid` (no result then).
    void CheckAndRemoveUnregisterUser(unsigned seq,
                                      const std::string& params,
                                      unsigned long long* uid);

    // Member records; pure.
    static VariantMap TransMembersFromStructToVMAP(int code,
                                                   const KivoHallaUserInfo* members,
                                                   unsigned count);
    static bool FindUserIDFromSelected(unsigned long long uid,
                                       const std::vector<KivoHallaUserInfo>& list);
    static bool FindUserEmailFromSelected(const std::string& email,
                                          const std::vector<KivoHallaUserInfo>& list);
    // Removes the first record with user ID 0 and the member's e-mail and
    // user flag.
    static bool UnselectUnRegisterMember(std::vector<KivoHallaUserInfo>& list,
                                         const KivoHallaUserInfo& member);
    static void SearchUpMemberStatus(const KivoHallaUserInfo& member,
                                     std::vector<KivoHallaUserInfo>& list,
                                     KivoHallaDCUserSelectedStatus status);
    static VariantMap TransTimestampsFromStructToVMAP(int code,
                                                      const unsigned long long* timestamps,
                                                      unsigned count);

    // Result notifications, main task: a pending seq is answered through the
    // router under its stored name and erased; any other goes to the C
    // function of the operation's bridge slot when one is registered. Member
    // arrays (new[]) are taken and freed on every path.
    void NotifyCreateContextCallback(unsigned seq, int code);
    void NotifyFreeContextCallback(unsigned seq, int code);
    void NotifySwitchContextCallback(unsigned seq, int code);
    void NotifyAddDepartmentCallback(unsigned seq,
                                     int code,
                                     const KivoHallaUserInfo* members,
                                     unsigned count);
    void NotifyRemoveDepartmentCallback(unsigned seq,
                                        int code,
                                        const KivoHallaUserInfo* members,
                                        unsigned count);
    void NotifyAddUserCallback(unsigned seq,
                               int code,
                               const KivoHallaUserInfo* members,
                               unsigned count);
    void NotifyRemoveUserCallback(unsigned seq,
                                  int code,
                                  const KivoHallaUserInfo* members,
                                  unsigned count);
    void NotifyGetSelectedMembersFromCallback(unsigned seq,
                                              int code,
                                              const KivoHallaUserInfo* members,
                                              unsigned count);
    void NotifyGetSelectedMembersCallback(unsigned seq,
                                          int code,
                                          const KivoHallaUserInfo* members,
                                          unsigned count);
    void NotifySaveSelectedMembersCallback(unsigned seq, int code);
    void NotifyRestoreSelectedMembersCallback(unsigned seq,
                                              int code,
                                              const KivoHallaUserInfo* members,
                                              unsigned count);
    void NotifyGetDepartmentMembersCallback(unsigned seq,
                                            int code,
                                            const KivoHallaUserInfo* members,
                                            unsigned count);
    void NotifyGetAttendeesCallback(unsigned seq, int code, const std::string& text);

    // Conference requests: each returns seq at once and reports exactly once
    // through its result operation on the main task; they need an
    // initialised library.
    unsigned EndConference(const std::string& conferenceId, unsigned seq);
    unsigned GetSchedule(unsigned long long begin, unsigned long long end, unsigned seq);
    unsigned QuitConference(unsigned seq);
    unsigned GetAttendStatus(unsigned seq);
    unsigned QueryStatus(const std::string& conferenceId, unsigned seq);
    unsigned SetAssistant(long long conferenceId,
                          unsigned long long assistantId,
                          const std::string& assistantNickname,
                          int type,
                          unsigned seq,
                          bool flag);
    unsigned GetAssistants(const std::string& conferenceId, unsigned seq);
    unsigned LockConference(const std::string& roomId, unsigned seq);
    unsigned UnlockConference(const std::string& roomId, unsigned seq);

    // Result operations of the conference requests (same delivery rule).
    void NotifyEndConferenceCallback(unsigned seq, int code);
    // `timestamps` stays the caller's.
    void NotifyGetScheduleCallback(unsigned seq,
                                   int code,
                                   const unsigned long long* timestamps,
                                   unsigned count);
    void NotifyQuitConferenceCallback(unsigned seq, int code);
    void NotifyGetAttendStatusCallback(unsigned seq, int code, const std::string& text);
    void NotifyQueryStatusCallback(unsigned seq, int code, int conferenceStatus, int lockStatus);
    void NotifySetAssistantCallback(unsigned seq, int code);
    void NotifyGetAssistantsCallback(unsigned seq, int code, const std::string& text);
    void NotifyLockConferenceCallback(unsigned seq, int code);
    void NotifyUnlockConferenceCallback(unsigned seq, int code);
    void NotifyCreateConferenceCallback(unsigned seq, int code, const std::string& text);
    void NotifyUpdateConferenceCallback(unsigned seq, int code, const std::string& text);
    void NotifyGetConferenceInfomationCallback(unsigned seq, int code, const std::string& text);
    void NotifyQueryConferenceCallback(unsigned seq, int code, const std::string& text);
    void NotifyCancelConferenceCallback(unsigned seq, int code);
    void NotifyGetConferencePasswordCallback(unsigned seq, int code, const std::string& text);
    void NotifyOverClassCallback(unsigned seq, int code);
    // (older section end)

    // --- meeting history (kivo_halla_conference_history.cpp and room_history_*.cpp)
    //     The containers are only touched on "halladc_mt"; the overloads that
    //     take containers work on what they are given, which must outlive the
    //     database read they start.
    struct HallaConferenceHistoryRecord {
        std::string roomNumber;
        uint64_t timestamp = 0;  // the record's "timestamp"; only orders meetings
    };
    using HistoryRecords = std::vector<HallaConferenceHistoryRecord>;
    using HistoryContents = std::map<std::string, Poco::Any>;  // room number -> record text

    uint32_t GetHistoryRecord_Execute(const std::string& api, const std::string& params);
    uint32_t RemoveHistoryRecord_Execute(const std::string& api, const std::string& params);
    // Loads the stored history; called by the library's init job on "halladc_mt"
    // after the database opening was queued.
    void InitConferenceHistory();
    // Empties both containers; always 0. Any thread that owns the module alone.
    int UninitConferenceHistory();
    void LoadConferenceHistory(const std::string& key,
                               HistoryRecords& records,
                               HistoryContents& contents);
    // Any thread; the work runs on "halladc_mt". Get re-reads the stored
    // history and answers seq from the data task "ldc" (through the bridge's
    // slot 69 when seq was not routed); remove answers nothing itself.
    uint32_t GetHistoryRecord(uint32_t seq);
    uint32_t RemoveHistoryRecord(const std::string& roomNumber, uint32_t seq);
    void RemoveHistoryRecord(const std::string& key,
                             HistoryRecords& records,
                             HistoryContents& contents,
                             const std::string& roomNumber);
    // Sorts newest first, keeps six records and writes them.
    void SaveConferenceHistory(const std::string& key,
                               HistoryRecords& records,
                               HistoryContents& contents);
    // Adds a record or refreshes its timestamp; the map is not touched.
    void InsertHistoryRecord(HistoryRecords& records,
                             const std::string& roomNumber,
                             uint64_t timestamp);
    void NotifyGetHistoryRecordCallback(uint32_t seq, int code, const std::string& text);
    // Adds or replaces one meeting (record text: a JSON object with
    // "timestamp") and saves. Any thread; the work runs on "halladc_mt" and
    // starts from the stored history. No API name calls it.
    void AddMeetingToHistory(const std::string& roomNumber, const std::string& recordText);
    // (history section end)

  private:
    // --- requests private

    // --- attend private
    // The request job of a room login (on "halladc_mt"); `done` runs once
    // it has been answered.
    void AttendJob(uint32_t seq,
                   const std::string& api,
                   const std::string& params,
                   RoomMembershipOrder::Done done);
    // Main task only.
    RoomMembershipOrder m_membershipOrder;
    // The "app_signature" of the last successful attend; main task only.
    std::string m_attendAppSignature;

    // --- older private
    using OlderJob = std::function<void(uint32_t seq, const UTILS::KivoJsonParser& params)>;
    // The handler shape: fresh seq; -2 answer for a malformed text; else
    // seq recorded as pending and `job` posted to the main task.
    uint32_t RunOlderHandler(const char* handler,
                             const std::string& api,
                             const std::string& params,
                             OlderJob job);
    void GetSelectedMembersFromJob(uint32_t seq, const UTILS::KivoJsonParser& params);
    void AttendeeJob(unsigned seq);
    // The router path: when seq is pending, erases it, delivers text() under
    // its stored name and returns true.
    bool DeliverPending(unsigned seq, const std::function<std::string()>& text);
    // The three common notification shapes: payload-less (error-result
    // record), members (taken and freed) and text.
    void NotifyCode(const char* name, int slot, unsigned seq, int code);
    void NotifyMembers(const char* name,
                       int slot,
                       unsigned seq,
                       int code,
                       const KivoHallaUserInfo* members,
                       unsigned count);
    void NotifyText(const char* name, int slot, unsigned seq, int code, const std::string& text);

    mutable std::mutex m_pendingMutex;
    std::vector<KivoHallaUserInfo> m_selectedMembers;

    // --- history private
    void RunHistoryJob(const std::function<void()>& job);
    void FillHistory(const std::string& stored,
                     const char* failureText,
                     HistoryRecords& records,
                     HistoryContents& contents);
    std::string HistoryDatabaseKey(const std::string& key);

    HistoryRecords m_historyRecords;
    HistoryContents m_historyContents;
    // The database key the containers were last filled under: a remove
    // after a change of user must not write one user's meetings to another.
    std::string m_historyContentsKey;
    // Counts saves: a refresh whose read was queued before a save carries an
    // older history than the containers and is dropped.
    uint64_t m_historySaves = 0;
};

}  // namespace KIVO
