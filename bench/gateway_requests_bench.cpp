// 100,000 requests through the gateway manager, the gateway and the
// data-centre library, a scripted module answering each at once, against
// 100,000 round trips of queued QMetaObject::invokeMethod between two
// threads carrying the same request and reply texts. The ratio is the cost
// of the path beyond its thread hops (a request crosses from the main thread
// to the gateway's and the data-centre's tasks and back).
//
// The manager's per-request log lines are switched off: in the application
// they go to a file, here they would time the terminal.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>

#include <cstdlib>
#include <memory>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/tests/dc_startup_support.h"
#include "platform/sdk_engine/base/kivo_base_requests.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/tests/loopback_init_config.h"
#include "platform/sdk_engine/tests/scripted_modules.h"

namespace {

constexpr int kRequests = 100000;
const char kApi[] = "/base/set_local_data";

KivoGateway::Base::SetLocalDataRequest makeRequest() {
    KivoGateway::Base::SetLocalDataRequest request;
    request.setKey("bench.key");
    request.setValue(QString(64, QLatin1Char('v')));
    return request;
}

// Spins the main thread's event loop until done() holds.
template <class Done>
void spinUntil(Done done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The libraries started once, against closed loopback ports (no request of
// the benchmark leaves the process), with "/base" scripted.
class Gateway {
  public:
    static Gateway& instance() {
        if (!current())
            current().reset(new Gateway());
        return *current();
    }
    // Stops the libraries, if started, before the program's statics go.
    static void shutdown() {
        if (!current())
            return;
        current()->modules_.restore();
        KivoGatewayManager::instance()->uninit();
        QElapsedTimer waited;
        waited.start();
        while (KIVO::KivoHallaDCImpl::Instance().IsInited() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        current().reset();
    }
    bool ready() const { return ready_; }

  private:
    static std::unique_ptr<Gateway>& current() {
        static std::unique_ptr<Gateway> gateway;
        return gateway;
    }
    Gateway() {
        setenv("XDG_CACHE_HOME", QByteArray(cache_.path().toUtf8()).constData(), 1);
        dc_startup::UseLoopbackBuiltins(0);
        KIVO::PushSettings push;
        push.port = 9;
        KIVO::KivoHallaDCImpl::Instance().SetPushSettings(push);
        const KivoGateway::GatewayInitConfig config = sdk_engine_test::InitConfigOf(
            dc_startup::InitParams(0, data_.path().toStdString() + "/", ""), log_.path() + "/");
        KivoGatewayManager* manager = KivoGatewayManager::instance();
        bool finished = false;
        QObject::connect(manager, &KivoGatewayManager::initFinished, [&](bool ok, QVariant) {
            finished = true;
            ready_ = ok;
        });
        if (!manager->init(config))
            return;
        spinUntil([&] { return finished; });
        modules_.cover({"/base"});
        modules_.script(kApi, sdk_engine_test::ScriptedModules::reply(0));
    }

    QTemporaryDir cache_;
    QTemporaryDir data_;
    QTemporaryDir log_;
    sdk_engine_test::ScriptedModules modules_;
    bool ready_ = false;
};

void BM_GatewayRequests_Kivo(benchmark::State& state) {
    Gateway& gateway = Gateway::instance();
    if (!gateway.ready()) {
        state.SkipWithError("the gateway did not start");
        return;
    }
    KivoGatewayManager* manager = KivoGatewayManager::instance();
    const KivoGateway::Base::SetLocalDataRequest request = makeRequest();
    for (auto _ : state) {
        int answered = 0;
        int failed = 0;
        auto success = [&](QSharedPointer<KivoGateway::IKivoGatewayResponse>) { ++answered; };
        auto failure = [&](QSharedPointer<KivoGateway::IKivoGatewayResponse>) {
            ++answered;
            ++failed;
        };
        for (int i = 0; i < kRequests; ++i) {
            if (manager->request(request, success, failure) == 0) {
                state.SkipWithError("a request was not sent");
                return;
            }
        }
        spinUntil([&] { return answered == kRequests; });
        if (failed != 0)
            state.SkipWithError("requests failed");
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}

// The echo side of the reference: answers each text with the reply text,
// from its own thread.
class Echo : public QObject {
  public:
    void answer(QObject* back, const QByteArray& params, int* answered) {
        benchmark::DoNotOptimize(params.size());
        const QByteArray reply = m_reply;
        QMetaObject::invokeMethod(
            back,
            [answered, reply] {
                benchmark::DoNotOptimize(reply.size());
                ++*answered;
            },
            Qt::QueuedConnection);
    }

  private:
    const QByteArray m_reply = sdk_engine_test::ScriptedModules::reply(0).c_str();
};

void BM_GatewayRequests_Ref(benchmark::State& state) {
    QThread thread;
    Echo echo;
    echo.moveToThread(&thread);
    thread.start();
    QObject back;
    const QByteArray params = "{\"key\":\"bench.key\",\"value\":\"" + QByteArray(64, 'v') + "\"}";
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < kRequests; ++i) {
            QMetaObject::invokeMethod(
                &echo, [&echo, &back, params, &answered] { echo.answer(&back, params, &answered); },
                Qt::QueuedConnection);
        }
        spinUntil([&] { return answered == kRequests; });
    }
    thread.quit();
    thread.wait();
    state.SetItemsProcessed(state.iterations() * kRequests);
}

BENCHMARK(BM_GatewayRequests_Kivo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GatewayRequests_Ref)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("kivo.sdkengine.gateway.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Gateway::shutdown();
    return 0;
}
