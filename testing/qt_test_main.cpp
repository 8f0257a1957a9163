// GoogleTest main for Qt tests: an offscreen QApplication around RUN_ALL_TESTS.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QString>

namespace {

// A private runtime folder keeps Qt quiet when none is set; removed at exit.
QString makePrivateRuntimeDir() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        return QString();
    }
    char pattern[] = "/tmp/kivo-test-runtime-XXXXXX";  // mkdtemp creates it 0700
    if (mkdtemp(pattern) == nullptr) {
        return QString();
    }
    setenv("XDG_RUNTIME_DIR", pattern, 1);
    return QString::fromLocal8Bit(pattern);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this at build time, where no display may exist.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const QString runtime_dir = makePrivateRuntimeDir();
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (!runtime_dir.isEmpty()) {
        QDir(runtime_dir).removeRecursively();
    }
    return result;
}
