// A report package body: signing, laying out the records with their fields,
// zlib and the cipher, against raw rapidjson, zlib and OpenSSL doing the same
// steps on the same 30 router records.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/md5.h>
#include <zlib.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <map>
#include <string>
#include <vector>

#include "bench/dc_bench_openssl.h"
#include "datacenter/kernel/reporter/package_body_builder.h"
#include "datacenter/kernel/reporter/reporter_settings.h"

namespace {

// Times the making of one report package body two ways over the same shared data. The first
// benchmark hands pointers to the records and field maps to BuildPackageJson and seals the result.
// The second spells the steps out: an MD5 signature, the records merged with their fields, that
// JSON nested as a string in an outer object, then zlib, space padding and AES-128-CBC. Nesting,
// compression, padding and encryption must keep that order, since each consumes the output of the
// one before. Both sides use this fixed time, so the clock never changes their input.
constexpr unsigned long long kNow = 1700000000;
const std::string kSignature = "0123456789abcdef0123456789abcdefTAIL";

struct Input {
    std::vector<std::string> records;
    kreporter::FieldMap common{{"deviceid", "5f3c9a"},
                               {"room_id", "884412"},
                               {"room_type", "1"},
                               {"uid", "1000123"}};
    kreporter::FieldMap extra{{"gateway_version", "2.4.1"},
                              {"halla_version", "3.1.0"},
                              {"halladc_version", "1.9.7"},
                              {"system_version", "Debian 12"}};
    kreporter::FieldMap versions{{"#reporter_version", "0.0.0.1"}};

    Input() {
        for (int i = 0; i < 30; ++i) {
            // The raw literals keep their backslashes, so param is a JSON string that itself holds
            // escaped JSON. Record 0 ends with seq 1000 and record 29 with 1029.
            records.push_back(R"({"report_type":"Callbck","api":"/room/get_members","param":)"
                              R"("{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"seq\":)" +
                              std::to_string(1000 + i) + R"(}"})");
        }
    }
};

// Built on the first call and kept to the end of the program, so pointers the benchmarks take into
// it stay valid.
const Input& Shared() {
    static const Input input;
    return input;
}

void BM_ReporterPackage_Kivo(benchmark::State& state) {
    const Input& in = Shared();
    kreporter::PackageBodyInput input;
    input.app_id = 7;
    input.app_signature = kSignature;
    input.product = "halla_native";
    input.common_fields = &in.common;
    input.extra_fields = &in.extra;
    input.version_fields = &in.versions;
    std::vector<const std::string*> texts;
    for (const std::string& record : in.records)
        texts.push_back(&record);
    for (auto _ : state) {
        std::string body =
            kreporter::SealPackageJson(kreporter::BuildPackageJson(input, texts, kNow));
        benchmark::DoNotOptimize(body.data());
    }
}

// Copies names and values into the allocator of the document that will own the object. AddMember
// doesn't look for an existing name, so a field already present would appear twice.
void AppendFields(rapidjson::Value& object,
                  const kreporter::FieldMap& fields,
                  rapidjson::Document::AllocatorType& a) {
    for (const auto& field : fields) {
        object.AddMember(rapidjson::Value(field.first.c_str(), a),
                         rapidjson::Value(field.second.c_str(), a), a);
    }
}

std::string Write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void BM_ReporterPackage_Ref(benchmark::State& state) {
    const Input& in = Shared();
    const std::string key = kreporter::DefaultReporterBuiltins().package_key;
    for (auto _ : state) {
        char head[48];
        // The text to sign starts with 71700000000, app id 7 followed directly by the time, and
        // goes on with the first 32 characters of kSignature, without TAIL. The largest values
        // need 10 + 20 digits and a terminator, 31 bytes of the 48.
        snprintf(head, sizeof(head), "%u%llu", 7u, kNow);
        const std::string signed_text = std::string(head) + kSignature.substr(0, 32);
        unsigned char digest[16];
        unsigned int digest_length = 0;
        EVP_Digest(signed_text.data(), signed_text.size(), digest, &digest_length, EVP_md5(),
                   nullptr);

        rapidjson::Document inner(rapidjson::kObjectType);
        auto& a = inner.GetAllocator();
        rapidjson::Value details(rapidjson::kArrayType);
        for (const std::string& text : in.records) {
            rapidjson::Document record;
            record.Parse(text.c_str());
            // The parsed record owns its memory and dies with this pass of the loop, so it is
            // deep-copied into the inner document's allocator before the array takes it over.
            rapidjson::Value copy(record, a);
            AppendFields(copy, in.common, a);
            AppendFields(copy, in.extra, a);
            AppendFields(copy, in.versions, a);
            details.PushBack(copy, a);
        }
        inner.AddMember("speed_detail", details, a);
        const std::string inner_text = Write(inner);

        rapidjson::Document outer(rapidjson::kObjectType);
        auto& b = outer.GetAllocator();
        outer.AddMember("appid", "7", b);
        outer.AddMember("timestamp", rapidjson::Value(std::to_string(kNow).c_str(), b), b);
        outer.AddMember(
            "signature",
            rapidjson::Value(
                dc_bench::Hex(std::string(reinterpret_cast<char*>(digest), 16)).c_str(), b),
            b);
        outer.AddMember("product", "halla_native", b);
        outer.AddMember("message_id", 1, b);
        outer.AddMember("s", rapidjson::Value(inner_text.c_str(), b), b);
        const std::string json = Write(outer);

        // compressBound gives the worst-case size; compress2 then overwrites length with the size
        // really used, and the string is cut to it.
        uLongf length = compressBound(static_cast<uLong>(json.size()));
        std::string packed(length, '\0');
        compress2(reinterpret_cast<Bytef*>(&packed[0]), &length,
                  reinterpret_cast<const Bytef*>(json.data()), static_cast<uLong>(json.size()),
                  Z_DEFAULT_COMPRESSION);
        packed.resize(length);
        // The cipher runs without padding and takes whole 16-byte blocks only. A packed size of
        // 1000 leaves 8 over and gets 8 spaces, for 1008; a size already divisible by 16 gets
        // none.
        if (packed.size() % 16 != 0)
            packed.append(16 - packed.size() % 16, ' ');

        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        std::string body(packed.size(), '\0');
        int out_length = 0;
        EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr,
                           reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(key.data()));
        // With padding off and whole blocks in, EncryptUpdate writes as many bytes as it reads, so
        // body needs no extra block and no final call follows.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(&body[0]), &out_length,
                          reinterpret_cast<const unsigned char*>(packed.data()),
                          static_cast<int>(packed.size()));
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(body.data());
    }
}

BENCHMARK(BM_ReporterPackage_Kivo);
BENCHMARK(BM_ReporterPackage_Ref);

}  // namespace

BENCHMARK_MAIN();
