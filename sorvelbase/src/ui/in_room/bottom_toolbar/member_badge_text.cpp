/*
 * Shortens a member count for a small badge, using one-decimal thousands or ten-thousands only in
 * a large class: 1234 gives "1.2k" and 12000 "1.2w".
 */
#include "ui/in_room/bottom_toolbar/member_badge_text.h"

namespace sorvel::inroom::ui {

QString memberBadgeText(unsigned count, bool largeClass) {
    if (count == 0)
        count = 1;
    if (count < 1000)
        return QString::number(count);
    if (!largeClass)
        return QStringLiteral("999+");
    if (count < 10000)
        return QStringLiteral("%1k").arg(count / 1000.0, 0, 'f', 1);
    return QStringLiteral("%1w").arg(count / 10000.0, 0, 'f', 1);
}

}  // namespace sorvel::inroom::ui
