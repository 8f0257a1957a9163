// A login pass and an unload pass of the older room controllers' registry
// over 50 controllers with their views, against a plain Qt signal fan-out of
// the same six hook calls to 50 receivers' slots.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <memory>

#include <QObject>

#include "core_service/kivo_core_service.h"
#include "old_controllers/room_controller/kivo_room_controller.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"

namespace {

// Measures how long a login and an unload take to reach 50 objects, once through the room
// controllers' registry and once through Qt signals. The first benchmark creates its controllers
// after the room service is initialised, asks each for its main view, then times the registry's
// two passes; the second wires six signals to one counting slot per receiver and times the emits.
// On both sides the hooks do no more than add to a counter.
constexpr int kControllers = 50;

// The overrides don't call the base versions, so no work in the base hooks is timed.
class CountingController : public KivoRoomController {
  public:
    CountingController() : KivoRoomController(QStringLiteral("bench"), nullptr) {}
    long hooks = 0;

  protected:
    void viewWillLoad(RoomService::LoadReason, int) override { ++hooks; }
    void loadView(RoomService::LoadReason, int) override { ++hooks; }
    void viewDidLoad(RoomService::LoadReason, int) override { ++hooks; }
    void viewWillUnload(RoomService::UnloadReason, int) override { ++hooks; }
    void unloadView(RoomService::UnloadReason, int) override { ++hooks; }
    void viewDidUnload(RoomService::UnloadReason, int) override { ++hooks; }
};

// Q_OBJECT in a .cpp file needs the .moc include at its end, without which the meta-object code of
// Hooks and Receiver isn't built in.
class Hooks : public QObject {
    Q_OBJECT
  signals:
    void willLoad(int reason, int code);
    void load(int reason, int code);
    void didLoad(int reason, int code);
    void willUnload(int reason, int code);
    void unload(int reason, int code);
    void didUnload(int reason, int code);
};

class Receiver : public QObject {
    Q_OBJECT
  public:
    long hooks = 0;
  public slots:
    void onHook(int, int) { ++hooks; }
};

void BM_RoomControllerPasses_Kivo(benchmark::State& state) {
    KivoRoomControllerManager::installFactory();
    KivoCoreService::instance()->initRoomService();
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    // Skipping makes the benchmark report an error instead of timing calls on a null registry.
    if (registry == nullptr) {
        state.SkipWithError("no registry");
        return;
    }
    QList<CountingController*> controllers;
    for (int i = 0; i < kControllers; ++i) {
        controllers << new CountingController;
        controllers.back()->mainView(true);
    }
    for (auto _ : state) {
        registry->onRoomLoginSucceed();
        registry->onRoomWillLogout();
    }
    benchmark::DoNotOptimize(controllers.front()->hooks);
    KivoCoreService::instance()->uninitRoomService();
}
BENCHMARK(BM_RoomControllerPasses_Kivo);

void BM_RoomControllerPasses_Ref(benchmark::State& state) {
    Hooks hooks;
    std::vector<std::unique_ptr<Receiver>> receivers;
    for (int i = 0; i < kControllers; ++i) {
        receivers.push_back(std::make_unique<Receiver>());
        Receiver* receiver = receivers.back().get();
        // The list deduces one pointer type, so the six signals must share the same parameters.
        // This makes 6 x 50 = 300 connections, and as many slot calls per iteration.
        for (auto signal : {&Hooks::willLoad, &Hooks::load, &Hooks::didLoad, &Hooks::willUnload,
                            &Hooks::unload, &Hooks::didUnload})
            QObject::connect(&hooks, signal, receiver, &Receiver::onHook);
    }
    for (auto _ : state) {
        emit hooks.willLoad(1, 0);
        emit hooks.load(1, 0);
        emit hooks.didLoad(1, 0);
        emit hooks.willUnload(3, 0);
        emit hooks.unload(3, 0);
        emit hooks.didUnload(3, 0);
    }
    benchmark::DoNotOptimize(receivers.front()->hooks);
}
BENCHMARK(BM_RoomControllerPasses_Ref);

}  // namespace

int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}

#include "room_controllers_bench.moc"
