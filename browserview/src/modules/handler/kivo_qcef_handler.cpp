/*
 * Connects one runtime browser to the Qt side: callbacks from the runtime become signals, and
 * load, reload and script calls go to the browser held in browser_. OnAfterCreated sets that
 * pointer and clearBrowser empties it; while it is null, requests to the page are dropped. Script
 * messages enter through OnProcessMessageReceived, where decodeJsCall turns a page call into the
 * JSON object that JsCalled carries. The manager's shutdown signal also leads to clearBrowser.
 */
#include "modules/handler/kivo_qcef_handler.h"

#include <QJsonArray>
#include <QtDebug>

#include "manager/kivo_qcef_manager.h"
#include "manager/kivo_qcef_manager_p.h"
#include "runtime/kivo_qcef_browser.h"

KivoQCefHandler::KivoQCefHandler() : QObject(nullptr) {
    qRegisterMetaType<KivoQCef::CefErrorCode>("KivoQCef::CefErrorCode");
    // The direct connection makes clearBrowser run inside the manager's emit, before shutdown
    // deletes the profile. A queued one would run too late.
    connect(KivoQCefManager::instance(), &KivoQCefManager::cefBeginShutdown, this,
            &KivoQCefHandler::clearBrowser, Qt::DirectConnection);
}

KivoQCefHandler::~KivoQCefHandler() {
    clearBrowser();
}

void KivoQCefHandler::load(const QUrl& url) {
    if (browser_) {
        browser_->LoadURL(url.toString());
    }
}

void KivoQCefHandler::reload() {
    if (browser_) {
        browser_->Reload();
    }
}

// Returns false without a browser, so the caller can tell that the script was not passed on.
bool KivoQCefHandler::runJavaScriptSource(const QString& code) {
    if (!browser_) {
        return false;
    }
    return browser_->ExecuteJavaScript(code, browser_->mainFrameUrl(), 0);
}

void KivoQCefHandler::setTrustedOrigin(const QUrl& origin) {
    // Kept even when no browser exists yet; OnAfterCreated hands it to the new one.
    trustedOrigin_ = origin;
    if (browser_) {
        browser_->setOwnerOrigin(origin);
    }
}

void KivoQCefHandler::clearBrowser() {
    if (browser_) {
        QPointer<KivoQCefBrowser> browser = browser_;
        // Emptied before the calls below, so a nested clearBrowser finds null and does not close
        // the same browser twice.
        browser_.clear();
        browser->StopLoad();
        browser->CloseBrowser(true);
    }
}

// Expects id, function name and argument list, in that order. Only booleans, numbers and strings
// are kept: ["7", "open", [1, null, "x"]] gives id "7", function "open" and args [1, "x"]. An id
// or name that is not a string becomes an empty string. When false is returned, call is left
// untouched.
bool KivoQCefHandler::decodeJsCall(const QJsonArray& args, QJsonObject* call) {
    if (args.size() < 3 || !args.at(2).isArray()) {
        return false;
    }
    QJsonArray callArgs;
    for (const QJsonValue& value : args.at(2).toArray()) {
        if (value.isBool() || value.isDouble() || value.isString()) {
            callArgs.append(value);
        }
    }
    (*call)[KivoQCef::kJsonKeyId] = args.at(0).toString();
    (*call)[KivoQCef::kJsonKeyFunc] = args.at(1).toString();
    (*call)[KivoQCef::kJsonKeyArgs] = callArgs;
    return true;
}

bool KivoQCefHandler::OnProcessMessageReceived(KivoQCefBrowser*,
                                               const QString& name,
                                               const QJsonArray& args) {
    if (name == QLatin1String("V8JsCall")) {
        QJsonObject call;
        if (decodeJsCall(args, &call)) {
            emit JsCalled(call);
        } else {
            qWarning() << "V8JsCall without an argument list dropped";
        }
    } else if (name == QLatin1String("MetaObjectsAddedFinished")) {
        // An empty args is harmless here: at(0) then yields an undefined value, and the signal
        // carries an empty string.
        emit registerObjectFinished(args.at(0).toString());
    }
    return false;
}

bool KivoQCefHandler::RunContextMenu(KivoQCefBrowser*,
                                     KivoQCefRefPtr<KivoQCefContextMenuParams>,
                                     KivoQCefRefPtr<KivoQCefMenuModel>) {
    return !menuEnabled_;
}

bool KivoQCefHandler::OnBeforePopup(KivoQCefBrowser* browser, const QString& targetUrl) {
    if (browser) {
        // The popup's target replaces the page in the same browser, so no second browser needs
        // tracking here.
        browser->LoadURL(targetUrl);
    }
    return true;
}

void KivoQCefHandler::OnAfterCreated(KivoQCefBrowser* browser) {
    if (!browser) {
        return;
    }
    // An abandoned handler closes the late browser at once, without storing, counting or
    // announcing it.
    if (abandoned_) {
        browser->CloseBrowser(true);
        return;
    }
    browser_ = browser;
    browser->setOwnerOrigin(trustedOrigin_);
    KivoQCefManagerPrivate::get()->addBrowser();
    // Emitted last, so slots can already call load or run scripts, with the owner origin set and
    // the browser counted.
    emit browserCreated(static_cast<WId>(browser->GetIdentifier()));
}

bool KivoQCefHandler::DoClose(KivoQCefBrowser*) {
    return false;
}

void KivoQCefHandler::OnBeforeClose(KivoQCefBrowser* browser) {
    // Ignores a browser other than the held one, and any close reported after browser_ was
    // emptied.
    if (!browser_ || browser_ != browser) {
        return;
    }
    // Sent while the browser is still held, because its identifier is read here.
    emit browserClose(static_cast<WId>(browser->GetIdentifier()));
    clearBrowser();
    KivoQCefManagerPrivate::get()->removeBrowser();
}

void KivoQCefHandler::OnLoadStart(KivoQCefBrowser*) {
    emit loadStart();
}

void KivoQCefHandler::OnLoadEnd(KivoQCefBrowser*, int) {
    emit loadEnd();
}

void KivoQCefHandler::OnLoadError(KivoQCefBrowser*,
                                  int errorCode,
                                  const QString&,
                                  const QString& failedUrl) {
    // The cast does no lookup, so a number the enum does not list reaches the slots unchanged.
    emit loadError(static_cast<KivoQCef::CefErrorCode>(errorCode), failedUrl);
}

void KivoQCefHandler::OnTakeFocus(KivoQCefBrowser*, bool) {
    emit loseFocused();
}

bool KivoQCefHandler::OnSetFocus(KivoQCefBrowser*) {
    return false;
}

void KivoQCefHandler::OnGotFocus(KivoQCefBrowser*) {
    emit focusObtained();
}

bool KivoQCefHandler::OnPreKeyEvent(KivoQCefBrowser*, const KivoQCefKeyEvent&) {
    return false;
}

bool KivoQCefHandler::OnKeyEvent(KivoQCefBrowser* browser, const KivoQCefKeyEvent& event) {
    // The modifiers must equal the command flag exactly, so adding Shift rules the shortcut out.
    // Other event types are ignored, which keeps one key press from running its command twice.
    if (!browser || event.type != KEYEVENT_RAWKEYDOWN ||
        event.modifiers != EVENTFLAG_COMMAND_DOWN) {
        return false;
    }
    qDebug() << event.character;
    switch (event.character) {
        case u'a':
            browser->runFrameCommand(KivoQCefBrowser::FrameCommand::SelectAll);
            break;
        case u'c':
            browser->runFrameCommand(KivoQCefBrowser::FrameCommand::Copy);
            break;
        case u'v':
            browser->runFrameCommand(KivoQCefBrowser::FrameCommand::Paste);
            break;
        case u'x':
            browser->runFrameCommand(KivoQCefBrowser::FrameCommand::Cut);
            break;
        default:
            break;
    }
    // False is returned even after a command was run.
    return false;
}

bool KivoQCefHandler::OnConsoleMessage(KivoQCefBrowser*,
                                       int,
                                       const QString& message,
                                       const QString& source,
                                       int line) {
    if (autoOutputConsoleMessage_) {
        qDebug() << "[网页控制台输出]消息内容:" << message << ", 源码路径:" << source
                 << ", 行号:" << line;
    }
    // Emitted whatever autoOutputConsoleMessage_ says; that flag governs only the debug print.
    emit consoleMessageOutput(message, source, line);
    return true;
}

void KivoQCefHandler::OnRenderViewReady(KivoQCefBrowser*) {
    emit renderProcessReady();
}

void KivoQCefHandler::OnRenderProcessTerminated(KivoQCefBrowser*, int status) {
    emit renderProcessTerminated(status);
}
