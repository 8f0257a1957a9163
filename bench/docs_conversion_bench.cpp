// The document-service client's own work: the MD5 of a 200 MB upload against
// OpenSSL's EVP_Digest over 1 MiB reads, and an access reply listing 500
// pages decoded into page records against a RapidJSON DOM parse of the same
// text.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "docsview/conversion/kivo_doc_access_reply.h"
#include "docsview/conversion/kivo_doc_file_facts.h"
#include "docsview/conversion/kivo_doc_reply.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "testing/temp_directory.h"

namespace {

struct BigFile {
    kivo::testing::TempDirectory folder{"docs_conversion_bench"};
    std::string path = folder.path() + "/upload.pdf";
    BigFile() {
        std::ofstream out(path, std::ios::binary);
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 31 % 251);
        for (int i = 0; i < 200; ++i)
            out << block;
    }
};

BigFile& File() {
    static BigFile file;
    return file;
}

void BM_DocFileMd5_Kivo(benchmark::State& state) {
    const std::string& path = File().path;
    for (auto _ : state) {
        std::string hex;
        benchmark::DoNotOptimize(KIVO::GetFileMD5(path, hex));
    }
    state.SetBytesProcessed(state.iterations() * 200LL * (1 << 20));
}

void BM_DocFileMd5_Ref(benchmark::State& state) {
    const std::string& path = File().path;
    std::vector<unsigned char> buffer(1 << 20);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
            EVP_DigestUpdate(ctx, buffer.data(), static_cast<size_t>(n));
        unsigned char digest[16];
        unsigned int length = 0;
        EVP_DigestFinal_ex(ctx, digest, &length);
        EVP_MD_CTX_free(ctx);
        ::close(fd);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * 200LL * (1 << 20));
}

// One split file of 500 pages in 50 parts, with notes and thumbnails.
std::string AccessReply() {
    std::string parts, notes, thumbs;
    for (int p = 0; p < 50; ++p) {
        parts += std::string(p ? "," : "") +
                 "{\"page_data\":[[595.5,842.25,0,5],[842,595,0,5]],\"encrypt_data\":"
                 "{\"content_size\":1024,\"method\":1},\"file_urls\":[\"https://files.example/"
                 "d%2Fdoc_" + std::to_string(p) + ".pdf?auth_key=1700000000-0-0-abc\"]}";
    }
    for (int i = 0; i < 500; ++i) {
        notes += std::string(i ? "," : "") + "\"note " + std::to_string(i) + "\\r\"";
        thumbs += std::string(i ? "," : "") + "\"https://files.example/t/" + std::to_string(i) +
                  ".png\"";
    }
    return "{\"ret\":{\"code\":0},\"file_type\":8,\"expect_file_type\":8,\"file_hash\":"
           "\"0123456789abcdef0123456789abcdef\",\"file_name\":\"deck.pdf\",\"split_file_list\":"
           "[{\"file_name\":\"deck.pdf\",\"file_size\":123456,\"page_count\":500,\"thumbnails\":[" +
           thumbs + "],\"split_data\":[" + parts + "]}],\"notes\":[" + notes + "]}";
}

void BM_DocAccessReply500Pages_Kivo(benchmark::State& state) {
    // The library's log at its notice level, as a host runs it: debug lines
    // (the masked reply) are not built.
    static kivo::testing::TempDirectory log_folder("docs_conversion_bench_log");
    KIVO::KivoLogInit(log_folder.path(), 3);
    auto body = std::make_shared<std::string>(AccessReply());
    for (auto _ : state) {
        const KIVO::DocReply reply = KIVO::DecodeDocReply(1, 0, body);
        const KIVO::DocLoadResult result = KIVO::ParseLoadReply(reply.doc);
        benchmark::DoNotOptimize(result.pages.size());
    }
}

void BM_DocAccessReply500Pages_Ref(benchmark::State& state) {
    const std::string body = AccessReply();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(body.c_str(), body.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
}

}  // namespace

BENCHMARK(BM_DocFileMd5_Kivo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocFileMd5_Ref)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocAccessReply500Pages_Kivo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DocAccessReply500Pages_Ref)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
