// The meeting history's stored form and the texts built from it.
//
// Stored form: a JSON object, one member per meeting, name = room number,
// value = a JSON string holding the meeting's record text (a JSON object
// with "timestamp"). Pure functions over the containers they are given; any
// thread, as long as the caller owns the containers.
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

// The history's part of its database key: "095097ace652379c".
extern const char kConferenceDBHistoryInfoKey[];

using HistoryRecords = KivoHallaConference::HistoryRecords;
using HistoryContents = KivoHallaConference::HistoryContents;

// The record's "timestamp" (a number or decimal text); 0 when absent or the
// text is not JSON.
uint64_t ReadHistoryTimestamp(const std::string& recordText);

// Appends every member whose name and value are non-empty strings, in
// document order (a repeated name replaces the text and appends a second
// record). False, nothing changed, when the text is not one JSON object.
bool ParseStoredHistory(const std::string& stored,
                        HistoryRecords& records,
                        HistoryContents& contents);

// Newest first, timestamps compared unsigned; equal ones in any order.
void SortHistoryNewestFirst(HistoryRecords& records);

// (room number, record text) in record order, for records with a text.
VariantVector HistoryPairsToStore(const HistoryRecords& records, const HistoryContents& contents);

// The record text of a room, empty when there is none.
std::string HistoryRecordText(const HistoryContents& contents, const std::string& roomNumber);

// The get_history answer: the succeed "ret" and the meetings, each record
// spliced in as a JSON value. Empty when the text holds no usable meeting
// (not a JSON object, or no member with a non-empty string value).
std::string ComposeHistoryAnswer(const std::string& stored);

// A copy of the stored text that is safe to log: secret members of every
// record blanked.
std::string HistoryLogCopy(const std::string& stored);

}  // namespace KIVO
