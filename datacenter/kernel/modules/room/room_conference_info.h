// KIVO::KivoHallaConferenceInfo: a conference object of the room service in
// fixed-layout plain fields, for code that links the library.
//
// Texts are zero-terminated; a text that does not fit is cut at a character
// boundary so that the field always ends with a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/json/kivo_json_parser.h"

namespace KIVO {

constexpr size_t kConferenceInfoTextBytes = 128;

struct KivoHallaConferenceInfo {
    char room_id[kConferenceInfoTextBytes];
    char second_text[kConferenceInfoTextBytes];  // not filled from a conference object
    uint64_t creator_id;
    char creator_name[kConferenceInfoTextBytes];
    uint32_t company_id;
    char company_name[kConferenceInfoTextBytes];
    uint64_t create_time;
    uint64_t timestamp;
    bool enable_host_cam;
    bool enable_host_mic;
    bool enable_attendee_cam;
    bool enable_attendee_mic;
    bool automatic_recording;
    bool allow_attendee_recording;
};

// Writes every field but second_text, whether or not the node has the member.
// A "creator_id" that is not a decimal text within 64 bits gives 0. Pure.
void FillConferenceInfo(const UTILS::KivoJsonParser& conference, KivoHallaConferenceInfo& info);

}  // namespace KIVO
