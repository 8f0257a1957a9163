/*
 * Sizes one cell from the strip's cross side and the item ratio, shrinks it if the strip would be
 * too long, then places equal cells from a centred start. The same arithmetic serves rows and
 * columns, with "along" running in the strip's direction and "cross" at right angles to it. Items
 * beyond the maximum get an empty rectangle and are counted as hidden.
 */
#include "platform/widget_toolkit/kivo_gallery_layout.h"

#include <algorithm>

KivoGalleryLayout::KivoGalleryLayout(QWidget* parent) : KivoLayout(parent) {}

KivoGalleryLayout::~KivoGalleryLayout() = default;

void KivoGalleryLayout::setAspectRatio(const QSize& referenceArea,
                                       const QSize& itemSize,
                                       int maxCount) {
    m_referenceArea = referenceArea;
    // A size without positive sides is ignored and the former ratio kept, since setGeometry()
    // divides by both.
    if (itemSize.width() > 0 && itemSize.height() > 0)
        m_itemSize = itemSize;
    m_maxCount = std::max(1, maxCount);
    invalidate();
}

QSize KivoGalleryLayout::pageGrid(int items) const {
    // Width is the column count and never below 1: 20 items with a maximum of 9 give 9 by 1.
    return QSize(std::max(1, std::min(items, m_maxCount)), 1);
}

void KivoGalleryLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = innerRect(rect);
    const QList<QLayoutItem*> items = shownItems();
    const int shown = std::min(static_cast<int>(items.size()), m_maxCount);
    m_hiddenCount = static_cast<int>(items.size()) - shown;
    if (shown == 0 || area.isEmpty()) {
        for (QLayoutItem* item : items)
            item->setGeometry(QRect());
        return;
    }
    // A square area is treated as a row.
    const bool row = area.width() >= area.height();
    const int gap = std::max(0, spacing());
    const double aspect = static_cast<double>(m_itemSize.width()) / m_itemSize.height();
    // Cell size along the strip from the cross size, shrunk to fit the length.
    int cross = row ? area.height() : area.width();
    int along = static_cast<int>(row ? cross * aspect : cross / aspect);
    const int length = row ? area.width() : area.height();
    const int fit = (length - gap * (shown - 1)) / shown;
    // Nine 16:9 cells with gap 10 in 1000 by 90 would be about 160 wide, but only (1000 - 80) / 9
    // = 102 fit, so the height drops to 57.
    if (along > fit) {
        along = std::max(0, fit);
        cross = static_cast<int>(row ? along / aspect : along * aspect);
    }
    const int used = along * shown + gap * (shown - 1);
    int position = (row ? area.left() : area.top()) + (length - used) / 2;
    for (int i = 0; i < items.size(); ++i) {
        if (i >= shown) {
            items.at(i)->setGeometry(QRect());
            continue;
        }
        QRect cell = row ? QRect(position, area.top() + (area.height() - cross) / 2, along, cross)
                         : QRect(area.left() + (area.width() - cross) / 2, position, cross, along);
        items.at(i)->setGeometry(cell);
        position += along + gap;
    }
}
