// The tool tip of a row of an open-shares list: the share's whole title
// where the row shows it shortened, none where the row shows it whole.
#pragma once

#include <QString>

class QAbstractItemView;
class QHelpEvent;
class QRect;

namespace open_share_row_tip {

// Answers a tool-tip request on `row` of `view`'s viewport; true when it
// was one.
bool answer(const QHelpEvent* event,
            QAbstractItemView* view,
            const QRect& row,
            const QString& whole,
            const QString& shown);

}  // namespace open_share_row_tip
