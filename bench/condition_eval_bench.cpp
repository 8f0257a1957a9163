// 10,000 evaluations of one feature condition by the condition language
// against the same condition as JavaScript in QJSEngine (compiled once, the
// record as the function's arguments), so the ratio is evaluation alone.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <cstring>

#include <QCoreApplication>
#include <QJSEngine>
#include <QJSValue>

#include "common/utils/kivo_edu_interpreter.h"

namespace {

constexpr int kEvaluations = 10000;
constexpr char kCondition[] =
    "!(current_scene:purevideo and multi_screen_mode:true) and role:host or authorized:true";

void BM_ConditionEval_Kivo(benchmark::State& state) {
    eval_arguments arguments;
    // Must come before the copies, which it would otherwise wipe. Fields not set below stay empty
    // strings.
    std::memset(&arguments, 0, sizeof(arguments));
    std::strcpy(arguments.role, "host");
    std::strcpy(arguments.authorized, "false");
    // With this scene the bracketed part is false and its negation true. The role is host, so the
    // condition holds without authorized.
    std::strcpy(arguments.current_scene, "sharing");
    std::strcpy(arguments.multi_screen_mode, "false");
    for (auto _ : state) {
        int holds = 0;
        // One benchmark iteration is all 10,000 evaluations, so the reported time is for the whole
        // batch.
        for (int i = 0; i < kEvaluations; ++i)
            holds += kivo_edu_interpreter_eval(kCondition, &arguments);
        benchmark::DoNotOptimize(holds);
    }
}
BENCHMARK(BM_ConditionEval_Kivo);

void BM_ConditionEval_Ref(benchmark::State& state) {
    QJSEngine engine;
    // The outer parentheses make the script's value the function itself, which call() can then run
    // repeatedly without parsing it again.
    QJSValue condition = engine.evaluate(
        "(function(current_scene, multi_screen_mode, role, authorized) {"
        " return !(current_scene === 'purevideo' && multi_screen_mode === 'true') &&"
        " role === 'host' || authorized === 'true'; })");
    // Matched to the function's parameters by position, so the order must stay scene, screen mode,
    // role, authorized. The flags are strings because the script compares them with 'true' as
    // text.
    const QJSValueList arguments = {QJSValue("sharing"), QJSValue("false"), QJSValue("host"),
                                    QJSValue("false")};
    for (auto _ : state) {
        int holds = 0;
        for (int i = 0; i < kEvaluations; ++i)
            holds += condition.call(arguments).toBool() ? 1 : 0;
        benchmark::DoNotOptimize(holds);
    }
}
BENCHMARK(BM_ConditionEval_Ref);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
