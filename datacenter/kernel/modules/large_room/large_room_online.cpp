// The large room's attendee merging, user-list notifications and the index
// of online users with its paged "/large_room/get_online_list" fetch.
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

// Wait before a page request is sent, the first page included, which spreads out the requests for
// a long list.
constexpr int kOnlinePageDelayMs = 300;
// Serves as the requested size and as the measure of a full page in ProcGetOnlineUser, so the two
// cannot drift apart.
constexpr unsigned kOnlinePageSize = 300;

KivoHallaDCImpl* Impl() {
    return g_pImpl.load(std::memory_order_acquire);
}

std::shared_ptr<KivoHallaSettings> Settings() {
    KivoHallaDCImpl* impl = Impl();
    return impl ? impl->GetSettings() : nullptr;
}

bool IsObject(const UTILS::KivoJsonParser& json) {
    const rapidjson::Value* node = json.GetDoc().get();
    return json.IsValid() && node && node->IsObject();
}

}  // namespace

void KivoHallaLargeRoom::CheckAndUpdateUser(
    const std::shared_ptr<KivoHallaLargeRoomCache::Attendee>& attendee,
    const UTILS::KivoJsonParser& user,
    bool notify) {
    if (!attendee)
        return;
    // A merge that changes nothing stays silent. A change to a known user is announced with delta
    // 1, the same as an arrival.
    if (MergeUserObject(*attendee, user) != 0 && notify)
        NotifyUserListStatusByFetch(TransAttendeeToMap(*attendee), RoleToType(attendee->role), 1);
}

// Merges a reply into the cached attendees: known users are updated, others are recorded, indexed
// and announced. Users absent from the reply stay cached, so this cannot be used to detect
// leavers.
void KivoHallaLargeRoom::CheckAndUpdateUser(const UTILS::KivoJsonParser& reply) {
    UTILS::KivoJsonParser list = reply["data"]["attendee_list"];
    const unsigned size = list.GetSize();
    for (unsigned i = 0; i < size; ++i) {
        UTILS::KivoJsonParser user = list[i];
        // A missing uid becomes 0, which the test below never treats as a known attendee.
        const unsigned long long uid =
            user.HasMember("uid") ? static_cast<unsigned long long>(user["uid"]) : 0;
        auto known = m_pCache->m_attendees.find(uid);
        if (uid != 0 && known != m_pCache->m_attendees.end()) {
            CheckAndUpdateUser(known->second, user, true);
            continue;
        }
        auto record = std::make_shared<KivoHallaLargeRoomCache::Attendee>();
        UpdateAttendeeFromJson(*record, user);
        m_pCache->m_attendees[record->uid] = record;
        if (shouldCacheOnlineUsers())
            AddOnlineUser(record->uid, record->nick_name);
        NotifyUserListStatusByFetch(TransAttendeeToMap(*record), RoleToType(record->role), 1);
    }
}

// Compares only the uids of an earlier attendee map with the cache. With 1 and 2 before and 2 and
// 3 now, 3 is announced with delta 1 and 1 with delta -1, while 2 is passed over even if its
// fields changed.
void KivoHallaLargeRoom::AnnounceCameAndWent(const KivoHallaLargeRoomCache::AttendeeMap& before) {
    const bool index = shouldCacheOnlineUsers();
    const KivoHallaLargeRoomCache::AttendeeMap& now = m_pCache->m_attendees;
    for (const auto& entry : now) {
        if (before.count(entry.first) != 0)
            continue;
        if (index)
            AddOnlineUser(entry.first, entry.second->nick_name);
        NotifyUserListStatusByFetch(TransAttendeeToMap(*entry.second),
                                    RoleToType(entry.second->role), 1);
    }
    for (const auto& entry : before) {
        if (now.count(entry.first) != 0)
            continue;
        if (index)
            RemoveOnlineUser(static_cast<int64_t>(entry.first), entry.second->nick_name);
        // The leaver's data comes from the earlier map, since the cache no longer has it. Leavers
        // carry type 5 in place of one derived from their role.
        NotifyUserListStatusByFetch(TransAttendeeToMap(*entry.second), 5, -1);
    }
}

void KivoHallaLargeRoom::NotifyUserListStatusByFetch(VariantMap user, int type, int delta) {
    // The map is this method's own copy, so the added fields do not reach the caller. online_num
    // is read at this moment, so a new count must be stored before the notifications that should
    // show it.
    user["type"] = static_cast<unsigned>(type);
    user["delta"] = delta;
    user["online_num"] = m_onlineNum.load();
    VariantMap wrapped;
    wrapped["data"] = user;
    const kivo::strutf8 text = BuildReqFromVariantMap(wrapped, false, 0);
    Notify("/large_room/notify_user_list_status", std::string(text.c_str(), text.size()));
}

bool KivoHallaLargeRoom::AddOnlineUser(uint64_t uid, const std::string& name) {
    bool exist = false;
    // The user count grows only on a real insert, so adding a user again is harmless. The return
    // value is the negated exist flag: it tells whether the user was new to the index, not whether
    // the insert worked.
    if (m_pCache->m_pOnlineIndex->insertData(uid, name, exist)) {
        ++m_pCache->m_onlineUserCount;
    } else if (!exist) {
        HALLADC_WARN("add online user failed, uid:%llu name:%s",
                     static_cast<unsigned long long>(uid), name.c_str());
    }
    return !exist;
}

void KivoHallaLargeRoom::IndexCachedAttendees() {
    for (const auto& entry : m_pCache->m_attendees) {
        // Attendees without a name are left out of the index.
        if (!entry.second->nick_name.empty())
            AddOnlineUser(entry.first, entry.second->nick_name);
    }
}

void KivoHallaLargeRoom::RemoveOnlineUser(int64_t uid, const std::string& name) {
    bool found = false;
    // Both counters move only if the index really held the user, and neither goes below zero. With
    // 600 entries received, one such leave makes 599, and the next page starts there.
    if (m_pCache->m_pOnlineIndex->removeData(static_cast<uint64_t>(uid), name, found)) {
        if (m_pCache->m_onlineUserCount > 0)
            --m_pCache->m_onlineUserCount;
        // The service's list closed up behind the leaver: page on from one
        // earlier so nobody is skipped.
        if (m_pCache->m_onlineReceivedCount > 0)
            --m_pCache->m_onlineReceivedCount;
    } else if (found) {
        HALLADC_WARN("remove online user failed, uid:%llu name:%s",
                     static_cast<unsigned long long>(uid), name.c_str());
    }
}

// Empties the index and its counters and sets the announced online number to 0, but keeps the
// index object. GetOnlineListStart must follow to fill it again.
void KivoHallaLargeRoom::ClearOnlineUser() {
    HALLADC_INFO("[KivoHallaLargeRoom::ClearOnlineUser]");
    m_onlineListState = OnlineCacheReady;
    m_pCache->m_pOnlineIndex->clearRax();
    m_pCache->m_onlineUserCount = 0;
    m_pCache->m_onlineReceivedCount = 0;
    m_onlineNum.store(0);
}

bool KivoHallaLargeRoom::shouldCacheOnlineUsers() const {
    std::shared_ptr<KivoHallaSettings> settings = Settings();
    if (!settings)
        return false;
    // The role comes from the settings, which SetSettingsRole keeps in line with the local user's
    // record. Other roles, or missing settings, mean that no online list is fetched.
    const int role = settings->GetUserRole();
    return role == 1 || role == 4;
}

void KivoHallaLargeRoom::GetOnlineListStart() {
    m_onlineListState = OnlineCacheReady;
    if (!shouldCacheOnlineUsers())
        return;
    m_pCache->m_pOnlineIndex->initRax();
    // The received count doubles as the offset of the next page, so a fresh start has to set it to
    // 0.
    m_pCache->m_onlineReceivedCount = 0;
    GetOnlineList(0);
}

void KivoHallaLargeRoom::GetOnlineList(uint64_t page_start) {
    const uint32_t seq = GetNextSeq();
    // page_start is an offset in entries, not a page number. The settings are read when the
    // delayed job runs; without them the request goes out with neither uid nor room_id.
    PostMain(
        [this, seq, page_start] {
            std::shared_ptr<KivoHallaSettings> settings = Settings();
            VariantMap fields;
            if (settings) {
                fields["uid"] = static_cast<unsigned long long>(settings->GetUintUserIDNew());
                fields["room_id"] = settings->GetCurrentConferenceID();
            }
            fields["page_start"] = static_cast<unsigned long long>(page_start);
            fields["page_size"] = kOnlinePageSize;
            SendRequest(seq, "/large_room/get_online_list", "", fields, "GetOnlineList",
                        [this, seq, page_start](uint32_t, RoomReplyOutcome& outcome) {
                            OnlinePageReply(seq, page_start, outcome);
                        });
        },
        kOnlinePageDelayMs);
}

void KivoHallaLargeRoom::OnlinePageReply(uint32_t seq,
                                         uint64_t page_start,
                                         RoomReplyOutcome& outcome) {
    if (!outcome.success) {
        Answer(seq, "/large_room/get_online_list", RoomErrorResult(outcome));
        // The received count is kept, so reconnectGetOnlineUser can later resume from the page
        // that failed.
        m_onlineListState = OnlineCacheError;
        EndOnRoomCode(outcome, false);
        return;
    }
    const std::string text = outcome.reply.GetContent();
    const unsigned long long start = page_start;
    HALLADC_WARN("=== get_online_list startIndex:%llu result:%s", start, MaskSecrets(text).c_str());
    bool complete = false;
    if (!ProcGetOnlineUser(text, complete)) {
        m_onlineListState = OnlineCacheError;
        return;
    }
    // Full pages advance the offset from 0 to 300 to 600 until the list is complete. A room that
    // has become LoginIdle in the meantime ends the chain.
    if (!complete && m_roomStatus.load() != LoginIdle) {
        m_onlineListState = OnlineCacheRequesting;
        GetOnlineList(m_pCache->m_onlineReceivedCount);
        return;
    }
    // Attendees whom the paged list did not bring are added now; those already in the index are
    // not counted twice. OnUserListFetched does the same when the attendee list arrives after this
    // point.
    IndexCachedAttendees();
    m_onlineListState = OnlineCacheFinished;
    HALLADC_INFO("=== get_online_finish startIndex:%llu %s", start, MaskSecrets(text).c_str());
}

// Returns false for a reply that cannot be used, which OnlinePageReply turns into
// OnlineCacheError. With true, complete tells whether paging is over.
bool KivoHallaLargeRoom::ProcGetOnlineUser(const std::string& text, bool& complete) {
    UTILS::KivoJsonParser json(text.c_str());
    if (text.empty() || !json.IsValid() || !json.HasMember("ret")) {
        HALLADC_ERROR("proc result error, strResult: %s", MaskSecrets(text).c_str());
        return false;
    }
    UTILS::KivoJsonParser ret = json["ret"];
    if (!IsObject(ret)) {
        HALLADC_ERROR("proc result error, json has no ret code: %s", MaskSecrets(text).c_str());
        return false;
    }
    const int code = static_cast<int>(ret["code"]);
    if (code != 0) {
        const std::string message =
            ret.HasMember("message") ? static_cast<std::string>(ret["message"]) : "error";
        HALLADC_ERROR("proc result error, json ret code != 0,%d, %s", code, message.c_str());
        return false;
    }
    m_pCache->m_onlineListTimestamp =
        ret.HasMember("timestamp") ? static_cast<unsigned long long>(ret["timestamp"]) : 0;
    UTILS::KivoJsonParser data = json["data"];
    if (!IsObject(data)) {
        HALLADC_ERROR("proc result error, json data disvalid, %s", MaskSecrets(text).c_str());
        return false;
    }
    UTILS::KivoJsonParser list = data["online_list"];
    const unsigned long long online_num =
        data.HasMember("online_num") ? static_cast<unsigned long long>(data["online_num"]) : 0;
    const unsigned size = list.GetSize();
    // Tested before the page is added: with 300 received and online_num 300 there is nothing left
    // to read. A missing online_num counts as 0 and so ends the paging too.
    if (size == 0 || online_num <= m_pCache->m_onlineReceivedCount) {
        complete = true;
        return true;
    }
    bool brought_new = false;
    for (unsigned i = 0; i < size; ++i) {
        UTILS::KivoJsonParser user = list[i];
        const unsigned long long uid =
            user.HasMember("uid") ? static_cast<unsigned long long>(user["uid"]) : 0;
        const std::string name =
            user.HasMember("nick_name") ? static_cast<std::string>(user["nick_name"]) : "";
        // AddOnlineUser stands on the left of the || so that it runs for each user; the other way
        // round, the first new user would stop the rest from being indexed.
        brought_new = AddOnlineUser(uid, name) || brought_new;
    }
    // Counts the entries of the page, users already indexed included, because it is the offset
    // into the service's list. Pages of 300, 300 and 120 give 720, and the short third page ends
    // the paging.
    m_pCache->m_onlineReceivedCount += size;
    // Paging on needs a full page that taught something: else the same page
    // would be asked for again and again.
    if (size < kOnlinePageSize || !brought_new)
        complete = true;
    return true;
}

void KivoHallaLargeRoom::reconnectGetOnlineUser(bool restart) {
    // A restart is asked for when the attendee list has moved on during the break, since offsets
    // into the old list no longer fit.
    if (restart) {
        HALLADC_INFO("reconnect start get online user list");
        ClearOnlineUser();
        GetOnlineListStart();
        return;
    }
    // A finished index with an unchanged attendee list needs nothing. After an error or a
    // broken-off fetch the paging goes on from the received count, keeping the users already
    // indexed.
    if (m_onlineListState == OnlineCacheFinished)
        return;
    HALLADC_INFO("reconnect continue get online user list");
    m_onlineListState = OnlineCacheReady;
    GetOnlineList(m_pCache->m_onlineReceivedCount);
}

}  // namespace KIVO
