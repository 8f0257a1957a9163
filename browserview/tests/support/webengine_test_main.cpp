// GoogleTest main for the browser view: the runtime's display settings, one
// QApplication, the runtime's environment written before the first test, and
// the runtime ended before the application goes.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "manager/kivo_qcef_manager.h"
#include "runtime/kivo_qcef_resource_handler.h"
#include "testing/qt_test_run.h"

static void initTestPages() {
    Q_INIT_RESOURCE(test_pages);
}

namespace {

// The programs start the runtime late, as the whiteboard engine does at its
// init, when the engine stand-in's device scan already reads ALSA's variables
// on its own thread. Written here, before any test starts a thread, the
// runtime's variables exist by then and its start only replaces values:
// adding one makes setenv move the variable array and free the old one under
// that getenv. The library entry prepares it first thing the same way.
class PreparedRuntimeEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        KivoQCefManager::instance()->prepareEnvironment(KivoQCefManager::InitSettings());
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::AddGlobalTestEnvironment(new PreparedRuntimeEnvironment);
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
