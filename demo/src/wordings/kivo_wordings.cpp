/*
 * One key list, expanded twice, defines the members and then fills them; a key without a
 * translation yields its own name.
 */
#include "wordings/kivo_wordings.h"

#include <QCoreApplication>

namespace kivo_halla_demo {

#define KIVO_DEMO_WORDING(key) QString KivoWordings::m_##key;
#include "wordings/kivo_wordings_keys.inc"
#undef KIVO_DEMO_WORDING

void KivoWordings::translate() {
#define KIVO_DEMO_WORDING(key) m_##key = QCoreApplication::translate("halla", #key);
#include "wordings/kivo_wordings_keys.inc"
#undef KIVO_DEMO_WORDING
}

}  // namespace kivo_halla_demo
