/*
 * Fits a title to a width by eliding only the part before a protected tail: "annual_report.pdf"
 * keeps "rt.pdf", and "annual_repo" is elided on the right.
 */
#include "ui/in_room/top_toolbar/pagination/short_title.h"

namespace sorvel::inroom::ui {

QString toShortTitle(const QFontMetrics& metrics, int maxWidth, const QString& title) {
    if (metrics.horizontalAdvance(title) <= maxWidth)
        return title;
    const int dot = title.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return metrics.elidedText(title, Qt::ElideMiddle, maxWidth);
    // qMax covers a dot at index 0 or 1, where fewer than two characters precede it.
    const QString tail = title.mid(qMax(0, dot - 2));
    const QString head = title.left(title.size() - tail.size());
    // The tail is not cut: if it alone is wider than maxWidth, so is the result.
    return metrics.elidedText(head, Qt::ElideRight,
                              qMax(0, maxWidth - metrics.horizontalAdvance(tail))) +
           tail;
}

}  // namespace sorvel::inroom::ui
