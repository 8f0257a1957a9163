// The fifteen sequence-serializer hooks of a twin room module: what each of
// the three room streams (user list, user status, room status) does to the
// cache and tells the application. All run on "halladc_mt"; the delivery,
// full-state and fetch hooks run with their own serializer's lock held.
#include <vector>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/twin_room/twin_room_module.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

using UTILS::KivoJsonParser;

unsigned long long SeqOf(const KivoJsonParser& json, const char* key) {
    return static_cast<unsigned int>(json[key]);
}

// "type" of an attendee announced as added, by role.
int AddedType(int role) {
    switch (role) {
        case 1:
            return 1;
        case 2:
            return 4;
        case 4:
            return 3;
        case 32:
            return 2;
        default:
            return -1;
    }
}

void AddCatchUpOperator(VariantMap& data) {
    data["operator_uid"] = 0;
    data["operator_name"] = std::string();
    data["type"] = -1;
}

// Both logins known and not the same.
bool ReturnedSince(const TwinRoomCache::Attendee& listed, const KivoJsonParser& record) {
    const int64_t login = static_cast<int64_t>(record["login_timestamp"]);
    return listed.listed_login != 0 && login != 0 && login != listed.listed_login;
}

}  // namespace

void TwinRoomModule::InitSerializer() {
    KivoHallaSequenceSerializer& user_list = *m_userListSerializer;
    user_list.m_cbNotifySeq = [](const KivoJsonParser& json) { return SeqOf(json, "seq"); };
    user_list.m_cbFetchSeq = [](const KivoJsonParser& json) {
        return SeqOf(json["data"], "attendee_list_seq");
    };
    user_list.m_cbNotify = [this](const std::string& text) { OnUserList(text); };
    user_list.m_cbFetchResult = [this](const std::string& text, bool catch_up) {
        OnUserListFetched(text, catch_up);
    };
    user_list.m_cbFetch = [this] { GetAttendeeList(0, true); };

    KivoHallaSequenceSerializer& user_status = *m_userStatusSerializer;
    user_status.m_cbNotifySeq = [](const KivoJsonParser& json) {
        return SeqOf(json, "gb_personal_state_seq");
    };
    user_status.m_cbFetchSeq = [](const KivoJsonParser& json) {
        return SeqOf(json["data"], "gb_personal_state_seq");
    };
    user_status.m_cbNotify = [this](const std::string& text) { OnUserStatus(text); };
    user_status.m_cbFetchResult = [this](const std::string& text, bool catch_up) {
        OnUserStatusFetched(text, catch_up);
    };
    user_status.m_cbFetch = [this] { GetAttendeeList(0, true); };

    KivoHallaSequenceSerializer& room_status = *m_roomStatusSerializer;
    room_status.m_cbNotifySeq = [](const KivoJsonParser& json) { return SeqOf(json, "seq"); };
    room_status.m_cbFetchSeq = [](const KivoJsonParser& json) {
        KivoJsonParser data = json["data"];
        KivoJsonParser room = data["room"];
        return room.HasMember("seq") ? SeqOf(room, "seq") : SeqOf(data, "seq");
    };
    room_status.m_cbNotify = [this](const std::string& text) { OnRoomStatus(text); };
    room_status.m_cbFetchResult = [this](const std::string& text, bool catch_up) {
        OnRoomFetched(text, catch_up);
    };
    room_status.m_cbFetch = [this] { GetRoomInfo(0, true); };
}

void TwinRoomModule::SetOwnRole() {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (settings)
        settings->SetUserRole(m_roomCache->user->role);
}

void TwinRoomModule::PassOn(const char* subject, const std::string& notification) {
    // The notification as received, re-printed compact; "" when it is not JSON.
    const kivo::strutf8 text =
        BuildReqFromVariantMap(std::string("{\"data\":") + notification + "}", false, 0);
    Notify(Api(subject), std::string(text.c_str(), text.size()));
}

void TwinRoomModule::Announce(const char* subject, VariantMap data) {
    VariantMap wrapped;
    wrapped["data"] = std::move(data);
    const kivo::strutf8 text = BuildReqFromVariantMap(wrapped, false, 0);
    Notify(Api(subject), std::string(text.c_str(), text.size()));
}

// ---- Room status ----

void TwinRoomModule::OnRoomStatus(const std::string& text) {
    KivoJsonParser json(text.c_str());
    UpdateRoomFromJson(*m_roomCache->room, json);
    const int type = static_cast<int>(json["type"]);
    if (type == 4 || type == 5) {
        // The room's membership was re-based: both user streams start over.
        m_userStatusSerializer->Reset();
        m_userListSerializer->Reset();
        GetAttendeeList(0, false, /*announce_members=*/true);
    }
    PassOn("notify_room_status", text);
}

void TwinRoomModule::OnRoomFetched(const std::string& text, bool catch_up) {
    KivoJsonParser data = KivoJsonParser(text.c_str())["data"];
    KivoJsonParser room = data["room"];
    if (room.HasMember("seq")) {
        UpdateAttendeeFromJson(*m_roomCache->user, data["user"]);
        SetOwnRole();
        UpdateRoomFromJson(*m_roomCache->room, room);
    } else {
        UpdateRoomFromJson(*m_roomCache->room, data);
    }
    if (!catch_up)
        return;
    VariantMap announced = RoomToMap(*m_roomCache->room);
    AddCatchUpOperator(announced);
    Announce("notify_room_status", std::move(announced));
}

// ---- User list ----

void TwinRoomModule::OnUserList(const std::string& text) {
    KivoJsonParser json(text.c_str());
    const int delta = static_cast<int>(json["delta"]);
    const uint64_t uid = static_cast<uint64_t>(json["uid"]);
    TwinRoomCache::AttendeeMap& attendees = m_roomCache->attendees;
    const auto listed = attendees.find(uid);
    if (uid != 0 && delta == -1) {
        attendees.erase(uid);
    } else if (uid != 0 && delta == 1 &&
               (listed == attendees.end() || ReturnedSince(*listed->second, json))) {
        std::shared_ptr<TwinRoomCache::Attendee> added = m_roomCache->NewAttendee(json);
        attendees[uid] = added;
    }
    PassOn("notify_user_list_status", text);
}

void TwinRoomModule::OnUserListFetched(const std::string& text, bool catch_up) {
    KivoJsonParser list = KivoJsonParser(text.c_str())["data"]["attendee_list"];
    TwinRoomCache& cache = *m_roomCache;
    if (!catch_up) {
        cache.attendees.clear();
        for (unsigned i = 0; i < list.GetSize(); ++i) {
            KivoJsonParser element = list[i];
            std::shared_ptr<TwinRoomCache::Attendee> attendee = cache.NewAttendee(element);
            cache.attendees[attendee->uid] = attendee;
            if (attendee->uid == cache.user->uid) {
                UpdateAttendeeFromJson(*cache.user, element);
                SetOwnRole();
            }
        }
        return;
    }
    // Who is new is announced first, who is gone after, each on its own. A
    // member listed under another login left and came back: it goes, then
    // comes with its new record (its switches start afresh).
    TwinRoomCache::AttendeeMap gone = cache.attendees;
    for (unsigned i = 0; i < list.GetSize(); ++i) {
        KivoJsonParser element = list[i];
        const uint64_t uid = static_cast<uint64_t>(element["uid"]);
        const auto listed = uid != 0 ? cache.attendees.find(uid) : cache.attendees.end();
        const bool returned = listed != cache.attendees.end() && ReturnedSince(*listed->second, element);
        if (returned)
            AnnounceGone(*listed->second);
        if (listed == cache.attendees.end() || returned) {
            std::shared_ptr<TwinRoomCache::Attendee> added = cache.NewAttendee(element);
            cache.attendees[added->uid] = added;
            VariantMap data = AttendeeToMap(*added);
            data["type"] = AddedType(added->role);
            data["delta"] = 1;
            Announce("notify_user_list_status", std::move(data));
        }
        gone.erase(uid);
    }
    for (const auto& entry : gone) {
        cache.attendees.erase(entry.first);
        AnnounceGone(*entry.second);
    }
}

void TwinRoomModule::AnnounceGone(const TwinRoomCache::Attendee& attendee) {
    VariantMap data = AttendeeToMap(attendee);
    data["type"] = 5;
    data["delta"] = -1;
    Announce("notify_user_list_status", std::move(data));
}

// ---- User status ----

void TwinRoomModule::OnUserStatus(const std::string& text) {
    KivoJsonParser users = KivoJsonParser(text.c_str())["users"];
    TwinRoomCache& cache = *m_roomCache;
    for (unsigned i = 0; i < users.GetSize(); ++i) {
        KivoJsonParser element = users[i];
        const uint64_t uid = static_cast<uint64_t>(element["uid"]);
        auto found = uid != 0 ? cache.attendees.find(uid) : cache.attendees.end();
        if (found == cache.attendees.end())
            continue;
        UpdateAttendeeFromJson(*found->second, element);
        if (uid == cache.user->uid) {
            UpdateAttendeeFromJson(*cache.user, element);
            SetOwnRole();
        }
    }
    PassOn("notify_user_status", text);
}

void TwinRoomModule::OnUserStatusFetched(const std::string& text, bool catch_up) {
    // Every fetch stores the statuses it carries, a silent reload too: a later
    // read (the own record after a reconnect) answers from them. Only a
    // catch-up announces what changed.
    KivoJsonParser list = KivoJsonParser(text.c_str())["data"]["attendee_list"];
    TwinRoomCache& cache = *m_roomCache;
    std::vector<VariantMap> changed;
    for (unsigned i = 0; i < list.GetSize(); ++i) {
        KivoJsonParser element = list[i];
        const uint64_t uid = static_cast<uint64_t>(element["uid"]);
        if (uid != 0 && uid == cache.user->uid) {
            UpdateAttendeeFromJson(*cache.user, element);
            SetOwnRole();
        }
        auto found = uid != 0 ? cache.attendees.find(uid) : cache.attendees.end();
        if (found != cache.attendees.end() && UpdateAttendeeFromJson(*found->second, element))
            changed.push_back(AttendeeToMap(*found->second));
    }
    if (!catch_up || changed.empty())
        return;
    VariantMap data;
    AddCatchUpOperator(data);
    data["users"] = changed;
    Announce("notify_user_status", std::move(data));
}

}  // namespace KIVO
