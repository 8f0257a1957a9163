// Which pages may reach the host: the objects published through the page
// bridge and the media devices. Trusted are pages of the program's own
// resources ("qrc"), https pages of the configured plug-in hosts, and pages of
// the one origin that a view's owner named for what it loads. Everything else
// (other sites, local files, data and blank pages) is not.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "kivo_qcef_export.h"

namespace KivoQCefOrigin {

// "scheme://host:port" of a URL with a host, the port written out also when it
// is the scheme's default; empty for a URL without a host.
KIVO_QCEF_API QString of(const QUrl& url);

// `pluginHosts`: host names, compared without case; `ownerOrigin`: any URL of
// the owner's origin, or empty for none.
KIVO_QCEF_API bool isTrusted(const QUrl& pageUrl,
                             const QStringList& pluginHosts,
                             const QUrl& ownerOrigin);

// What a log line may show of an untrusted page: its origin, or its scheme
// when it has no host.
KIVO_QCEF_API QString forLog(const QUrl& url);

}  // namespace KivoQCefOrigin
