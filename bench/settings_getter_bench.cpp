// A settings getter of the settings model (group opened, value read and
// converted, group closed) against QSettings::value of the same key of the
// same file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "old_controllers/settings/kivo_settings_model.h"

namespace {

const QString kName = QStringLiteral("settings_getter_bench");

void BM_SettingsGetter_Kivo(benchmark::State& state) {
    KivoSettingsModel model(kName, {}, nullptr);
    model.enableVideoMirror_fromui(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.isCameraMirrorEnabled());
}
BENCHMARK(BM_SettingsGetter_Kivo);

void BM_SettingsGetter_Ref(benchmark::State& state) {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, kName, kName);
    settings.setValue(QStringLiteral("camera/flip"), false);
    for (auto _ : state)
        benchmark::DoNotOptimize(settings.value(QStringLiteral("camera/flip"), true).toBool());
}
BENCHMARK(BM_SettingsGetter_Ref);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
