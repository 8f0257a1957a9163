// The member table that both rooms' member-list panels show, and the hover
// bar's place and wheel over it. Main thread.
#pragma once

#include <QStyleOptionViewItem>

#include <QPoint>

class KivoFloatScrollBar;
class KivoHoverTableView;
class QWidget;

class QPainter;

namespace member_list_ui {

constexpr int kRowHeight = 40;
// A wheel turn over the hover bar scrolls one row, in the turn's direction.
constexpr int kWheelStep = kRowHeight;

// A parentless table of 40-pixel rows that selects the hovered row: no
// headers, grid, focus or editing, scrolled per pixel one row a step; its
// own vertical bar is replaced by a 6-pixel floating one (`scrollBar`).
KivoHoverTableView* createMemberTableView(KivoFloatScrollBar** scrollBar);

// Where a bar laid over `row` goes, in global coordinates: the table's
// top-left as `owner` maps it, moved down by `topOffset` (a visible search
// bar) and by the rows above, less what is scrolled away.
QPoint hoverBarPosition(const QWidget* owner,
                        const KivoHoverTableView* table,
                        int topOffset,
                        int row,
                        int scrolled);

// A row's standard painting with its name moved in to where the bar over
// a hovered row shows it: the row's ground and highlight across the whole
// row, then the text. `item` is the row's initialised style option.
void paintIndentedItem(QPainter* painter, const QStyleOptionViewItem& item);

// Scrolls the floating bar one step up for a positive wheel direction, down
// for a negative one; 0 scrolls nothing.
void scrollByWheel(KivoFloatScrollBar* scrollBar, int direction);

}  // namespace member_list_ui
