// TRoomVideoSeatPageScrollBar: a thin bar floating on one edge of the seat
// page. It shows while the pointer is over the page, divides the page's
// extent into pages and turns drags and wheel turns into page requests.
// Main thread only; a child of the page.
#pragma once

#include <QRect>
#include <QScrollBar>

namespace sorvel {
namespace inroom {
namespace ui {

class TRoomVideoSeatPageScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    // An empty style name means "floatscrollbar".
    TRoomVideoSeatPageScrollBar(Qt::Orientation orientation,
                                QWidget* parent,
                                const QString& styleName);

    // Last page 0 leaves nothing to scroll: range 0 .. 0, hidden.
    void onSeatsCountChanged(int lastPage);
    // Sets the value for a page ratio without a pageRequest.
    void onSeatPageChanged(double ratio);
    // The bottom edge (horizontal) or right edge (vertical) of the parent.
    QRect getDisplayGeometry() const;

  public slots:
    // pageRequest(value / maximum), the ratio within [0, 1]; 0 without range.
    void onValueChanged(int value);

  signals:
    void previousPageRequest();
    void nextPageRequest();
    void pageRequest(double ratio);

  protected:
    void applyPageCount(const QWidget* parent, int lastPage);
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
