// Buttons whose caption comes from the text table: the caption differs in
// each language, so a fixed width would cut the longer ones.
#pragma once

#include <QList>

class QPushButton;

namespace kivo_halla_demo {

// Makes `button` `least` pixels wide, or wider where its caption (in its
// polished font, with `padding` pixels beside it) needs it.
void fitWidthToCaption(QPushButton* button, int least, int padding);

// Gives the buttons of one column one width: the widest caption's (as
// fitWidthToCaption measures it), `least` at the least.
void fitWidthsToWidestCaption(const QList<QPushButton*>& buttons, int least, int padding);

}  // namespace kivo_halla_demo
