// Where a text too wide for its line is cut: after its punctuation, then
// between its words (blanks, script changes, the texts' Chinese words),
// punctuation and the kana that end a Japanese word kept with their word;
// lines filled up to the width.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "platform/widget_toolkit/kivo_name_fit.h"
#include "platform/widget_toolkit/kivo_phrase_breaks.h"

namespace {

QString broken(const char* text, int width) {
    return phrase_breaks::breakAtPhrases(QString::fromUtf8(text), QFontMetrics(QFont()), width);
}

// In a width narrower than any word, each word takes a line of its own.
TEST(PhraseBreaksTest, InAWidthNarrowerThanAnyWordEachWordTakesALine) {
    struct Case {
        const char* text;
        const char* lines;
    } cases[] = {
        {"カメラのプレビュー", "カメラの\nプレビュー"},
        {"再起動後に反映されます", "再起動\n後に\n反映されます"},
        {"会議から退出しますか？", "会議から\n退出しますか？"},
        {"为所有成员结束？", "为\n所有\n成员\n结束？"},
        {"重启 Kivo Halla 后生效，是否", "重启\nKivo\nHalla\n后\n生效，\n是否"},
        {"「Teacher」から", "「Teacher」から"},
        {"Save Recordings To", "Save\nRecordings\nTo"},
        {"第一行\n第二", "第\n一\n行\n第\n二"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(broken(c.text, 1).toStdString(), c.lines) << c.text;
}

TEST(PhraseBreaksTest, ATextThatFitsStaysOnItsLineAndPhrasesFillLines) {
    const QFontMetrics metrics{QFont()};
    const QString text = QStringLiteral("您要离开，还是为所有成员结束？");
    EXPECT_EQ(broken("您要离开，还是为所有成员结束？", 10000), text);
    const int phrase = qMax(metrics.horizontalAdvance(QStringLiteral("您要离开，")),
                            metrics.horizontalAdvance(QStringLiteral("还是为所有成员结束？")));
    EXPECT_EQ(broken("您要离开，还是为所有成员结束？", phrase).toStdString(),
              "您要离开，\n还是为所有成员结束？");
}

// A name held together breaks nowhere inside while it fits a line: the line
// breaks before it; only a name wider than a line is cut, between its letters
// (a letter of two code units stays whole).
TEST(PhraseBreaksTest, ANameHeldTogetherBreaksInsideOnlyWhereItIsWiderThanALine) {
    const QFontMetrics metrics{QFont()};
    for (const char* name : {"学生小明", "Emma Watson", "\U00020BB7田\U00020BB7田"}) {
        SCOPED_TRACE(name);
        const QString kept = kivo_name_fit::keptTogether(QString::fromUtf8(name));
        const QString question = "remove " + kept + "?";
        const int nameWidth = metrics.horizontalAdvance(kept + "?");
        EXPECT_EQ(phrase_breaks::breakAtPhrases(question, metrics, nameWidth).toStdString(),
                  ("remove\n" + kept + "?").toStdString());
        const QStringList lines =
            phrase_breaks::breakAtPhrases(question, metrics, nameWidth / 2).split('\n');
        EXPECT_GT(lines.size(), 2);
        for (const QString& line : lines.mid(1))
            EXPECT_LE(metrics.horizontalAdvance(line), nameWidth / 2) << line.toStdString();
        for (int width = 1; width < nameWidth; ++width) {
            for (const QString& line :
                 phrase_breaks::breakAtPhrases(question, metrics, width).split('\n'))
                ASSERT_FALSE(line.front().isLowSurrogate()) << "a letter split at " << width;
        }
    }
}

// A path wider than the line breaks only after its marked separators.
TEST(PhraseBreaksTest, ALongPathBreaksAfterTheSeparatorsMarkedForIt) {
    const QFontMetrics metrics{QFont()};
    const QString mark(QChar(0x200B));
    const QString path = "/" + mark + "home/" + mark + "ann/" + mark + "record_files/" + mark + "a.mp4";
    const int width = metrics.horizontalAdvance("/home/ann/") + 1;
    EXPECT_EQ(phrase_breaks::breakAtPhrases(path, metrics, width),
              "/" + mark + "home/" + mark + "ann/" + mark + "\nrecord_files/" + mark + "\na.mp4")
        << "the path's pieces fill the lines";
    EXPECT_EQ(phrase_breaks::breakAtPhrases("/home/ann/record_files/a.mp4", metrics, width),
              "/home/ann/record_files/a.mp4")
        << "an unmarked path stays whole";
}

TEST(PhraseBreaksTest, OnlyChineseOrJapaneseTextsAreCutByTheirWords) {
    for (const char* text : {"成员", "カメラ", "それとも"})
        EXPECT_TRUE(phrase_breaks::hasChineseOrJapanese(QString::fromUtf8(text))) << text;
    for (const char* text : {"Members", "카메라 미리 보기", ""})
        EXPECT_FALSE(phrase_breaks::hasChineseOrJapanese(QString::fromUtf8(text))) << text;
}

}  // namespace
