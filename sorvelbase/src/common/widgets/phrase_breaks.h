// Line breaks for a Chinese or Japanese text that does not fit one line:
// the text is cut after its punctuation (，。、？！：；), where a line ends
// between words and never inside one, as a label's own wrapping may. Lines
// are filled up to `width`; a phrase wider than `width` stays for the
// label's wrapping. Existing line breaks stay. Main thread (font metrics).
#pragma once

#include <QString>

class QFontMetrics;

namespace phrase_breaks {

QString breakAtPhrases(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace phrase_breaks
