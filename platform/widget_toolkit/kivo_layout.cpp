/*
 * Keeps the item list and the bookkeeping around it; each change goes through addItem or takeAt,
 * which also invalidate cached geometry.
 */
#include "platform/widget_toolkit/kivo_layout.h"

#include <algorithm>

#include <QWidget>

KivoLayout::KivoLayout(QWidget* parent) : QLayout(parent) {}

KivoLayout::~KivoLayout() {
    // Destroys the items still held; takeAt returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void KivoLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

QLayoutItem* KivoLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

// The caller owns the returned item; an index out of range gives null and changes nothing.
QLayoutItem* KivoLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSize KivoLayout::pageGrid(int items) const {
    return QSize(1, std::max(1, items));
}

QSize KivoLayout::sizeHint() const {
    return minimumSize();
}

QSize KivoLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    // Counts margins only: 10 on each side gives 20 x 20, however many items there are.
    return QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QRect KivoLayout::innerRect(const QRect& rect) const {
    return rect.marginsRemoved(contentsMargins());
}

QList<QLayoutItem*> KivoLayout::shownItems() const {
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            item->setGeometry(QRect());
        else
            shown << item;
    }
    return shown;
}
