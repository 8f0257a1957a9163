// A seat layout whose page grid is whatever the test sets, placing its items
// in a plain grid of that size. Main thread.
#pragma once

#include "platform/widget_toolkit/kivo_layout.h"

namespace sorvel_test {

class FixedPageGridLayout : public KivoLayout {
  public:
    explicit FixedPageGridLayout(QSize grid) : m_grid(grid) {}
    void setGrid(QSize grid) { m_grid = grid; }
    QSize pageGrid(int) const override { return m_grid; }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        const int columns = std::max(1, m_grid.width());
        const int rows = std::max(1, m_grid.height());
        const int w = rect.width() / columns;
        const int h = rect.height() / rows;
        for (int i = 0; i < m_items.size(); ++i)
            m_items.at(i)->setGeometry(
                QRect(rect.x() + (i % columns) * w, rect.y() + (i / columns) * h, w, h));
    }

  private:
    QSize m_grid;
};

}  // namespace sorvel_test
