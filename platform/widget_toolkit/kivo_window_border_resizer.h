// KivoWindowBorderResizer: lets the user resize a frameless window (or a
// child widget that acts as one) by dragging its edges and corners: a
// press within `border` pixels of an edge (or the widget's contents margin
// there, when wider) starts the resize, the pointer
// shape shows which edges move, and the size stays within the widget's
// minimum and maximum. With a kept ratio the width follows the height's
// change (or the other way for a side edge) so that the area inside the
// widget's contents margins keeps the width-to-height ratio it had when the
// press began. Where the widget is a top-level window and a window manager
// runs, the resize is handed to it (Qt's system resize), so it feels
// native; the widget's own resize is the fallback. Installed as the
// widget's event filter; a child of it. Main thread only.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWindow>

class QMouseEvent;
class QWidget;

class KivoWindowBorderResizer : public QObject {
    Q_OBJECT
  public:
    KivoWindowBorderResizer(QWidget* widget, int border, bool keepRatio);
    ~KivoWindowBorderResizer() override;

    // The edges under `pos` (widget coordinates): Qt::Edges, empty inside.
    Qt::Edges edgesAt(const QPoint& pos) const;
    bool isResizing() const { return m_edges != Qt::Edges(); }
    // For a top-level widget whose children cover its edges: presses and
    // moves are watched on its native window, before any child takes them.
    void watchWholeWindow();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Where `pos` of the pointer, in the coordinates the widget is placed
    // in, puts the widget.
    QRect resized(const QPoint& pos) const;
    QPoint placedPos(const QMouseEvent* event) const;
    void showCursor(Qt::Edges edges);
    bool mouseEvent(QMouseEvent* mouse);
    void watchNativeWindow();

    QWidget* m_widget;
    int m_border;
    bool m_keepRatio;
    Qt::Edges m_edges;
    QPoint m_pressPos;
    QRect m_pressGeometry;
    bool m_cursorSet = false;
    bool m_wholeWindow = false;
    QPointer<QWindow> m_window;
};
