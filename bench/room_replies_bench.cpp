// The room replies the in-room library reads most: an attend reply into
// RoomAttendResponse, and a 10,000-member attendee list into
// GetAttendeeListResponse, each from its reply text, against a RapidJSON DOM
// parse of the same text with the same members read.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"

namespace {

// Compares reading two kinds of room reply with the program's response classes and with a
// RapidJSON DOM. The reply texts are built once in function-local statics and shared by both
// sides, and the QString copies that fromResponse takes are made before the timed loops. Each
// iteration parses from scratch and adds what it reads into a sum given to DoNotOptimize, so the
// reads can't be dropped. On the reference side Member finds a value, and IntOf and FlagOf turn it
// into a number, with 0 for one that is absent or of the wrong type.
constexpr int kAttendeeCount = 10000;

// The uid is 2^53 + 1, the first whole number a double can't hold, so a reader going through
// double would lose its last unit. The benchmarks also rely on room_id and on the ret, data, room,
// user and configs objects being present.
const std::string& AttendReply() {
    static const std::string text =
        "{\"ret\":{\"code\":0,\"message\":\"success\",\"timestamp\":1766300000123},"
        "\"data\":{\"app_info\":{\"docs_init_token\":\"0a1b2c3d4e5f60718293a4b5c6d7e8f9\"},"
        "\"room\":{\"room_type\":1,\"room_id\":\"9876543210\",\"subject\":\"Weekly review\","
        "\"start_time\":1766300000000,\"host_name\":\"Host\",\"max_attendee_count\":300},"
        "\"user\":{\"uid\":9007199254740993,\"nick_name\":\"Ann\",\"role\":1,\"wait\":1},"
        "\"configs\":{\"allow_open_self_camera\":true,\"allow_open_self_mic\":true,"
        "\"camera_resolution_level\":3,\"allow_control_all_mic\":true,\"main_stream_codec\":false,"
        "\"allow_record\":true,\"allow_lock_room\":true,\"aux_stream_codec\":false,"
        "\"track_member_list_events\":false,\"max_assistant_count\":5,"
        "\"max_upload_file_size\":104857600,\"max_seat_columns\":5,\"max_seat_rows\":5,"
        "\"max_file_share_count\":3,\"max_media_share_count\":1,"
        "\"media_share_resolution_level\":2,\"screen_share_resolution_level\":2,"
        "\"max_screen_share_fps\":15,\"max_whiteboard_count\":5,"
        "\"show_enter_exit_messages\":true,\"record_start_type\":1,\"record_mode\":2,"
        "\"record_tool_enabled\":true,\"kivo_stream_resource_mode\":1,\"im_type\":1,"
        "\"translate_enabled\":false,\"host_camera_on_join\":true,\"host_mic_on_join\":true,"
        "\"member_camera_on_join\":false,\"member_mic_on_join\":false,\"waiting_handling\":1}}}";
    return text;
}

const std::string& AttendeeListReply() {
    static const std::string text = [] {
        std::string list;
        // The longest record with its comma is 137 characters, so 150 for each is enough to append
        // the whole list without reallocating.
        list.reserve(kAttendeeCount * 150);
        for (int i = 0; i < kAttendeeCount; ++i) {
            if (i > 0)
                list += ",";
            // Role repeats every three members, and camera and mic swap between 1 and 2 in
            // opposite step: member 3 gets role 1, camera 2, mic 1, and member 4 role 2, camera 1,
            // mic 2.
            list += "{\"uid\":" + std::to_string(100000 + i) + ",\"nick_name\":\"Member " +
                    std::to_string(i) + "\",\"role\":" + std::to_string(i % 3 == 0 ? 1 : 2) +
                    ",\"camera\":" + std::to_string(1 + i % 2) + ",\"mic\":" +
                    std::to_string(2 - i % 2) + ",\"can_share\":1,\"can_draw\":1,\"wait\":1," +
                    "\"login_timestamp\":" + std::to_string(1766300000000LL + i) + "}";
        }
        return "{\"ret\":{\"code\":0,\"message\":\"success\"},\"data\":{\"attendee_list\":[" +
               list + "]}}";
    }();
    return text;
}

void BM_AttendReply_Kivo(benchmark::State& state) {
    const QString text = QString::fromStdString(AttendReply());
    for (auto _ : state) {
        KivoGateway::RoomAttendResponse response;
        response.fromResponse(text);
        const KivoGateway::RoomAttendInfo& info = response.responseInfo();
        // roomId is dereferenced without value_or, so the reply must carry a room_id; the other
        // four fields fall back to 0.
        int64_t sum = info.conferenceType.value_or(0) + info.roomId->size() +
                      static_cast<int64_t>(info.userId.value_or(0)) +
                      info.cameraResolutionLevel.value_or(0) + info.waitingHandling.value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(AttendReply().size()));
}

// The same members read from a DOM, with the same checks of their types.
const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return nullptr;
    // The pointer returned points into the document and is good only while that document lives
    // unchanged. FindMember compares names one after another, so a lookup costs more the later the
    // member stands.
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Gives 0 for a missing member and also for a double or a boolean: 3 is read as 3, but 3.0 as 0.
int64_t IntOf(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value && value->IsInt64() ? value->GetInt64() : 0;
}

// Only a JSON true counts: && binds tighter than ?:, so false, a missing member and the number 1
// all give 0.
int64_t FlagOf(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value && value->IsBool() && value->GetBool() ? 1 : 0;
}

void BM_AttendReply_Ref(benchmark::State& state) {
    const std::string& text = AttendReply();
    const char* const kRoomTexts[] = {"room_id", "subject", "host_name"};
    const char* const kNumbers[] = {
        "camera_resolution_level", "max_assistant_count", "max_upload_file_size",
        "max_seat_columns", "max_seat_rows", "max_file_share_count", "max_media_share_count",
        "media_share_resolution_level", "screen_share_resolution_level", "max_screen_share_fps",
        "max_whiteboard_count", "record_start_type", "record_mode", "kivo_stream_resource_mode",
        "im_type", "waiting_handling"};
    const char* const kFlags[] = {
        "allow_open_self_camera", "allow_open_self_mic", "allow_control_all_mic",
        "main_stream_codec", "allow_record", "allow_lock_room", "aux_stream_codec",
        "track_member_list_events", "show_enter_exit_messages", "record_tool_enabled",
        "translate_enabled", "host_camera_on_join", "host_mic_on_join", "member_camera_on_join",
        "member_mic_on_join"};
    for (auto _ : state) {
        // A new document in each iteration makes allocating and freeing the DOM part of the time.
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        int64_t sum = IntOf(*Member(document, "ret"), "code");
        const rapidjson::Value& data = *Member(document, "data");
        const rapidjson::Value& room = *Member(data, "room");
        const rapidjson::Value& user = *Member(data, "user");
        const rapidjson::Value& configs = *Member(data, "configs");
        sum += IntOf(room, "room_type") + IntOf(room, "start_time");
        // The three texts add their lengths: 10 + 13 + 4 = 27 for this reply.
        for (const char* name : kRoomTexts) {
            const rapidjson::Value* value = Member(room, name);
            sum += value && value->IsString() ? value->GetStringLength() : 0;
        }
        sum += IntOf(user, "uid") + IntOf(user, "role") + IntOf(user, "wait");
        const rapidjson::Value* nick = Member(user, "nick_name");
        sum += nick && nick->IsString() ? nick->GetStringLength() : 0;
        for (const char* name : kNumbers)
            sum += IntOf(configs, name);
        // Nine of the 15 flags are true in the reply, so this loop adds 9.
        for (const char* name : kFlags)
            sum += FlagOf(configs, name);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_AttendeeList_Kivo(benchmark::State& state) {
    const QString text = QString::fromStdString(AttendeeListReply());
    for (auto _ : state) {
        KivoGateway::Meeting::GetAttendeeListResponse response;
        response.fromResponse(text);
        int64_t sum = response.users().size();
        // The empty check guards last(). For the full list the last uid is 100000 + 9999 = 109999.
        if (!response.users().isEmpty())
            sum += response.users().last().userId;
        benchmark::DoNotOptimize(sum);
    }
    // The rate is reported in members, not replies: 10,000 for each iteration.
    state.SetItemsProcessed(state.iterations() * kAttendeeCount);
}

void BM_AttendeeList_Ref(benchmark::State& state) {
    const std::string& text = AttendeeListReply();
    const char* const kNumbers[] = {"uid", "role", "camera", "mic", "can_share", "can_draw",
                                    "wait", "login_timestamp"};
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        int64_t sum = IntOf(*Member(document, "ret"), "code");
        // data is dereferenced at once and must exist, while a missing or non-array attendee_list
        // only skips the loop.
        const rapidjson::Value* list = Member(*Member(document, "data"), "attendee_list");
        if (list && list->IsArray()) {
            for (const rapidjson::Value& record : list->GetArray()) {
                // With nick_name this makes nine lookups per record, 90,000 for the list.
                for (const char* name : kNumbers)
                    sum += IntOf(record, name);
                const rapidjson::Value* nick = Member(record, "nick_name");
                sum += nick && nick->IsString() ? nick->GetStringLength() : 0;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAttendeeCount);
}

BENCHMARK(BM_AttendReply_Kivo);
BENCHMARK(BM_AttendReply_Ref);
BENCHMARK(BM_AttendeeList_Kivo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttendeeList_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
