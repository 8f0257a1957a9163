#include "resources/demo_resources.h"

#include <QtGlobal>

static void initDemoTranslations() {
    Q_INIT_RESOURCE(demo_translations);
    Q_INIT_RESOURCE(demo);
}

namespace kivo_halla_demo {

void initDemoResources() {
    static const bool done = [] {
        initDemoTranslations();
        return true;
    }();
    (void)done;
}

QString demoTranslationFile(const QString& language) {
    return QStringLiteral(":/resource/locale/class/halla_%1.qm").arg(language);
}

}  // namespace kivo_halla_demo
