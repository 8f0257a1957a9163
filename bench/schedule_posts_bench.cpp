// 200 sequential JSON POSTs to the scheduling fake on loopback: the demo's
// KivoHttpRequestSender on its network manager, each answer's callback
// sending the next post on one running event loop as the scheduling service
// chains its calls (BM_SchedulePosts_Kivo), against plain libcurl easy POSTs
// of the same bodies, each built per post, with the same fields and signal
// handling on one kept connection (BM_SchedulePosts_Ref).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <memory>
#include <string>

#include "network/kivo_http_request_sender.h"
#include "testing/fake_service.h"

namespace {

constexpr int kPosts = 200;

int schedulePort(kivo::testing::FakeService& fake) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(fake.firstLine()))
        .object()["schedule"]
        .toInt();
}

QVariantMap body() {
    return {{"room_id", "123456789"}, {"secret_id", 1000001}, {"verify_type", 3},
            {"device_id", "bench-device"}, {"sdk_token", "not-issued"}, {"uid", 4242}};
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_SchedulePosts_Kivo(benchmark::State& state) {
    kivo::testing::FakeService fake("schedule_fake");
    const QString url = QStringLiteral("http://127.0.0.1:%1/room/get").arg(schedulePort(fake));
    KivoHttpRequestSender* sender = KivoHttpRequestSender::instance();
    for (auto _ : state) {
        // As the scheduling service chains its calls: each answer's callback
        // sends the next post, all on one running event loop.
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
        if (unsent) {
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
    const std::string url = "http://127.0.0.1:" + std::to_string(schedulePort(fake)) + "/room/get";
    CURL* curl = curl_easy_init();
    // The fields the sender's requests carry, and none libcurl adds by itself.
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Accept:");
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    // As the sender's transfers go: without SIGPIPE set aside and back
    // around every call (nine system calls a post).
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        for (int i = 0; i < kPosts; ++i) {
            // Built per post, as the sender builds each request's body.
            const QByteArray json = kivoJsonBody(body());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, json.constData());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(json.size()));
            curl_easy_perform(curl);
        }
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_SchedulePosts_Ref)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
