// GoogleTest main for the browser view: the runtime's display settings, one
// QApplication, and the runtime ended before the application goes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QString>

#include "manager/kivo_qcef_manager.h"

namespace {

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
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // Pages render without a display only with the software scene graph.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
        setenv("QT_QUICK_BACKEND", "software", 1);
    }
    const QString runtime_dir = makePrivateRuntimeDir();
    Q_INIT_RESOURCE(test_pages);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
        KivoQCefManager::instance()->shutdownCef();
    }
    if (!runtime_dir.isEmpty()) {
        QDir(runtime_dir).removeRecursively();
    }
    return result;
}
