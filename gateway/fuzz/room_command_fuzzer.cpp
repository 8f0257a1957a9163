// libFuzzer target of the room commands' payloads: room broadcasts (the
// room extra information "room_broadcast") and custom commands, delivered
// the way the engine's threads deliver them. The input is lines:
//   room <type>                  the room type the later commands find
//   media <ms>                   the media time in the side information
//   broadcast <text>             one broadcast value
//   custom <sender id> <text>    one custom command ("-": the service's
//                                own role, which sends with the empty ID)
// Each command runs until the gateway and the data-centre library are idle;
// then what it did is checked:
//   - a payload that is not a command object (one JSON object with "cmd"
//     and "data"), and a command the sender may not give, change nothing:
//     no call, no notification, no engine call;
//   - a command that passes its data on runs its call once, with data that
//     reads back as the command's own;
//   - no call and no notification is made twice by one command (the plug-in
//     pass-through notifies once a listed plug-in), the data a notification
//     carries reads back as the command's, and every notification is JSON;
//   - the camera and the microphone are switched at most once each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/crypto/kivo_base64.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/fuzz/main_task_drain.h"
#include "gateway/core/gateway_seq.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/command_trust.h"
#include "gateway/engine/engine_text_fields.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/fuzz/gateway_fuzz_support.h"
#include "gateway/kivo_gateway_api.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/gateway_timestamp_message.h"
#include "gateway/tests/gateway_log_capture.h"
#include "platform/strata_engine/kivo_strata_fake.h"

namespace {

using KIVO::SVGatewayImpl;
using KIVO::SVGatewayRoomEvent;

constexpr char kRoom[] = "1042";
constexpr uint64_t kOwnUid = 7;
constexpr size_t kMaxLogged = 10000;  // longer log lines may be cut

// The commands whose data the gateway hands to a call as it came, by
// source; a large room holds the share rows back until the media time.
const std::map<uint32_t, const char*> kCustomCalls = {
    {1001, "/live_room/set_raised_hand_list"},
    {1002, "/live_room/set_key_role_list"},
    {1003, "/live_room/set_request_join_live_list"},
    {1006, "/live_room/set_guest_added"},
    {1104, "/live_room/set_join_live_list"},
    {1105, "/live_room/set_key_role_status"},
    {1108, "/live_room/set_agree_request_join_live"},
    {2001, "/meeting_room/set_room_status"},
    {2002, "/meeting_room/set_user_status"},
    {2003, "/meeting_room/set_user_list_status"},
    {3001, "/share/set_share_list"},
    {3002, "/share/set_share_switch"},
    {3003, "/share/set_share_status"},
};
const std::map<uint32_t, const char*> kBroadcastCalls = {
    {2503, "/live_room/set_join_live_list_audience"},
    {2504, "/live_room/noti_room_mode"},
    {3001, "/share/set_share_list"},
    {3002, "/share/set_share_switch"},
    {3003, "/share/set_share_status"},
    {5001, "/large_room/set_room_status"},
    {5002, "/large_room/set_user_status"},
    {5003, "/large_room/set_user_list_status"},
};

gateway_test::GatewayLogCapture* g_log = nullptr;
dc_test::LibraryLogCapture* g_library_log = nullptr;
std::mutex g_notes_lock;
std::vector<std::pair<std::string, std::string>> g_notes;
int32_t g_room_type = 0;

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

void OnNotify(const char* name, const char* json, void*) {
    gateway_fuzz::CheckJson(name, json);
    std::lock_guard<std::mutex> hold(g_notes_lock);
    g_notes.emplace_back(name, json);
}

SVGatewayRoomEvent& Event() {
    return SVGatewayImpl::Get()->roomImpl().event();
}

int AllEngineCalls();
size_t NoteCount();

// What has happened so far: every step of the gateway and of the library
// logs as it hands work on, and the library's own tasks log into theirs.
size_t Activity() {
    return g_log->Lines().size() + g_library_log->Lines().size() + NoteCount() +
           static_cast<size_t>(AllEngineCalls());
}

// Until a round over both main tasks changes nothing.
void RunToEnd() {
    size_t before = 0;
    do {
        before = Activity();
        gateway_fuzz::Settle();
        kivo_fuzz::DrainMainTask();
        gateway_fuzz::Settle();
    } while (Activity() != before);
}

std::string Word(std::string* line) {
    const size_t end = line->find(' ');
    std::string word = line->substr(0, end);
    line->erase(0, end == std::string::npos ? line->size() : end + 1);
    return word;
}

std::string Write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The gateway's own reading of a text: one JSON value, what follows it
// ignored, numbers converted as the reader converts them.
bool ReadValue(const std::string& text, rapidjson::Document* doc) {
    const KIVO::UTILS::KivoJsonParser read(text.c_str());
    if (!read.IsValid())
        return false;
    doc->CopyFrom(*read.GetDoc(), doc->GetAllocator());
    return true;
}

// Member by member in order: rapidjson's own comparison looks members up by
// name, which takes repeated names for different values.
bool Same(const rapidjson::Value& a, const rapidjson::Value& b) {
    if (a.IsObject() && b.IsObject()) {
        if (a.MemberCount() != b.MemberCount())
            return false;
        for (auto x = a.MemberBegin(), y = b.MemberBegin(); x != a.MemberEnd(); ++x, ++y) {
            if (x->name != y->name || !Same(x->value, y->value))
                return false;
        }
        return true;
    }
    if (a.IsArray() && b.IsArray()) {
        if (a.Size() != b.Size())
            return false;
        for (rapidjson::SizeType i = 0; i < a.Size(); ++i) {
            if (!Same(a[i], b[i]))
                return false;
        }
        return true;
    }
    return a == b;
}

// Whether `text` reads as the same JSON as `value` once the log masked it.
bool ReadsAs(const std::string& text, const rapidjson::Value& value, bool masked) {
    rapidjson::Document read;
    rapidjson::Document expected;
    if (!ReadValue(text, &read))
        return false;
    const std::string written = Write(value);
    if (!ReadValue(masked ? KIVO::GATEWAY::LogSafe(written) : written, &expected))
        return false;
    return Same(read, expected);
}

struct Call {
    std::string api;
    std::string params;
    bool whole;  // the line was not cut
};

// The message of a line `function` wrote (after its tag), or null: what a
// line quotes from the input must not pass for another line.
const char* MessageOf(const std::string& line, const char* function) {
    const std::string start = std::string("[") + function + ":";
    if (line.compare(0, start.size(), start) != 0)
        return nullptr;
    const size_t tag = line.find("] [");
    const size_t tag_end = tag == std::string::npos ? tag : line.find(']', tag + 3);
    return tag_end == std::string::npos ? nullptr : line.c_str() + tag_end + 1;
}

// The lines `function` wrote that start with `message`.
std::vector<std::string> LinesOf(const char* function, const std::string& message) {
    std::vector<std::string> found;
    for (const std::string& line : g_log->Lines()) {
        const char* text = MessageOf(line, function);
        if (text && std::strncmp(text, message.c_str(), message.size()) == 0)
            found.emplace_back(text);
    }
    return found;
}

bool Logged(const char* function, const std::string& message) {
    return !LinesOf(function, message).empty();
}

// The calls the gateway made since the log was cleared.
std::vector<Call> Calls() {
    std::vector<Call> calls;
    for (const std::string& line : LinesOf("Execute", "[Execute], request seq: ")) {
        const size_t api = line.find(", api: ");
        const size_t params = line.find(", params: ", api);
        if (api == std::string::npos || params == std::string::npos)
            Fail("call line", line);
        calls.push_back({line.substr(api + 7, params - api - 7), line.substr(params + 10),
                         line.size() + 64 < kMaxLogged});
    }
    return calls;
}

// A share held back until the media time, not sent at once.
bool HeldBack() {
    for (const std::string& line : LinesOf("DelayedShare", "[DelayNotify] mediaTime:")) {
        if (line.find(",delay:0 ") == std::string::npos)
            return true;
    }
    return false;
}

int EngineCalls(const char* name) {
    return kivo_strata_fake_call_count(name);
}

int AllEngineCalls() {
    char none[1];
    return kivo_strata_fake_call_log(none, sizeof(none));
}

// The notifications the library passed on in `lines`, by name.
std::set<std::string> PassedOn(const std::vector<std::string>& lines) {
    static const char kLine[] = "[NotifyCallback], notify: ";
    std::set<std::string> names;
    for (const std::string& line : lines) {
        const char* text = MessageOf(line, "NotifyCallback");
        if (!text || std::strncmp(text, kLine, sizeof(kLine) - 1) != 0)
            continue;
        const std::string rest = text + sizeof(kLine) - 1;
        names.insert(rest.substr(0, rest.find(", result: ")));
    }
    return names;
}

// Passed on by the library before this command: the gateway may deliver
// such a notification only after the command began.
std::set<std::string> g_passed_on_before;

void BeginCommand() {
    g_passed_on_before = PassedOn(g_log->Take());
    g_library_log->Clear();
    kivo_strata_fake_clear_call_log();
    std::lock_guard<std::mutex> hold(g_notes_lock);
    g_notes.clear();
}

size_t NoteCount() {
    std::lock_guard<std::mutex> hold(g_notes_lock);
    return g_notes.size();
}

// The notifications of this command: not those the library sent, which its
// own timers (the sequence gaps' fetches) may send seconds after any command.
std::vector<std::pair<std::string, std::string>> Notes() {
    std::set<std::string> passed_on = PassedOn(g_log->Lines());
    passed_on.insert(g_passed_on_before.begin(), g_passed_on_before.end());
    std::lock_guard<std::mutex> hold(g_notes_lock);
    std::vector<std::pair<std::string, std::string>> own;
    for (const auto& note : g_notes) {
        if (!passed_on.count(note.first))
            own.push_back(note);
    }
    return own;
}

// What was done, for the report of a failed check.
std::string Done() {
    std::string done;
    for (const Call& call : Calls())
        done += "\n  call " + call.api + " " + call.params;
    for (const auto& note : Notes())
        done += "\n  notification " + note.first + " " + note.second;
    std::string engine(16384, '\0');
    kivo_strata_fake_call_log(&engine[0], static_cast<int>(engine.size()));
    if (engine[0] != '\0')
        done += "\n  engine calls " + std::string(engine.c_str());
    for (const std::string& line : g_log->Lines())
        done += "\n  log " + line.substr(0, 300);
    return done;
}

void CheckNothingDone(const char* why, const std::string& text) {
    if (!Calls().empty() || !Notes().empty() || AllEngineCalls() != 0)
        Fail(why, text + Done());
}

// What a command the commands object took did, against its payload.
void CheckActed(bool broadcast, const std::string& text, const rapidjson::Document& command) {
    const uint32_t number = KIVO::UTILS::KivoJsonParser(text.c_str())["cmd"];
    const rapidjson::Value& data = command["data"];
    const std::vector<Call> calls = Calls();
    const auto notes = Notes();

    std::map<std::string, int> runs;
    for (const Call& call : calls) {
        if (++runs[call.api] > 1)
            Fail("call made twice", call.api + " for " + text);
    }
    const auto& table = broadcast ? kBroadcastCalls : kCustomCalls;
    const auto row = table.find(number);
    const bool held_back = HeldBack();
    if (row != table.end() && !held_back) {
        const auto call = std::find_if(calls.begin(), calls.end(),
                                       [&](const Call& c) { return c.api == row->second; });
        if (call == calls.end())
            Fail("command not acted on", text);
        if (call->whole && !ReadsAs(call->params, data, true))
            Fail("call data differs", call->params + " from " + text);
    }

    std::map<std::string, int> named;
    unsigned plugins = 0;
    if (data.IsObject() && data.HasMember("trans_data") && data["trans_data"].IsObject() &&
        data["trans_data"].HasMember("plugins") && data["trans_data"]["plugins"].IsArray())
        plugins = data["trans_data"]["plugins"].Size();
    for (const auto& note : notes) {
        const int limit = note.first == "/plugin/notify" ? std::max(1u, plugins) : 1;
        if (++named[note.first] > limit)
            Fail("notified twice", note.first + " for " + text);
        rapidjson::Document read;
        if (!ReadValue(note.second, &read) || !read.IsObject())
            Fail("note not an object", note.first + " " + note.second);
        if (note.first == "/im/notify_withdraw" &&
            !(read.HasMember("data") && Same(read["data"], data)))
            Fail("withdrawn data differs", note.second + " from " + text);
        if (note.first == "/room/custom_message" &&
            !(read.HasMember("data") && read["data"].IsObject() &&
              read["data"].HasMember("message") && Same(read["data"]["message"], data)))
            Fail("custom message differs", note.second + " from " + text);
    }
    if (EngineCalls("kivo_strata_enable_camera") > 1 ||
        EngineCalls("kivo_strata_mute_microphone") > 1)
        Fail("device switched twice", text);
}

bool IsCommand(const rapidjson::Document& command) {
    return command.IsObject() && command.HasMember("cmd") && command.HasMember("data");
}

// A share held back until the media time could run during a later command:
// the end of the room visit drops it.
void EndVisitIfHeldBack() {
    if (!HeldBack())
        return;
    SVGatewayImpl::Get()->Execute("/room/end", std::string(), false, 0, false);
    RunToEnd();
}

void Broadcast(const std::string& line) {
    kivo_room_extra_info info;
    std::memset(&info, 0, sizeof(info));
    std::memcpy(info.key, "room_broadcast", sizeof("room_broadcast"));
    std::memcpy(info.value, line.data(), std::min(line.size(), sizeof(info.value)));
    const std::string text = KIVO::GATEWAY::FieldText(info.value);
    BeginCommand();
    Event().RoomExtraInfoUpdate(kRoom, &info, 1);
    RunToEnd();
    // The room event's own filters (time stamp, repeats) come first.
    if (!Logged("DispatchExtraInfo", "[RoomExtraInfoUpdate], exec the diff trans")) {
        CheckNothingDone("filtered broadcast acted on", text);
        return;
    }
    rapidjson::Document command;
    const bool read = ReadValue(text, &command);
    if (!read || !IsCommand(command))
        return CheckNothingDone("not a command, acted on", text);
    CheckActed(true, text, command);
    EndVisitIfHeldBack();
}

void Custom(std::string line) {
    std::string sender = Word(&line);
    if (sender == "-")
        sender.clear();
    // The sender as the engine's field holds it (cut to its size, up to a NUL).
    const kivo_user from = KIVO::GATEWAY::MakeEngineUser(sender, "Ann");
    sender = KIVO::GATEWAY::FieldText(from.user_id);
    const std::string text = line.c_str();
    BeginCommand();
    Event().ImRecvCustomCommand(kRoom, from, text.c_str());
    RunToEnd();
    rapidjson::Document command;
    const bool read = ReadValue(text, &command);
    if (read && command.IsObject() && command.HasMember("p2p_cmd")) {
        if (!command.HasMember("p2p_data"))
            CheckNothingDone("p2p command without data acted on", text);
        return;
    }
    if (!read || !IsCommand(command))
        return CheckNothingDone("not a command, acted on", text);
    const uint32_t number = KIVO::UTILS::KivoJsonParser(text.c_str())["cmd"];
    // No attendee list is known here: a member is never trusted.
    if (KIVO::CommandTrust::NeedsTrust(number) && !sender.empty())
        return CheckNothingDone("untrusted sender's command acted on", text);
    CheckActed(false, text, command);
    EndVisitIfHeldBack();
}

void MediaTime(const std::string& line) {
    const int64_t media_ms = std::strtoll(line.c_str(), nullptr, 10);
    const std::string text = KIVO::GATEWAY::BuildTimestampMessage(media_ms);
    const std::string payload =
        KIVO::UTILS::KivoBase64Encode(text.data(), static_cast<unsigned>(text.size()));
    Event().PlayerRecvSei("s1", reinterpret_cast<const unsigned char*>(payload.data()),
                          static_cast<unsigned>(payload.size()));
    RunToEnd();
}

void EnterRoom(const std::string& line) {
    const int32_t type = static_cast<int32_t>(std::strtol(line.c_str(), nullptr, 10));
    const uint32_t seq = KIVO::GATEWAY::KivoGetNextSeq();
    SVGatewayImpl::Get()->AsyncRunInMainTask([type, seq] { Event().BeginLogin(seq, type); });
    gateway_fuzz::Settle();
    g_room_type = type;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gateway_fuzz::StartGateway();
    kivo_gateway_reg_notify(&OnNotify, nullptr);
    g_log = &gateway_test::GatewayLogCapture::Install();
    g_library_log = &dc_test::LibraryLogCapture::Install();
    SVGatewayImpl::Get()->AsyncRunInMainTask([] {
        SVGatewayImpl::Get()->setting().SetUserId(kOwnUid);
        SVGatewayImpl::Get()->setting().serviceCommandSenders = {std::string()};
    });
    gateway_fuzz::Settle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string kind = Word(&line);
        if (kind == "room")
            EnterRoom(line);
        else if (kind == "media")
            MediaTime(line);
        else if (kind == "broadcast")
            Broadcast(line);
        else if (kind == "custom")
            Custom(line);
    }
    SVGatewayImpl::Get()->AsyncRunInMainTask([] {
        Event().AbortLogin();
        SVGatewayImpl::Get()->roomImpl().UnInit();
    });
    RunToEnd();
    g_room_type = 0;
    return 0;
}
