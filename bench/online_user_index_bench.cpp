// Filing N online users by name and answering 1000 name-prefix searches
// (limit 100): the radix-tree index against a std::map from folded name to
// user list searched with lower_bound, on the same names and prefixes.
#include <cstdint>
#include <list>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "datacenter/kernel/modules/large_room/kivo_halla_rax.h"

namespace {

// MakeInput() supplies the names and prefixes, and both benchmarks build their index from empty in
// each pass before searching it. Filing, searching and tearing the index down are therefore timed
// together. The map version borrows KivoHallaRax's name folding and list insertion. The result
// sizes are summed and kept alive so that the searches cannot be dropped.
constexpr int kSearches = 1000;
constexpr uint64_t kLimit = 100;

struct Input {
    std::vector<std::string> names;
    std::vector<std::string> prefixes;
};

const Input& MakeInput(int count) {
    // References into a std::map survive later insertions, so an Input handed out for one size
    // stays valid when another is added.
    static std::map<int, Input> inputs;
    auto found = inputs.find(count);
    if (found != inputs.end())
        return found->second;
    // Seeded afresh for each size, so the names do not depend on which sizes ran before.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(3, 12);
    Input input;
    for (int i = 0; i < count; ++i) {
        std::string name;
        for (int n = length(random); n > 0; --n)
            name.push_back(static_cast<char>((random() & 1 ? 'a' : 'A') + letter(random)));
        input.names.push_back(name);
    }
    for (int i = 0; i < kSearches; ++i) {
        // Needs at least one name, as the modulus is the name count. Prefixes are cut from filed
        // names, so a match exists; names have 3 or more letters, so lengths 1 to 3 can be cut.
        const std::string& name = input.names[random() % input.names.size()];
        input.prefixes.push_back(name.substr(0, 1 + random() % 3));
    }
    return inputs.emplace(count, std::move(input)).first->second;
}

void BM_OnlineUserIndex_Kivo(benchmark::State& state) {
    const Input& input = MakeInput(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        KIVO::KivoHallaRax index;
        uint64_t uid = 0;
        for (const std::string& name : input.names) {
            bool exist = false;
            index.insertData(++uid, name, exist);
        }
        size_t found = 0;
        for (const std::string& prefix : input.prefixes) {
            KIVO::KivoHallaRax::OnlineList out;
            index.searchData(prefix, out, kLimit, KIVO::KivoHallaRax::PrefixSearch);
            found += out.size();
        }
        benchmark::DoNotOptimize(found);
    }
    // Counts names filed plus searches, which is 1000 + 1000 a pass at the smallest size.
    state.SetItemsProcessed(state.iterations() * (state.range(0) + kSearches));
}

void BM_OnlineUserIndex_Ref(benchmark::State& state) {
    const Input& input = MakeInput(static_cast<int>(state.range(0)));
    using Entity = KIVO::KivoHallaRax::onlineEntity;
    using List = std::list<Entity>;
    for (auto _ : state) {
        std::map<std::string, List> index;
        uint64_t uid = 0;
        for (const std::string& name : input.names) {
            // operator[] creates an empty list for a new key; names that fold to the same key
            // share one list.
            List& list = index[KIVO::KivoHallaRax::FoldName(name)];
            KIVO::KivoHallaRax::addIfNoExist(list, ++uid, name);
        }
        size_t found = 0;
        for (const std::string& prefix : input.prefixes) {
            const std::string key = KIVO::KivoHallaRax::FoldName(prefix);
            List out;
            uint64_t appended = 0;
            // Keys with a common prefix are adjacent in the map, so the scan starts at the first
            // key not below it and stops at the first mismatch: for "ab", "abz" is accepted and
            // "ac" ends it.
            for (auto it = index.lower_bound(key);
                 it != index.end() && it->first.compare(0, key.size(), key) == 0 &&
                 appended <= kLimit;
                 ++it) {
                for (const Entity& entity : it->second) {
                    out.push_back(entity);
                    // The break leaves just the inner loop; the outer condition tests appended
                    // again to end the scan.
                    if (++appended > kLimit)
                        break;
                }
            }
            found += out.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + kSearches));
}

BENCHMARK(BM_OnlineUserIndex_Kivo)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnlineUserIndex_Ref)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
