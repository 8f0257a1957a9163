#include "common/widgets/short_title.h"

namespace sorvel::inroom::ui {

namespace {

// Qt hands back a text of one or two characters whole, however narrow the
// limit: the ellipsis alone, or nothing, then.
QString elide(const QFontMetrics& metrics, const QString& text, Qt::TextElideMode mode, int width) {
    const QString elided = metrics.elidedText(text, mode, width);
    // Only a text handed back whole can be too wide.
    if (elided != text || metrics.horizontalAdvance(elided) <= width)
        return elided;
    const QString ellipsis(QChar(0x2026));
    return metrics.horizontalAdvance(ellipsis) <= width ? ellipsis : QString();
}

}  // namespace

QString toShortTitle(const QFontMetrics& metrics,
                     int maxWidth,
                     const QString& title,
                     Qt::TextElideMode emptyHeadElide) {
    if (metrics.horizontalAdvance(title) <= maxWidth)
        return title;
    const int dot = title.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return elide(metrics, title, Qt::ElideMiddle, maxWidth);
    const QString tail = title.mid(qMax(0, dot - 2));
    const QString head = title.left(title.size() - tail.size());
    const int headWidth = maxWidth - metrics.horizontalAdvance(tail);
    const QString shortHead =
        headWidth > 0 ? elide(metrics, head, Qt::ElideRight, headWidth) : QString();
    const QString joined = shortHead + tail;
    // Kerning across the join can add a pixel the parts did not have.
    if (shortHead.isEmpty() || metrics.horizontalAdvance(joined) > maxWidth)
        return elide(metrics, title, emptyHeadElide, maxWidth);
    return joined;
}

}  // namespace sorvel::inroom::ui
