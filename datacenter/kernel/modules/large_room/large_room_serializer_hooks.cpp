// The pushed room data of the large room: the five handlers the gateway
// feeds and the hooks of the three sequence serializers (attendee list, user
// status, room status) that turn ordered messages into cache updates and
// "/large_room/notify_*" notifications. Hooks run on "halladc_mt".
#include <algorithm>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

using UTILS::KivoJsonParser;

// Limits the records made from pushed arrivals in OnUserList; fetched lists are stored whole.
constexpr size_t kMaxPushedAttendees = 500;

unsigned long long SeqOf(const KivoJsonParser& json, const char* key) {
    return static_cast<unsigned int>(json[key]);
}

std::string Text(const kivo::strutf8& text) {
    return std::string(text.c_str(), text.size());
}

// {"data": message}, compact; "" when the message is not JSON.
std::string Wrapped(const std::string& message) {
    return Text(BuildReqFromVariantMap(std::string("{\"data\":") + message + "}", false, 0));
}

std::string Announcement(VariantMap data) {
    VariantMap wrapped;
    wrapped["data"] = std::move(data);
    return Text(BuildReqFromVariantMap(wrapped, false, 0));
}

// Fills the operator and type fields for a notification built from a fetch, where no single pushed
// message supplies them.
void AddCatchUpOperator(VariantMap& data) {
    data["operator_uid"] = 0;
    data["operator_name"] = std::string();
    data["type"] = -1;
}

// A user-list message completed with "online_num" and the default rights.
std::string CompletedUserMessage(const std::string& text, unsigned online_num) {
    rapidjson::Document doc;
    doc.Parse(text.c_str());
    // Text that is not a JSON object cannot be completed and goes on to Wrapped as it came.
    if (doc.HasParseError() || !doc.IsObject())
        return Wrapped(text);
    auto& allocator = doc.GetAllocator();
    // AddMember does not look for an existing name, so without the removal a message that brought
    // its own online_num would carry the key twice.
    doc.RemoveMember("online_num");
    doc.AddMember("online_num", rapidjson::Value(online_num), allocator);
    const std::pair<const char*, int> defaults[] = {
        {"camera", 1},   {"mic", 1},           {"wait", 1},       {"can_share", 1},
        {"can_draw", 1}, {"onstage_state", 1}, {"allow_chat", 1}, {"onstage_timestamp", 0},
    };
    // Only absent fields are filled: a pushed "mic" of 0 stays 0, and a missing one becomes 1.
    // StringRef does not copy the name, which is fine here because the names are string literals.
    for (const auto& entry : defaults) {
        if (!doc.HasMember(entry.first))
            doc.AddMember(rapidjson::StringRef(entry.first), rapidjson::Value(entry.second),
                          allocator);
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return Wrapped(std::string(buffer.GetString(), buffer.GetSize()));
}

}  // namespace

// ---- Handlers ----

uint32_t KivoHallaLargeRoom::set_user_list_status(const std::string& api,
                                                  const std::string& params) {
    return Execute(__func__, api, params, [this, params](uint32_t) {
        KivoJsonParser json(params.c_str());
        KivoJsonParser users = json["users"];
        const rapidjson::Value* node = users.GetDoc().get();
        // The whole message is dropped unless "users" is an array, so no serializer sees part of a
        // malformed push.
        if (!json.IsValid() || !node || !node->IsArray()) {
            HALLADC_WARN("json invalid! %s", MaskSecrets(params).c_str());
            return;
        }
        unsigned long long highest = 0;
        for (unsigned i = 0; i < users.GetSize(); ++i)
            highest = std::max(highest, SeqOf(users[i], "seq"));
        // online_num is taken only if the push holds something newer than the local sequence. At
        // local 10, users with 9 and 12 bring a new count, while 8 and 9 leave it alone, so a late
        // push cannot restore an old number.
        if (m_seqSerializerAttendList->LocalSeq() < highest) {
            const unsigned online = static_cast<unsigned>(json["online_num"]);
            m_onlineNum.store(online);
            HALLADC_INFO("online_num:%lu", static_cast<unsigned long>(online));
        }
        // Each user goes in as a message of its own with its own "seq". The count is stored before
        // this loop because OnUserList writes it into the notifications.
        for (unsigned i = 0; i < users.GetSize(); ++i)
            m_seqSerializerAttendList->RemoteNotify(users[i].GetContent());
    });
}

uint32_t KivoHallaLargeRoom::set_user_status(const std::string& api, const std::string& params) {
    // The message is handed over whole, since one gb_personal_state_seq covers all the users in
    // it.
    return Execute(__func__, api, params,
                   [this, params](uint32_t) { m_seqSerializerUserStatus->RemoteNotify(params); });
}

uint32_t KivoHallaLargeRoom::set_room_status(const std::string& api, const std::string& params) {
    return Execute(__func__, api, params, [this, api, params](uint32_t seq) {
        // The gateway is answered before the message enters the serializer, so the acknowledgement
        // does not depend on whether the update is new, late or held back.
        Answer(seq, api, BuildRetJsonStr(0));
        m_seqSerializerRoomStatus->RemoteNotify(params);
    });
}

// ---- Wiring ----

void KivoHallaLargeRoom::InitSerializer() {
    KivoHallaSequenceSerializer& room_status = *m_seqSerializerRoomStatus;
    KivoHallaSequenceSerializer& attend_list = *m_seqSerializerAttendList;
    KivoHallaSequenceSerializer& user_status = *m_seqSerializerUserStatus;

    // The fetch-result hooks take a whole reply and a flag that tells whether changes are to be
    // announced; the notify hooks take one pushed message. They all capture this unprotected, so
    // the serializers must not call them once the module is gone.
    room_status.m_cbFetchResult = [this](const std::string& text, bool output) {
        OnRoomFetched(text, output);
    };
    room_status.m_cbNotify = [this](const std::string& text) { OnRoomStatus(text); };
    attend_list.m_cbFetchResult = [this](const std::string& text, bool output) {
        OnUserListFetched(text, output);
    };
    attend_list.m_cbNotify = [this](const std::string& text) { OnUserList(text); };
    user_status.m_cbFetchResult = [this](const std::string& text, bool output) {
        OnUserStatusFetched(text, output);
    };
    user_status.m_cbNotify = [this](const std::string& text) { OnUserStatus(text); };

    attend_list.m_cbFetch = [this] {
        HALLADC_INFO("m_seqSerializerAttendList->m_cbFetch()");
        GetAttendeeList(0, true);
    };
    // User states have no request of their own: the attendee list reply carries both
    // attendee_list_seq and gb_personal_state_seq, so either stream catches up through the same
    // fetch.
    user_status.m_cbFetch = [this] { GetAttendeeList(0, true); };
    room_status.m_cbFetch = [this] { GetRoomInfo(0, true); };

    attend_list.m_cbFetchSeq = [](const KivoJsonParser& json) {
        return SeqOf(json["data"], "attendee_list_seq");
    };
    user_status.m_cbFetchSeq = [](const KivoJsonParser& json) {
        return SeqOf(json["data"], "gb_personal_state_seq");
    };
    // The room reply comes in two shapes, with the sequence in data.room or directly in data.
    // OnRoomFetched tells them apart by the same test, so the two must be changed together.
    room_status.m_cbFetchSeq = [](const KivoJsonParser& json) {
        KivoJsonParser data = json["data"];
        KivoJsonParser room = data["room"];
        return room.HasMember("seq") ? SeqOf(room, "seq") : SeqOf(data, "seq");
    };

    // Pushed messages hold their sequence at the top level, not under "data" as replies do. User
    // status uses its own key for it.
    attend_list.m_cbNotifySeq = [](const KivoJsonParser& json) { return SeqOf(json, "seq"); };
    user_status.m_cbNotifySeq = [](const KivoJsonParser& json) {
        return SeqOf(json, "gb_personal_state_seq");
    };
    room_status.m_cbNotifySeq = [](const KivoJsonParser& json) { return SeqOf(json, "seq"); };
}

// shouldCacheOnlineUsers reads the role from the settings, so each handler that updates the local
// user's record passes the role on through here.
void KivoHallaLargeRoom::SetSettingsRole(int role) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (settings)
        settings->SetUserRole(role);
}

// ---- Room status ----

void KivoHallaLargeRoom::OnRoomStatus(const std::string& text) {
    KivoJsonParser json(text.c_str());
    // The cache is updated before the notification goes out, so a listener that asks for the room
    // in response finds the new state.
    UpdateRoomFromJson(*m_pCache->m_pRoom, json);
    const int type = static_cast<int>(json["type"]);
    // Resetting both serializers drops their old positions, and the fetch then sets new ones. It
    // asks for members to be announced, as the listeners would otherwise miss who came and went.
    if (type == 4 || type == 5 || type == 12) {
        // The room's membership was re-based: both user streams start over.
        m_seqSerializerUserStatus->Reset();
        m_seqSerializerAttendList->Reset();
        GetAttendeeList(0, false, /*announce_members=*/true);
    }
    // The pushed text itself is passed on, not the merged room, so fields the cache does not know
    // still get through.
    Notify("/large_room/notify_room_status", Wrapped(text));
}

void KivoHallaLargeRoom::OnRoomFetched(const std::string& text, bool output) {
    KivoJsonParser data = KivoJsonParser(text.c_str())["data"];
    KivoJsonParser room = data["room"];
    // This shape also carries the local user, who is merged silently and whose role goes to the
    // settings. The flat shape has room fields only and leaves the user alone.
    if (room.HasMember("seq")) {
        CheckAndUpdateUser(m_pCache->m_pSelf, data["user"], false);
        SetSettingsRole(m_pCache->m_pSelf->role);
        UpdateRoomFromJson(*m_pCache->m_pRoom, room);
    } else {
        UpdateRoomFromJson(*m_pCache->m_pRoom, data);
    }
    // Without output the fetch only fills the cache, as no one is to be told of a change.
    if (!output)
        return;
    // Built from the merged cache rather than the reply, so it also shows room fields that the
    // reply left out.
    VariantMap announced = TransRoomToMap(*m_pCache->m_pRoom);
    AddCatchUpOperator(announced);
    Notify("/large_room/notify_room_status", Announcement(std::move(announced)));
}

// ---- Attendee list ----

void KivoHallaLargeRoom::OnUserList(const std::string& text) {
    KivoJsonParser json(text.c_str());
    const int delta = static_cast<int>(json["delta"]);
    const uint64_t uid = static_cast<unsigned long long>(json["uid"]);
    const std::string name =
        json.HasMember("nick_name") ? static_cast<std::string>(json["nick_name"]) : "";
    KivoHallaLargeRoomCache::AttendeeMap& attendees = m_pCache->m_attendees;
    if (delta == -1) {
        // A large class lists only some of its members: the local user's
        // leave counts whether or not the list holds the user.
        if (uid == m_pCache->m_pSelf->uid && m_heartbeatRunning.load())
            HeartbeatTimeOut(0);
        // Erasing a uid that is not listed does nothing. The index is handled apart from the list,
        // because it can hold users the list lacks.
        attendees.erase(uid);
        RemoveOnlineUser(static_cast<int64_t>(uid), name);
    } else if (delta == 1) {
        // With 500 attendees cached, a further arrival gets no record but is still indexed and
        // announced below. A uid already present keeps its record, so a repeated arrival does not
        // replace it.
        if (attendees.size() < kMaxPushedAttendees && uid != 0 && attendees.count(uid) == 0) {
            auto record = std::make_shared<KivoHallaLargeRoomCache::Attendee>();
            UpdateAttendeeFromJson(*record, json);
            attendees[uid] = record;
        }
        if (shouldCacheOnlineUsers())
            AddOnlineUser(uid, name);
    }
    // Sent for every delta, whether or not the cache changed, with the current online number in
    // place of the pushed one.
    Notify("/large_room/notify_user_list_status", CompletedUserMessage(text, m_onlineNum.load()));
}

void KivoHallaLargeRoom::OnUserListFetched(const std::string& text, bool output) {
    KivoJsonParser data = KivoJsonParser(text.c_str())["data"];
    KivoJsonParser list = data["attendee_list"];
    const unsigned online = static_cast<unsigned>(data["online_num"]);
    // A reply with a missing or zero count keeps the last known number. The store comes before the
    // loops below so that their notifications carry the new value.
    if (online != 0)
        m_onlineNum.store(online);
    else
        HALLADC_WARN("AttendList OutputFetch online_num is 0 output=%d", output ? 1 : 0);
    KivoHallaLargeRoomCache& cache = *m_pCache;
    const bool index = shouldCacheOnlineUsers();
    // Without output the reply is taken as the new starting point: the list is replaced, and no
    // arrivals or leaves are announced for it.
    if (!output) {
        cache.m_attendees.clear();
        bool has_self = false;
        for (unsigned i = 0; i < list.GetSize(); ++i) {
            KivoJsonParser element = list[i];
            auto record = std::make_shared<KivoHallaLargeRoomCache::Attendee>();
            UpdateAttendeeFromJson(*record, element);
            cache.m_attendees[record->uid] = record;
            // The local user is kept in m_pSelf as well as in the list, so both records must be
            // brought up to date.
            if (record->uid == cache.m_pSelf->uid) {
                has_self = true;
                CheckAndUpdateUser(cache.m_pSelf, element, false);
                SetSettingsRole(cache.m_pSelf->role);
            }
        }
        // The list may leave out the local user; then the user's own data, and with it the role,
        // has to be asked for separately.
        if (!has_self)
            GetUserInfo("", 0, true);
        // Read after the online list: the index has not seen these yet.
        if (index && m_onlineListState == OnlineCacheFinished)
            IndexCachedAttendees();
        return;
    }
    // Starts as a copy of the cached list and loses each uid the reply names, so what remains are
    // the leavers. With 1 and 2 cached and 2 and 3 fetched, 3 is added, 2 is merged and 1 is left
    // over.
    KivoHallaLargeRoomCache::AttendeeMap gone = cache.m_attendees;
    for (unsigned i = 0; i < list.GetSize(); ++i) {
        KivoJsonParser element = list[i];
        const uint64_t uid = static_cast<unsigned long long>(element["uid"]);
        gone.erase(uid);
        auto known = cache.m_attendees.find(uid);
        if (known != cache.m_attendees.end()) {
            // Known attendees are announced only if the merge changed something.
            CheckAndUpdateUser(known->second, element, true);
            continue;
        }
        auto record = std::make_shared<KivoHallaLargeRoomCache::Attendee>();
        UpdateAttendeeFromJson(*record, element);
        cache.m_attendees[record->uid] = record;
        if (index)
            AddOnlineUser(record->uid, record->nick_name);
        NotifyUserListStatusByFetch(TransAttendeeToMap(*record), RoleToType(record->role), 1);
    }
    // The copied map shares ownership of the records, so a leaver's name and fields are still
    // readable after the cache has let go of them.
    for (const auto& entry : gone) {
        cache.m_attendees.erase(entry.first);
        if (index)
            RemoveOnlineUser(static_cast<int64_t>(entry.first), entry.second->nick_name);
        NotifyUserListStatusByFetch(TransAttendeeToMap(*entry.second), 5, -1);
    }
}

// ---- User status ----

void KivoHallaLargeRoom::OnUserStatus(const std::string& text) {
    KivoJsonParser users = KivoJsonParser(text.c_str())["users"];
    KivoHallaLargeRoomCache& cache = *m_pCache;
    for (unsigned i = 0; i < users.GetSize(); ++i) {
        KivoJsonParser element = users[i];
        const uint64_t uid = static_cast<unsigned long long>(element["uid"]);
        auto found = cache.m_attendees.find(uid);
        // A status for someone not in the list is skipped, as it is no full record to build an
        // attendee from.
        if (found == cache.m_attendees.end())
            continue;
        UpdateAttendeeFromJson(*found->second, element);
        if (uid == cache.m_pSelf->uid) {
            CheckAndUpdateUser(cache.m_pSelf, element, false);
            SetSettingsRole(cache.m_pSelf->role);
        }
    }
    // The push is forwarded whole, including users the cache does not hold.
    Notify("/large_room/notify_user_status", Wrapped(text));
}

void KivoHallaLargeRoom::OnUserStatusFetched(const std::string& text, bool output) {
    // A quiet fetch needs no work here, since there is no change to report.
    if (!output)
        return;
    KivoJsonParser list = KivoJsonParser(text.c_str())["data"]["attendee_list"];
    KivoHallaLargeRoomCache& cache = *m_pCache;
    std::vector<VariantMap> changed;
    for (unsigned i = 0; i < list.GetSize(); ++i) {
        KivoJsonParser element = list[i];
        const uint64_t uid = static_cast<unsigned long long>(element["uid"]);
        auto found = cache.m_attendees.find(uid);
        // UpdateAttendeeFromJson tells whether a field changed, so of three fetched users with one
        // difference only that one is collected.
        if (found == cache.m_attendees.end() || !UpdateAttendeeFromJson(*found->second, element))
            continue;
        changed.push_back(TransAttendeeToMap(*found->second));
        if (uid == cache.m_pSelf->uid) {
            CheckAndUpdateUser(cache.m_pSelf, element, false);
            SetSettingsRole(cache.m_pSelf->role);
        }
    }
    // A catch-up that finds every cached state already right sends nothing, sparing listeners an
    // empty user list.
    if (changed.empty())
        return;
    VariantMap data;
    // All changed users go out in one notification, unlike list changes, which are announced one
    // user at a time.
    AddCatchUpOperator(data);
    data["users"] = changed;
    Notify("/large_room/notify_user_status", Announcement(std::move(data)));
}

}  // namespace KIVO
