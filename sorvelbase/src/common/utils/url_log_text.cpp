/*
 * Rebuilds the query item by item on a copy of the URL: ?a=1&b=2 prints as ?a=***&b=***, with keys
 * readable and empty values left empty.
 */
#include "common/utils/url_log_text.h"

#include <QUrlQuery>

namespace sorvel {

QString urlTextForLog(const QUrl& url) {
    if (!url.hasQuery())
        return url.toString();
    QUrlQuery masked;
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyEncoded))
        masked.addQueryItem(item.first, item.second.isEmpty() ? QString() : QStringLiteral("***"));
    QUrl copy(url);
    copy.setQuery(masked);
    return copy.toString();
}

}  // namespace sorvel
