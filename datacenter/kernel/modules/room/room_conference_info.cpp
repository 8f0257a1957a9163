#include "datacenter/kernel/modules/room/room_conference_info.h"

#include <cstring>
#include <string>

namespace KIVO {
namespace {

// Copies a JSON text member; anything else leaves the field zero.
void CopyText(const UTILS::KivoJsonParser& node,
              const char* name,
              char (&field)[kConferenceInfoTextBytes]) {
    std::memset(field, 0, sizeof(field));
    const std::string text = node[name];
    size_t length = text.size();
    if (length >= sizeof(field)) {
        length = sizeof(field) - 1;
        // Never leave half a UTF-8 sequence at the end.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, text.data(), length);
}

uint64_t DecimalText(const std::string& text) {
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

void ReadSwitch(const UTILS::KivoJsonParser& node, const char* name, bool& field) {
    if (node.HasMember(name))
        field = static_cast<bool>(node[name]);
}

}  // namespace

void FillConferenceInfo(const UTILS::KivoJsonParser& conference, KivoHallaConferenceInfo& info) {
    CopyText(conference, "room_id", info.room_id);
    info.creator_id = DecimalText(conference["creator_id"]);
    CopyText(conference, "creator_name", info.creator_name);
    info.company_id = 0;
    if (conference.HasMember("company_id"))
        info.company_id = static_cast<unsigned int>(conference["company_id"]);
    CopyText(conference, "company_name", info.company_name);
    info.create_time = 0;
    info.timestamp = 0;
    if (conference.HasMember("create_time"))
        info.create_time = static_cast<unsigned long long>(conference["create_time"]);
    if (conference.HasMember("timestamp"))
        info.timestamp = static_cast<unsigned long long>(conference["timestamp"]);
    info.enable_host_cam = false;
    info.enable_host_mic = false;
    info.enable_attendee_cam = false;
    info.enable_attendee_mic = false;
    info.automatic_recording = false;
    info.allow_attendee_recording = false;
    if (!conference.HasMember("settings"))
        return;
    const UTILS::KivoJsonParser settings(conference["settings"].GetContent().c_str());
    if (!settings.IsValid())
        return;
    ReadSwitch(settings, "enable_host_cam", info.enable_host_cam);
    ReadSwitch(settings, "enable_host_mic", info.enable_host_mic);
    ReadSwitch(settings, "enable_attendee_cam", info.enable_attendee_cam);
    ReadSwitch(settings, "enable_attendee_mic", info.enable_attendee_mic);
    if (!settings.HasMember("recording_policy"))
        return;
    const std::string policy_text = settings["recording_policy"];
    if (policy_text.empty())
        return;
    const UTILS::KivoJsonParser policy(policy_text.c_str());
    if (!policy.IsValid())
        return;
    ReadSwitch(policy, "automatic_recording", info.automatic_recording);
    ReadSwitch(policy, "allow_attendee_recording", info.allow_attendee_recording);
}

}  // namespace KIVO
