// The member tables of both room kinds are set up alike: fixed rows of 40
// pixels, no headers, grid or horizontal bar, the hovered row selected
// (which draws the highlight), per-pixel scrolling by one row a step, and a
// thin floating bar in place of the table's own. Main thread.
#pragma once

class KivoFloatScrollBar;
class KivoHoverTableView;
class QWidget;

namespace member_table_setup {

constexpr int kRowHeight = 40;

// A table without parent named "member_list_tableview".
KivoHoverTableView* createTable();
// The floating bar "floatscrollbar_room" on the table.
KivoFloatScrollBar* addFloatScrollBar(KivoHoverTableView* table);
// Scrolls one row for a wheel turn over a bar laid on the table: up for a
// positive angle, down for a negative one; nothing for zero.
void scrollOneRow(KivoFloatScrollBar* bar, int wheelDelta);

}  // namespace member_table_setup
