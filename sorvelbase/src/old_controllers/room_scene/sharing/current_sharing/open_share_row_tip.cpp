/*
 * Decides between showing and hiding a row's tip by comparing the whole title with the shown one,
 * for a view that passes on its help events.
 */
#include "old_controllers/room_scene/sharing/current_sharing/open_share_row_tip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace open_share_row_tip {

bool answer(const QHelpEvent* event,
            QAbstractItemView* view,
            const QRect& row,
            const QString& whole,
            const QString& shown) {
    if (event == nullptr || event->type() != QEvent::ToolTip || view == nullptr)
        return false;
    // Hiding explicitly removes a tip left over from another row.
    if (whole.isEmpty() || shown == whole)
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), whole, view->viewport(), row);
    return true;
}

}  // namespace open_share_row_tip
