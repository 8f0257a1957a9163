// What every manager of an HTML plug-in page shares: where the pages lie,
// the two script forms that reach a page's `hallaJS.receiveOperateData`,
// and the checks on what a page sends back through `hallaNative`.
//
// A page's text is outside input: it is read only up to kMaxCallbackBytes,
// must be one JSON object, and is logged escaped and cut to kMaxLoggedBytes.
// Main thread (the settings are read there too).
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// The pages' root, in one place: a setting so that a build may serve them
// from elsewhere.
struct PluginPageSettings {
    // No trailing slash; the pages lie under "<root>/plugin/...".
    QString root = QStringLiteral("qrc:///SorvelBaseResources");
};

namespace plugin_page_settings {

PluginPageSettings& current();

}  // namespace plugin_page_settings

// The plug-in root as URL text, without a trailing slash.
QString getPluginPath();

namespace plugin_bridge {

constexpr int kMaxCallbackBytes = 1 << 20;
constexpr int kMaxLoggedBytes = 2048;
// The desktop platform's number in the chat pages' URLs.
constexpr int kPlatform = 2;

// getPluginPath() + "/plugin/<page>/<page>.html?webview_id=<id>&platform=2".
QString chatPageUrl(const QString& page, int webviewId);

// "hallaJS.receiveOperateData('<path>', '<payload>')": the payload written
// as the content of a single-quoted string, so the page receives it
// unchanged whatever quotes, backslashes or line breaks it holds.
QString textScript(const QString& path, const QString& payload);
// "hallaJS.receiveOperateData('<path>', window.JSON.stringify(<json>))":
// `json` is compact JSON text placed in the script as a literal.
QString valueScript(const QString& path, const QByteArray& json);
// A map as compact JSON text.
QByteArray compactJson(const QVariantMap& map);

// `text` fit for a log line: control characters (and the Unicode line and
// paragraph separators) written as escapes, then cut to kMaxLoggedBytes of
// UTF-8 at a character boundary.
QByteArray loggable(const QString& text);

// Whether `shown` is the page at `loaded` (fragment aside).
bool isSamePage(const QUrl& shown, const QUrl& loaded);

// Logs the received text (info, loggable) under `tag` and reads it as one
// JSON object into `envelope`. A text above kMaxCallbackBytes, not JSON, or
// not an object is refused with a warning.
bool readEnvelope(const char* tag, const QString& webJson, QVariantMap* envelope);

// The envelope's "type" when it is a JSON number; false otherwise.
bool envelopeType(const QVariantMap& envelope, int* type);

}  // namespace plugin_bridge
