// The runtime library's browser (see kivo_qcef_browser.h): a Qt WebEngine
// page with its web channel, its page bridge, its load tracker and its web
// view, grabbed by an off-screen renderer when the browser is windowless.
// Main thread only.
#pragma once

#include <QJsonArray>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"
#include "runtime/kivo_qcef_browser.h"

// Declares a browser that joins a client, a WebEngine page and, when windowless, an off-screen
// renderer. An instance comes from create() and ends through CloseBrowser, which finishes from the
// event loop, or destroyNow, which deletes it on the spot. In between, page and host commands are
// forwarded, and most are ignored once closing has begun. The renderer is the mark of a windowless
// browser: without one, the size, input and focus overrides have no effect.
class KivoQCefLoadTracker;
class KivoQCefOsrRenderer;
class KivoQCefPage;
class KivoQCefPageBridge;
class QWebChannel;
class QWebEnginePage;

// The constructor and destructor are private, so outside code can neither build one directly, put
// it on the stack nor delete it.
class KIVO_QCEF_API KivoQCefEngineBrowser final : public KivoQCefBrowser {
  public:
    // What KivoQCefBrowser::CreateBrowser does once the runtime library is loaded.
    static bool create(const KivoQCefWindowInfo& info,
                       KivoQCefRefPtr<KivoQCefClient> client,
                       const QString& url,
                       const KivoQCefBrowserSettings& settings);

    // Owned by the browser and deleted with it; callers must not keep it longer.
    QWebEnginePage* page() const;
    bool isWindowless() const { return renderer_ != nullptr; }
    // The render side of an off-screen browser; null for a windowed one.
    KivoQCefOsrRenderer* renderer() const { return renderer_; }

    int GetIdentifier() const override { return id_; }
    // True from the first close request on, before the client gets OnBeforeClose.
    bool isClosing() const override { return closing_; }
    // Can be null while the browser still lives, if the widget was deleted from outside.
    QWidget* widget() const override { return widget_; }
    KivoQCefClient* client() const override { return client_.get(); }

    // The flag changes nothing: each close is forced and completes later.
    void CloseBrowser(bool forceClose) override;
    void SetZoomLevel(double level) override;
    double GetZoomLevel() const override;
    void Reload() override;
    void ReloadIgnoreCache() override;
    void StopLoad() override;
    void GoBack() override;
    void GoForward() override;
    void Print() override;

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

    void LoadURL(const QString& url) override;
    bool ExecuteJavaScript(const QString& code, const QUrl& scriptUrl, int startLine) override;
    QUrl mainFrameUrl() const override;
    void runFrameCommand(FrameCommand command) override;
    void SendProcessMessage(const QString& name, const QJsonArray& args) override;

    // Adds one origin to those trusted beside the plugin hosts; a later call replaces it.
    void setOwnerOrigin(const QUrl& origin) override { ownerOrigin_ = origin; }
    // Judges the address the page shows now, so the answer can change with each navigation.
    bool pageIsTrusted() const override;

    void destroyNow() override;

  private:
    KivoQCefEngineBrowser(const KivoQCefWindowInfo& info,
                          KivoQCefRefPtr<KivoQCefClient> client,
                          const KivoQCefBrowserSettings& settings);
    ~KivoQCefEngineBrowser() override;
    void connectPage();
    void connectLoads();
    bool acceptsInput() const;
    void finishClose();
    bool isTrusted(const QUrl& url) const;
    // Takes the feature as an int because a nested enum cannot be named while QWebEnginePage is
    // only forward declared.
    void answerPermission(const QUrl& origin, int feature);

    int id_;
    // Set when closing starts; it gates client callbacks and most commands.
    bool closing_ = false;
    // Set just before OnBeforeClose is sent, so both ways of closing send it once between them.
    bool closed_ = false;
    KivoQCefRefPtr<KivoQCefClient> client_;
    KivoQCefPage* page_ = nullptr;
    QWebChannel* channel_ = nullptr;
    KivoQCefPageBridge* bridge_ = nullptr;
    KivoQCefLoadTracker* loads_ = nullptr;
    // Null for a windowed browser.
    KivoQCefOsrRenderer* renderer_ = nullptr;
    // Guarded, because the widget may be deleted by others before the browser.
    QPointer<QWidget> widget_;
    QUrl ownerOrigin_;
};
