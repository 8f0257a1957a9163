// Registers the demo's compiled resources (translations); they live in a
// static library, so the program and the tests ask for them once.
#pragma once

#include <QString>

namespace kivo_halla_demo {

void initDemoResources();

// The demo's translation file in `language` ("zh_CN", "en", ...), among the
// resources; the program loads the simplified-Chinese one.
QString demoTranslationFile(const QString& language);

}  // namespace kivo_halla_demo
