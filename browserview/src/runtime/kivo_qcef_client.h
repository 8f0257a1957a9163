// What a browser reports to its client (the handler): the runtime's callback
// set, delivered on the Qt main thread. Defaults do nothing.
#pragma once

#include <cstdint>

#include <QJsonArray>
#include <QString>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"
#include "runtime/kivo_qcef_context_menu.h"

class KivoQCefBrowser;
class KivoQCefRenderHandler;
class QKeyEvent;

// Runtime modifier flags of key events.
enum KivoQCefEventFlags : int {
    EVENTFLAG_NONE = 0,
    EVENTFLAG_SHIFT_DOWN = 1 << 1,
    EVENTFLAG_CONTROL_DOWN = 1 << 2,
    EVENTFLAG_ALT_DOWN = 1 << 3,
    EVENTFLAG_LEFT_MOUSE_BUTTON = 1 << 4,
    EVENTFLAG_MIDDLE_MOUSE_BUTTON = 1 << 5,
    EVENTFLAG_RIGHT_MOUSE_BUTTON = 1 << 6,
    EVENTFLAG_COMMAND_DOWN = 1 << 7,
    EVENTFLAG_IS_KEY_PAD = 1 << 9,
};

enum KivoQCefKeyEventType : int {
    KEYEVENT_RAWKEYDOWN = 0,
    KEYEVENT_KEYDOWN,
    KEYEVENT_KEYUP,
    KEYEVENT_CHAR,
};

struct KivoQCefKeyEvent {
    KivoQCefKeyEventType type = KEYEVENT_RAWKEYDOWN;
    int modifiers = 0;
    int windows_key_code = 0;
    int native_key_code = 0;
    int is_system_key = 0;
    char16_t character = 0;
    char16_t unmodified_character = 0;
    int focus_on_editable_field = 0;
};

struct KivoQCefMouseEvent {
    int x = 0;
    int y = 0;
    uint32_t modifiers = 0;
};

// Render-process termination status, the runtime's numbering.
enum KivoQCefTerminationStatus : int {
    TS_ABNORMAL_TERMINATION = 0,
    TS_PROCESS_WAS_KILLED = 1,
    TS_PROCESS_CRASHED = 2,
    TS_PROCESS_OOM = 3,
};

class KIVO_QCEF_API KivoQCefClient : public virtual KivoQCefRefCounted {
  public:
    virtual bool OnProcessMessageReceived(KivoQCefBrowser*,
                                          const QString& /*name*/,
                                          const QJsonArray& /*args*/) {
        return false;
    }
    // The render handler of an off-screen browser; none for a windowed one.
    virtual KivoQCefRenderHandler* GetRenderHandler() { return nullptr; }
    // True: the menu was handled (none is shown by the runtime).
    virtual bool RunContextMenu(KivoQCefBrowser*,
                                KivoQCefRefPtr<KivoQCefContextMenuParams> /*params*/,
                                KivoQCefRefPtr<KivoQCefMenuModel> /*model*/) {
        return false;
    }
    // True: the popup is cancelled.
    virtual bool OnBeforePopup(KivoQCefBrowser*, const QString& /*targetUrl*/) { return false; }
    virtual void OnAfterCreated(KivoQCefBrowser*) {}
    virtual bool DoClose(KivoQCefBrowser*) { return false; }
    virtual void OnBeforeClose(KivoQCefBrowser*) {}
    virtual void OnLoadStart(KivoQCefBrowser*) {}
    virtual void OnLoadEnd(KivoQCefBrowser*, int /*httpStatusCode*/) {}
    virtual void OnLoadError(KivoQCefBrowser*,
                             int /*errorCode*/,
                             const QString& /*errorText*/,
                             const QString& /*failedUrl*/) {}
    virtual void OnTakeFocus(KivoQCefBrowser*, bool /*next*/) {}
    virtual bool OnSetFocus(KivoQCefBrowser*) { return false; }
    virtual void OnGotFocus(KivoQCefBrowser*) {}
    virtual bool OnPreKeyEvent(KivoQCefBrowser*, const KivoQCefKeyEvent&) { return false; }
    virtual bool OnKeyEvent(KivoQCefBrowser*, const KivoQCefKeyEvent&) { return false; }
    virtual bool OnConsoleMessage(KivoQCefBrowser*,
                                  int /*level*/,
                                  const QString& /*message*/,
                                  const QString& /*source*/,
                                  int /*line*/) {
        return false;
    }
    // The page's tooltip changed (empty: none). True: shown by the client.
    virtual bool OnTooltip(KivoQCefBrowser*, QString& /*text*/) { return false; }
    virtual void OnRenderViewReady(KivoQCefBrowser*) {}
    virtual void OnRenderProcessTerminated(KivoQCefBrowser*, int /*status*/) {}

  protected:
    ~KivoQCefClient() override = default;
};
