// GoogleTest main for the browser view: the runtime's display settings, one
// QApplication, and the runtime ended before the application goes.
#include <stdlib.h>

#include <QCoreApplication>

#include "manager/kivo_qcef_manager.h"
#include "runtime/kivo_qcef_resource_handler.h"
#include "testing/qt_test_run.h"

static void initTestPages() {
    Q_INIT_RESOURCE(test_pages);
}

int main(int argc, char** argv) {
    return kivo::testing::RunQtTests(
        argc, argv,
        [] {
            // Pages render without a display only with the software scene graph.
            if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
                setenv("QT_QUICK_BACKEND", "software", 1);
            }
            initTestPages();
            // A scheme of our own, served by our resource handlers in tests.
            KivoQCefDeclareScheme(QStringLiteral("kivoqrc"));
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        },
        [] { KivoQCefManager::instance()->shutdownCef(); });
}
