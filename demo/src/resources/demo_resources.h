// Registers the demo's compiled resources (translations); they live in a
// static library, so the program and the tests ask for them once.
#pragma once

#include <QString>

namespace kivo_halla_demo {

void initDemoResources();

// The demo's translation file in `language` ("zh_CN", "en", ...), among the
// resources.
QString demoTranslationFile(const QString& language);

// Fills the demo's text table in `language`, replacing the translation an
// earlier call installed. False, with the table as it was, when the
// resources hold no file for it.
bool installDemoTranslation(const QString& language);

}  // namespace kivo_halla_demo
