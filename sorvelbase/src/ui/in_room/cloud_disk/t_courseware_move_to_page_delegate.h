// Paints one row of the move-to page's folder tree: disabled rows at half
// opacity without background, hovered or selected rows on a lighter fill,
// the folder icon before every row but the top one, the name elided in the
// middle. A row asks for the width that shows its whole name, so a column
// fitted to its contents cuts none.
#pragma once

#include <QStyledItemDelegate>

class TCoursewareMoveToPageDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the text of a row goes: the top row's starts at its left edge,
    // the others' after the folder icon.
    static QRect textRect(const QRect& row, bool topRow);

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    static QFont rowFont(const QFont& base);
};
