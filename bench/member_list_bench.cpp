// Member list: 1000 members inserted one by one at their sorted places, then a
// state change of every member re-placed in one suspended pass; against
// std::stable_sort of the same records with the same order, before and after
// the same change.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include <QDateTime>

#include "common/log/log_channels.h"
#include "common/models/member_list.h"
#include "common/models/member_list_p.h"

namespace {

// Both benchmarks sort member records from the same seeded generator, flip every member's sharing
// state and sort again. The containers hold shared pointers, so a flip reaches the records already
// in a list, whose order is then stale until the second sorting step. The records outlive a pass,
// whereas the sorted container is built anew.
constexpr int kMembers = 1000;

std::vector<TMemberModelSharedPointer> makeMembers() {
    // The fixed seed gives both benchmarks the same members in the same order.
    std::mt19937 random(42);
    const TMemberRole roles[] = {kMemberRoleAttendee,      kMemberRoleAttendee, kMemberRoleAttendee,
                                 kMemberRoleAssistantHost, kMemberRoleGuest,    kMemberRoleAdmin};
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(1700000000000);
    std::vector<TMemberModelSharedPointer> members;
    for (int i = 0; i < kMembers; ++i) {
        TMemberModelSharedPointer member(new TMemberModel);
        member->setId(QString::number(100000 + i));
        member->setName(QString("member %1").arg(i));
        // Member 0 is the one host and draws no random role; for the others attendee fills three
        // of the six slots, so about half get it.
        member->setRole(i == 0 ? kMemberRoleHost : roles[random() % 6]);
        member->setIsCurrentMember(i == 1);
        member->setShareEnabled(random() % 3 == 0);
        member->meetingAttributesForWrite().setJoinRoomTime(
            start.addSecs(static_cast<int>(random() % 3600)));
        members.push_back(member);
    }
    return members;
}

void flipSharing(const std::vector<TMemberModelSharedPointer>& members) {
    // Two flips restore the start, so successive passes alternate between two sharing patterns and
    // no pass is without a change.
    for (const TMemberModelSharedPointer& member : members) {
        member->setShareEnabled(!member->shareEnabled());
    }
}

void silenceLogs() {
    Log::setChannels(Log::Channels());
}

void BM_MemberList_Kivo(benchmark::State& state) {
    silenceLogs();
    const std::vector<TMemberModelSharedPointer> members = makeMembers();
    for (auto _ : state) {
        TMemberList list;
        list.setObjectName("meeting_list");
        for (const TMemberModelSharedPointer& member : members) {
            list.d_func()->addMember(member);
        }
        flipSharing(members);
        // The re-placing calls belong between suspendSort() and resumeSort(), and the order is
        // read after the latter.
        list.suspendSort();
        for (const TMemberModelSharedPointer& member : members) {
            list.sortByStateChanged(member->id(), false);
        }
        list.resumeSort();
        benchmark::DoNotOptimize(list.members().constData());
    }
    // A member counts once per pass although it is both inserted and re-placed.
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_MemberList_Kivo)->Unit(benchmark::kMillisecond);

void BM_MemberList_Ref(benchmark::State& state) {
    silenceLogs();
    const std::vector<TMemberModelSharedPointer> members = makeMembers();
    const TMemberListSorter sorter(TMemberListSorter::kListTypeMeeting, true);
    for (auto _ : state) {
        // This copies pointers, not records, so flipSharing(members) also changes what sorted
        // refers to.
        std::vector<TMemberModelSharedPointer> sorted = members;
        std::stable_sort(sorted.begin(), sorted.end(), sorter);
        flipSharing(members);
        std::stable_sort(sorted.begin(), sorted.end(), sorter);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * kMembers);
}
BENCHMARK(BM_MemberList_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
