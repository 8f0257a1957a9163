// A thin scroll bar that floats over the edge of a scroll area in place of
// the area's own bar (which is switched off), following its range and value
// both ways. Main thread only; a child of the area.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QScrollBar>

class QAbstractScrollArea;

class KivoFloatScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    KivoFloatScrollBar(Qt::Orientation orientation, QAbstractScrollArea* area);
    ~KivoFloatScrollBar() override;

    // Moves the bar in from the area's right (vertical) or bottom edge.
    void setOffset(const QPoint& offset);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();
    void syncRange(int minimum, int maximum);

    QPointer<QAbstractScrollArea> m_area;
    QScrollBar* m_source = nullptr;
    QPoint m_offset;
};
