// One browser of the runtime: its page, its client and, when windowed, its
// widget. Browsers are created and closed asynchronously, like the runtime's
// own: the client hears OnAfterCreated and OnBeforeClose from the event loop.
// The runtime keeps the browser until it is closed; others hold a QPointer.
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
#include "runtime/kivo_qcef_client.h"

class KivoQCefPage;
class KivoQCefPageBridge;
class QWebChannel;
class QWebEnginePage;

struct KivoQCefWindowInfo {
    bool windowless = false;  // render without showing a widget of its own
    bool hidden = false;
};

class KIVO_QCEF_API KivoQCefBrowser : public QObject {
    Q_OBJECT
  public:
    enum class FrameCommand { SelectAll, Copy, Paste, Cut, Undo, Redo, Delete, ViewSource };

    // False when the runtime is not running; the client then hears nothing.
    static bool CreateBrowser(const KivoQCefWindowInfo& info,
                              KivoQCefRefPtr<KivoQCefClient> client,
                              const QString& url);

    int GetIdentifier() const { return id_; }
    bool isClosing() const { return closing_; }
    QWebEnginePage* page() const;
    QWidget* widget() const { return widget_; }  // windowed browsers only
    KivoQCefClient* client() const { return client_.get(); }

    // Host.
    void CloseBrowser(bool forceClose);
    void SetZoomLevel(double level);  // 0.0 is the default size
    double GetZoomLevel() const;
    void Reload();
    void ReloadIgnoreCache();
    void StopLoad();
    void GoBack();
    void GoForward();
    void WasHidden(bool hidden);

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
    KivoQCefBrowser(const KivoQCefWindowInfo& info, KivoQCefRefPtr<KivoQCefClient> client);
    ~KivoQCefBrowser() override;
    void connectPage();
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
    QPointer<QWidget> widget_;
    QUrl ownerOrigin_;
};
