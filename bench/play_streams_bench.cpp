// The stream service switching the video of 49 visible cells on and off
// (playVideoStreams then stopVideoStreams) on the engine stand-in, against a
// bare QHash of statuses and a QList of evictable ones doing the same
// bookkeeping without an engine. 10k rounds each.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSharedPointer>

#include "engine/kivo_strata_sdk.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/stream/t_stream_service.h"
#include "support/in_room_fixture.h"

namespace {

constexpr int kCells = 49;
constexpr int64_t kRounds = 10000;

QCoreApplication* application() {
    static int argc = 1;
    static char name[] = "play_streams_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return app;
}

QList<TViewCellInfo> visibleCells() {
    QList<TViewCellInfo> cells;
    for (int i = 0; i < kCells; ++i)
        cells << TViewCellInfo{QString("o%1").arg(i), false};
    return cells;
}

void BM_PlayVideoStreams_Kivo(benchmark::State& state) {
    application();
    kivo_strata_fake_reset();
    kivo_strata_fake_set_relay("");
    {
        sorvel_test::InRoomFixture world;
        world.setRoom(RoomConfig::kConferenceTypeMeeting, "r1");
        sorvel::services::TStreamService service;
        world.finishServices();
        KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::createEngine(
            1, "bench-signature", false, KIVO::STRATA::KivoScenarioGeneral,
            world.entrance->eventHandler);
        engine->setCustomVideoRenderHandler(world.entrance->renderHandler);
        emit world.entrance->strataEngineEnableChanged(true);
        sorvel_test::InRoomFixture::postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
        world.members->addMember("u1", false, false, true);
        StrataStreamList streams;
        for (const TViewCellInfo& cell : visibleCells()) {
            world.members->addMember(cell.userID, true, false);
            KIVO::STRATA::KivoStream stream;
            stream.user.userID = cell.userID.toStdString();
            stream.streamID = service.getMainStreamID(cell.userID).toStdString();
            streams.push_back(stream);
        }
        QMetaObject::invokeMethod(&service, "onStrataStreamAdded", Q_ARG(StrataStreamList, streams));
        const QList<TViewCellInfo> cells = visibleCells();
        for (auto _ : state) {
            service.playVideoStreams(cells);
            service.stopVideoStreams(cells);
        }
        std::atomic<bool> done{false};
        KIVO::STRATA::KivoStrataSDK::destroyEngine(engine, [&done] { done = true; });
        while (!done)
            QCoreApplication::processEvents();
    }
    kivo_strata_fake_reset();
}
BENCHMARK(BM_PlayVideoStreams_Kivo)->Iterations(kRounds);

struct BareStatus {
    QString streamID;
    bool playingVideo = false;
};

void BM_PlayVideoStreams_Ref(benchmark::State& state) {
    QHash<QString, QString> keys;  // "user_0" to stream ID
    for (const TViewCellInfo& cell : visibleCells())
        keys.insert(cell.userID + "_0", "mac_main_" + cell.userID + "_r1");
    QHash<QString, QSharedPointer<BareStatus>> statuses;
    QList<QSharedPointer<BareStatus>> evictable;
    const QList<TViewCellInfo> cells = visibleCells();
    for (auto _ : state) {
        for (const TViewCellInfo& cell : cells) {
            const QString id = keys.value(cell.userID + "_0");
            QSharedPointer<BareStatus> status = statuses.value(id);
            if (!status) {
                status.reset(new BareStatus{id});
                statuses.insert(id, status);
                evictable.append(status);
            }
            status->playingVideo = true;
            evictable.removeAll(status);
        }
        for (const TViewCellInfo& cell : cells) {
            const QSharedPointer<BareStatus> status = statuses.value(keys.value(cell.userID + "_0"));
            status->playingVideo = false;
            evictable.removeAll(status);
            evictable.append(status);
        }
    }
    benchmark::DoNotOptimize(evictable.size());
}
BENCHMARK(BM_PlayVideoStreams_Ref)->Iterations(kRounds);

}  // namespace

BENCHMARK_MAIN();
