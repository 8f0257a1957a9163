// Shortens a share or sheet title to a pixel width: unchanged when it fits;
// without a dot elided in the middle; with a dot elided at its end, keeping
// the tail (the two characters before the last dot and all after it).
#pragma once

#include <QFontMetrics>
#include <QString>

namespace sorvel::inroom::ui {

QString toShortTitle(const QFontMetrics& metrics, int maxWidth, const QString& title);

}  // namespace sorvel::inroom::ui
