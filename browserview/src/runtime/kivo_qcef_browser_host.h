// The calls a host makes on an off-screen browser: size, visibility and
// repaint requests, input events, focus and the input method. Coordinates
// are in view coordinates. On a windowed browser these calls do nothing.
// Main thread.
#pragma once

#include <QString>
#include <vector>

#include "kivo_qcef_export.h"
#include "runtime/kivo_qcef_client.h"
#include "runtime/kivo_qcef_render_handler.h"
#include "runtime/kivo_qcef_render_types.h"

class KIVO_QCEF_API KivoQCefBrowserHost {
  public:
    // The view rectangle changed: the runtime asks GetViewRect and
    // GetRootScreenRect again and repaints the whole view.
    virtual void WasResized() = 0;
    virtual void WasHidden(bool hidden) = 0;
    virtual void Invalidate(KivoQCefRenderHandler::PaintElementType type) = 0;
    virtual void NotifyScreenInfoChanged() = 0;
    virtual void SendKeyEvent(const KivoQCefKeyEvent& event) = 0;
    virtual void SendMouseClickEvent(const KivoQCefMouseEvent& event,
                                     KivoQCefMouseButtonType type,
                                     bool mouseUp,
                                     int clickCount) = 0;
    virtual void SendMouseMoveEvent(const KivoQCefMouseEvent& event, bool mouseLeave) = 0;
    virtual void SendMouseWheelEvent(const KivoQCefMouseEvent& event, int deltaX, int deltaY) = 0;
    virtual void SendFocusEvent(bool setFocus) = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual void ImeCommitText(const QString& text,
                               const KivoQCefRange& replacementRange,
                               int relativeCursorPos) = 0;
    virtual void ImeSetComposition(const QString& text,
                                   const std::vector<KivoQCefCompositionUnderline>& underlines,
                                   const KivoQCefRange& replacementRange,
                                   const KivoQCefRange& selectionRange) = 0;

  protected:
    ~KivoQCefBrowserHost() = default;
};
