// Base widget of the in-room UI: can delete itself when closed and keep
// itself placed in its bounding area (its parent, or for a window the screen
// it is on), centred or at the top centre and moved by an offset, whenever it
// or its parent is shown or resized. Siblings are stacked by z value (higher
// above), also when widgets are added later; a panel takes every mouse event
// that reaches it, so nothing below it is clicked through it. Main thread only.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QString>

class KivoWidget : public QFrame {
    Q_OBJECT
  public:
    explicit KivoWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // `name` becomes the object name.
    KivoWidget(const QString& name, QWidget* parent);
    ~KivoWidget() override;

    // Stacks this widget above its siblings of a lower z value (plain
    // widgets count as 0) and below those of a higher one.
    virtual void setZValue(int z);
    int zValue() const { return m_zValue; }
    // raise() that keeps the z order: siblings of a higher z stay above.
    void raiseInItsPlace();
    void setPanel(bool panel);
    bool isPanel() const { return m_panel; }
    // Moves the widget back to its kept place (centre or top centre).
    void moveToKeepedPostion();

    virtual void retranslateUi() {}
    virtual void onThemeChanged() {}

    void setDeleteOnClose(bool enable);

    // Keeps the widget's centre on the area's centre plus the offset.
    void keepInBoundingCenter(bool enable);
    bool isKeptInBoundingCenter() const { return m_placement == Placement::kCentre; }
    void setBoundingCenterOffset(const QPoint& offset);

    // Keeps the widget horizontally centred with its top edge on the area's
    // top edge, both moved by the offset.
    void keepInBoundingTopCenter(bool enable);
    bool isKeptInBoundingTopCenter() const { return m_placement == Placement::kTopCentre; }
    void setBoundingTopCenterOffset(const QPoint& offset);

    // The area it is placed in, in the coordinates of its position.
    QRect boundingArea() const;

    // The rectangle a dragged widget stays inside (the coordinates of its
    // position); an empty one bounds nothing.
    void setBoundingRect(const QRect& rect) { m_boundingRect = rect; }
    QRect boundingRect() const { return m_boundingRect; }
    // `position` moved just as far as keeps the widget inside the bounding
    // rectangle; at its left or top where the widget is the larger.
    QPoint boundedPosition(const QPoint& position) const;
    // How far a dragged widget keeps from the bounding rectangle's edges; a
    // window without a rectangle is then kept inside its screen's area.
    void setBoundingRectSpace(int space) { m_boundingRectSpace = qMax(0, space); }
    int boundingRectSpace() const { return m_boundingRectSpace; }

  protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Placement { kNone, kCentre, kTopCentre };

    void setPlacement(Placement placement, bool enable);
    void place();
    void watchParent();
    void restack();

    Placement m_placement = Placement::kNone;
    QPoint m_centreOffset;
    QPoint m_topCentreOffset;
    QPointer<QWidget> m_watchedParent;
    int m_zValue = 0;
    bool m_panel = false;
    QRect m_boundingRect;
    int m_boundingRectSpace = 0;
};
