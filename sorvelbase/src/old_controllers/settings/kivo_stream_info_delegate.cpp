/*
 * Lets the base class paint the cell, then adds a line along the top of row 0 and the left of
 * column 0.
 */
#include "old_controllers/settings/kivo_stream_info_delegate.h"

#include <QPainter>

const QColor KivoStreamInfoDelegate::kFrameColor(0x23, 0x23, 0x23);

KivoStreamInfoDelegate::KivoStreamInfoDelegate(QObject* parent) : QItemDelegate(parent) {}

void KivoStreamInfoDelegate::paint(QPainter* painter,
                                   const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QItemDelegate::paint(painter, option, index);
    if (index.row() != 0 && index.column() != 0)
        return;
    const QRect& cell = option.rect;
    painter->save();
    painter->setPen(kFrameColor);
    // QRect's right and bottom lie one pixel inside its width and height, so the extra pixel
    // carries the line over the grid line to the next cell.
    if (index.row() == 0)
        painter->drawLine(cell.topLeft(), cell.topRight() + QPoint(1, 0));
    if (index.column() == 0)
        painter->drawLine(cell.topLeft(), cell.bottomLeft() + QPoint(0, 1));
    painter->restore();
}
