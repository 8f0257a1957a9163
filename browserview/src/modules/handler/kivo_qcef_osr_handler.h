// The client of an off-screen browser: the base handler plus the runtime's
// render-handler role. It reports the view rectangle and, through functions
// the view registers, the root screen rectangle, the screen scale and screen
// points; it turns frames, popups, cursor and input-method changes into Qt
// signals, shows tooltips, and shows the context menu as a Qt menu whose
// commands it carries out itself. The frame image of the paint signals points
// into the runtime's buffer and is valid only during the emission: receivers
// copy what they keep. No editing shortcuts of its own (the view's input
// handles those). A QObject without parent whose lifetime is its reference
// count. Main thread.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <functional>

#include "modules/handler/kivo_qcef_handler.h"
#include "runtime/kivo_qcef_render_handler.h"

Q_DECLARE_METATYPE(KivoQCefRenderHandler::PaintElementType)
Q_DECLARE_METATYPE(KivoQCefCursorType)
Q_DECLARE_METATYPE(KivoQCefRect)
Q_DECLARE_METATYPE(KivoQCefRange)
Q_DECLARE_METATYPE(KivoQCefRectList)

class KIVO_QCEF_API KivoQCefOsrHandler : public KivoQCefHandler, public KivoQCefRenderHandler {
    Q_OBJECT
  public:
    using ScreenPosFunction = std::function<bool(int viewX, int viewY, int& screenX, int& screenY)>;
    using RootScreenFunction = std::function<bool(KivoQCefRect& rect)>;
    using ScreenInfoFunction = std::function<bool(KivoQCefScreenInfo& info)>;
    using MenuGlobalPosFunction = std::function<QPoint(const QPoint& viewPoint)>;

    KivoQCefOsrHandler();

    // A rectangle narrower or lower than 1 becomes (0, 0, 1, 1); a browser
    // held is told it was resized.
    void setCefViewRect(const QRect& rect);
    QRect viewRect() const;
    // An empty function unregisters its kind; unregistered questions are
    // answered "nothing provided".
    void registerGetScreenPosFunc(ScreenPosFunction function);
    void registerGetRootScreenFunc(RootScreenFunction function);
    void registerGetScreenInfoFunc(ScreenInfoFunction function);
    void registerGetMenuGlobalPosFunc(MenuGlobalPosFunction function);

    // The popup placed inside the last view frame (device pixels).
    KivoQCefRect GetPopupRectInWebView(const KivoQCefRect& original) const;
    KivoQCefRect popupRect() const { return popupRect_; }
    KivoQCefRect reportedPopupRect() const { return reportedPopupRect_; }

    // Carries out one context-menu command; false for identifiers it does not know.
    bool menuEventProcess(KivoQCefBrowser* browser,
                          int commandId,
                          KivoQCefRefPtr<KivoQCefContextMenuParams> params = {});

    // KivoQCefClient
    KivoQCefRenderHandler* GetRenderHandler() override { return this; }
    bool RunContextMenu(KivoQCefBrowser* browser,
                        KivoQCefRefPtr<KivoQCefContextMenuParams> params,
                        KivoQCefRefPtr<KivoQCefMenuModel> model) override;
    bool OnKeyEvent(KivoQCefBrowser* browser, const KivoQCefKeyEvent& event) override;
    bool OnTooltip(KivoQCefBrowser* browser, QString& text) override;

    // KivoQCefRenderHandler
    bool GetRootScreenRect(KivoQCefBrowser* browser, KivoQCefRect& rect) override;
    void GetViewRect(KivoQCefBrowser* browser, KivoQCefRect& rect) override;
    bool GetScreenPoint(KivoQCefBrowser* browser,
                        int viewX,
                        int viewY,
                        int& screenX,
                        int& screenY) override;
    bool GetScreenInfo(KivoQCefBrowser* browser, KivoQCefScreenInfo& info) override;
    void OnPopupShow(KivoQCefBrowser* browser, bool show) override;
    void OnPopupSize(KivoQCefBrowser* browser, const KivoQCefRect& rect) override;
    void OnPaint(KivoQCefBrowser* browser,
                 PaintElementType type,
                 const KivoQCefRectList& dirtyRects,
                 const void* buffer,
                 int width,
                 int height) override;
    void OnCursorChange(KivoQCefBrowser* browser,
                        KivoQCefCursorHandle cursor,
                        KivoQCefCursorType type,
                        const KivoQCefCursorInfo& customCursorInfo) override;
    void OnImeCompositionRangeChanged(KivoQCefBrowser* browser,
                                      const KivoQCefRange& selectedRange,
                                      const KivoQCefRectList& characterBounds) override;

  signals:
    void cefViewPaintUpdate(const QImage& cefImage, const QVector<QRect>& dirtyRects);
    void cefPopupPaintUpdate(const QImage& cefImage,
                             int skipPixels,
                             int skipRows,
                             const QRect& popupGeometry);
    void cefCursorChanged(KivoQCefCursorHandle cursorHandler, KivoQCefCursorType type);
    void ImeCompositionRangeChanged(const KivoQCefRange& selected_range,
                                    const KivoQCefRectList& character_bounds);

  protected:
    ~KivoQCefOsrHandler() override = default;

  private:
    KivoQCefRect viewRect_{0, 0, 1280, 720};
    KivoQCefRect popupRect_;
    KivoQCefRect reportedPopupRect_;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    bool paintingPopup_ = false;
    ScreenPosFunction screenPosFunction_;
    RootScreenFunction rootScreenFunction_;
    ScreenInfoFunction screenInfoFunction_;
    MenuGlobalPosFunction menuGlobalPosFunction_;
};
