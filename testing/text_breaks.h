// Where a wrapped text may end a line as a reader expects it to: at a blank,
// after or before punctuation, where one script gives way to another
// (カメラの|プレビュー) but not before the kana that end a Japanese word
// (反映/される, 退出/します), or between two Chinese characters that do not
// make one of the texts' words (kHanWords: 成员, 生效, 反映 …). A line never
// ends inside a run of kana or hangul (プ/レビュー, そ/れとも, 카메/라) nor
// inside such a word: Qt's own line breaking allows that between any two of
// their characters. And a text of a few words (three words, or six Chinese or
// Japanese characters) takes one line where it has room. Main thread (fonts).
#pragma once

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace text_breaks {

// The kind of character a word is made of; a line may end between two kinds.
enum class Kind { kBlank, kPunctuation, kHan, kHiragana, kKatakana, kHangul, kOther };

inline Kind kindOf(QChar c) {
    if (c.isSpace())
        return Kind::kBlank;
    // The prolonged sound mark and the middle dot belong to the katakana
    // around them (コーヒー), though Unicode gives them to no script.
    if (c.unicode() == 0x30FC || c.unicode() == 0xFF70)
        return Kind::kKatakana;
    if (c.isPunct() || c.isSymbol())
        return Kind::kPunctuation;
    switch (c.script()) {
        case QChar::Script_Han:
            return Kind::kHan;
        case QChar::Script_Hiragana:
            return Kind::kHiragana;
        case QChar::Script_Katakana:
            return Kind::kKatakana;
        case QChar::Script_Hangul:
            return Kind::kHangul;
        default:
            return Kind::kOther;
    }
}

inline bool isChineseOrJapanese(QChar c) {
    const Kind kind = kindOf(c);
    return kind == Kind::kHan || kind == Kind::kHiragana || kind == Kind::kKatakana;
}

// Words of the texts that are written in Chinese characters (Chinese, and
// Japanese kanji), which a line may not split.
inline const QStringList& hanWords() {
    static const QStringList words = {
        QStringLiteral("成员"),   QStringLiteral("成員"),   QStringLiteral("生效"),
        QStringLiteral("反映"),   QStringLiteral("设置"),   QStringLiteral("設定"),
        QStringLiteral("设备"),   QStringLiteral("裝置"),   QStringLiteral("摄像头"),
        QStringLiteral("攝影機"), QStringLiteral("麦克风"), QStringLiteral("麥克風"),
        QStringLiteral("扬声器"), QStringLiteral("揚聲器"), QStringLiteral("预览"),
        QStringLiteral("預覽"),   QStringLiteral("录制"),   QStringLiteral("錄製"),
        QStringLiteral("文件"),   QStringLiteral("檔案"),   QStringLiteral("保存"),
        QStringLiteral("儲存"),   QStringLiteral("位置"),   QStringLiteral("会议"),
        QStringLiteral("會議"),   QStringLiteral("会議"),   QStringLiteral("课堂"),   QStringLiteral("課堂"),
        QStringLiteral("结束"),   QStringLiteral("結束"),   QStringLiteral("离开"),
        QStringLiteral("離開"),   QStringLiteral("重启"),   QStringLiteral("重新啟動"),
        QStringLiteral("语言"),   QStringLiteral("語言"),   QStringLiteral("切换"),
        QStringLiteral("切換"),   QStringLiteral("连接"),   QStringLiteral("連接"),
        QStringLiteral("应用"),   QStringLiteral("應用程式"), QStringLiteral("占用"),
        QStringLiteral("使用"),   QStringLiteral("检查"),   QStringLiteral("檢查"),
        QStringLiteral("无法"),   QStringLiteral("無法"),   QStringLiteral("是否"),
        QStringLiteral("立即"),   QStringLiteral("共享"),   QStringLiteral("分享"),
        QStringLiteral("屏幕"),   QStringLiteral("螢幕"),   QStringLiteral("变更"),
        QStringLiteral("変更"),   QStringLiteral("再起動"), QStringLiteral("接続"),
        QStringLiteral("確認"),   QStringLiteral("退出"),   QStringLiteral("終了"),
        QStringLiteral("全員"),   QStringLiteral("授業"),   QStringLiteral("録画"),
        QStringLiteral("表示"),   QStringLiteral("送信"),   QStringLiteral("参加"),
        QStringLiteral("所有"),   QStringLiteral("其他"),   QStringLiteral("快捷键"),
        QStringLiteral("快捷鍵"), QStringLiteral("统计"),   QStringLiteral("統計"),
    };
    return words;
}

// Whether a line starting at `start` splits one of hanWords().
inline bool splitsHanWord(const QString& text, int start) {
    for (const QString& word : hanWords()) {
        for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
            if (at < start && start < at + word.size())
                return true;
        }
    }
    return false;
}

// Whether a line of `text` may start at `start` (> 0).
inline bool mayBreakAt(const QString& text, int start) {
    const Kind left = kindOf(text.at(start - 1));
    const Kind right = kindOf(text.at(start));
    // Kana after a word end it (反映される, 退出します, カメラの,
    // 「Teacher」から): a line starts with them only after a blank or the
    // punctuation that ends a phrase.
    if (right == Kind::kHiragana && left != Kind::kBlank &&
        !QStringLiteral("，。、？！：；").contains(text.at(start - 1)))
        return false;
    if (left == Kind::kBlank || right == Kind::kBlank || left == Kind::kPunctuation ||
        right == Kind::kPunctuation)
        return true;
    if (left == Kind::kHan && right == Kind::kHan)
        return !splitsHanWord(text, start);
    return left != right;
}

// A text of a few words: three at most, or six Chinese or Japanese
// characters at most where it has any.
inline bool isFewWords(const QString& text) {
    const QString simple = text.simplified();
    if (simple.isEmpty())
        return false;
    int chineseOrJapanese = 0;
    int letters = 0;
    for (const QChar c : simple) {
        if (!c.isSpace())
            ++letters;
        if (isChineseOrJapanese(c))
            ++chineseOrJapanese;
    }
    if (chineseOrJapanese > 0)
        return letters <= 6;
    return simple.count(QLatin1Char(' ')) < 3;
}

// The starts of the lines `text` takes when drawn wrapped at word
// boundaries in `width` (as a label or an item delegate draws it: a line
// break in the text is a hard one).
inline QList<int> lineStarts(const QString& text, const QFont& font, qreal width) {
    QString drawn = text;
    drawn.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(drawn, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts << line.textStart();
    }
    layout.endLayout();
    return starts;
}

// Empty when `text` wrapped in `width` keeps its words whole and a text of a
// few words on one line where `room` (the width it could take) holds that
// line, else why not.
inline QString breakFault(const QString& text, const QFont& font, qreal width, qreal room) {
    const QList<int> starts = lineStarts(text, font, width);
    if (starts.size() > 1 && isFewWords(text) && !text.contains(QLatin1Char('\n')) &&
        QFontMetricsF(font).horizontalAdvance(text) <= room)
        return QStringLiteral("takes %1 lines for a few words that fit one in %2")
            .arg(starts.size())
            .arg(room);
    for (const int start : starts) {
        if (start > 0 && start < text.size() && !mayBreakAt(text, start))
            return QStringLiteral("breaks inside a word ('%1/%2')")
                .arg(text.mid(qMax(0, start - 3), qMin(3, start)), text.mid(start, 3));
    }
    // A line break in the text (one a program put there to wrap it) is read
    // as the words on either side of it; beside letters of other scripts it
    // stands for the blank it took the place of.
    for (int at = text.indexOf(QLatin1Char('\n')); at > 0 && at + 1 < text.size();
         at = text.indexOf(QLatin1Char('\n'), at + 1)) {
        if (!isChineseOrJapanese(text.at(at - 1)) && !isChineseOrJapanese(text.at(at + 1)))
            continue;
        const QString joined = QString(text).remove(at, 1);
        if (!mayBreakAt(joined, at))
            return QStringLiteral("breaks inside a word ('%1/%2')")
                .arg(joined.mid(qMax(0, at - 3), qMin(3, at)), joined.mid(at, 3));
    }
    return QString();
}

}  // namespace text_breaks
