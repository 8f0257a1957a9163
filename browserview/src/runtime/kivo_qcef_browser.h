// One browser of the runtime: its page, its client and its widget (a web view
// the windowed view embeds; off screen, the hidden view its renderer grabs).
// Browsers are created and closed asynchronously, like the runtime's own: the
// client hears OnAfterCreated and OnBeforeClose from the event loop. The
// runtime keeps the browser until it is closed; others hold a QPointer.
//
// This is the browser as its hosts see it. Its pages run in the runtime
// library (KivoQCefRuntime, over Qt WebEngine), which CreateBrowser loads
// with the first browser (kivo_qcef_runtime_library.h); the implementation is
// KivoQCefEngineBrowser there. Main thread only.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"
#include "runtime/kivo_qcef_browser_host.h"
#include "runtime/kivo_qcef_client.h"

struct KivoQCefWindowInfo {
    bool windowless = false;  // render without showing a widget of its own
    bool hidden = false;
};

struct KivoQCefBrowserSettings {
    // Frames a second of an off-screen browser, 1 to 60.
    int windowless_frame_rate = 30;
    // Comma-separated languages the page asks for; empty: the profile's.
    QString accept_language_list;
    // ARGB; 0 (alpha 0) makes an off-screen page transparent where it has
    // no background of its own, any opaque colour paints behind the page.
    uint32_t background_color = 0;
};

class KIVO_QCEF_API KivoQCefBrowser : public QObject, public KivoQCefBrowserHost {
    Q_OBJECT
  public:
    enum class FrameCommand { SelectAll, Copy, Paste, Cut, Undo, Redo, Delete, ViewSource };

    // False when the runtime is not running (or its library cannot be
    // loaded); the client then hears nothing.
    static bool CreateBrowser(const KivoQCefWindowInfo& info,
                              KivoQCefRefPtr<KivoQCefClient> client,
                              const QString& url,
                              const KivoQCefBrowserSettings& settings = KivoQCefBrowserSettings());

    virtual int GetIdentifier() const = 0;
    virtual bool isClosing() const = 0;
    virtual QWidget* widget() const = 0;
    virtual KivoQCefClient* client() const = 0;
    KivoQCefBrowserHost* GetHost() { return this; }

    // Host.
    virtual void CloseBrowser(bool forceClose) = 0;
    virtual void SetZoomLevel(double level) = 0;  // 0.0 is the default size
    virtual double GetZoomLevel() const = 0;
    virtual void Reload() = 0;
    virtual void ReloadIgnoreCache() = 0;
    virtual void StopLoad() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    // Asks for a printer (a print dialog) and prints the page on it.
    virtual void Print() = 0;

    // Main frame.
    virtual void LoadURL(const QString& url) = 0;
    virtual bool ExecuteJavaScript(const QString& code, const QUrl& scriptUrl, int startLine) = 0;
    virtual QUrl mainFrameUrl() const = 0;
    virtual void runFrameCommand(FrameCommand command) = 0;
    // Delivers a process message to the page script; nothing reaches a page
    // that is not trusted (kivo_qcef_origin.h).
    virtual void SendProcessMessage(const QString& name, const QJsonArray& args) = 0;

    // The origin the owner names as trusted for this browser's pages (any URL
    // of it; empty: none).
    virtual void setOwnerOrigin(const QUrl& origin) = 0;
    // Whether the page now shown may use the bridge; media requests are judged
    // by the origin that asks.
    virtual bool pageIsTrusted() const = 0;

    // Ends the browser at once (runtime shutdown).
    virtual void destroyNow() = 0;

  protected:
    KivoQCefBrowser() = default;
    ~KivoQCefBrowser() override = default;
};
