/*
 * Builds the script that carries a message into a page, makes page text fit for the log, and
 * compares two page addresses. The functions keep no state, so their results depend on the
 * arguments alone.
 */
#include "managers/in_room/ui/teaching_tool_plugin/teaching_tool_page_messages.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace page_messages {

namespace {

// Works one character at a time, so a backslash it adds is not escaped again: it's comes out as
// it\'s. U+2028 and U+2029 end a line in older JavaScript and would break the literal.
QString quoted(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\': out += QLatin1String("\\\\"); break;
            case '\'': out += QLatin1String("\\'"); break;
            case '\r': out += QLatin1String("\\r"); break;
            case '\n': out += QLatin1String("\\n"); break;
            case 0x2028: out += QLatin1String("\\u2028"); break;
            case 0x2029: out += QLatin1String("\\u2029"); break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

QString textMessage(const QString& path, const QString& payload) {
    // Passing both texts in one arg call fills the markers in a single pass; with chained calls a
    // %2 inside the path would be replaced too.
    return QStringLiteral("hallaJS.receiveOperateData('%1', '%2')").arg(quoted(path), quoted(payload));
}

QString forLog(const QString& text) {
    // The cut comes before the escaping, so the result can exceed the limit: one control character
    // becomes six.
    const QStringRef head = text.leftRef(kMaxLoggedChars);
    QString out;
    out.reserve(head.size() + 16);
    for (const QChar c : head) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (text.size() > kMaxLoggedChars)
        out += QStringLiteral("...(%1 characters)").arg(text.size());
    return out;
}

bool showsPage(const QUrl& current, const QUrl& loaded) {
    if (!current.isValid() || !loaded.isValid())
        return false;
    // "qrc:///a" and "qrc:/a" name the same page.
    const auto form = QUrl::RemoveFragment | QUrl::NormalizePathSegments;
    return current.scheme().compare(loaded.scheme(), Qt::CaseInsensitive) == 0 &&
           current.host().compare(loaded.host(), Qt::CaseInsensitive) == 0 &&
           current.port() == loaded.port() && current.adjusted(form).path() == loaded.adjusted(form).path() &&
           current.query(QUrl::FullyDecoded) == loaded.query(QUrl::FullyDecoded);
}

}  // namespace page_messages
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
