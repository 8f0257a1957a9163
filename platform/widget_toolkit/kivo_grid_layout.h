// An equal grid: n items in the fewest near-square rows and columns, never
// more than the maximum rows and columns (0: no limit); items beyond that
// are left out. Every cell has the same size.
#pragma once

#include <functional>

#include "platform/widget_toolkit/kivo_layout.h"

class KivoGridLayout : public KivoLayout {
    Q_OBJECT
  public:
    // `gridMode` is kept for the callers that read it (1 meeting, 2 large class).
    explicit KivoGridLayout(int gridMode = 1, QWidget* parent = nullptr);
    ~KivoGridLayout() override;

    int gridMode() const { return m_gridMode; }
    void setMaxRowColumnDisplayCountOfEqualMode(int maxRows, int maxColumns);
    // The rows and columns used for `items` items.
    QSize gridFor(int items) const;
    // The grid for `items`, at least 1 x 1.
    QSize pageGrid(int items) const override;
    // A rectangle the caller wants the grid measured against (kept only).
    void registerReferenceGeometry(std::function<QRect()> reference) { m_reference = std::move(reference); }
    void setGeometry(const QRect& rect) override;

  private:
    int m_gridMode;
    int m_maxRows = 0;
    int m_maxColumns = 0;
    std::function<QRect()> m_reference;
};
