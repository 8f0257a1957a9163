// The region share's overlay: one transparent, frameless, stay-on-top
// full-screen window over the desktop that owns the rubber-band selector,
// places the region tool bar beside the selected area and reports that area
// in device pixels of the desktop (the virtual desktop's top-left is 0, 0)
// when the selector is shown or released. At most one exists per process,
// held by the room service: create() answers null while an active one
// exists; destroy() deletes an inactive one later. Closing it ends the
// selection and emits finished(); it stays stored until destroy().
//
// Without a compositing manager the clear overlay would show opaque: it
// paints the screen as it was before it showed, dimmed round the selection,
// until the region is shared.
//
// The owner opens it as create, installToolBar, its connections, clearPixmap,
// setTransparent(true) (refused: not ready yet), showSelector, and ends it
// with exit() then destroy(). Main thread only; needs the room service.
#pragma once

#include <functional>

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSharedPointer>
#include <QWidget>

class KivoScreenshotSelector;

class KivoScreenshotView : public QWidget {
    Q_OBJECT
  public:
    static KivoScreenshotView* create();
    static void destroy();
    // Whether an overlay is active (from its creation until hidden or closed).
    static bool isActive();

    ~KivoScreenshotView() override;

    void installToolBar(QWidget* toolBar);
    QWidget* toolBar() const { return m_toolBar; }
    void showSelector();
    KivoScreenshotSelector* selectorWidget() const { return m_selector.data(); }
    bool isReady() const { return m_ready; }
    void setTransparent(bool transparent);
    void clearPixmap();
    // Stored for the owner; nothing here consults it.
    void registerMouseReleaseLimitFunc(std::function<bool()> limit);
    std::function<bool()> mouseReleaseLimitFunc() const { return m_mouseReleaseLimit; }
    // An empty path takes the built-in arrow (29 × 45, tip at 15, 23).
    void loadCursor(const QString& path);
    void endSelect();
    void exit();

    void addExWidget(QWidget*, Qt::LayoutDirection) {}
    void adjustExWidgetSize() {}
    void applyFramelessWindowHint(bool) {}
    void initCoordinator() {}

    // The selector's highlight in device pixels of the desktop.
    QRect selectedArea() const;

    // While the region is shared the overlay takes the pointer only on the
    // selection's frame with its handles and on the tool bar; elsewhere,
    // the inside of the selection too, it goes to the windows beneath.
    // Without a compositing manager it is also cut to those parts.
    void setPassThrough(bool on);
    bool passesThrough() const { return m_passThrough; }
    // The part of the overlay that takes the pointer while it passes through.
    QRegion inputRegion() const;

  signals:
    void cursorPosChange(int x, int y);
    void readyForLive();
    void selectorChange(QRect area);
    void transparentStateChanged(bool transparent);
    void finished();
    // The value counts Escape presses in the process (1, 2, ...), so a
    // receiver can tell one press from the next.
    void escapeRequested(quint64 press);
    // The overlay put itself above the other windows.
    void raised();

  public slots:
    void adjustToolBarGeometry();
    // Always sets the stay-on-top hint; the argument is not consulted.
    void stayOnTop(bool top = false);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    KivoScreenshotView();
    void placeFirstSelection();
    void repaintBandsAround(const QRect& geometry);
    void updateInputShape();

    // A rectangle dragged on the overlay outside the selection replaces it.
    bool m_pressed = false;
    bool m_drawing = false;
    QPoint m_pressPoint;

    QLabel* m_background = nullptr;
    // The screen beneath, grabbed before the overlay covered it; null while
    // the overlay is blended or the region is shared.
    QPixmap m_still;
    QSharedPointer<KivoScreenshotSelector> m_selector;
    QPointer<QWidget> m_toolBar;
    bool m_ready = false;
    bool m_passThrough = false;
    std::function<bool()> m_mouseReleaseLimit;
};
