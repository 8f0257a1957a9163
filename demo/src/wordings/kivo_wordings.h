// The demo's own table of texts: one static member per key (m_ + key),
// empty until translate() fills it from the installed translation
// (context "halla"). Written once on the main thread before the event loop.
// The in-room library has its own table of the same name, hence the namespace.
#pragma once

#include <QString>

namespace kivo_halla_demo {

class KivoWordings {
  public:
#define KIVO_DEMO_WORDING(key) static QString m_##key;
#include "wordings/kivo_wordings_keys.inc"
#undef KIVO_DEMO_WORDING

    static void translate();
};

}  // namespace kivo_halla_demo
