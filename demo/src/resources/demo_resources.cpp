/*
 * Registers the compiled resources once and swaps the active translation, loading the new one
 * before the old one is dropped, so a language without a file changes nothing.
 */
#include "resources/demo_resources.h"

#include <QCoreApplication>
#include <QTranslator>
#include <QtGlobal>

#include "wordings/kivo_wordings.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and cannot be
// used inside one.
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

bool installDemoTranslation(const QString& language) {
    initDemoResources();
    static QTranslator* installed = nullptr;
    auto* translator = new QTranslator;
    if (!translator->load(demoTranslationFile(language))) {
        delete translator;
        return false;
    }
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = translator;
    QCoreApplication::installTranslator(translator);
    // Must follow installTranslator, since the table is filled through the translator now
    // installed.
    KivoWordings::translate();
    return true;
}

}  // namespace kivo_halla_demo
