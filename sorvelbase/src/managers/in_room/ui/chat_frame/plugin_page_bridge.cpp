/*
 * Builds the page addresses and scripts on the way out, and bounds, logs and parses page text on
 * the way in. readEnvelope() comes first and yields a map, from which envelopeType() takes the
 * type; both write their result only on success. The settings are one shared object that
 * getPluginPath() reads at each call, so a changed root applies to addresses built after it.
 */
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"

#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>

#include "common/log/preformatted_line.h"
#include "platform/sdk_engine/kivo_qt_json.h"

PluginPageSettings& plugin_page_settings::current() {
    static PluginPageSettings settings;
    return settings;
}

QString getPluginPath() {
    QString root = plugin_page_settings::current().root;
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

namespace plugin_bridge {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

// JavaScript engines before ES2019 end a line at these two characters even inside a string
// literal, which would break the script.
bool isLineBreakingInScript(QChar c) {
    return c == kLineSeparator || c == kParagraphSeparator;
}

QString hex4(ushort unit) {
    return QStringLiteral("\\u%1").arg(unit, 4, 16, QLatin1Char('0'));
}

}  // namespace

QString chatPageUrl(const QString& page, int webviewId) {
    return getPluginPath() + QStringLiteral("/plugin/%1/%1.html").arg(page) +
           QStringLiteral("?webview_id=%1&platform=%2").arg(webviewId).arg(kPlatform);
}

// One pass over the input, so a backslash added for an escape is not escaped again: it's becomes
// it\'s. Only the payload is escaped; path goes in as it is and must hold no quote or backslash.
QString textScript(const QString& path, const QString& payload) {
    QString escaped;
    escaped.reserve(payload.size() + 16);
    for (const QChar c : payload) {
        switch (c.unicode()) {
            case '\\':
                escaped += QLatin1String("\\\\");
                break;
            case '\'':
                escaped += QLatin1String("\\'");
                break;
            case '\r':
                escaped += QLatin1String("\\r");
                break;
            case '\n':
                escaped += QLatin1String("\\n");
                break;
            default:
                if (isLineBreakingInScript(c))
                    escaped += hex4(c.unicode());
                else
                    escaped += c;
        }
    }
    // Both values go in with one arg() call. Chained calls would also replace a "%2" that happens
    // to stand in the first value.
    return QStringLiteral("hallaJS.receiveOperateData('%1', '%2')").arg(path, escaped);
}

// The JSON becomes an expression in the script, so it must be complete and valid. The page still
// receives a string, because the script itself calls stringify on it.
QString valueScript(const QString& path, const QByteArray& json) {
    // JSON may hold the two separators raw inside its strings; as escapes
    // they mean the same and never end a script line.
    QString literal = QString::fromUtf8(json);
    literal.replace(QChar(kLineSeparator), hex4(kLineSeparator));
    literal.replace(QChar(kParagraphSeparator), hex4(kParagraphSeparator));
    return QStringLiteral("hallaJS.receiveOperateData('%1', window.JSON.stringify(%2))")
        .arg(path, literal);
}

QByteArray compactJson(const QVariantMap& map) {
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

QByteArray loggable(const QString& text) {
    // Every unit gives at least one byte: more units than the limit never
    // reach the log.
    QString escaped;
    const int units = qMin(text.size(), kMaxLoggedBytes + 1);
    for (int i = 0; i < units; ++i) {
        const QChar c = text.at(i);
        const ushort unit = c.unicode();
        if (unit < 0x20 || unit == 0x7f || isLineBreakingInScript(c))
            escaped += hex4(unit);
        else
            escaped += c;
    }
    const QByteArray out = escaped.toUtf8();
    if (out.size() <= kMaxLoggedBytes)
        return out;
    // If a three-byte character fills bytes 2047 to 2049, byte 2048 is a continuation byte; cut
    // steps back to 2047 and the whole character is dropped.
    int cut = kMaxLoggedBytes;
    // Back to the first byte of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(out.at(cut)) & 0xC0) == 0x80)
        --cut;
    return out.left(cut);
}

// The query still counts, so the same page with another webview_id is a different one. An invalid
// shown address matches nothing.
bool isSamePage(const QUrl& shown, const QUrl& loaded) {
    return shown.isValid() && shown.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments) ==
                                  loaded.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
}

bool readEnvelope(const char* tag, const QString& webJson, QVariantMap* envelope) {
    const QByteArray bytes = webJson.toUtf8();
    // The size is tested before parsing and before the full text is escaped for the log; exactly
    // kMaxCallbackBytes still passes.
    if (bytes.size() > kMaxCallbackBytes) {
        HALLA_WARN_LINE(tag, "page text of %d bytes refused: %s", bytes.size(),
                        loggable(webJson.left(64)).constData());
        return false;
    }
    const QByteArray logged = loggable(webJson);
    HALLA_LINE(tag, "%s", logged.constData());
    // Not Qt's reader as it is: it leaks on names a page repeats.
    const QJsonDocument document = KivoGateway::readJsonDocument(bytes);
    // False for an array such as [1] and also for the null document that stands for unreadable
    // text.
    if (!document.isObject()) {
        HALLA_WARN_LINE(tag, "can not parse web json:%s", logged.constData());
        return false;
    }
    *envelope = document.object().toVariantMap();
    return true;
}

bool envelopeType(const QVariantMap& envelope, int* type) {
    const auto it = envelope.constFind(QStringLiteral("type"));
    if (it == envelope.constEnd())
        return false;
    // Only JSON numbers count: a text "1000" is not a type.
    const int kind = it->userType();
    if (kind != QMetaType::Double && kind != QMetaType::LongLong && kind != QMetaType::Int &&
        kind != QMetaType::ULongLong)
        return false;
    const double value = it->toDouble();
    // 1000.0 is accepted as 1000, while 1000.5 and 3000000000 are refused. The tests come before
    // the cast, which is defined only for values that fit an int.
    if (!std::isfinite(value) || value != std::floor(value) || std::fabs(value) > 2147483647.0)
        return false;
    *type = static_cast<int>(value);
    return true;
}

}  // namespace plugin_bridge
