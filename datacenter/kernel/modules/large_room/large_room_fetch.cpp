// Fetches of the large room's state from the service and the reports that
// answer reads from the cache and the online-user index.
#include <vector>

#include "base/string/kivo_strutf8.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/result/kivo_result_map.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

std::string PlainJson(VariantMap& map) {
    const kivo::strutf8 text = BuildReqFromVariantMap(map, false, 0);
    // Copying by pointer and size keeps zero bytes inside the text, and the copy outlives the
    // local buffer.
    return std::string(text.c_str(), text.size());
}

std::string Trimmed(const std::string& name) {
    const char* spaces = " \t\r\n\f\v";
    const size_t first = name.find_first_not_of(spaces);
    // Without this return a name that is empty or all blanks would pass npos to substr, which
    // throws.
    if (first == std::string::npos)
        return std::string();
    const size_t last = name.find_last_not_of(spaces);
    // Inner blanks stay: for "  Bob Lee " first is 2 and last is 8, so 7 characters from index 2
    // give "Bob Lee".
    return name.substr(first, last - first + 1);
}

// The three named states each give a negative code, OnlineCacheReady included; 0 is left for the
// remaining ones.
int SearchCode(int32_t state) {
    switch (state) {
        case KivoHallaLargeRoom::OnlineCacheError:
            return -10801;
        case KivoHallaLargeRoom::OnlineCacheReady:
            return -10802;
        case KivoHallaLargeRoom::OnlineCacheRequesting:
            return -10803;
        default:
            return 0;
    }
}

}  // namespace

// ---- Fetches ----

void KivoHallaLargeRoom::GetRoomInfo(uint32_t seq, bool output) {
    // The lambda may run after this call has returned, so seq and output are captured by value.
    // The object itself is captured as a bare pointer and must still exist when the task and the
    // reply handler run.
    PostMain([this, seq, output] {
        SendRequest(seq, "/large_room/get_room_info", "", RequestFields(false), "GetRoomInfo",
                    [this, seq, output](uint32_t, RoomReplyOutcome& outcome) {
                        FetchReply(seq, output, false, outcome);
                    });
    });
}

void KivoHallaLargeRoom::GetAttendeeList(uint32_t seq, bool output, bool announce_members) {
    HALLADC_INFO("[KivoHallaLargeRoom::GetAttendeeList] is output = %d", output ? 1 : 0);
    PostMain([this, seq, output, announce_members] {
        SendRequest(seq, "/large_room/get_attendee_list", "", RequestFields(false),
                    "GetAttendeeList",
                    [this, seq, output, announce_members](uint32_t, RoomReplyOutcome& outcome) {
                        FetchReply(seq, output, true, outcome, announce_members);
                    });
    });
}

void KivoHallaLargeRoom::FetchReply(uint32_t seq,
                                    bool output,
                                    bool attendees,
                                    RoomReplyOutcome& outcome,
                                    bool announce_members) {
    const std::string api =
        attendees ? "/large_room/get_attendee_list" : "/large_room/get_room_info";
    // On failure the caller is answered with the error before EndOnRoomCode gets the outcome, and
    // neither RemoteFetch nor a report runs.
    if (!outcome.success) {
        Answer(seq, api, RoomErrorResult(outcome));
        EndOnRoomCode(outcome, !attendees);
        return;
    }
    const std::string text = outcome.reply.GetContent();
    if (attendees) {
        // This has to be taken before the RemoteFetch calls, as AnnounceCameAndWent needs the
        // earlier membership. The copy holds the same shared Attendee objects, so it preserves who
        // was in the map, but not the old field values of a record later edited in place.
        const KivoHallaLargeRoomCache::AttendeeMap before = m_pCache->m_attendees;
        m_seqSerializerUserStatus->RemoteFetch(text, output);
        m_seqSerializerAttendList->RemoteFetch(text, output);
        if (announce_members)
            AnnounceCameAndWent(before);
        // The report is built from the cache and not from the reply text, so it must follow the
        // RemoteFetch calls.
        ReportAttendeeList(seq);
    } else {
        m_seqSerializerRoomStatus->RemoteFetch(text, output);
        ReportRoomInfo(seq);
    }
}

void KivoHallaLargeRoom::GetUserInfo(const std::string& params, uint32_t seq, bool output) {
    const std::string api = "/large_room/get_user_info";
    // Malformed params are turned down before anything is posted, so no request goes out; empty
    // params are accepted. The log line gets them only after MaskSecrets.
    if (!params.empty() && !UTILS::KivoJsonParser(params.c_str()).IsValid()) {
        HALLADC_ERROR("API ERROR Invalid Params, seq: %u, api: %s, params: %s", seq, api.c_str(),
                      MaskSecrets(params).c_str());
        if (seq != 0)
            PostAnswer(seq, api, BuildRetJsonStr(-2));
        return;
    }
    PostMain([this, api, params, seq, output] {
        SendRequest(seq, api, params, RequestFields(false), "GetUserInfo",
                    [this, seq, output](uint32_t, RoomReplyOutcome& outcome) {
                        UserInfoReply(seq, output, outcome);
                    });
    });
}

// A failed request is answered whatever m_pendingUserInfo holds, but a successful one is answered
// only when seq has an entry there. The entry's mode picks the answer: 2 passes the service's text
// on unchanged, 1 builds one from the cached own record, and other modes send nothing.
void KivoHallaLargeRoom::UserInfoReply(uint32_t seq, bool output, RoomReplyOutcome& outcome) {
    const std::string api = "/large_room/get_user_info";
    if (!outcome.success) {
        // The caller has its answer: nothing waits on the entry any more.
        m_pendingUserInfo.erase(seq);
        Answer(seq, api, RoomErrorResult(outcome));
        EndOnRoomCode(outcome);
        return;
    }
    const std::string text = outcome.reply.GetContent();
    m_seqSerializerUserStatus->RemoteFetch(text, output);
    // The comparison is strict: with LocalSeq at 7, a reply to seq 9 passes and one to seq 7 does
    // not. Replies fetched with output set skip this step.
    if (!output && m_seqSerializerAttendList->LocalSeq() < seq)
        CheckAndUpdateUser(outcome.reply);
    if (seq == 0)
        return;
    auto pending = m_pendingUserInfo.find(seq);
    if (pending == m_pendingUserInfo.end())
        return;
    // The mode is copied out first because erase invalidates the iterator. Erasing before
    // answering makes each entry good for one answer.
    const int mode = pending->second;
    m_pendingUserInfo.erase(pending);
    if (mode == 2)
        Answer(seq, api, text);
    else if (mode == 1)
        ReportUserInfo(seq);
}

// ---- Reports ----

void KivoHallaLargeRoom::TransRoomInfoToMap(VariantMap& map) {
    map["room"] = TransRoomToMap(*m_pCache->m_pRoom);
    // The local user comes from the separate own record, so it is present even when the attendee
    // map is empty.
    map["user"] = TransAttendeeToMap(*m_pCache->m_pSelf);
}

void KivoHallaLargeRoom::TransAttendeeListToMap(VariantMap& map) {
    std::vector<VariantMap> list;
    // The map's order makes the list ascend by uid. Each pointer is dereferenced unchecked, so the
    // map must hold no null record.
    for (const auto& entry : m_pCache->m_attendees)
        list.push_back(TransAttendeeToMap(*entry.second));
    map["attendee_list"] = list;
}

void KivoHallaLargeRoom::TransSearchListToMap(VariantMap& map,
                                              KivoHallaRax::SearchType type,
                                              const std::string& name,
                                              uint64_t max_size) {
    std::vector<VariantMap> list;
    KivoHallaRax::OnlineList found;
    // max_size bounds only a prefix search, and loosely: 5 can yield 6 entries, while a precise
    // search returns all users of that name.
    if (m_pCache->m_pOnlineIndex->searchData(name, found, max_size, type)) {
        for (const KivoHallaRax::onlineEntity& entity : found) {
            VariantMap entry;
            entry["nick_name"] = entity.name;
            entry["uid"] = static_cast<unsigned long long>(entity.uid);
            list.push_back(entry);
            // A max_size of 0 yields at most one entry for both search types; without this break a
            // precise search would list every user of the name.
            if (max_size == 0)
                break;
        }
    }
    // Set even when the search fails, so the reader finds an empty list and not a missing member.
    map["list"] = list;
}

void KivoHallaLargeRoom::ReportRoomInfo(uint32_t seq) {
    if (seq == 0)
        return;
    VariantMap result = BuildRetJson(0);
    result["data"] = TransRoomToMap(*m_pCache->m_pRoom);
    Answer(seq, "/large_room/get_room_info", PlainJson(result));
}

void KivoHallaLargeRoom::ReportUserInfo(uint32_t seq) {
    if (seq == 0)
        return;
    VariantMap result = BuildRetJson(0);
    // The data is the local user's own record, not one looked up by uid.
    result["data"] = TransAttendeeToMap(*m_pCache->m_pSelf);
    Answer(seq, "/large_room/get_user_info", PlainJson(result));
}

void KivoHallaLargeRoom::ReportAttendeeList(uint32_t seq) {
    if (seq == 0)
        return;
    VariantMap result = BuildRetJson(0);
    VariantMap data;
    TransAttendeeListToMap(data);
    // This is a counter of its own, not the length of attendee_list, so the two can differ.
    data["online_num"] = m_onlineNum.load();
    result["data"] = data;
    Answer(seq, "/large_room/get_attendee_list", PlainJson(result));
}

// Unlike the other reports, this one does not return early on seq 0; Answer is called with
// whatever seq comes in.
void KivoHallaLargeRoom::ReportLoginInfo(uint32_t seq) {
    VariantMap result = BuildRetJson(0);
    VariantMap data;
    TransRoomInfoToMap(data);
    result["data"] = data;
    Answer(seq, "/large_room/login_room", PlainJson(result));
}

void KivoHallaLargeRoom::ReportSearchList(const std::string& name,
                                          KivoHallaRax::SearchType type,
                                          uint64_t max_size,
                                          uint32_t seq) {
    const std::string key = Trimmed(name);
    // An empty trimmed name takes precedence over the state of the online list. The code does not
    // stop the search below, so an answer can carry a negative code together with the entries
    // found so far.
    const int code = key.empty() ? -10804 : SearchCode(m_onlineListState);
    VariantMap data;
    // The index folds case itself, so only blanks are removed here: " bo " is searched as "bo",
    // which as a prefix matches the key "BOB".
    TransSearchListToMap(data, type, key, max_size);
    if (seq == 0)
        return;
    VariantMap result = BuildRetJson(code);
    result["data"] = data;
    Answer(seq, "/large_room/get_search_list", PlainJson(result));
}

}  // namespace KIVO
