// The demo's own text table in its test programs: the file the program
// installs, read again into the demo's KivoWordings.
#include "resources/demo_resources.h"
#include "testing/text_language.h"
#include "wordings/kivo_wordings.h"

namespace {

QStringList demoFiles(const QString& language) {
    kivo_halla_demo::initDemoResources();
    return {kivo_halla_demo::demoTranslationFile(language)};
}

const bool registered = kivo::testing::RegisterTextTable(
    {demoFiles, [] { kivo_halla_demo::KivoWordings::translate(); }});

}  // namespace
