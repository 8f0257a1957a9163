// Reordering 100k notifications shuffled within small windows: the sequence
// serializer against a plain std::priority_queue reorderer that reads the
// same JSON texts.
#include <algorithm>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

namespace {

constexpr int kCount = 100000;
constexpr int kWindow = 8;

const std::vector<std::string>& Input() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (int i = 1; i <= kCount; ++i)
            out.push_back("{\"seq\":" + std::to_string(i) + ",\"data\":{\"uid\":\"u" +
                          std::to_string(i % 97) + "\",\"state\":1}}");
        std::mt19937 random(11);
        for (size_t start = 0; start < out.size(); start += kWindow) {
            size_t end = std::min(out.size(), start + kWindow);
            std::shuffle(out.begin() + start, out.begin() + end, random);
        }
        return out;
    }();
    return texts;
}

unsigned long long SeqOf(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    auto member = doc.FindMember("seq");
    return member != doc.MemberEnd() && member->value.IsUint64() ? member->value.GetUint64() : 0;
}

void BM_SerializerReorder_Kivo(benchmark::State& state) {
    const auto& input = Input();
    for (auto _ : state) {
        KIVO::KivoHallaSequenceSerializer serializer(3, "bench_serializer");
        auto seq_of = [](const KIVO::UTILS::KivoJsonParser& p) {
            return static_cast<unsigned long long>(p["seq"]);
        };
        serializer.m_cbNotifySeq = seq_of;
        serializer.m_cbFetchSeq = seq_of;
        size_t delivered = 0;
        serializer.m_cbNotify = [&delivered](const std::string&) { ++delivered; };
        serializer.m_cbFetchResult = [](const std::string&, bool) {};
        serializer.m_cbFetch = [] {};
        for (const std::string& text : input)
            serializer.RemoteNotify(text);
        benchmark::DoNotOptimize(delivered);
        if (delivered != input.size())
            state.SkipWithError("not every notification was handed on");
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_SerializerReorder_Ref(benchmark::State& state) {
    const auto& input = Input();
    using Entry = std::pair<unsigned long long, const std::string*>;
    for (auto _ : state) {
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> pending;
        unsigned long long next = 1;
        size_t delivered = 0;
        for (const std::string& text : input) {
            pending.emplace(SeqOf(text), &text);
            while (!pending.empty() && pending.top().first == next) {
                benchmark::DoNotOptimize(pending.top().second);
                pending.pop();
                ++next;
                ++delivered;
            }
        }
        benchmark::DoNotOptimize(delivered);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_SerializerReorder_Kivo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerializerReorder_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
