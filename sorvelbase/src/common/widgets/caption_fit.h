// Captions that fit their place: the width a label needs for a text in the
// font it shows it in, a shortened caption that keeps its whole text as tool
// tip, and a re-fit when a style sheet gives a widget its font (after the
// widget was measured in the application's). Main thread.
#pragma once

#include <functional>

#include <QString>

class QLabel;
class QWidget;

namespace caption_fit {

// The label's width for `text` on one line: the text in the label's font,
// its margin, and its frame and padding (known once it is polished).
int labelWidth(const QLabel* label, const QString& text);

// Shows `shown` and, when it is shorter than `whole`, the whole text as the
// tool tip (else none).
void setShortened(QLabel* label, const QString& whole, const QString& shown);

// Runs `refit` each time `widget`'s font or its padding changes (a sheet
// sets the one, then the other), for as long as the widget lives.
void onFontOrPaddingChange(QWidget* widget, std::function<void()> refit);

}  // namespace caption_fit
