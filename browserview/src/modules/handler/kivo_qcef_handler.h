// The client of one browser: holds the browser once it exists, turns the
// runtime's callbacks into Qt signals, applies the browser policies (no popup
// windows, editing shortcuts, console copy, context menu switch) and decodes
// the page's process messages. A QObject without parent whose lifetime is its
// reference count (the browser and the view each hold one). Main thread.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "kivo_qcef_export.h"
#include "kivo_qcef_global.h"
#include "runtime/kivo_qcef_browser.h"
#include "runtime/kivo_qcef_client.h"

class KIVO_QCEF_API KivoQCefHandler : public QObject, public KivoQCefClient {
    Q_OBJECT
  public:
    KivoQCefHandler();

    void load(const QUrl& url);
    void reload();
    bool runJavaScriptSource(const QString& code);
    void clearBrowser();
    // The view is gone: a browser that arrives from now on is closed at once.
    void abandon() { abandoned_ = true; }

    KivoQCefBrowser* browser() const { return browser_; }
    bool autoOutputConsoleMessage() const { return autoOutputConsoleMessage_; }
    void setAutoOutputConsoleMessage(bool on) { autoOutputConsoleMessage_ = on; }
    bool menuEnabled() const { return menuEnabled_; }
    void setMenuEnabled(bool on) { menuEnabled_ = on; }
    // Handed to the browser now and to every browser that arrives later.
    void setTrustedOrigin(const QUrl& origin);

    // Turns a "V8JsCall" argument list into {"id", "function", "args"}; false
    // when the list has no argument list at index 2.
    static bool decodeJsCall(const QJsonArray& args, QJsonObject* call);

    // KivoQCefClient
    bool OnProcessMessageReceived(KivoQCefBrowser* browser,
                                  const QString& name,
                                  const QJsonArray& args) override;
    bool RunContextMenu(KivoQCefBrowser* browser,
                        KivoQCefRefPtr<KivoQCefContextMenuParams> params,
                        KivoQCefRefPtr<KivoQCefMenuModel> model) override;
    bool OnBeforePopup(KivoQCefBrowser* browser, const QString& targetUrl) override;
    void OnAfterCreated(KivoQCefBrowser* browser) override;
    bool DoClose(KivoQCefBrowser* browser) override;
    void OnBeforeClose(KivoQCefBrowser* browser) override;
    void OnLoadStart(KivoQCefBrowser* browser) override;
    void OnLoadEnd(KivoQCefBrowser* browser, int httpStatusCode) override;
    void OnLoadError(KivoQCefBrowser* browser,
                     int errorCode,
                     const QString& errorText,
                     const QString& failedUrl) override;
    void OnTakeFocus(KivoQCefBrowser* browser, bool next) override;
    bool OnSetFocus(KivoQCefBrowser* browser) override;
    void OnGotFocus(KivoQCefBrowser* browser) override;
    bool OnPreKeyEvent(KivoQCefBrowser* browser, const KivoQCefKeyEvent& event) override;
    bool OnKeyEvent(KivoQCefBrowser* browser, const KivoQCefKeyEvent& event) override;
    bool OnConsoleMessage(KivoQCefBrowser* browser,
                          int level,
                          const QString& message,
                          const QString& source,
                          int line) override;
    void OnRenderViewReady(KivoQCefBrowser* browser) override;
    void OnRenderProcessTerminated(KivoQCefBrowser* browser, int status) override;

  signals:
    // The WId carries the browser's identifier: the runtime's page has no
    // native window of its own.
    void browserCreated(WId browserId);
    void browserClose(WId browserId);
    void JsCalled(const QJsonObject& obj);
    void registerObjectFinished(const QString& objectId);
    void renderProcessTerminated(int status);
    void focusObtained();
    void loseFocused();
    void loadStart();
    void loadEnd();
    void loadError(KivoQCef::CefErrorCode errorCode, const QString& failedUrl);
    void renderProcessReady();
    void consoleMessageOutput(const QString& message, const QString& source, int line);

  protected:
    ~KivoQCefHandler() override;

  private:
    QPointer<KivoQCefBrowser> browser_;
    bool autoOutputConsoleMessage_ = true;
    bool menuEnabled_ = true;
    bool abandoned_ = false;
    QUrl trustedOrigin_;
};
