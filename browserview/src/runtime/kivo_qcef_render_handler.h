// What an off-screen browser asks of and reports to its client: where the
// view lies, how the screen is scaled, every frame as a pixel buffer, popups,
// cursors, input-method bounds. The runtime's render-handler role, called on
// the Qt main thread. Defaults answer "nothing provided".
#pragma once

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"
#include "runtime/kivo_qcef_render_types.h"

class KivoQCefBrowser;

class KIVO_QCEF_API KivoQCefRenderHandler : public virtual KivoQCefRefCounted {
  public:
    enum PaintElementType : int {
        PET_VIEW = 0,
        PET_POPUP,
    };

    // Screen rectangle of the view's root window; false: the runtime uses the view rectangle.
    virtual bool GetRootScreenRect(KivoQCefBrowser*, KivoQCefRect& /*rect*/) { return false; }
    // The view rectangle in view coordinates; its size is the frame size at scale 1.
    virtual void GetViewRect(KivoQCefBrowser*, KivoQCefRect& rect) = 0;
    virtual bool GetScreenPoint(KivoQCefBrowser*,
                                int /*viewX*/,
                                int /*viewY*/,
                                int& /*screenX*/,
                                int& /*screenY*/) {
        return false;
    }
    virtual bool GetScreenInfo(KivoQCefBrowser*, KivoQCefScreenInfo& /*info*/) { return false; }
    virtual void OnPopupShow(KivoQCefBrowser*, bool /*show*/) {}
    // The popup's rectangle in view coordinates.
    virtual void OnPopupSize(KivoQCefBrowser*, const KivoQCefRect& /*rect*/) {}
    // `buffer` holds width × height BGRA pixels (rows of exactly width pixels,
    // not premultiplied) and is valid only during the call.
    virtual void OnPaint(KivoQCefBrowser*,
                         PaintElementType type,
                         const KivoQCefRectList& dirtyRects,
                         const void* buffer,
                         int width,
                         int height) = 0;
    virtual void OnCursorChange(KivoQCefBrowser*,
                                KivoQCefCursorHandle /*cursor*/,
                                KivoQCefCursorType /*type*/,
                                const KivoQCefCursorInfo& /*customCursorInfo*/) {}
    virtual void OnImeCompositionRangeChanged(KivoQCefBrowser*,
                                              const KivoQCefRange& /*selectedRange*/,
                                              const KivoQCefRectList& /*characterBounds*/) {}

  protected:
    ~KivoQCefRenderHandler() override = default;
};
