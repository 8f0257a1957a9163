// The main of a benchmark program that needs widgets: a Qt application on
// the offscreen platform unless QT_QPA_PLATFORM names another.
#pragma once

#include <QApplication>

#include "qt_benchmark_main.h"

inline int RunQtWidgetBenchmarks(int argc, char** argv) {
    return RunQtBenchmarks<QApplication>(argc, argv);
}
