// Base of the toolkit's seat layouts: keeps the items in order; subclasses
// place the items that show (a hidden widget takes no place). Shown items a
// layout has no room for get an empty geometry and are counted in
// hiddenCount(). Main thread only.
#pragma once

#include <QLayout>
#include <QList>

class KivoLayout : public QLayout {
    Q_OBJECT
  public:
    explicit KivoLayout(QWidget* parent = nullptr);
    ~KivoLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return m_items.size(); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    int hiddenCount() const { return m_hiddenCount; }
    // Video seat pages: the seats one page shows for `items` items, as
    // columns x rows; never below 1 x 1.
    virtual QSize pageGrid(int items) const;

  protected:
    // The area inside the contents margins.
    QRect innerRect(const QRect& rect) const;
    // The items to place, in order; every other item gets an empty geometry.
    QList<QLayoutItem*> shownItems() const;
    QList<QLayoutItem*> m_items;
    int m_hiddenCount = 0;
};
