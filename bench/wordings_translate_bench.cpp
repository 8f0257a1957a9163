// Filling the whole text table from the English translation against a plain
// loop of QTranslator::translate over the same keys with the same file, each
// result kept in a list of texts.
#include <benchmark/benchmark.h>

#include "qt_benchmark_main.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QVector>

#include "common/wordings/kivo_wordings.h"
#include "common/wordings/kivo_wordings_index.h"

namespace {

const char kFile[] = ":/_sorvel_base_internal/locale/class/sorvel_en";

void BM_WordingsTranslate_Kivo(benchmark::State& state) {
    QTranslator translator;
    translator.load(kFile);
    QCoreApplication::installTranslator(&translator);
    for (auto _ : state) {
        KivoWordings::translate();
        benchmark::DoNotOptimize(KivoWordings::m_TODO.constData());
    }
    QCoreApplication::removeTranslator(&translator);
}
BENCHMARK(BM_WordingsTranslate_Kivo);

void BM_WordingsTranslate_Ref(benchmark::State& state) {
    QTranslator translator;
    translator.load(kFile);
    QVector<const char*> keys;
    for (int i = 0; i < kivoWordingCount(); ++i)
        keys << kivoWordingKey(i);
    QVector<QString> texts(keys.size());
    for (auto _ : state) {
        for (int i = 0; i < keys.size(); ++i)
            texts[i] = translator.translate("sorvel", keys.at(i));
        benchmark::DoNotOptimize(texts.constData());
    }
}
BENCHMARK(BM_WordingsTranslate_Ref);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
