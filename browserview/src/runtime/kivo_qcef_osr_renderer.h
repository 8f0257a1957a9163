// The render side of an off-screen browser. The page lives in a hidden
// top-level web view (never on screen, shown so that it renders) sized by the
// client's view rectangle and placed at its root screen rectangle, so that
// what the web engine shows itself (context menu, tooltips) lands over the
// embedder's viewport. Each render of the page's input widget schedules one
// grab, at most one per frame interval; the grab is compared with the last in
// tiles and only the changed rectangles go to OnPaint. The first frame, a
// size change, Invalidate and a show after a hide send the whole frame;
// hidden, nothing is grabbed. A popup the page opens (a select list) is kept
// off screen too and delivered as popup frames. Cursor, input-method caret
// and tooltip changes are reported as the runtime's callbacks.
// Owned by its browser; main thread.
#pragma once

#include <QImage>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "kivo_qcef_export.h"
#include "runtime/kivo_qcef_frame_pacer.h"
#include "runtime/kivo_qcef_osr_input.h"
#include "runtime/kivo_qcef_render_handler.h"

class KivoQCefBrowser;
class QQuickWidget;

class KIVO_QCEF_API KivoQCefOsrRenderer : public QObject {
    Q_OBJECT
  public:
    // `view` is the browser's web view; it stays a top-level of its own.
    KivoQCefOsrRenderer(KivoQCefBrowser* browser,
                        QWidget* view,
                        int frameRate,
                        bool transparent,
                        QObject* parent);
    ~KivoQCefOsrRenderer() override;

    // Host calls (see KivoQCefBrowserHost).
    void wasResized();
    void wasHidden(bool hidden);
    void invalidate(KivoQCefRenderHandler::PaintElementType type);
    void notifyScreenInfoChanged();
    // Where input goes: the page's current input widget.
    KivoQCefOsrInput* input();
    // After each input call: the caret may have moved.
    void inputDelivered();
    // The page keeps its focus while its popup is open: the embedder's focus
    // moves to the popup for a moment when it opens.
    void focus(bool focused);

    // The browser closes: no more callbacks.
    void detach();

    bool hidden() const { return hidden_; }
    int frameRate() const { return viewPacer_.frameRate(); }
    // Frames grabbed from the page (view and popup), for the cost of hidden pages.
    int grabCount() const { return grabs_; }
    QWidget* inputWidget() const;
    QWidget* popupWidget() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KivoQCefRenderHandler* handler() const;
    void attachInput();
    void placeView();
    void viewRendered();
    void grabView();
    void watchPopup(QWidget* popup);
    void popupShown(QWidget* popup);
    void popupGeometryChanged();
    void popupClosed();
    void popupRendered();
    void grabPopup();
    void checkCursor();
    void checkInputMethod();
    void reportTooltip();
    static void schedule(QTimer* timer, int delayMs);
    // A page widget rendered (called on the thread that renders it).
    void rendered(void (KivoQCefOsrRenderer::*then)());
    QImage grab(QQuickWidget* widget);

    KivoQCefBrowser* browser_;
    QPointer<QWidget> view_;
    QPointer<QQuickWidget> inputWidget_;
    QMetaObject::Connection inputRenders_;
    QPointer<QQuickWidget> popup_;
    QMetaObject::Connection popupRenders_;
    QRect popupRect_;
    KivoQCefOsrInput* input_;
    KivoQCefFramePacer viewPacer_;
    KivoQCefFramePacer popupPacer_;
    QTimer viewTimer_;
    QTimer popupTimer_;
    QImage lastFrame_;
    bool transparent_;
    bool forceFull_ = true;
    bool hidden_ = false;
    bool detached_ = false;
    bool grabbing_ = false;
    int grabs_ = 0;
    KivoQCefCursorType cursor_ = CT_POINTER;
    QRect caret_;
};
