/*
 * Measures and places with the same routine, arrange(), so the height promised by heightForWidth()
 * matches the rows that setGeometry() produces. Empty items, such as hidden widgets, take neither
 * room nor spacing.
 */
#include "platform/widget_toolkit/kivo_flowlayout.h"

#include <algorithm>

#include <QWidget>

KivoFlowlayout::KivoFlowlayout(const QMargins& margins, int horizontalSpacing, int verticalSpacing,
                               QWidget* parent)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing) {
    setContentsMargins(margins);
}

KivoFlowlayout::~KivoFlowlayout() {
    // takeAt() returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void KivoFlowlayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* KivoFlowlayout::itemAt(int index) const {
    // Gives null for an index out of range, which is how Qt's layout code finds the end.
    return m_items.value(index);
}

QLayoutItem* KivoFlowlayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int KivoFlowlayout::heightForWidth(int width) const {
    // The zero height is harmless, as arrange() reads only the position and width of its
    // rectangle.
    return arrange(QRect(0, 0, width, 0), false);
}

QSize KivoFlowlayout::minimumSize() const {
    QSize size;
    // Room for the widest and the tallest item, not for all of them together.
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize KivoFlowlayout::sizeHint() const {
    return minimumSize();
}

void KivoFlowlayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int KivoFlowlayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // A row always takes its first item, however wide.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            // With 100 of width, spacing 10 and items 40 wide, the second ends at 90 and stays,
            // while the third would start at 100 and wraps.
            x = area.x();
            y += rowHeight + m_verticalSpacing;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_horizontalSpacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    // y already includes the top margin, so only the bottom one is added; without items the result
    // is the two margins.
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}
