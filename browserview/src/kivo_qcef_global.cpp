/*
 * Turns an error name into its code through a hash filled from the macro list that also defines
 * the enum.
 */
#include "kivo_qcef_global.h"

#include <QHash>
#include <QRegularExpression>

namespace KivoQCef {

const char kJsonKeyId[] = "id";
const char kJsonKeyFunc[] = "function";
const char kJsonKeyArgs[] = "args";

CefErrorCode errorCodeForName(const QString& name) {
    static const QHash<QString, CefErrorCode> codes = [] {
        QHash<QString, CefErrorCode> table;
#define KIVO_QCEF_NET_ERROR(name, code) table.insert(QStringLiteral("ERR_" #name), ERR_##name);
#include "kivo_qcef_net_errors.h"
#undef KIVO_QCEF_NET_ERROR
        return table;
    }();
    static const QRegularExpression httpError(QStringLiteral("^HTTP ERROR [1-5][0-9][0-9]$"));
    // Tried before the table: "HTTP ERROR 404" matches here, while "HTTP ERROR 600" does not and
    // ends as ERR_FAILED.
    if (httpError.match(name).hasMatch())
        return ERR_HTTP_RESPONSE_CODE_FAILURE;
    return codes.value(name, ERR_FAILED);
}

}  // namespace KivoQCef
