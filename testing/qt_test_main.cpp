// GoogleTest main for Qt tests: an offscreen QApplication around RUN_ALL_TESTS.
#include <stdlib.h>

#include <QtGlobal>

#include "testing/qt_test_run.h"
#include "testing/xorg_dummy.h"

int main(int argc, char** argv) {
    return kivo::testing::RunQtTests(argc, argv, [] {
        // The room starts the whiteboard library's browser runtime at its
        // attend; its views render without a display only with the software
        // scene graph.
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
            setenv("QT_QUICK_BACKEND", "software", 1);
        kivo::testing::XorgDummy::StartIfWanted();
    });
}
