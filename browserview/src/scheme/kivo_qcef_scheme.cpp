#include "scheme/kivo_qcef_scheme.h"

#include <QWebEngineProfile>

namespace KivoQCefScheme {

const char kQrcScheme[] = "qrc";

bool registerSchemeHandlers(QWebEngineProfile* profile) {
    if (!profile) {
        return false;
    }
    // The runtime's own handler serves the scheme on every profile.
    return profile->urlSchemeHandler(kQrcScheme) != nullptr;
}

}  // namespace KivoQCefScheme
