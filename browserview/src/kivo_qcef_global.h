// Names shared by the browser view's classes and its page bridge.
#pragma once

#include <QMetaType>

#include "kivo_qcef_export.h"

namespace KivoQCef {

// Keys of the page-call JSON object {"id", "function", "args"}.
KIVO_QCEF_API extern const char kJsonKeyId[];
KIVO_QCEF_API extern const char kJsonKeyFunc[];
KIVO_QCEF_API extern const char kJsonKeyArgs[];

// The runtime's network error codes, passed on unchanged (only the few the
// runtime reports here are named).
enum CefErrorCode : int {
    ERR_NONE = 0,
    ERR_FAILED = -2,
    ERR_ABORTED = -3,
};

}  // namespace KivoQCef

Q_DECLARE_METATYPE(KivoQCef::CefErrorCode)
