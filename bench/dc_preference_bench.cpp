// The preference document: applying a full document through the settings
// store, against raw rapidjson reading and clamping the same members.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <string>

#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace {

// The reference below reads members without checking them, so those it names must stay here with
// their JSON types; enable_mic_settings, for one, must be a real true or false for GetBool.
const std::string kDocument =
    "{\"host\":{\"upd\":\"https://u.example/check_update\",\"rpt\":\"https://r.example/\","
    "\"pref\":\"https://p.example/apppref_v2/{CLIENT_MODE}/{PLATFORM}/pref\","
    "\"push\":\"http://push.example\",\"push_ips\":\"203.0.113.1;203.0.113.2\"},"
    "\"root_domain\":\"root.example\",\"req_freq\":120,"
    "\"pref\":{\"jump_domain\":\"https://j.example\",\"control_bit\":255,"
    "\"enable_log_settings\":1,\"enable_mic_settings\":true,\"enable_cam_settings\":true,"
    "\"cam_encode_w\":1280,\"cam_encode_h\":720,\"cam_apply_multilayer\":true,"
    "\"audio_device_mode\":2,\"desktop_encode_w\":1920,\"desktop_encode_h\":1080,"
    "\"media_max_encode_w\":1280,\"media_max_encode_h\":720,\"media_apply_multilayer\":false,"
    "\"upload_interval\":180,\"limited_courseware_count\":20,"
    "\"limited_courseware_filesize\":41943040,\"limited_whiteboard_count\":8,"
    "\"pricing_link\":\"https://www.example/pricing\"},"
    "\"unifydispatch2\":{\"enable\":2,\"quic\":\"quic.example:443\",\"http\":\"http.example\"},"
    "\"advertising\":{\"banner\":[{\"img\":\"a.png\"},{\"img\":\"b.png\"}]}}";

void BM_ParsePreference_Kivo(benchmark::State& state) {
    // Made once outside the loop, so later iterations apply the document to a store that has
    // already taken it.
    KIVO::KivoHallaSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.ParsePreference(kDocument));
}

// Owns its strings, because the text GetString returns belongs to a Document that is destroyed at
// the end of each iteration.
struct Values {
    std::string upd, rpt, pref, push, root, jump;
    unsigned freq = 0, bits = 0, interval = 0;
    int w = 0, h = 0, mode = 0, dispatch = 0;
    bool mic = false;
};

void BM_ParsePreference_Ref(benchmark::State& state) {
    Values v;
    for (auto _ : state) {
        // Built anew in each pass, so allocating and freeing the tree is part of the time. Parse
        // reads the whole text, including members that are not picked out below, and leaves
        // kDocument unchanged.
        rapidjson::Document doc;
        doc.Parse(kDocument.c_str());
        const auto& host = doc["host"];
        v.upd = host["upd"].GetString();
        v.rpt = host["rpt"].GetString();
        v.pref = host["pref"].GetString();
        v.push = host["push"].GetString();
        v.root = doc["root_domain"].GetString();
        // Clamped to 30 to 300: the 120 here passes unchanged, while 10 would become 30 and 1000
        // would become 300.
        v.freq = std::max(30u, std::min(300u, doc["req_freq"].GetUint()));
        const auto& pref = doc["pref"];
        v.jump = pref["jump_domain"].GetString();
        v.bits = pref["control_bit"].GetUint();
        v.mic = pref["enable_mic_settings"].GetBool();
        // Only an upper limit applies to width and height: 1280 by 720 stays, and a width of 2560
        // would become 1920.
        v.w = std::min(1920, pref["cam_encode_w"].GetInt());
        v.h = std::min(1080, pref["cam_encode_h"].GetInt());
        v.mode = pref["audio_device_mode"].GetInt();
        v.interval = pref["upload_interval"].GetUint();
        v.dispatch = doc["unifydispatch2"]["enable"].GetInt();
        // Taking the whole struct keeps the compiler from dropping assignments whose values are
        // not used elsewhere.
        benchmark::DoNotOptimize(v);
    }
}

BENCHMARK(BM_ParsePreference_Kivo);
BENCHMARK(BM_ParsePreference_Ref);

}  // namespace

BENCHMARK_MAIN();
