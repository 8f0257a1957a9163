// Top-level window base of the in-room UI: a named, frameless window that
// holds one central widget (an empty one until setupCentralWidget) and can
// be dragged by its background. Main thread only; the central widget becomes
// a child of the window.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_widget.h"

class QCloseEvent;
class QHideEvent;
class QMouseEvent;
class QShowEvent;
class KivoWindowBorderResizer;

class KivoWindow : public KivoWidget {
    Q_OBJECT
  public:
    // Toolkit window options, kept as given for the callers that read them.
    using Flags = quint32;
    // What a close request does: the default closes; kCloseActionHide only
    // hides, so the window and its contents outlive a click on its close
    // button (and delete-on-close).
    enum CloseAction : int {
        kCloseActionClose = 0,
        kCloseActionHide = 2,
    };

    // `windowName` becomes the object name; `flags` and `aspectRatioFlag`
    // are kept and change nothing here.
    KivoWindow(const QString& windowName,
               Flags flags = 0,
               QWidget* parent = nullptr,
               int aspectRatioFlag = 0);
    ~KivoWindow() override;

    // Puts `widget` into the window, filling it, in place of the previous
    // central widget (deleted later). With `translucentFrame` the window
    // background is left to the central widget. Null takes the central
    // widget out of the window's layout and forgets it, leaving it to its
    // owner (still a child until re-parented).
    void setupCentralWidget(QWidget* widget, bool translucentFrame);
    QWidget* centralWidget() const { return m_centralWidget; }

    // A drag on the window's own background (or a child that ignores the
    // press) moves the window, inside its bounding rectangle when it has one.
    void setDragable(bool dragable);
    bool isDragable() const { return m_dragable; }

    // The toolkit title bar's height; 0 means none.
    void setTitleBarHeight(int height) { m_titleBarHeight = height; }
    int titleBarHeight() const { return m_titleBarHeight; }
    // Gives the window a title bar of its own (with a close button) above the
    // central widget, `height` pixels high, made on the first call with a
    // height above 0; later calls resize it. A bar set with setTitleBar is
    // the caller's and is only resized.
    void setTitleHeight(int height);

    void setCloseAction(int action) { m_closeAction = action; }
    int closeAction() const { return m_closeAction; }

    // The window's title bar: none unless one is set (the window does not
    // own a bar it did not make; it is a child like any other).
    KivoTitleBar* titleBar() const { return m_titleBar; }
    void setTitleBar(KivoTitleBar* bar) { m_titleBar = bar; }
    // Kept for the callers that size the window; an empty size is none.
    void setFixedAspectRatio(const QSize& ratio) { m_aspectRatio = ratio; }
    QSize fixedAspectRatio() const { return m_aspectRatio; }
    void setMovable(bool movable) { setDragable(movable); }
    // Whether a drag may be handed to the window system's own move. Here a
    // drag is always the window's own move, kept inside its bounds.
    void disableSystemMove(bool disable) { m_systemMoveDisabled = disable; }
    bool isSystemMoveDisabled() const { return m_systemMoveDisabled; }
    // Dragging the edges (the contents margins, at least 4 pixels wide) resizes
    // the window within its minimum and maximum; with aspect-ratio flag 1
    // the area inside the margins keeps its ratio.
    void enableBorderResize(bool enable);
    bool isBorderResizeEnabled() const { return m_resizer != nullptr; }

    Flags windowFlagsValue() const { return m_flags; }
    int aspectRatioFlag() const { return m_aspectRatioFlag; }

  signals:
    // For windows that report where a drag left them: the new and the
    // previous position, and whether it stayed the same. The base class
    // declares it and never emits it.
    void dragMoved(QPoint newPos, QPoint oldPos, bool unmoved);
    // The window is being shown (not when the window system re-exposes it):
    // receivers prepare what it shows.
    void showRequest();
    // The window accepted a close (before delete-on-close takes it).
    void closed();
    // The shown window was hidden (by hide, close or the window system).
    void hiddenRequest();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QPointer<QWidget> m_centralWidget;  // null once deleted by its owner
    QPointer<KivoTitleBar> m_titleBar;
    QSize m_aspectRatio;
    Flags m_flags = 0;
    int m_aspectRatioFlag = 0;
    int m_titleBarHeight = 0;
    int m_closeAction = kCloseActionClose;
    bool m_dragable = false;
    bool m_systemMoveDisabled = false;
    bool m_dragging = false;
    KivoWindowBorderResizer* m_resizer = nullptr;
    QPoint m_dragOffset;
};
