// KivoJsonParser parse + 20 nested member reads of a 10 KB service reply,
// against raw rapidjson Parse + FindMember on the same text.
#include <benchmark/benchmark.h>

#include <string>

#include <rapidjson/document.h>

#include "base/json/kivo_json_parser.h"

namespace {

// A room reply of about 10 KB: a header, a room record, a configuration
// object and a member list.
const std::string& Reply() {
    // The lambda runs once, on the first call. Both benchmarks call this before their timed loops,
    // so building the text is not measured and both parse the same bytes.
    static const std::string text = [] {
        std::string members;
        for (int i = 0; i < 48; ++i) {
            if (i > 0) {
                members += ",";
            }
            // The last record, i = 47, gets userId user-100047, role 47 % 3 = 2 and joinTime
            // 1766300000047, a value too large for a 32-bit int.
            members += "{\"userId\":\"user-" + std::to_string(100000 + i) +
                       "\",\"nick\":\"Member number " + std::to_string(i) +
                       "\",\"role\":" + std::to_string(i % 3) +
                       ",\"camera\":true,\"mic\":false,\"joinTime\":" +
                       std::to_string(1766300000000LL + i) + ",\"device\":\"desktop\"}";
        }
        // The total of 48 is written out by hand and has to follow the loop bound above.
        return std::string("{\"code\":0,\"msg\":\"success\",\"requestId\":\"a1b2c3d4e5\",") +
               "\"data\":{\"room\":{\"roomId\":\"9876543210\",\"subject\":\"Weekly review\"," +
               "\"type\":1,\"state\":2,\"startTime\":1766300000,\"endTime\":1766303600," +
               "\"host\":{\"userId\":\"user-100000\",\"nick\":\"Host\"}}," +
               "\"config\":{\"video\":{\"width\":1280,\"height\":720,\"fps\":15}," +
               "\"audio\":{\"sampleRate\":48000,\"channels\":1},\"maxMembers\":300," +
               "\"record\":{\"enabled\":false,\"mode\":\"cloud\"}}," + "\"members\":[" + members +
               "],\"total\":48}}";
    }();
    return text;
}

void BM_JsonRead_Kivo(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        KIVO::UTILS::KivoJsonParser root(text.c_str());
        // Adding each value to the sum gives the reads a use that DoNotOptimize keeps alive. The
        // sum is 64-bit because startTime and endTime alone add up to 3532603600, more than a
        // 32-bit int holds.
        long long sum = static_cast<int>(root["code"]);
        KIVO::UTILS::KivoJsonParser data = root["data"];
        KIVO::UTILS::KivoJsonParser room = data["room"];
        sum += static_cast<std::string>(room["roomId"]).size();
        sum += static_cast<std::string>(room["subject"]).size();
        sum += static_cast<int>(room["type"]);
        sum += static_cast<int>(room["state"]);
        sum += static_cast<long long>(room["startTime"]);
        sum += static_cast<long long>(room["endTime"]);
        sum += static_cast<std::string>(room["host"]["userId"]).size();
        KIVO::UTILS::KivoJsonParser config = data["config"];
        KIVO::UTILS::KivoJsonParser video = config["video"];
        sum += static_cast<int>(video["width"]);
        sum += static_cast<int>(video["height"]);
        sum += static_cast<int>(video["fps"]);
        sum += static_cast<int>(config["audio"]["sampleRate"]);
        sum += static_cast<int>(config["maxMembers"]);
        sum += static_cast<bool>(config["record"]["enabled"]);
        sum += static_cast<int>(data["total"]);
        KIVO::UTILS::KivoJsonParser members = data["members"];
        // With 48 records the index is 48 - 1 = 47. The list must hold at least one record for a
        // last one to exist.
        KIVO::UTILS::KivoJsonParser last = members[members.GetSize() - 1];
        sum += static_cast<std::string>(last["userId"]).size();
        sum += static_cast<int>(last["role"]);
        sum += static_cast<bool>(last["camera"]);
        sum += static_cast<long long>(last["joinTime"]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// A value that is not an object, or that lacks the name, yields one shared null value, so nested
// calls such as Member(Member(room, "host"), "userId") need no checks in between. A found value is
// a reference into the document and is valid only while that document lives.
const rapidjson::Value& Member(const rapidjson::Value& object, const char* name) {
    static const rapidjson::Value kNull;
    if (!object.IsObject()) {
        return kNull;
    }
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? kNull : found->value;
}

// The type check comes first because GetInt asserts on anything else. Null, text and numbers
// beyond 32 bits give 0, so joinTime 1766300000047 has to go through Int64 instead.
int Int(const rapidjson::Value& v) {
    return v.IsInt() ? v.GetInt() : 0;
}
// IsInt64 also holds for numbers that fit in 32 bits, so startTime 1766300000 is read correctly
// here.
long long Int64(const rapidjson::Value& v) {
    return v.IsInt64() ? v.GetInt64() : 0;
}
// Builds a std::string before measuring it, to match the std::string casts in the other benchmark.
// GetStringLength would leave that copy out of the comparison.
size_t Length(const rapidjson::Value& v) {
    return v.IsString() ? std::string(v.GetString()).size() : 0;
}
bool Bool(const rapidjson::Value& v) {
    return v.IsBool() && v.GetBool();
}

void BM_JsonRead_Ref(benchmark::State& state) {
    const std::string& text = Reply();
    for (auto _ : state) {
        rapidjson::Document root;
        // With this flag parsing ends after the first complete JSON value, and text behind it is
        // not reported as an error.
        root.Parse<rapidjson::kParseStopWhenDoneFlag>(text.c_str());
        long long sum = Int(Member(root, "code"));
        const rapidjson::Value& data = Member(root, "data");
        const rapidjson::Value& room = Member(data, "room");
        sum += Length(Member(room, "roomId"));
        sum += Length(Member(room, "subject"));
        sum += Int(Member(room, "type"));
        sum += Int(Member(room, "state"));
        sum += Int64(Member(room, "startTime"));
        sum += Int64(Member(room, "endTime"));
        sum += Length(Member(Member(room, "host"), "userId"));
        const rapidjson::Value& config = Member(data, "config");
        const rapidjson::Value& video = Member(config, "video");
        sum += Int(Member(video, "width"));
        sum += Int(Member(video, "height"));
        sum += Int(Member(video, "fps"));
        sum += Int(Member(Member(config, "audio"), "sampleRate"));
        sum += Int(Member(config, "maxMembers"));
        sum += Bool(Member(Member(config, "record"), "enabled"));
        sum += Int(Member(data, "total"));
        const rapidjson::Value& members = Member(data, "members");
        // RapidJSON asserts that the index is in range, and Size() is unsigned, so this line
        // relies on the fixed text having a non-empty member array.
        const rapidjson::Value& last = members[members.Size() - 1];
        sum += Length(Member(last, "userId"));
        sum += Int(Member(last, "role"));
        sum += Bool(Member(last, "camera"));
        sum += Int64(Member(last, "joinTime"));
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

BENCHMARK(BM_JsonRead_Kivo);
BENCHMARK(BM_JsonRead_Ref);

}  // namespace

// This expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
