// The bottom toolbar's full refresh over two pages (video and sharing) of 20
// central tools with feature conditions, against the same 40 conditions
// evaluated bare by the condition language, so the ratio is what the
// refresh costs around the evaluations.
#include <benchmark/benchmark.h>

#include "qt_widget_benchmark_main.h"

#include <memory>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>

#include "common/utils/kivo_edu_interpreter.h"
#include "common/utils/kivo_eval_argument_wrapper.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/in_room_fixture.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace {

constexpr int kToolsPerPage = 20;
constexpr const char* kConditions[] = {
    "!(current_scene:purevideo and multi_screen_mode:true)",
    "current_scene:sharing and multi_screen_mode:false",
    "!role:attendee",
    "multi_screen_mode:true or role:host",
};
constexpr int kConditionCount = sizeof(kConditions) / sizeof(kConditions[0]);

const char* conditionOf(int tool) {
    return kConditions[tool % kConditionCount];
}

// A toolbar configuration whose meeting lists hold 20 central tools with
// conditions and no right tools.
QString writeConfiguration(const QTemporaryDir& dir) {
    QJsonArray central;
    for (int i = 0; i < kToolsPerPage; ++i) {
        central.append(QJsonObject{{"name", QStringLiteral("tool_%1").arg(i)},
                                   {"text", QStringLiteral("tool %1").arg(i)},
                                   {"condition", QString::fromLatin1(conditionOf(i))}});
    }
    const QJsonObject lists{{"conference_central_tool", central},
                            {"conference_right_tool", QJsonArray()}};
    const QString path = dir.filePath(QStringLiteral("toolbar.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(lists).toJson());
    return path;
}

void BM_BottomToolbarRefresh_Kivo(benchmark::State& state) {
    QTemporaryDir dir;
    KivoToolElementList::setConfigurationPath(writeConfiguration(dir));
    {
        sorvel_test::InRoomFixture world;
        world.setRoom(1, QStringLiteral("bench"));
        sorvel::inroom::mgr::TBottomToolbarUIMgr manager;
        std::unique_ptr<QWidget> video(
            manager.createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
        std::unique_ptr<QWidget> sharing(
            manager.createToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing));
        for (QWidget* page : {video.get(), sharing.get()}) {
            auto* central = page != nullptr
                                ? page->findChild<sorvel::inroom::ui::TRoomBottomCentralPage*>()
                                : nullptr;
            KivoToolElementList* list =
                central != nullptr ? central->currentToolElements() : nullptr;
            if (list == nullptr || list->elements().size() != kToolsPerPage) {
                state.SkipWithError("the pages do not hold the tools");
                return;
            }
        }
        // Asking for a living page refreshes every page.
        for (auto _ : state)
            benchmark::DoNotOptimize(
                manager.createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    }
    KivoToolElementList::setConfigurationPath(QString());
}
BENCHMARK(BM_BottomToolbarRefresh_Kivo);

void BM_BottomToolbarRefresh_Ref(benchmark::State& state) {
    const eval_arguments video = KivoEvalArgumentWrapper::getEvalArguments("purevideo", false);
    const eval_arguments sharing = KivoEvalArgumentWrapper::getEvalArguments("sharing", false);
    for (auto _ : state) {
        int holds = 0;
        for (const eval_arguments* arguments : {&video, &sharing}) {
            for (int i = 0; i < kToolsPerPage; ++i)
                holds += kivo_edu_interpreter_eval(conditionOf(i), arguments);
        }
        benchmark::DoNotOptimize(holds);
    }
}
BENCHMARK(BM_BottomToolbarRefresh_Ref);

}  // namespace

int main(int argc, char** argv) {
    return RunQtWidgetBenchmarks(argc, argv);
}
