// Request bodies: building an encrypted request from parameters and a
// variant map, and decrypting a reply envelope, against raw rapidjson plus
// OpenSSL EVP doing the same steps on the same input.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "bench/dc_bench_openssl.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/request/kivo_request_builder.h"

namespace {

const std::string kParams =
    "{\"room_id\":\"1234567890\",\"user_name\":\"bench user\",\"page\":1,\"size\":50,"
    "\"filters\":[{\"k\":\"role\",\"v\":2},{\"k\":\"state\",\"v\":1}]}";

std::string Reply() {
    std::string reply = "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"list\":[";
    for (int i = 0; i < 50; ++i)
        reply += std::string(i ? "," : "") + "{\"uid\":" + std::to_string(1000 + i) +
                 ",\"name\":\"member " + std::to_string(i) + "\",\"role\":2}";
    return reply + "]}}";
}

void BM_BodyBuild_Kivo(benchmark::State& state) {
    uint32_t seq = 1;
    for (auto _ : state) {
        KIVO::VariantMap map{{"app_id", 12345ull}, {"verify_type", 1u}, {"pid", 7ull}};
        kivo::strutf8 body = KIVO::BuildReqFromVariantMap(seq++, kParams, map, false, 1);
        benchmark::DoNotOptimize(body.size());
    }
}

void BM_BodyBuild_Ref(benchmark::State& state) {
    std::string key, iv;
    KIVO::GetBodyKey(1, key, iv);
    uint32_t seq = 1;
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(kParams.c_str());
        auto& a = doc.GetAllocator();
        doc.AddMember("app_id", rapidjson::Value(static_cast<uint64_t>(12345)), a);
        rapidjson::Value common(rapidjson::kObjectType);
        common.AddMember("app_version", rapidjson::Value(static_cast<uint64_t>(0)), a);
        common.AddMember("app_version_string", "", a);
        common.AddMember("client_mode", 0, a);
        common.AddMember("device_id", "", a);
        common.AddMember("device_name", "", a);
        common.AddMember("dist_no", 0, a);
        common.AddMember("mac", "", a);
        common.AddMember("platform", 2, a);
        common.AddMember("secret_id", rapidjson::Value(static_cast<uint64_t>(0)), a);
        common.AddMember("seq", seq++, a);
        common.AddMember("system_version", "", a);
        doc.AddMember("common_data", common, a);
        doc.AddMember("pid", rapidjson::Value(static_cast<uint64_t>(7)), a);
        doc.AddMember("verify_type", 1u, a);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        const std::string plain(buffer.GetString(), buffer.GetSize());
        std::string body =
            "{\"s\":\"" + dc_bench::Hex(dc_bench::EvpCbc(true, plain, key, iv)) + "\"}";
        benchmark::DoNotOptimize(body.size());
    }
}

void BM_BodyDecrypt_Kivo(benchmark::State& state) {
    const std::string envelope = KIVO::EncryptJSONBody(Reply(), 1);
    for (auto _ : state) {
        std::string out;
        benchmark::DoNotOptimize(KIVO::DecryptJSONBody(envelope, out, 1));
        benchmark::DoNotOptimize(out.size());
    }
}

void BM_BodyDecrypt_Ref(benchmark::State& state) {
    std::string key, iv;
    KIVO::GetBodyKey(1, key, iv);
    const std::string envelope = KIVO::EncryptJSONBody(Reply(), 1);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(envelope.c_str());
        const auto& s = doc["s"];
        std::string out =
            dc_bench::EvpCbc(false, dc_bench::Unhex(s.GetString(), s.GetStringLength()), key, iv);
        benchmark::DoNotOptimize(out.size());
    }
}

BENCHMARK(BM_BodyBuild_Kivo);
BENCHMARK(BM_BodyBuild_Ref);
BENCHMARK(BM_BodyDecrypt_Kivo);
BENCHMARK(BM_BodyDecrypt_Ref);

}  // namespace

BENCHMARK_MAIN();
