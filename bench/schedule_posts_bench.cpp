// 200 sequential JSON POSTs to the scheduling fake on loopback: the demo's
// KivoHttpRequestSender on its network manager, each answer's callback
// sending the next post on one running event loop as the scheduling service
// chains its calls (BM_SchedulePosts_Kivo), against plain libcurl easy POSTs
// of the same bodies, each built per post, with the same fields and signal
// handling on one kept connection (BM_SchedulePosts_Ref).
//
// BM_SchedulePostsPaired runs both, a batch each in turn, on one fake: the
// ratio of each pair is taken under the same load, which changes between
// the two separate benchmarks on a busy machine.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "network/kivo_http_request_sender.h"
#include "testing/fake_service.h"

namespace {

constexpr int kPosts = 200;

std::string postUrl(kivo::testing::FakeService& fake) {
    const int port = QJsonDocument::fromJson(QByteArray::fromStdString(fake.firstLine()))
                         .object()["schedule"]
                         .toInt();
    return "http://127.0.0.1:" + std::to_string(port) + "/room/get";
}

QVariantMap body() {
    return {{"room_id", "123456789"}, {"secret_id", 1000001}, {"verify_type", 3},
            {"device_id", "bench-device"}, {"sdk_token", "not-issued"}, {"uid", 4242}};
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// Our side: as the scheduling service chains its calls, each answer's
// callback sends the next post, all on one running event loop. False when a
// post was not sent.
bool kivoPosts(const QString& url) {
    KivoHttpRequestSender* sender = KivoHttpRequestSender::instance();
    QEventLoop loop;
    int left = kPosts;
    bool unsent = false;
    std::function<void()> postNext = [&] {
        std::unique_ptr<KivoHttpRequest> request = std::make_unique<KivoHttpPostRequest>(url);
        static_cast<KivoHttpPostRequest*>(request.get())->setParameter(body());
        unsent = !sender->sendRequest(request, [&](const QByteArray&) {
            if (--left > 0)
                postNext();
            else
                loop.quit();
        });
        if (unsent)
            loop.quit();
    };
    postNext();
    if (!unsent)
        loop.exec();
    return !unsent;
}

// The reference: one easy handle with the fields the sender's requests
// carry, and none libcurl adds by itself, on one kept connection.
class CurlPosts {
  public:
    explicit CurlPosts(const std::string& url) : m_url(url), m_curl(curl_easy_init()) {
        m_headers = curl_slist_append(nullptr, "Content-Type: application/json");
        m_headers = curl_slist_append(m_headers, "Accept:");
        m_headers = curl_slist_append(m_headers, "Expect:");
        curl_easy_setopt(m_curl, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, discard);
        // As the sender's transfers go: without SIGPIPE set aside and back
        // around every call (nine system calls a post).
        curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    }
    ~CurlPosts() {
        curl_slist_free_all(m_headers);
        curl_easy_cleanup(m_curl);
    }
    CurlPosts(const CurlPosts&) = delete;
    CurlPosts& operator=(const CurlPosts&) = delete;

    void run() {
        for (int i = 0; i < kPosts; ++i) {
            // Built per post, as the sender builds each request's body.
            const QByteArray json = kivoJsonBody(body());
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDS, json.constData());
            curl_easy_setopt(m_curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(json.size()));
            curl_easy_perform(m_curl);
        }
    }

  private:
    std::string m_url;
    CURL* m_curl;
    curl_slist* m_headers = nullptr;
};

void BM_SchedulePosts_Kivo(benchmark::State& state) {
    kivo::testing::FakeService fake("schedule_fake");
    const QString url = QString::fromStdString(postUrl(fake));
    for (auto _ : state) {
        if (!kivoPosts(url)) {
            state.SkipWithError("a post was not sent");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
}
// Real time: the posts wait on the network, and items per second say so.
BENCHMARK(BM_SchedulePosts_Kivo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_SchedulePosts_Ref(benchmark::State& state) {
    kivo::testing::FakeService fake("schedule_fake");
    CurlPosts posts(postUrl(fake));
    for (auto _ : state)
        posts.run();
    state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_SchedulePosts_Ref)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration is one pair, its two batches in turn, the first side
// alternating; the time reported is ours.
void BM_SchedulePostsPaired(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    kivo::testing::FakeService fake("schedule_fake");
    const std::string url = postUrl(fake);
    const QString kivoUrl = QString::fromStdString(url);
    CurlPosts reference(url);
    std::vector<double> ours, bare, ratios;
    for (auto _ : state) {
        double kivoSeconds = 0;
        bool sent = true;
        const auto timeKivo = [&] {
            const Clock::time_point start = Clock::now();
            sent = kivoPosts(kivoUrl);
            kivoSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        };
        double refSeconds = 0;
        const auto timeRef = [&] {
            const Clock::time_point start = Clock::now();
            reference.run();
            refSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        };
        if (ours.size() % 2 == 0) {
            timeKivo();
            timeRef();
        } else {
            timeRef();
            timeKivo();
        }
        if (!sent) {
            state.SkipWithError("a post was not sent");
            break;
        }
        state.SetIterationTime(kivoSeconds);
        ours.push_back(kivoSeconds * 1e3);
        bare.push_back(refSeconds * 1e3);
        ratios.push_back(kivoSeconds / refSeconds);
    }
    if (ratios.empty())
        return;
    state.counters["ours_ms"] = median(ours);
    state.counters["bare_ms"] = median(bare);
    state.counters["ratio"] = median(ratios);
    state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_SchedulePostsPaired)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
