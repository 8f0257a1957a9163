// The older class interface of the "/room" module: context, department,
// member and selection operations (log only, as the service never offered
// them to this client), the attendee list and the removal of an
// unregistered member from the selection.
#include <cstring>
#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_older_main_task.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

unsigned KivoHallaConference::CreateContext(int type, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u, type = %d", __func__, seq, type);
    return seq;
}

unsigned KivoHallaConference::FreeContext(int type, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u, type = %d", __func__, seq, type);
    return seq;
}

unsigned KivoHallaConference::SwitchContext(int type, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u, type = %d", __func__, seq, type);
    return seq;
}

unsigned KivoHallaConference::AddDepartment(unsigned, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::RemoveDepartment(unsigned, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::AddUser(const std::string&, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::RemoveUser(const std::string&, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::GetSelectedMembersFrom(KivoHallaUserInfo* members,
                                                     unsigned,
                                                     unsigned seq) {
    std::unique_ptr<KivoHallaUserInfo[]> owned(members);
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::GetSelectedMembers(unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::SaveSelectedMembers(unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::RestoreSelectedMembers(unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::GetDepartmentMembers(unsigned, unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    return seq;
}

unsigned KivoHallaConference::GetAttendUser(unsigned seq) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    room_older::RunOnMainTask([this, seq] { AttendeeJob(seq); });
    return seq;
}

void KivoHallaConference::AttendeeJob(unsigned seq) {
    if (m_selectedMembers.empty()) {
        NotifyGetAttendeesCallback(seq, 0, std::string());
        return;
    }
    rapidjson::Document doc(rapidjson::kObjectType);
    auto& allocator = doc.GetAllocator();
    rapidjson::Value attendees(rapidjson::kArrayType);
    for (const KivoHallaUserInfo& info : m_selectedMembers) {
        rapidjson::Value one(rapidjson::kObjectType);
        one.AddMember("uid", rapidjson::Value(static_cast<int64_t>(info.uid)), allocator);
        one.AddMember("email",
                      rapidjson::Value(info.email,
                                       static_cast<rapidjson::SizeType>(
                                           strnlen(info.email, kKivoHallaUserTextSize)),
                                       allocator),
                      allocator);
        attendees.PushBack(one, allocator);
    }
    doc.AddMember("attendees", attendees, allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    NotifyGetAttendeesCallback(seq, 0, std::string(buffer.GetString(), buffer.GetSize()));
}

void KivoHallaConference::AddUserWithOrganization(unsigned seq, unsigned long long) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
}

void KivoHallaConference::AddUserWithPersonal(unsigned, unsigned long long) {}

void KivoHallaConference::AddUserWithServer(unsigned, unsigned long long) {}

void KivoHallaConference::RemoveUserWithOrganization(unsigned, unsigned long long) {}

void KivoHallaConference::RemoveUserWithPersonal(unsigned, unsigned long long) {}

void KivoHallaConference::RemoveUserWithServer(unsigned, unsigned long long) {}

void KivoHallaConference::CheckAndAddUnregisterUser(unsigned seq,
                                                    const std::string&,
                                                    unsigned long long*) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
}

void KivoHallaConference::CheckAndRemoveUnregisterUser(unsigned seq,
                                                       const std::string& params,
                                                       unsigned long long* uid) {
    HALLADC_INFO("%s, uSeq = %u", __func__, seq);
    UTILS::KivoJsonParser parser(params.c_str());
    if (!parser.IsValid()) {
        NotifyRemoveUserCallback(seq, -2, nullptr, 0);
        return;
    }
    if (parser.HasMember("uid")) {
        const unsigned long long value = static_cast<unsigned long long>(parser["uid"]);
        if (uid)
            *uid = value;
        if (value != 0)
            return;
    }
    const std::string email = parser.HasMember("email") ? std::string(parser["email"]) : "";
    if (email.empty()) {
        NotifyRemoveUserCallback(seq, -2, nullptr, 0);
        return;
    }
    if (FindUserEmailFromSelected(email, m_selectedMembers)) {
        KivoHallaUserInfo* removed = new KivoHallaUserInfo[1];
        removed[0] = ZeroUserInfo();
        CopyUserText(removed[0].email, email);
        CopyUserText(removed[0].nick_name, email);
        removed[0].is_user = true;
        removed[0].selected_status = kKivoHallaDCUserUnselected;
        UnselectUnRegisterMember(m_selectedMembers, removed[0]);
        NotifyRemoveUserCallback(seq, 0, removed, 1);
        return;
    }
    std::shared_ptr<KivoHallaSettings> settings = KivoHallaDCImpl::Instance().GetSettings();
    const std::string self = settings ? settings->GetUserID() : std::string();
    HALLADC_INFO("%s, the user email has already remove, user ID:%llu, itself user ID:%s", __func__,
                 uid ? *uid : 0ULL, self.c_str());
    NotifyRemoveUserCallback(seq, 0, nullptr, 0);
}

}  // namespace KIVO
