// A layout that places its items left to right at their preferred sizes and
// wraps to a new row where the next one would pass the right margin. Rows
// are as tall as their tallest item. Main thread only; owns its items.
#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>

class KivoFlowlayout : public QLayout {
  public:
    KivoFlowlayout(const QMargins& margins, int horizontalSpacing, int verticalSpacing,
                   QWidget* parent = nullptr);
    ~KivoFlowlayout() override;

    int horizontalSpacing() const { return m_horizontalSpacing; }
    int verticalSpacing() const { return m_verticalSpacing; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return m_items.size(); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Lays the items out in `rect` (moving them only with `apply`); the
    // height used, margins included.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
};
