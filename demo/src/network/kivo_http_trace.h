// Development traces of the HTTP layer: off unless the category
// "halla.demo.http" is enabled. Secrets never reach them in clear.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(kivoHttpTrace)

// "sign" and "sdk_token" values of a JSON text cut to 4 characters + "***".
QByteArray kivoMaskSecrets(const QByteArray& json);
// The URL without its query (which may carry parameters).
QString kivoUrlForTrace(const QUrl& url);
