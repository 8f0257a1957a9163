// The rubber-band rectangle with which the user marks the part of the desktop
// to share: a child of the region overlay, which darkens everything outside
// it. Until it is first placed the overlay forwards the pointer to
// onMouseChange(); after that it moves itself (inside) and resizes itself
// (eight handles along its edges and corners), always kept inside the overlay
// and at or above its minimum size. highlightRect() is the selection less its
// 1-pixel rim, in the overlay's coordinates. Main thread only; one at a time.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QWidget>

class QLabel;

class KivoScreenshotSelector : public QWidget {
    Q_OBJECT
  public:
    // The handle under a point (decideDirection) or being dragged.
    enum Direction {
        kTop = 0,
        kBottom = 1,
        kLeft = 2,
        kRight = 3,
        kTopLeft = 4,
        kBottomLeft = 5,
        kBottomRight = 6,
        kTopRight = 7,
        kMove = 8,
    };

    // `point` (overlay coordinates) is the anchor the first rectangle is
    // drawn from; `pixmap` is the overlay's desktop snapshot.
    KivoScreenshotSelector(QSharedPointer<QPixmap> pixmap, QPoint point, QWidget* parent);
    ~KivoScreenshotSelector() override;

    void setAspectRatio(QSize ratio);
    void cancelAspectRatio();
    void forbidMove();
    bool isForbidMove() const { return m_moveForbidden; }
    // The transparent form (live share) hides the inner label and lets the
    // highlight rectangle shrink to the minimum size over the device ratio.
    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }

    QRect highlightRect() const { return m_highlightRect; }
    // How far in from each edge the frame's handles reach.
    int handleMargin() const { return m_handleMargin; }
    void handMove(QRect rect);
    // A new rectangle is drawn from `anchor` (overlay coordinates): the
    // following onMouseChange() calls span it to the pointer.
    void drawFrom(QPoint anchor);
    QRect toLimitedRect(QRect rect) const;
    // Hit test of a point in the overlay's coordinates; sets the cursor.
    int decideDirection(const QPoint& point);
    void clearPixmap();

    // True while a selector is shown.
    static bool isAvailable();

  signals:
    // In device pixels.
    void sizeChange(int width, int height);
    // In the overlay's coordinates.
    void posChange(int x, int y);
    void doubleClick();

  public slots:
    void onMouseChange(int x, int y);

  protected slots:
    void quitScreenshot();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void place(const QRect& rect);
    void resetCursorAfterRelease();

    int m_handleMargin = 8;
    bool m_keepAspectRatio = false;
    QSize m_aspectRatio;
    QLabel* m_highlightLabel = nullptr;
    bool m_transparent = false;
    QPoint m_anchor;
    QSharedPointer<QPixmap> m_pixmap;
    int m_direction = kMove;
    QRect m_highlightRect;
    bool m_pressed = false;
    QPoint m_dragOffset;
    bool m_moveForbidden = false;

    static bool m_available;
};
