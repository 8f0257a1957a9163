/*
 * Reduces URLs to comparable origin strings and decides from them, the scheme and the host list
 * whether a page may reach the host.
 */
#include "runtime/kivo_qcef_origin.h"

namespace {

int defaultPort(const QString& scheme) {
    if (scheme == QLatin1String("https"))
        return 443;
    if (scheme == QLatin1String("http"))
        return 80;
    return -1;
}

}  // namespace

namespace KivoQCefOrigin {

QString of(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    const QString scheme = url.scheme();
    return QStringLiteral("%1://%2:%3")
        .arg(scheme, url.host(QUrl::FullyEncoded))
        .arg(url.port(defaultPort(scheme)));
}

bool isTrusted(const QUrl& pageUrl, const QStringList& pluginHosts, const QUrl& ownerOrigin) {
    if (!pageUrl.isValid())
        return false;
    if (pageUrl.scheme() == QLatin1String("qrc"))
        return true;
    // The host list counts for https only; the same host over http can still match the owner's
    // origin below.
    if (pageUrl.scheme() == QLatin1String("https") &&
        pluginHosts.contains(pageUrl.host(), Qt::CaseInsensitive)) {
        return true;
    }
    // Two URLs without a host both give an empty origin, so an empty one must not count as a
    // match.
    const QString page = of(pageUrl);
    return !page.isEmpty() && page == of(ownerOrigin);
}

QString forLog(const QUrl& url) {
    const QString origin = of(url);
    return origin.isEmpty() ? url.scheme() + QLatin1Char(':') : origin;
}

}  // namespace KivoQCefOrigin
