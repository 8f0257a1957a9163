// A table view that follows the cell under the mouse pointer: it selects the
// hovered cell (or row) and reports it; (-1, -1) when the pointer leaves.
// The pointer is followed where it rests too: when it enters the rows
// without moving (its window raised or shown under it) and when the window
// is activated. Main thread only.
#pragma once

#include <QTableView>

class KivoHoverTableView : public QTableView {
    Q_OBJECT
  public:
    explicit KivoHoverTableView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    // Makes (row, column) the hovered cell; nothing when it already is.
    void update(int row, int column);
    using QTableView::update;

  signals:
    void signalHoverItemChanged(int row, int column);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void followPointer();

    int m_hoverRow = -1;
    int m_hoverColumn = -1;
};
