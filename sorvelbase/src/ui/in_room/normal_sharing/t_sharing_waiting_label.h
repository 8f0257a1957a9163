// The waiting text of the screen-share and auxiliary-camera pages: a label
// shown over the player's background until the first frame arrives.
// Main thread only.
#pragma once

#include <QString>

class QLabel;

namespace sorvel {
namespace inroom {
namespace ui {

// Parentless, centred, word-wrapped, 80 px high, in its own font.
QLabel* makeSharingWaitingLabel();
// `format`'s placeholder filled with `name`, middle-elided to 680 px in the
// label's own font.
void setSharingWaitingText(QLabel* label, const QString& format, const QString& name);

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
