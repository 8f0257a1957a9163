#include "datacenter/kernel/modules/room/room_history_store.h"

#include <algorithm>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/result/kivo_json_escape.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {

const char kConferenceDBHistoryInfoKey[] = "095097ace652379c";

namespace {

std::string TextOf(const rapidjson::Value& value) {
    return std::string(value.GetString(), value.GetStringLength());
}

bool IsNonEmptyString(const rapidjson::Value& value) {
    return value.IsString() && value.GetStringLength() > 0;
}

// Calls take(name, value) for each usable meeting of a stored text; false
// when the text is not one JSON object.
template <class Take>
bool ForEachStoredMeeting(const std::string& stored, Take take) {
    rapidjson::Document doc;
    if (stored.empty() || !ParseWholeJson(stored, doc) || !doc.IsObject())
        return false;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (IsNonEmptyString(it->name) && IsNonEmptyString(it->value))
            take(TextOf(it->name), TextOf(it->value));
    }
    return true;
}

bool IsWholeJson(const std::string& text) {
    rapidjson::Document doc;
    return ParseWholeJson(text, doc);
}

}  // namespace

uint64_t ReadHistoryTimestamp(const std::string& recordText) {
    UTILS::KivoJsonParser record(recordText.c_str());
    if (!record.IsValid())
        return 0;
    return static_cast<unsigned long long>(record["timestamp"]);
}

bool ParseStoredHistory(const std::string& stored,
                        HistoryRecords& records,
                        HistoryContents& contents) {
    return ForEachStoredMeeting(stored, [&](const std::string& room, const std::string& text) {
        contents[room] = text;
        records.push_back({room, ReadHistoryTimestamp(text)});
    });
}

void SortHistoryNewestFirst(HistoryRecords& records) {
    std::sort(records.begin(), records.end(),
              [](const KivoHallaConference::HallaConferenceHistoryRecord& a,
                 const KivoHallaConference::HallaConferenceHistoryRecord& b) {
                  return a.timestamp > b.timestamp;
              });
}

std::string HistoryRecordText(const HistoryContents& contents, const std::string& roomNumber) {
    auto found = contents.find(roomNumber);
    if (found == contents.end())
        return std::string();
    const std::string* text = Poco::AnyCast<std::string>(&found->second);
    return text ? *text : std::string();
}

VariantVector HistoryPairsToStore(const HistoryRecords& records, const HistoryContents& contents) {
    VariantVector pairs;
    // A room written twice would make the stored object ambiguous.
    std::set<std::string> written;
    for (const auto& record : records) {
        if (contents.count(record.roomNumber) == 0 || !written.insert(record.roomNumber).second)
            continue;
        pairs.emplace_back(record.roomNumber, HistoryRecordText(contents, record.roomNumber));
    }
    return pairs;
}

std::string ComposeHistoryAnswer(const std::string& stored) {
    std::string meetings;
    ForEachStoredMeeting(stored, [&](const std::string& room, const std::string& text) {
        meetings += meetings.empty() ? "\"" : ",\"";
        meetings += JsonEscape(room);
        meetings += "\":";
        // A record that is not JSON would break the answer: it goes as a string.
        if (IsWholeJson(text)) {
            meetings += text;
        } else {
            meetings += '"';
            meetings += JsonEscape(text);
            meetings += '"';
        }
    });
    if (meetings.empty())
        return std::string();
    return "{\"ret\":{\"code\":0,\"message\":\"succeed\"}," + meetings + "}";
}

std::string HistoryLogCopy(const std::string& stored) {
    rapidjson::Document doc;
    if (!ParseWholeJson(stored, doc) || !doc.IsObject())
        return MaskSecrets(stored);
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsString())
            continue;
        const std::string masked = MaskSecrets(TextOf(it->value));
        it->value.SetString(masked.c_str(), static_cast<rapidjson::SizeType>(masked.size()),
                            doc.GetAllocator());
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return MaskSecrets(std::string(buffer.GetString(), buffer.GetSize()));
}

}  // namespace KIVO
