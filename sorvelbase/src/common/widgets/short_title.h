// Shortens a share, sheet or file title to a pixel width: unchanged when it
// fits; without a dot elided in the middle; with a dot elided at its end,
// keeping the tail (the two characters before the last dot and all after it).
// When no head is left beside the tail (the dot is among the first two
// characters, or the tail alone is too wide), the whole title is elided with
// `emptyHeadElide`, so the result never exceeds `maxWidth`.
#pragma once

#include <QFontMetrics>
#include <QString>

namespace sorvel::inroom::ui {

QString toShortTitle(const QFontMetrics& metrics,
                     int maxWidth,
                     const QString& title,
                     Qt::TextElideMode emptyHeadElide = Qt::ElideMiddle);

}  // namespace sorvel::inroom::ui
