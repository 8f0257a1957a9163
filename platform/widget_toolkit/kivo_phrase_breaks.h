// Line breaks for a text that does not fit one line, where a line ends
// between words and never inside one, as a label's own wrapping may in
// Chinese and Japanese (it breaks between any two of their characters). The
// text is cut after its punctuation (，。、？！：；); a phrase still wider than
// `width` is cut at its blanks, where its script changes (カメラの|プレビュー,
// 言語の|変更は) but never before the kana that end a Japanese word
// (反映される, 退出します), and between Chinese characters but inside the
// texts' words (成员, 生效 …), and after a zero-width space inside a word (a
// path's separators), never beside a word joiner (a name kept together)
// unless the name is wider than a line.
// Lines are filled up to `width`; a word wider than that stays whole on a
// line of its own. Existing line breaks stay. Main thread (font metrics).
#pragma once

#include <QString>

class QFontMetrics;

namespace phrase_breaks {

QString breakAtPhrases(const QString& text, const QFontMetrics& metrics, int width);

// Whether `text` has Chinese characters or kana, whose words a label's own
// wrapping may split.
bool hasChineseOrJapanese(const QString& text);

}  // namespace phrase_breaks
