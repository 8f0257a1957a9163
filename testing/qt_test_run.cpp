/*
 * Prepares the environment, runs the tests inside one application and cleans up, in an order that
 * matters: the variables are set before the application is built, and the runtime folder is
 * removed only after it is destroyed.
 */
#include "testing/qt_test_run.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QString>

#include "testing/text_language.h"

namespace kivo {
namespace testing {
namespace {

// A private runtime folder keeps Qt quiet when none is set.
QString makePrivateRuntimeDir() {
    // An empty result means that no folder was made here, so the caller doesn't remove one that
    // was already set.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        return QString();
    }
    char pattern[] = "/tmp/kivo-test-runtime-XXXXXX";  // mkdtemp creates it 0700
    if (mkdtemp(pattern) == nullptr) {
        return QString();
    }
    // mkdtemp has replaced the X letters in place, so pattern now holds the real name.
    setenv("XDG_RUNTIME_DIR", pattern, 1);
    return QString::fromLocal8Bit(pattern);
}

}  // namespace

int RunQtTests(int argc,
               char** argv,
               const std::function<void()>& before_app,
               const std::function<void()>& before_quit,
               TextTables texts) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const QString runtime_dir = makePrivateRuntimeDir();
    if (before_app) {
        before_app();
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        if (texts == TextTables::kInstalled) {
            UseTextLanguage(DefaultTextLanguage());
        }
        result = RUN_ALL_TESTS();
        if (before_quit) {
            before_quit();
        }
        // This runs while the application still exists, also when no tables were installed.
        UseTextLanguage(QString());
    }
    if (!runtime_dir.isEmpty()) {
        QDir(runtime_dir).removeRecursively();
    }
    return result;
}

}  // namespace testing
}  // namespace kivo
