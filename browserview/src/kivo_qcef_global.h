// Names shared by the browser view's classes and its page bridge.
#pragma once

#include <QMetaType>
#include <QString>

#include "kivo_qcef_export.h"

namespace KivoQCef {

// Keys of the page-call JSON object {"id", "function", "args"}.
KIVO_QCEF_API extern const char kJsonKeyId[];
KIVO_QCEF_API extern const char kJsonKeyFunc[];
KIVO_QCEF_API extern const char kJsonKeyArgs[];

// The runtime's network error codes, passed on unchanged.
enum CefErrorCode : int {
    ERR_NONE = 0,
#define KIVO_QCEF_NET_ERROR(name, code) ERR_##name = code,
#include "kivo_qcef_net_errors.h"
#undef KIVO_QCEF_NET_ERROR
};

// The code of an error name as the runtime's error page shows it:
// "ERR_CONNECTION_REFUSED" is ERR_CONNECTION_REFUSED, "HTTP ERROR 404" (a
// failing HTTP status without a page of its own) ERR_HTTP_RESPONSE_CODE_FAILURE,
// anything else ERR_FAILED.
KIVO_QCEF_API CefErrorCode errorCodeForName(const QString& name);

}  // namespace KivoQCef

Q_DECLARE_METATYPE(KivoQCef::CefErrorCode)
