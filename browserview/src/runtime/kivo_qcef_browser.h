// One browser of the runtime: its page, its client and its widget (a web view
// the windowed view embeds; off screen, the hidden view its renderer grabs).
// Browsers are created and closed asynchronously, like the runtime's own: the
// client hears OnAfterCreated and OnBeforeClose from the event loop. The
// runtime keeps the browser until it is closed; others hold a QPointer.
// Main thread only.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"
#include "runtime/kivo_qcef_browser_host.h"
#include "runtime/kivo_qcef_client.h"

class KivoQCefLoadTracker;
class KivoQCefOsrRenderer;
class KivoQCefPage;
class KivoQCefPageBridge;
class QWebChannel;
class QWebEnginePage;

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

    // False when the runtime is not running; the client then hears nothing.
    static bool CreateBrowser(const KivoQCefWindowInfo& info,
                              KivoQCefRefPtr<KivoQCefClient> client,
                              const QString& url,
                              const KivoQCefBrowserSettings& settings = KivoQCefBrowserSettings());

    int GetIdentifier() const { return id_; }
    bool isClosing() const { return closing_; }
    QWebEnginePage* page() const;
    QWidget* widget() const { return widget_; }
    KivoQCefClient* client() const { return client_.get(); }
    KivoQCefBrowserHost* GetHost() { return this; }
    bool isWindowless() const { return renderer_ != nullptr; }
    // The render side of an off-screen browser; null for a windowed one.
    KivoQCefOsrRenderer* renderer() const { return renderer_; }

    // Host.
    void CloseBrowser(bool forceClose);
    void SetZoomLevel(double level);  // 0.0 is the default size
    double GetZoomLevel() const;
    void Reload();
    void ReloadIgnoreCache();
    void StopLoad();
    void GoBack();
    void GoForward();
    // Asks for a printer (a print dialog) and prints the page on it.
    void Print();

    // KivoQCefBrowserHost
    void WasResized() override;
    void WasHidden(bool hidden) override;
    void Invalidate(KivoQCefRenderHandler::PaintElementType type) override;
    void NotifyScreenInfoChanged() override;
    void SendKeyEvent(const KivoQCefKeyEvent& event) override;
    void SendMouseClickEvent(const KivoQCefMouseEvent& event,
                             KivoQCefMouseButtonType type,
                             bool mouseUp,
                             int clickCount) override;
    void SendMouseMoveEvent(const KivoQCefMouseEvent& event, bool mouseLeave) override;
    void SendMouseWheelEvent(const KivoQCefMouseEvent& event, int deltaX, int deltaY) override;
    void SendFocusEvent(bool setFocus) override;
    void SetFocus(bool focus) override;
    void ImeCommitText(const QString& text,
                       const KivoQCefRange& replacementRange,
                       int relativeCursorPos) override;
    void ImeSetComposition(const QString& text,
                           const std::vector<KivoQCefCompositionUnderline>& underlines,
                           const KivoQCefRange& replacementRange,
                           const KivoQCefRange& selectionRange) override;

    // Main frame.
    void LoadURL(const QString& url);
    bool ExecuteJavaScript(const QString& code, const QUrl& scriptUrl, int startLine);
    QUrl mainFrameUrl() const;
    void runFrameCommand(FrameCommand command);
    // Delivers a process message to the page script; nothing reaches a page
    // that is not trusted (kivo_qcef_origin.h).
    void SendProcessMessage(const QString& name, const QJsonArray& args);

    // The origin the owner names as trusted for this browser's pages (any URL
    // of it; empty: none).
    void setOwnerOrigin(const QUrl& origin) { ownerOrigin_ = origin; }
    // Whether the page now shown may use the bridge; media requests are judged
    // by the origin that asks.
    bool pageIsTrusted() const;

    // Ends the browser at once (runtime shutdown).
    void destroyNow();

  private:
    KivoQCefBrowser(const KivoQCefWindowInfo& info,
                    KivoQCefRefPtr<KivoQCefClient> client,
                    const KivoQCefBrowserSettings& settings);
    ~KivoQCefBrowser() override;
    void connectPage();
    void connectLoads();
    bool acceptsInput() const;
    void finishClose();
    bool isTrusted(const QUrl& url) const;
    void answerPermission(const QUrl& origin, int feature);

    int id_;
    bool closing_ = false;
    bool closed_ = false;
    KivoQCefRefPtr<KivoQCefClient> client_;
    KivoQCefPage* page_ = nullptr;
    QWebChannel* channel_ = nullptr;
    KivoQCefPageBridge* bridge_ = nullptr;
    KivoQCefLoadTracker* loads_ = nullptr;
    KivoQCefOsrRenderer* renderer_ = nullptr;
    QPointer<QWidget> widget_;
    QUrl ownerOrigin_;
};
