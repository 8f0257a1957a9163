#include "docsview/sdk/kivo_docs_version.h"

namespace KIVO {

const char* KivoDocsVersion() {
    return "1.0.0";
}

}  // namespace KIVO
