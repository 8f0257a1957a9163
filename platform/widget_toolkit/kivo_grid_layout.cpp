/*
 * Chooses a nearly square grid for the shown items within the optional row and column limits, then
 * fills it row by row with equal cells. gridFor() makes that choice for both setGeometry() and
 * pageGrid(), so paging and placement agree on the capacity. Items beyond it get an empty
 * rectangle and are counted as hidden.
 */
#include "platform/widget_toolkit/kivo_grid_layout.h"

#include <algorithm>
#include <cmath>

#include <QWidget>

KivoGridLayout::KivoGridLayout(int gridMode, QWidget* parent)
    : KivoLayout(parent), m_gridMode(gridMode) {}

KivoGridLayout::~KivoGridLayout() = default;

void KivoGridLayout::setMaxRowColumnDisplayCountOfEqualMode(int maxRows, int maxColumns) {
    // Zero means no limit, and negative values are treated as zero.
    m_maxRows = std::max(0, maxRows);
    m_maxColumns = std::max(0, maxColumns);
    invalidate();
}

QSize KivoGridLayout::gridFor(int items) const {
    if (items <= 0)
        return QSize(0, 0);
    // Seven items give 3 columns, the square root rounded up, and then (7 + 2) / 3 = 3 rows.
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(items))));
    if (m_maxColumns > 0)
        columns = std::min(columns, m_maxColumns);
    int rows = (items + columns - 1) / columns;
    if (m_maxRows > 0 && rows > m_maxRows) {
        rows = m_maxRows;
        // With rows capped, widen up to the column limit before leaving items out.
        columns = (items + rows - 1) / rows;
        // Ten items with limits of 2 rows and 4 columns start as 4 by 3; capping the rows asks for
        // 5 columns, the limit allows 4, and two items are left out.
        if (m_maxColumns > 0)
            columns = std::min(columns, m_maxColumns);
    }
    return QSize(columns, rows);
}

QSize KivoGridLayout::pageGrid(int items) const {
    const QSize grid = gridFor(items);
    // At least 1 by 1, even without items, where gridFor() returns zeros.
    return QSize(std::max(1, grid.width()), std::max(1, grid.height()));
}

void KivoGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = innerRect(rect);
    const QList<QLayoutItem*> items = shownItems();
    const QSize grid = gridFor(items.size());
    const int capacity = grid.width() * grid.height();
    m_hiddenCount = std::max(0, static_cast<int>(items.size()) - capacity);
    if (capacity == 0)
        return;
    const int gap = std::max(0, spacing());
    const int cellWidth = std::max(0, (area.width() - gap * (grid.width() - 1)) / grid.width());
    const int cellHeight = std::max(0, (area.height() - gap * (grid.height() - 1)) / grid.height());
    // Whole-number cells can leave a remainder, which centring splits: width 100 with 3 columns
    // and gap 4 gives cells of 30, 98 used and a shift of 1.
    const int usedWidth = cellWidth * grid.width() + gap * (grid.width() - 1);
    const int usedHeight = cellHeight * grid.height() + gap * (grid.height() - 1);
    const int left = area.left() + (area.width() - usedWidth) / 2;
    const int top = area.top() + (area.height() - usedHeight) / 2;
    for (int i = 0; i < items.size(); ++i) {
        if (i >= capacity) {
            items.at(i)->setGeometry(QRect());
            continue;
        }
        // Index 4 in 3 columns lands in row 1, column 1, counted from zero.
        const int row = i / grid.width();
        const int column = i % grid.width();
        items.at(i)->setGeometry(QRect(left + column * (cellWidth + gap),
                                       top + row * (cellHeight + gap), cellWidth, cellHeight));
    }
}
