/*
 * Builds the script injected into main-frame documents and filters what the page sends back.
 * postMessage() passes a message on as messageFromPage only when acceptFromPage() allows its name,
 * argument shapes and size; a refused one is logged and dropped.
 */
#include "runtime/kivo_qcef_page_bridge.h"

#include <QFile>
#include <QJsonDocument>
#include <QWebEngineScript>
#include <QtDebug>

const char KivoQCefPageBridge::kChannelName[] = "kivoQCefBridge";
const char KivoQCefPageBridge::kRenderViewReady[] = "RenderViewReady";

namespace {

QByteArray readResource(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "bridge resource missing" << name;
        return QByteArray();
    }
    return file.readAll();
}

}  // namespace

KivoQCefPageBridge::KivoQCefPageBridge(QObject* parent) : QObject(parent) {
    setObjectName(kChannelName);
}

QWebEngineScript KivoQCefPageBridge::pageScript() {
    // Assembled once per process, on the first call; a resource that can't be read counts as empty
    // text, and that result is kept too.
    static const QString source = [] {
        QString body = QString::fromUtf8(readResource(":/kivoqcef/page_bridge.js"));
        // The channel library stays local to the script's scope.
        body.replace("/*QWEBCHANNEL*/",
                     QString::fromUtf8(readResource(":/qtwebchannel/qwebchannel.js")));
        return body;
    }();
    QWebEngineScript script;
    script.setName(QStringLiteral("kivo_qcef_page_bridge"));
    script.setSourceCode(source);
    // The script has to run before the page's own scripts and in their world, or they would not
    // find the objects it installs.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

bool KivoQCefPageBridge::acceptFromPage(const QString& name, const QJsonArray& args) {
    if (args.size() > kMaxArguments) {
        return false;
    }
    if (name == QLatin1String("V8JsCall")) {
        // The inner list has its own limit: three arguments with 65 entries in the third are
        // refused, although the outer count passes.
        if (args.size() < 3 || !args.at(0).isString() || !args.at(1).isString() ||
            !args.at(2).isArray() || args.at(2).toArray().size() > kMaxArguments) {
            return false;
        }
    } else if (name == QLatin1String("MetaObjectsAddedFinished")) {
        if (args.isEmpty() || !args.at(0).isString()) {
            return false;
        }
    } else if (name != QLatin1String(kRenderViewReady)) {
        return false;
    }
    // Counts UTF-8 bytes, not characters: 1048576 pass, one more is refused.
    return QJsonDocument(args).toJson(QJsonDocument::Compact).size() <= kMaxMessageBytes;
}

void KivoQCefPageBridge::postMessage(const QString& name, const QJsonArray& args) {
    if (!acceptFromPage(name, args)) {
        qWarning() << "page message refused:" << name.left(64);
        return;
    }
    emit messageFromPage(name, args);
}
