#include "platform/widget_toolkit/kivo_phrase_breaks.h"

#include <QFontMetrics>
#include <QStringList>

namespace phrase_breaks {

namespace {

// Holds a name together (kivo_name_fit::keptTogether).
const QChar kJoiner(0x2060);

bool endsPhrase(QChar c) {
    static const QString kPunctuation = QStringLiteral("，。、？！：；");
    return kPunctuation.contains(c);
}

// The kind of letter a word is made of: a word ends where the kind changes.
enum class Kind { kBlank, kHan, kHiragana, kKatakana, kOther };

Kind kindOf(QChar c) {
    if (c.isSpace())
        return Kind::kBlank;
    // The prolonged sound mark belongs to the katakana around it.
    if (c.unicode() == 0x30FC)
        return Kind::kKatakana;
    switch (c.script()) {
        case QChar::Script_Han:
            return Kind::kHan;
        case QChar::Script_Hiragana:
            return Kind::kHiragana;
        case QChar::Script_Katakana:
            return Kind::kKatakana;
        default:
            return Kind::kOther;
    }
}

bool opensWord(QChar c) {
    return c.category() == QChar::Punctuation_Open ||
           c.category() == QChar::Punctuation_InitialQuote;
}

bool closesWord(QChar c) {
    return c.category() == QChar::Punctuation_Close ||
           c.category() == QChar::Punctuation_FinalQuote || c.category() == QChar::Punctuation_Other;
}

// `line` cut after each character for which `endsPiece(i)` holds.
template <class EndsPiece>
QStringList piecesOf(const QString& line, EndsPiece endsPiece) {
    QStringList pieces;
    QString piece;
    for (int i = 0; i < line.size(); ++i) {
        piece += line.at(i);
        if (endsPiece(i)) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

QStringList phrasesOf(const QString& line) {
    return piecesOf(line, [&](int i) { return endsPhrase(line.at(i)); });
}

// Words of the texts written in Chinese characters, which a line may not
// split; a line may end between any other two of them.
const QStringList& hanWords() {
    static const QStringList words = {
        QStringLiteral("成员"),     QStringLiteral("成員"),   QStringLiteral("生效"),
        QStringLiteral("反映"),     QStringLiteral("设置"),   QStringLiteral("設定"),
        QStringLiteral("设备"),     QStringLiteral("裝置"),   QStringLiteral("摄像头"),
        QStringLiteral("攝影機"),   QStringLiteral("预览"),   QStringLiteral("預覽"),
        QStringLiteral("录制"),     QStringLiteral("錄製"),   QStringLiteral("文件"),
        QStringLiteral("檔案"),     QStringLiteral("保存"),   QStringLiteral("儲存"),
        QStringLiteral("位置"),     QStringLiteral("重启"),   QStringLiteral("重新啟動"),
        QStringLiteral("语言"),     QStringLiteral("語言"),   QStringLiteral("切换"),
        QStringLiteral("切換"),     QStringLiteral("连接"),   QStringLiteral("連接"),
        QStringLiteral("应用"),     QStringLiteral("應用程式"), QStringLiteral("占用"),
        QStringLiteral("使用"),     QStringLiteral("检查"),   QStringLiteral("檢查"),
        QStringLiteral("无法"),     QStringLiteral("無法"),   QStringLiteral("是否"),
        QStringLiteral("其他"),     QStringLiteral("変更"),   QStringLiteral("再起動"),
        QStringLiteral("接続"),     QStringLiteral("確認"),   QStringLiteral("快捷键"),
        QStringLiteral("快捷鍵"),   QStringLiteral("结束"),   QStringLiteral("結束"),
        QStringLiteral("离开"),     QStringLiteral("離開"),   QStringLiteral("会议"),
        QStringLiteral("會議"),     QStringLiteral("会議"),   QStringLiteral("课堂"),   QStringLiteral("課堂"),
        QStringLiteral("共享"),     QStringLiteral("分享"),   QStringLiteral("麦克风"),
        QStringLiteral("麥克風"),   QStringLiteral("扬声器"), QStringLiteral("揚聲器"),
        QStringLiteral("立即"),     QStringLiteral("屏幕"),   QStringLiteral("螢幕"),
        QStringLiteral("变更"),     QStringLiteral("退出"),   QStringLiteral("終了"),
        QStringLiteral("全員"),     QStringLiteral("授業"),   QStringLiteral("録画"),
        QStringLiteral("表示"),     QStringLiteral("送信"),   QStringLiteral("参加"),
        QStringLiteral("所有"),     QStringLiteral("统计"),   QStringLiteral("統計"),
    };
    return words;
}

// The length of the listed word at `at` in `text`, else 1.
int hanWordAt(const QString& text, int at) {
    for (const QString& word : hanWords()) {
        if (text.midRef(at, word.size()) == word)
            return word.size();
    }
    return 1;
}

// A phrase's words, each with the blank that follows it: a word ends where
// its script changes, except into the kana that end a Japanese word, and a
// run of Chinese characters is cut into the listed words and single
// characters.
QStringList wordsOf(const QString& phrase) {
    int wordEnd = 0;
    return piecesOf(phrase, [&](int i) {
        if (i + 1 >= phrase.size())
            return false;
        // A zero-width space marks where a long word (a path) may break.
        if (phrase.at(i) == QChar(0x200B))
            return true;
        // A word joiner holds a name together (学⁠生⁠小⁠明): the line breaks
        // before the name, never inside it.
        if (phrase.at(i) == kJoiner || phrase.at(i + 1) == kJoiner)
            return false;
        // Punctuation stays with its word: a closing one before it, an
        // opening one after it.
        if (closesWord(phrase.at(i + 1)) || opensWord(phrase.at(i)))
            return false;
        const Kind here = kindOf(phrase.at(i));
        const Kind next = kindOf(phrase.at(i + 1));
        if (here == Kind::kHan && next == Kind::kHan) {
            if (i >= wordEnd)
                wordEnd = i + hanWordAt(phrase, i);
            return i + 1 >= wordEnd;
        }
        // Kana after a word end it: 反映される, カメラの, 「Teacher」から.
        if (next == Kind::kHiragana && here != Kind::kBlank)
            return false;
        return next != Kind::kBlank && (here == Kind::kBlank || here != next);
    });
}

// `pieces` joined into lines no wider than `width` where they allow it.
QStringList fill(const QStringList& pieces, const QFontMetrics& metrics, int width) {
    QStringList lines;
    QString current;
    for (const QString& piece : pieces) {
        if (!current.isEmpty() &&
            metrics.horizontalAdvance((current + piece).trimmed()) > width) {
            lines << current.trimmed();
            current.clear();
        }
        current += piece;
    }
    lines << current.trimmed();
    return lines;
}

// A word held together by word joiners, cut after each of them: a name
// wider than the whole line would otherwise be clipped.
QStringList unjoined(const QString& word) {
    return piecesOf(word, [&](int i) { return word.at(i) == kJoiner; });
}

QString breakLine(const QString& line, const QFontMetrics& metrics, int width) {
    QStringList pieces;
    for (const QString& phrase : phrasesOf(line)) {
        if (metrics.horizontalAdvance(phrase.trimmed()) <= width) {
            pieces << phrase;
            continue;
        }
        for (const QString& word : wordsOf(phrase)) {
            if (word.contains(kJoiner) && metrics.horizontalAdvance(word.trimmed()) > width)
                pieces << unjoined(word);
            else
                pieces << word;
        }
    }
    return fill(pieces, metrics, width).join(QLatin1Char('\n'));
}

}  // namespace

QString breakAtPhrases(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = breakLine(line, metrics, width);
    return lines.join(QLatin1Char('\n'));
}

bool hasChineseOrJapanese(const QString& text) {
    for (const QChar c : text) {
        const Kind kind = kindOf(c);
        if (kind == Kind::kHan || kind == Kind::kHiragana || kind == Kind::kKatakana)
            return true;
    }
    return false;
}

}  // namespace phrase_breaks
