// The settings configuration of 200 page members read into sorted page
// entries (the controller's loader) against a RapidJSON DOM of the same text
// and std::stable_sort of the same entries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <rapidjson/document.h>

#include "old_controllers/settings/kivo_settings_controller.h"

namespace {

QByteArray configText() {
    QByteArray text = "{";
    for (int i = 0; i < 200; ++i) {
        text += QStringLiteral("%1\"page_%2\": {\"index\": %3, \"visible\": %4}")
                    .arg(i == 0 ? "" : ",")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg((i * 37) % 50)
                    .arg(i % 3 == 0 ? "false" : "true")
                    .toUtf8();
    }
    return text + "}";
}

QString& configPath() {
    static QString path;
    return path;
}

void BM_SettingsConfig_Kivo(benchmark::State& state) {
    KivoSettingsController::setConfigResource(configPath());
    for (auto _ : state) {
        KivoSettingsController controller(nullptr);
        controller.initialize();
        benchmark::DoNotOptimize(controller.pageConfigs().size());
    }
}
BENCHMARK(BM_SettingsConfig_Kivo);

void BM_SettingsConfig_Ref(benchmark::State& state) {
    struct Entry {
        std::string key;
        std::string visible;
        int index;
    };
    for (auto _ : state) {
        QFile file(configPath());
        file.open(QIODevice::ReadOnly);
        const QByteArray text = file.readAll();
        rapidjson::Document document;
        document.Parse(text.constData(), text.size());
        std::vector<Entry> entries;
        for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
            if (!member->value.IsObject())
                continue;
            Entry entry{member->name.GetString(), "true", 1000000};
            auto visible = member->value.FindMember("visible");
            if (visible != member->value.MemberEnd())
                entry.visible = visible->value.IsTrue() ? "true" : "false";
            auto index = member->value.FindMember("index");
            if (index != member->value.MemberEnd() && index->value.IsInt())
                entry.index = index->value.GetInt();
            entries.push_back(std::move(entry));
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.index < b.index; });
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_SettingsConfig_Ref);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    qApp->setProperty("UserAppDataPathPropertyName", folder.path());
    configPath() = folder.filePath("settings.json");
    QFile file(configPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(configText()) < 0)
        return 1;
    file.close();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
