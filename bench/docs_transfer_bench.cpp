// 100 downloads of 256 KiB from the loopback document fake: through the
// document library's TaskManager (its pool keeps six in flight) into the
// document cache (BM_DocsDownloads_Kivo), against a plain libcurl multi loop
// with six transfers in parallel writing the same files (BM_DocsDownloads_Ref).
// The cache is emptied between iterations, so every download goes to the wire.
#include <sys/stat.h>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "base/task/kivo_task.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/transfer/kivo_task_manager.h"
#include "testing/doc_service.h"
#include "testing/fake_name_service/fake_name_service.h"
#include "testing/temp_directory.h"

namespace {

constexpr int kFiles = 100;
constexpr size_t kFileBytes = 256 * 1024;
// Only the reference reads this; the task manager's own pool sets how many Kivo downloads run
// together, so changing this value alone makes the comparison uneven.
constexpr int kParallel = 6;
// Names under .test never resolve in public DNS, so each side brings its own answer: the
// constructor registers one with the fake name service, and the reference passes a CURLOPT_RESOLVE
// entry.
constexpr const char* kHost = "files.docs.test";

struct Fixture {
    Fixture() : fake({"0123456789abcdef", "fedcba9876543210", "", {}}), cache("docs_bench") {
        namespace conn = KIVO::CONNECTION;
        conn::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
        conn::KivoConnectionDNS::GetInstance()->Init();
        conn::KivoConnectionHttp::GetInstance()->Init();
        conn::KivoConnectionHttp::GetInstance()->SetRequestFreqLimit(100000);
        kivo_fake_ns::SetLocalAnswer(kHost, {{"127.0.0.1", 2}});
        KIVO::SetDocsCacheDirectory(cache.path().c_str());
        for (int i = 0; i < kFiles; ++i)
            fake.File(Path(i), kFileBytes);
        main = new CKIVOTaskBase("docs_mt", 10, 1);
        main->Start();
    }
    ~Fixture() {
        main->Stop();
        main->Release();
        namespace conn = KIVO::CONNECTION;
        conn::KivoConnectionHttp::GetInstance()->UnInit();
        conn::KivoConnectionDNS::GetInstance()->UnInit();
        conn::KivoConnectionThreadPool::GetInstance()->UnInit();
    }
    static std::string Path(int i) { return "/b/" + std::to_string(i) + ".pdf"; }
    std::string Url(int i) const { return fake.Url(Path(i), kHost); }
    // Both benchmarks must end up with this path: its folder matches the "bench" given to
    // Download, and the reference writes here directly. Clear() deletes by it as well, so a
    // mismatch would leave old downloads in the cache.
    std::string File(int i) const {
        return cache.path() + "/bench/" + std::to_string(i) + ".pdf";
    }
    // A file that is not there makes std::remove fail, and the result is ignored, so an empty
    // cache needs no special case. Names ending in _tmp are not touched.
    void Clear() const {
        for (int i = 0; i < kFiles; ++i)
            std::remove(File(i).c_str());
    }

    kivo::testing::DocService fake;
    kivo::testing::TempDirectory cache;
    CKIVOTaskBase* main = nullptr;
};

Fixture& Shared() {
    static Fixture* fixture = new Fixture();  // left to the process's end
    return *fixture;
}

void BM_DocsDownloads_Kivo(benchmark::State& state) {
    Fixture& fixture = Shared();
    KIVO::TransferEnv env;
    env.main_task = fixture.main;
    KIVO::TaskManager manager(env);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Clear();
        state.ResumeTiming();
        // Every callback captures these locals by reference, so the iteration must not end before
        // all 100 callbacks have run; the wait below sees to that.
        std::mutex mutex;
        std::condition_variable done;
        int finished = 0, failed = 0;
        for (int i = 0; i < kFiles; ++i) {
            manager.Download(
                {fixture.Url(i)}, std::to_string(i) + ".pdf", "bench", "bench",
                [&](const std::string&, uint32_t code) {
                    std::lock_guard<std::mutex> lock(mutex);
                    ++finished;
                    failed += code != 0;
                    // Notifying with the mutex held keeps the waiter from leaving the iteration,
                    // and destroying the condition variable, while notify_all is still at work.
                    done.notify_all();
                },
                nullptr, 0, false, KIVO::kPriorityTop);
        }
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return finished == kFiles; });
        if (failed)
            state.SkipWithError("a download failed");
    }
    // 100 files of 262,144 bytes make 26,214,400 bytes an iteration.
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
}

void BM_DocsDownloads_Ref(benchmark::State& state) {
    Fixture& fixture = Shared();
    // The entry has libcurl's host:port:address form; with port 8080 it would read
    // files.docs.test:8080:127.0.0.1. It applies to that port only, so the port has to be the one
    // in the URLs.
    const std::string address = std::string(kHost) + ":" + std::to_string(fixture.fake.port()) +
                                ":127.0.0.1";
    curl_slist* resolve = curl_slist_append(nullptr, address.c_str());
    // The folder may already be there from the other benchmark; mkdir then fails and the result is
    // ignored. Without the folder every fopen in add would fail.
    mkdir((fixture.cache.path() + "/bench").c_str(), 0700);
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Clear();
        state.ResumeTiming();
        // libcurl keeps idle connections in the multi handle, so a new one per iteration starts
        // with no open connection.
        CURLM* multi = curl_multi_init();
        curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, static_cast<long>(kParallel));
        std::vector<FILE*> files(kFiles, nullptr);
        int next = 0, running = 0, failed = 0;
        // Takes the next index without checking the bound, so callers test next first. No write
        // callback is set, so libcurl writes to the FILE* with fwrite.
        auto add = [&] {
            const int i = next++;
            files[i] = std::fopen((fixture.File(i) + "_tmp").c_str(), "wb");
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, fixture.Url(i).c_str());
            curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, files[i]);
            // The index travels with the handle, so the finishing step can find the file and its
            // names.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            curl_multi_add_handle(multi, easy);
        };
        while (next < kParallel)
            add();
        do {
            curl_multi_perform(multi, &running);
            CURLMsg* message;
            int left;
            while ((message = curl_multi_info_read(multi, &left))) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                void* index_pointer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &index_pointer);
                const int i = static_cast<int>(reinterpret_cast<intptr_t>(index_pointer));
                // Closing flushes the buffered tail before the file gets its final name.
                std::fclose(files[i]);
                failed += message->data.result != CURLE_OK;
                std::rename((fixture.File(i) + "_tmp").c_str(), fixture.File(i).c_str());
                curl_multi_remove_handle(multi, message->easy_handle);
                curl_easy_cleanup(message->easy_handle);
                if (next < kFiles)
                    add();
            }
            if (running || next < kFiles)
                curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        } while (running || next < kFiles);
        curl_multi_cleanup(multi);
        if (failed)
            state.SkipWithError("a download failed");
    }
    curl_slist_free_all(resolve);
    state.SetBytesProcessed(state.iterations() * kFiles * static_cast<int64_t>(kFileBytes));
}

// The downloads finish on other threads while this one waits, so wall time is measured; this
// thread's CPU time would mostly miss them.
BENCHMARK(BM_DocsDownloads_Kivo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocsDownloads_Ref)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
