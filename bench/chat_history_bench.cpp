// Chat history without repeats: 20,000 fetched messages in 400 pages of 50,
// one in five already known (the user's own texts and pages that overlap),
// looked up and recorded in the chat logic's known-ID container against
// std::unordered_set<quint64> on the same IDs.
#include <benchmark/benchmark.h>

#include <random>
#include <unordered_set>
#include <vector>

#include "managers/in_room/logic/chat/t_chat_logic_mgr.h"

namespace {

constexpr int kPages = 400;
constexpr int kPageSize = 50;

// Message IDs page by page, newest first, as the server sends them; every
// fifth ID repeats one seen before.
const std::vector<std::vector<quint64>>& pages() {
    static const std::vector<std::vector<quint64>> all = [] {
        std::mt19937_64 random(7);
        std::vector<std::vector<quint64>> out(kPages);
        std::vector<quint64> seen;
        quint64 next = (quint64(1) << 40) + 20000 * 3;
        for (auto& page : out) {
            for (int i = 0; i < kPageSize; ++i) {
                if (!seen.empty() && i % 5 == 4) {
                    page.push_back(seen[random() % seen.size()]);
                    continue;
                }
                next -= 1 + random() % 5;
                page.push_back(next);
                seen.push_back(next);
            }
        }
        return out;
    }();
    return all;
}

template <class Set>
int dedupe(Set& known) {
    int appended = 0;
    for (const std::vector<quint64>& page : pages()) {
        for (quint64 id : page) {
            if (known.find(id) != known.end())
                continue;
            known.insert(id);
            ++appended;
        }
    }
    return appended;
}

void BM_ChatHistoryDedupe_Kivo(benchmark::State& state) {
    for (auto _ : state) {
        sorvel::inroom::mgr::TChatLogicMgr::KnownIds known;
        benchmark::DoNotOptimize(dedupe(known));
    }
    state.SetItemsProcessed(state.iterations() * kPages * kPageSize);
}
BENCHMARK(BM_ChatHistoryDedupe_Kivo);

void BM_ChatHistoryDedupe_Ref(benchmark::State& state) {
    for (auto _ : state) {
        std::unordered_set<quint64> known;
        benchmark::DoNotOptimize(dedupe(known));
    }
    state.SetItemsProcessed(state.iterations() * kPages * kPageSize);
}
BENCHMARK(BM_ChatHistoryDedupe_Ref);

}  // namespace

BENCHMARK_MAIN();
