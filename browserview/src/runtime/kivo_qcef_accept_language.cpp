/*
 * Sends one language list in two forms: unchanged, weights included, as a request header, and
 * reduced to bare language names for the page's scripts. install creates both from the same
 * trimmed text, so they cannot drift apart.
 */
#include "runtime/kivo_qcef_accept_language.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

KivoQCefAcceptLanguage::KivoQCefAcceptLanguage(const QString& list, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), header_(list.toLatin1()) {}

void KivoQCefAcceptLanguage::install(QWebEnginePage* page, const QString& list) {
    const QString trimmed = list.trimmed();
    if (trimmed.isEmpty())
        return;
    // The page does not take ownership of an interceptor; making the page its parent is what
    // deletes it.
    page->setUrlRequestInterceptor(new KivoQCefAcceptLanguage(trimmed, page));
    page->scripts().insert(navigatorScript(trimmed));
}

void KivoQCefAcceptLanguage::interceptRequest(QWebEngineUrlRequestInfo& info) {
    info.setHttpHeader("Accept-Language", header_);
}

// "de-DE, en;q=0.8" becomes ["de-DE","en"]. The list enters the script as JSON, which is also a
// valid JavaScript array with quotes escaped. It is frozen because the getter hands out the same
// array each time.
QWebEngineScript KivoQCefAcceptLanguage::navigatorScript(const QString& list) {
    QJsonArray languages;
    for (const QString& item : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // "en;q=0.8" names the language "en".
        languages.append(item.section(QLatin1Char(';'), 0, 0).trimmed());
    }
    const QString json = QString::fromUtf8(QJsonDocument(languages).toJson(QJsonDocument::Compact));
    QWebEngineScript script;
    script.setName(QStringLiteral("kivo_qcef_languages"));
    script.setSourceCode(QStringLiteral("(function () {"
                                        "  var list = Object.freeze(%1);"
                                        "  var proto = Object.getPrototypeOf(navigator);"
                                        "  Object.defineProperty(proto, 'languages', {"
                                        "    get: function () { return list; }, configurable: true });"
                                        "  Object.defineProperty(proto, 'language', {"
                                        "    get: function () { return list[0]; }, configurable: true });"
                                        "})();")
                             .arg(json));
    // Runs before the page's own scripts can read the languages, and in their world: a prototype
    // changed in an isolated world would not be seen by them.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    return script;
}
