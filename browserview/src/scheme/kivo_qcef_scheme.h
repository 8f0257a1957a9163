// The "qrc" scheme: qrc:///path serves the Qt resource ":/path" (query and
// fragment ignored, percent escapes decoded, GET only; a missing or empty
// resource fails the request and logs "QResource '%s' not found or is empty";
// the MIME type is Qt's name for the file).
//
// Qt WebEngine serves this scheme itself with exactly these rules and refuses
// any handler of ours for it, so registration only makes sure the profile
// has no conflicting handler. Main thread.
#pragma once

#include "kivo_qcef_export.h"

class QWebEngineProfile;

namespace KivoQCefScheme {

KIVO_QCEF_API extern const char kQrcScheme[];

// Returns true when `profile` serves the "qrc" scheme.
KIVO_QCEF_API bool registerSchemeHandlers(QWebEngineProfile* profile);

}  // namespace KivoQCefScheme
