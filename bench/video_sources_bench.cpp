// The room's video sources in display order: videoSources() over 2,000
// meeting-room members with distinct roles and join times, against std::sort
// of the same sources' (weight, pointer) pairs, highest weight first. The
// plain pair asks again with nothing changed (the usual case: every relayout
// asks); the "Resorted" pair changes one weight before each call, so the
// whole order is built again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include <QDateTime>

#include "qt_benchmark_main.h"
#include "common/log/log_channels.h"
#include "managers/in_room/logic/video_rendering/t_video_sources_mgr.h"
#include "support/in_room_fixture.h"

namespace {

constexpr int kSources = 2000;

// A meeting room of kSources members, each with a source.
struct Room {
    Room() {
        Log::setChannels(Log::Channels());
        world.setRoom(RoomConfig::kConferenceTypeMeeting, "r1");
        world.finishServices();
        std::mt19937 random(42);
        const TMemberRole roles[] = {kMemberRoleAttendee, kMemberRoleAttendee, kMemberRoleAdmin,
                                     kMemberRoleAssistantHost};
        for (int i = 0; i < kSources; ++i) {
            TMemberModelSharedPointer member =
                world.members->addMember(QString::number(100000 + i), true, true);
            member->setRole(i == 0 ? kMemberRoleHost : roles[random() % 4]);
            member->meetingAttributesForWrite().setJoinRoomTime(
                QDateTime::fromMSecsSinceEpoch(1700000000000 + random() % 3600000));
            sources.createOrUpdateVideoSource(member);
        }
    }
    sorvel_test::InRoomFixture world;
    sorvel::inroom::mgr::TVideoSourcesMgr sources;
};

void BM_VideoSources_Kivo(benchmark::State& state) {
    Room room;
    for (auto _ : state) {
        QList<QSharedPointer<KivoVideoSourceModel>> ordered = room.sources.videoSources();
        benchmark::DoNotOptimize(ordered);
    }
}
BENCHMARK(BM_VideoSources_Kivo);

void BM_VideoSourcesResorted_Kivo(benchmark::State& state) {
    Room room;
    QList<QSharedPointer<KivoVideoSourceModel>> ordered = room.sources.videoSources();
    qint64 top = ordered.constFirst()->weight();
    for (auto _ : state) {
        // The last source jumps to the top: the order no longer holds.
        ordered.constLast()->setWeight(++top);
        ordered = room.sources.videoSources();
        benchmark::DoNotOptimize(ordered);
    }
}
BENCHMARK(BM_VideoSourcesResorted_Kivo);

void sortPairs(benchmark::State& state) {
    Room room;
    std::vector<KivoVideoSourceModel*> models;
    for (const auto& source : room.sources.videoSources())
        models.push_back(source.data());
    std::shuffle(models.begin(), models.end(), std::mt19937(7));
    for (auto _ : state) {
        std::vector<std::pair<qint64, KivoVideoSourceModel*>> pairs;
        pairs.reserve(models.size());
        for (KivoVideoSourceModel* model : models)
            pairs.emplace_back(model->weight(), model);
        std::sort(pairs.begin(), pairs.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        benchmark::DoNotOptimize(pairs);
    }
}

void BM_VideoSources_Ref(benchmark::State& state) {
    sortPairs(state);
}
BENCHMARK(BM_VideoSources_Ref);

void BM_VideoSourcesResorted_Ref(benchmark::State& state) {
    sortPairs(state);
}
BENCHMARK(BM_VideoSourcesResorted_Ref);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
