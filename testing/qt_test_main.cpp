// GoogleTest main for Qt tests: an offscreen QApplication around RUN_ALL_TESTS.
#include "testing/qt_test_run.h"

int main(int argc, char** argv) {
    return kivo::testing::RunQtTests(argc, argv);
}
