// libFuzzer target of the readers that turn the room service's objects into
// the library's records, driven from one table: the large and twin rooms'
// room and attendee records, the share record, the cloud-disk file record,
// the conference information, the older class interface's member record
// and the stored meeting history. The input is one JSON object; every row
// reads it. A record written back to JSON reads to the same record, and
// reading what was written changes nothing. The cloud-disk listing walk over
// the object's "list" (each folder listed with that same list) asks for
// every folder once and ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/modules/cloud_disk/kivo_halla_cloud_disk.h"
#include "datacenter/kernel/modules/large_room/large_room_cache.h"
#include "datacenter/kernel/modules/room/kivo_halla_user_info.h"
#include "datacenter/kernel/modules/room/room_conference_info.h"
#include "datacenter/kernel/modules/room/room_history_store.h"
#include "datacenter/kernel/modules/share/kivo_halla_share_cache.h"
#include "datacenter/kernel/modules/twin_room/twin_room_cache.h"
#include "datacenter/kernel/request/kivo_json_members.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace {

using KIVO::VariantMap;
using KIVO::UTILS::KivoJsonParser;

std::string Text(const VariantMap& map) {
    rapidjson::Document doc(rapidjson::kObjectType);
    KIVO::AddMembers(doc, map);
    const kivo::strutf8 text = KIVO::GetStringFromJson(doc);
    return std::string(text.c_str(), text.size());
}

template <typename Record>
void CheckRecord(const KivoJsonParser& json,
                 const Record& fresh,
                 bool (*update)(Record&, const KivoJsonParser&),
                 VariantMap (*write)(const Record&)) {
    Record read = fresh;
    update(read, json);
    const std::string written = Text(write(read));
    const KivoJsonParser back(written.c_str());
    if (!back.IsValid())
        std::abort();
    Record again = fresh;
    update(again, back);
    if (Text(write(again)) != written || update(read, back))
        std::abort();
}

using Disk = KIVO::KivoHallaCloudDisk;

std::string FileText(const Disk::file& record) {
    std::vector<VariantMap> written;
    Disk::GenerateFileJson({record}, written);
    return Text(written.at(0));
}

void CheckFile(const KivoJsonParser& element) {
    Disk::file record = Disk::FileFromJson(element);
    record.list.clear();
    const std::string written = FileText(record);
    const KivoJsonParser back(written.c_str());
    if (!back.IsValid() || FileText(Disk::FileFromJson(back)) != written)
        std::abort();
}

void CheckListingWalk(const KivoJsonParser& json) {
    const KivoJsonParser entries = json["list"];
    const unsigned count = entries.GetSize();
    for (unsigned i = 0; i < count && i < 16; ++i)
        CheckFile(entries[i]);
    // A longer list would only grow the tree, not reach new steps.
    if (count > 16)
        return;
    std::vector<Disk::file> tree;
    Disk::InsertToFileList(tree, "", entries, "");
    std::set<std::string> requested;
    for (unsigned step = 0;; ++step) {
        const std::string id = Disk::CheckFileList(tree, requested);
        if (id.empty())
            break;
        if (step >= count || !requested.insert(id).second ||
            !Disk::InsertToFileList(tree, id, entries, ""))
            std::abort();
    }
    std::vector<VariantMap> listing;
    Disk::GenerateFileJson(tree, listing);
}

// Every text field ends with a NUL inside the field and is a prefix of the
// member it came from.
void CheckConferenceInfo(const KivoJsonParser& json) {
    KIVO::KivoHallaConferenceInfo info;
    std::memset(&info, 0x5a, sizeof(info));
    KIVO::FillConferenceInfo(json, info);
    const std::pair<const char*, const char*> texts[] = {{"room_id", info.room_id},
                                                         {"creator_name", info.creator_name},
                                                         {"company_name", info.company_name}};
    for (const auto& [name, field] : texts) {
        const void* end = std::memchr(field, '\0', KIVO::kConferenceInfoTextBytes);
        if (end == nullptr)
            std::abort();
        const std::string source =
            json.HasMember(name) ? static_cast<std::string>(json[name]) : std::string();
        if (source.compare(0, std::strlen(field), field) != 0)
            std::abort();
    }
}

// A member read, written and read again writes the same text; every text
// field ends inside the field.
void CheckMember(const KivoJsonParser& json) {
    const KivoHallaUserInfo read = KIVO::ReadUserInfo(json);
    for (const char* field :
         {read.nick_name, read.wechat_name, read.department_name, read.company_name,
          read.country_code, read.cellphone, read.email, read.short_name}) {
        if (std::memchr(field, '\0', kKivoHallaUserTextSize) == nullptr)
            std::abort();
    }
    const std::string written = Text(KIVO::UserInfoToVariantMap(read));
    const KivoJsonParser back(written.c_str());
    if (!back.IsValid() || Text(KIVO::UserInfoToVariantMap(KIVO::ReadUserInfo(back))) != written)
        std::abort();
}

std::string StoredText(const std::string& stored) {
    KIVO::HistoryRecords records;
    KIVO::HistoryContents contents;
    if (!KIVO::ParseStoredHistory(stored, records, contents))
        return std::string();
    const kivo::strutf8 text =
        KIVO::ConvertVariantVectorToJSON(KIVO::HistoryPairsToStore(records, contents));
    return std::string(text.c_str(), text.size());
}

// The history the store writes back reads to the same history; its answer
// is empty or a JSON object.
void CheckHistory(const KivoJsonParser& json) {
    const std::string stored = json.GetContent();
    const std::string written = StoredText(stored);
    if (!written.empty() && StoredText(written) != written)
        std::abort();
    const std::string answer = KIVO::ComposeHistoryAnswer(stored);
    if (!answer.empty() && !KivoJsonParser(answer.c_str()).IsValid())
        std::abort();
}

bool UpdateLargeRoom(KIVO::KivoHallaLargeRoomCache::Room& r, const KivoJsonParser& j) {
    return KIVO::UpdateRoomFromJson(r, j);
}
bool UpdateLargeAttendee(KIVO::KivoHallaLargeRoomCache::Attendee& a, const KivoJsonParser& j) {
    return KIVO::UpdateAttendeeFromJson(a, j);
}
bool UpdateTwinRoom(KIVO::TwinRoomCache::Room& r, const KivoJsonParser& j) {
    return KIVO::UpdateRoomFromJson(r, j);
}
bool UpdateTwinAttendee(KIVO::TwinRoomCache::Attendee& a, const KivoJsonParser& j) {
    return KIVO::UpdateAttendeeFromJson(a, j);
}

struct Row {
    const char* name;
    void (*check)(const KivoJsonParser& json);
};

const Row kRows[] = {
    {"large room",
     [](const KivoJsonParser& j) {
         CheckRecord(j, KIVO::KivoHallaLargeRoomCache::Room(), UpdateLargeRoom,
                     KIVO::TransRoomToMap);
     }},
    {"large room attendee",
     [](const KivoJsonParser& j) {
         CheckRecord(j, KIVO::KivoHallaLargeRoomCache::Attendee(), UpdateLargeAttendee,
                     KIVO::TransAttendeeToMap);
     }},
    {"twin room",
     [](const KivoJsonParser& j) {
         CheckRecord(j, KIVO::TwinRoomCache::Room(), UpdateTwinRoom, KIVO::RoomToMap);
     }},
    {"twin room attendee",
     [](const KivoJsonParser& j) {
         CheckRecord(j, KIVO::TwinRoomCache::Attendee(1), UpdateTwinAttendee, KIVO::AttendeeToMap);
     }},
    {"share",
     [](const KivoJsonParser& j) {
         CheckRecord(j, KIVO::KivoHallaShareCache::Share(), KIVO::UpdateShareFromJson,
                     KIVO::GenerateShareJson);
     }},
    {"cloud disk", [](const KivoJsonParser& j) { CheckFile(j); }},
    {"cloud disk listing", CheckListingWalk},
    {"conference information", CheckConferenceInfo},
    {"member", CheckMember},
    {"meeting history", CheckHistory},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const KivoJsonParser json(text.c_str());
    if (!json.IsValid())
        return 0;
    for (const Row& row : kRows)
        row.check(json);
    return 0;
}
