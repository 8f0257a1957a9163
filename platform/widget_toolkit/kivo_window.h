// Top-level window base of the in-room UI: a named, frameless window that holds
// one central widget and can be dragged by its background. Main thread only;
// the central widget becomes a child of the window.
#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QMouseEvent;

class KivoWindow : public QWidget {
    Q_OBJECT
  public:
    // `windowName` becomes the object name; `aspectRatioFlag` is kept for callers
    // that read it back and changes nothing here.
    KivoWindow(const QString& windowName, QWidget* parent = nullptr, int aspectRatioFlag = 0);
    ~KivoWindow() override;

    // Puts `widget` into the window, filling it. With `translucentFrame` the
    // window background is left to the central widget.
    void setupCentralWidget(QWidget* widget, bool translucentFrame);
    QWidget* centralWidget() const { return m_centralWidget; }

    // A drag on the window's own background (or a child that ignores the
    // press) moves the window.
    void setDragable(bool dragable);
    bool isDragable() const { return m_dragable; }

    int aspectRatioFlag() const { return m_aspectRatioFlag; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QWidget* m_centralWidget = nullptr;
    int m_aspectRatioFlag = 0;
    bool m_dragable = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
