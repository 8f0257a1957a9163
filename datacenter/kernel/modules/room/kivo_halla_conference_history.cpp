// The meeting history: "/room/get_history", "/room/remove_history" and the
// load at start-up. The containers live on "halladc_mt"; database work runs
// on "ldc", and get_history answers from there.
#include <algorithm>

#include "base/json/kivo_json_parser.h"
#include "base/task/kivo_task.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_history_store.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/route/kivo_invalid_api.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"

namespace KIVO {

namespace {

typedef void (*kivo_halladc_history_record_func)(unsigned int seq,
                                                 const char* json,
                                                 void* user_context);

const char kSaveName[] = "SaveConferenceHistory";

KivoHallaDCImpl& Impl() {
    return KivoHallaDCImpl::Instance();
}

bool IsMalformed(const std::string& params) {
    return !params.empty() && !UTILS::KivoJsonParser(params.c_str()).IsValid();
}

}  // namespace

void KivoHallaConference::RunHistoryJob(const std::function<void()>& job) {
    if (CKIVOTaskBase::GetCurrentTask() == Impl().GetMainTask()) {
        job();
        return;
    }
    if (!Impl().PostToMainTask(job))
        HALLADC_ERROR("%s, job not queued", "RunHistoryJob");
}

std::string KivoHallaConference::HistoryDatabaseKey(const std::string& key) {
    std::shared_ptr<KivoHallaSettings> settings = Impl().GetSettings();
    if (!settings)
        return std::string();
    const std::string user =
        settings->GetUintUserID() != 0 ? settings->GetUserID() : settings->GetDefUserID();
    return settings->GetAppName() + user + key;
}

void KivoHallaConference::FillHistory(const std::string& stored,
                                      const char* failureText,
                                      HistoryRecords& records,
                                      HistoryContents& contents) {
    // Two reads in flight must not both append their meetings.
    records.clear();
    contents.clear();
    if (!ParseStoredHistory(stored, records, contents))
        HALLADC_ERROR("%s", failureText);
}

uint32_t KivoHallaConference::GetHistoryRecord_Execute(const std::string& api,
                                                       const std::string& params) {
    if (IsMalformed(params))
        return AnswerInvalidParams(api, params, __func__);
    const uint32_t seq = GetNextSeq();
    AddPendingRequest(seq, api);
    if (!Impl().PostToMainTask([this, seq] { GetHistoryRecord(seq); }))
        HALLADC_ERROR("%s, job not queued, seq: %u", "GetHistoryRecord_Execute", seq);
    return seq;
}

uint32_t KivoHallaConference::RemoveHistoryRecord_Execute(const std::string& api,
                                                          const std::string& params) {
    if (IsMalformed(params))
        return AnswerInvalidParams(api, params, __func__);
    const uint32_t seq = GetNextSeq();
    const bool posted = Impl().PostToMainTask([this, seq, params] {
        const std::string room = UTILS::KivoJsonParser(params.c_str())["room_number"];
        RemoveHistoryRecord(room, seq);
        if (std::shared_ptr<KivoHallaDCRoute> router = Impl().GetRouter())
            router->RouteCallbck(seq, "/room/remove_history", BuildRetJsonStr(0).c_str());
    });
    if (!posted)
        HALLADC_ERROR("%s, job not queued, seq: %u", "RemoveHistoryRecord_Execute", seq);
    return seq;
}

void KivoHallaConference::InitConferenceHistory() {
    HALLADC_INFO("InitConferenceHistory");
    m_historyContents.clear();
    LoadConferenceHistory(kConferenceDBHistoryInfoKey, m_historyRecords, m_historyContents);
    m_historyContentsKey = HistoryDatabaseKey(kConferenceDBHistoryInfoKey);
}

int KivoHallaConference::UninitConferenceHistory() {
    HALLADC_INFO("UninitConferenceHistory");
    m_historyRecords.clear();
    m_historyContents.clear();
    return 0;
}

void KivoHallaConference::LoadConferenceHistory(const std::string& key,
                                                HistoryRecords& records,
                                                HistoryContents& contents) {
    if (key.empty()) {
        HALLADC_WARN("LoadConferenceHistory, lost key, abort");
        return;
    }
    records.clear();
    contents.clear();
    const std::string db_key = HistoryDatabaseKey(key);
    HALLADC_INFO("LoadConferenceHistory, key:%s", db_key.c_str());
    HistoryRecords* records_ptr = &records;
    HistoryContents* contents_ptr = &contents;
    const uint64_t saves = m_historySaves;
    Impl().GetDataOperation()->ReadData(
        [this, records_ptr, contents_ptr, saves](bool found, const std::string& value) {
            if (!found) {
                HALLADC_ERROR("LoadConferenceHistory, failed to read");
                return;
            }
            HALLADC_INFO("LoadConferenceHistory, succeed");
            RunHistoryJob([this, value, records_ptr, contents_ptr, saves] {
                if (saves != m_historySaves)
                    return;
                FillHistory(value, "LoadConferenceHistory, failed to parse", *records_ptr,
                            *contents_ptr);
            });
        },
        db_key);
}

uint32_t KivoHallaConference::GetHistoryRecord(uint32_t seq) {
    RunHistoryJob([this, seq] {
        const std::string db_key = HistoryDatabaseKey(kConferenceDBHistoryInfoKey);
        HALLADC_INFO("GetHistoryRecord, key:%s", db_key.c_str());
        m_historyRecords.clear();
        m_historyContents.clear();
        m_historyContentsKey = db_key;
        const uint64_t saves = m_historySaves;
        Impl().GetDataOperation()->ReadData(
            [this, seq, saves](bool found, const std::string& value) {
                if (!found) {
                    HALLADC_ERROR("GetHistoryRecord, failed to read");
                    NotifyGetHistoryRecordCallback(seq, -106, std::string());
                    return;
                }
                HALLADC_INFO("GetHistoryRecord from db, value:%s", HistoryLogCopy(value).c_str());
                // Queued before the answer goes out, so a remove the caller
                // sends on that answer finds the meetings back in place.
                RunHistoryJob([this, value, saves] {
                    if (saves != m_historySaves)
                        return;
                    FillHistory(value, "GetHistoryRecord, failed to parse", m_historyRecords,
                                m_historyContents);
                });
                if (!value.empty())
                    NotifyGetHistoryRecordCallback(seq, 0, value);
                else
                    NotifyGetHistoryRecordCallback(seq, -106, std::string());
            },
            db_key);
    });
    return seq;
}

void KivoHallaConference::NotifyGetHistoryRecordCallback(uint32_t seq,
                                                         int code,
                                                         const std::string& text) {
    std::string api;
    if (!TakePendingRequest(seq, &api)) {
        const KivoHallaCallbackSlot slot =
            Impl().GetBridge().GetCallback(kKivoHallaCallbackGetHistoryRecord);
        if (!slot.function)
            return;
        HALLADC_INFO("[callback] %s, seq: %u", "NotifyGetHistoryRecordCallback", seq);
        reinterpret_cast<kivo_halladc_history_record_func>(slot.function)(seq, text.c_str(),
                                                                          slot.context);
        return;
    }
    std::string answer;
    if (!text.empty()) {
        answer = ComposeHistoryAnswer(text);
        if (answer.empty())
            answer = BuildRetJsonStr(-106);
    } else {
        answer = BuildRetJsonStr(code);
    }
    if (std::shared_ptr<KivoHallaDCRoute> router = Impl().GetRouter())
        router->RouteCallbck(seq, api.c_str(), answer.c_str());
}

uint32_t KivoHallaConference::RemoveHistoryRecord(const std::string& roomNumber, uint32_t seq) {
    RunHistoryJob([this, roomNumber] {
        const std::string db_key = HistoryDatabaseKey(kConferenceDBHistoryInfoKey);
        if (db_key != m_historyContentsKey) {
            HALLADC_WARN("RemoveHistoryRecord, key: %s, history of another user, abort",
                         kConferenceDBHistoryInfoKey);
            return;
        }
        RemoveHistoryRecord(kConferenceDBHistoryInfoKey, m_historyRecords, m_historyContents,
                            roomNumber);
    });
    return seq;
}

void KivoHallaConference::RemoveHistoryRecord(const std::string& key,
                                              HistoryRecords& records,
                                              HistoryContents& contents,
                                              const std::string& roomNumber) {
    if (key.empty()) {
        HALLADC_WARN("RemoveHistoryRecord, lost key, abort");
        return;
    }
    auto found = contents.find(roomNumber);
    if (found == contents.end()) {
        HALLADC_WARN("RemoveHistoryRecord, key: %s, room number: %s, can NOT found, abort",
                     key.c_str(), roomNumber.c_str());
        return;
    }
    HALLADC_INFO("RemoveHistoryRecord, key: %s, erase room number: %s", key.c_str(),
                 roomNumber.c_str());
    contents.erase(found);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const HallaConferenceHistoryRecord& record) {
                                     return record.roomNumber == roomNumber;
                                 }),
                  records.end());
    SaveConferenceHistory(key, records, contents);
}

void KivoHallaConference::SaveConferenceHistory(const std::string& key,
                                                HistoryRecords& records,
                                                HistoryContents& contents) {
    if (key.empty()) {
        HALLADC_WARN("%s, lost key, abort", kSaveName);
        return;
    }
    HALLADC_INFO("%s, history count: %d", kSaveName, static_cast<int>(records.size()));
    SortHistoryNewestFirst(records);
    const size_t kKept = 6;
    if (records.size() > kKept) {
        for (size_t i = kKept; i < records.size(); ++i) {
            HALLADC_INFO("%s, remove the record of room number: %s", kSaveName,
                         records[i].roomNumber.c_str());
        }
        records.resize(kKept);
    }
    const kivo::strutf8 text = ConvertVariantVectorToJSON(HistoryPairsToStore(records, contents));
    HALLADC_INFO("%s, history count: %u, timestamp count: %u, count, before sync to DB", kSaveName,
                 static_cast<unsigned>(contents.size()), static_cast<unsigned>(records.size()));
    const std::string db_key = HistoryDatabaseKey(key);
    HALLADC_INFO("%s, do sync", kSaveName);
    ++m_historySaves;
    Impl().GetDataOperation()->AddData(db_key, std::string(text.c_str(), text.size()),
                                       "SaveRoomHistory, result: ");
    HALLADC_INFO("%s, after sync", kSaveName);
}

void KivoHallaConference::InsertHistoryRecord(HistoryRecords& records,
                                              const std::string& roomNumber,
                                              uint64_t timestamp) {
    for (HallaConferenceHistoryRecord& record : records) {
        if (record.roomNumber == roomNumber) {
            HALLADC_WARN(
                "InsertHistoryRecord, room number: %s record exists, update timestamp: %llu",
                roomNumber.c_str(), static_cast<unsigned long long>(timestamp));
            record.timestamp = timestamp;
            return;
        }
    }
    records.push_back({roomNumber, timestamp});
}

void KivoHallaConference::AddMeetingToHistory(const std::string& roomNumber,
                                              const std::string& recordText) {
    if (roomNumber.empty() || recordText.empty()) {
        HALLADC_WARN("%s, empty room number or record, abort", "AddMeetingToHistory");
        return;
    }
    // Starts from the stored history read in this job, so neither a get in
    // flight (which empties the containers) nor another add is lost.
    RunHistoryJob([this, roomNumber, recordText] {
        const std::string db_key = HistoryDatabaseKey(kConferenceDBHistoryInfoKey);
        std::string stored;
        Impl().GetDataOperation()->SyncReadData(
            [&stored](bool found, const std::string& value) {
                if (found)
                    stored = value;
            },
            db_key);
        m_historyRecords.clear();
        m_historyContents.clear();
        ParseStoredHistory(stored, m_historyRecords, m_historyContents);
        m_historyContentsKey = db_key;
        m_historyContents[roomNumber] = recordText;
        InsertHistoryRecord(m_historyRecords, roomNumber, ReadHistoryTimestamp(recordText));
        SaveConferenceHistory(kConferenceDBHistoryInfoKey, m_historyRecords, m_historyContents);
    });
}

}  // namespace KIVO
