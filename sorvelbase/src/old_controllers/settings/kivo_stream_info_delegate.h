// Paints the stream table's cells and closes its frame: the grid draws the
// inner lines, this adds the top edge along the title row and the left edge
// along the first column. Main thread only.
#pragma once

#include <QColor>
#include <QItemDelegate>

class KivoStreamInfoDelegate : public QItemDelegate {
    Q_OBJECT
  public:
    static const QColor kFrameColor;

    explicit KivoStreamInfoDelegate(QObject* parent);

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
