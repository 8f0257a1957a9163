// Result notifications of the older room operations and the common shapes
// the conference result operations share.
#include <memory>

#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_older_callback_forms.h"
#include "datacenter/kernel/modules/room/room_older_slot_call.h"

namespace KIVO {

using room_older::CallSlot;
using room_older::PrintResult;
using room_older::PrintRetResult;
using room_older::TextOrRetResult;

void KivoHallaConference::NotifyCode(const char* name, int slot, unsigned seq, int code) {
    if (DeliverPending(seq, [code] { return PrintRetResult(code); }))
        return;
    CallSlot<kivo_halladc_room_code_func>(slot, name, seq, code);
}

void KivoHallaConference::NotifyMembers(const char* name,
                                        int slot,
                                        unsigned seq,
                                        int code,
                                        const KivoHallaUserInfo* members,
                                        unsigned count) {
    std::unique_ptr<const KivoHallaUserInfo[]> owned(members);
    if (!members)
        count = 0;
    if (DeliverPending(
            seq, [&] { return PrintResult(TransMembersFromStructToVMAP(code, members, count)); })) {
        return;
    }
    if (CallSlot<kivo_halladc_room_members_func>(slot, name, seq, code, members, count) &&
        slot == kKivoHallaCallbackGetSelectedMembersFrom) {
        HALLADC_INFO("[callback] %s, call back complete", name);
    }
}

void KivoHallaConference::NotifyText(const char* name,
                                     int slot,
                                     unsigned seq,
                                     int code,
                                     const std::string& text) {
    if (DeliverPending(seq, [&] { return TextOrRetResult(code, text); }))
        return;
    CallSlot<kivo_halladc_room_text_func>(slot, name, seq, code, text.c_str());
}

void KivoHallaConference::NotifyCreateContextCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackCreateContext, seq, code);
}

void KivoHallaConference::NotifyFreeContextCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackFreeContext, seq, code);
}

void KivoHallaConference::NotifySwitchContextCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackSwitchContext, seq, code);
}

void KivoHallaConference::NotifyAddDepartmentCallback(unsigned seq,
                                                      int code,
                                                      const KivoHallaUserInfo* members,
                                                      unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackAddDepartment, seq, code, members, count);
}

void KivoHallaConference::NotifyRemoveDepartmentCallback(unsigned seq,
                                                         int code,
                                                         const KivoHallaUserInfo* members,
                                                         unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackRemoveDepartment, seq, code, members, count);
}

void KivoHallaConference::NotifyAddUserCallback(unsigned seq,
                                                int code,
                                                const KivoHallaUserInfo* members,
                                                unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackAddUser, seq, code, members, count);
}

void KivoHallaConference::NotifyRemoveUserCallback(unsigned seq,
                                                   int code,
                                                   const KivoHallaUserInfo* members,
                                                   unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackRemoveUser, seq, code, members, count);
}

void KivoHallaConference::NotifyGetSelectedMembersFromCallback(unsigned seq,
                                                               int code,
                                                               const KivoHallaUserInfo* members,
                                                               unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackGetSelectedMembersFrom, seq, code, members, count);
}

void KivoHallaConference::NotifyGetSelectedMembersCallback(unsigned seq,
                                                           int code,
                                                           const KivoHallaUserInfo* members,
                                                           unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackGetSelectedMembers, seq, code, members, count);
}

void KivoHallaConference::NotifySaveSelectedMembersCallback(unsigned seq, int code) {
    NotifyCode(__func__, kKivoHallaCallbackSaveSelectedMembers, seq, code);
}

void KivoHallaConference::NotifyRestoreSelectedMembersCallback(unsigned seq,
                                                               int code,
                                                               const KivoHallaUserInfo* members,
                                                               unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackRestoreSelectedMembers, seq, code, members, count);
}

void KivoHallaConference::NotifyGetDepartmentMembersCallback(unsigned seq,
                                                             int code,
                                                             const KivoHallaUserInfo* members,
                                                             unsigned count) {
    NotifyMembers(__func__, kKivoHallaCallbackGetDepartmentMembers, seq, code, members, count);
}

void KivoHallaConference::NotifyGetAttendeesCallback(unsigned seq,
                                                     int code,
                                                     const std::string& text) {
    NotifyText(__func__, kKivoHallaCallbackGetAttendees, seq, code, text);
}

}  // namespace KIVO
