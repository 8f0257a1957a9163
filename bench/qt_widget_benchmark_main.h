// The main of a benchmark program that needs widgets: a Qt application on
// the offscreen platform unless QT_QPA_PLATFORM names another.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

inline int RunQtWidgetBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
