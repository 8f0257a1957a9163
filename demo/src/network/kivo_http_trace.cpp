/*
 * Defines the trace category, which lets through warnings and above by default, and prepares JSON
 * texts and URLs for it.
 */
#include "network/kivo_http_trace.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(kivoHttpTrace, "halla.demo.http", QtWarningMsg)

QByteArray kivoMaskSecrets(const QByteArray& json) {
    static const QRegularExpression secret(
        QStringLiteral("(\"(?:sign|sdk_token)\"\\s*:\\s*\")([^\"]{0,4})[^\"]*\""));
    QString text = QString::fromUtf8(json);
    text.replace(secret, QStringLiteral("\\1\\2***\""));
    return text.toUtf8();
}

QString kivoUrlForTrace(const QUrl& url) {
    // A user name or password in the address is removed too.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}
