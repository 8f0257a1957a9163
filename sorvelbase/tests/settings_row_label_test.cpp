// A settings row's caption in its 70-pixel column: kept whole on one line,
// drawn at most 2 px a gap tighter where it is a touch too wide; wrapped
// between its words where it has spaces; widened where one word is too wide
// even drawn tighter; and fitted again when its font changes.
#include <gtest/gtest.h>

#include <memory>

#include <QFontMetrics>
#include <QLabel>

#include "old_controllers/settings/kivo_settings_page_parts.h"

namespace {

constexpr int kColumn = 70;

struct Fitted {
    QString text;
    int width;
    qreal spacing;
};

Fitted fit(const QString& caption, int pixels) {
    std::unique_ptr<QLabel> label(settings_page_parts::rowLabel(nullptr));
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(font);
    settings_page_parts::setRowLabelText(label.get(), caption);
    return {label->text(), label->width(), label->font().letterSpacing()};
}

int advance(const QString& text, int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return QFontMetrics(font).horizontalAdvance(text);
}

TEST(SettingsRowLabelTest, AWordATouchTooWideIsDrawnTighterAndAWiderOneWidensItsColumn) {
    int tightened = 0;
    int widened = 0;
    int atTheLimit = 0;  // the last pixels a word's gaps may give
    for (int length = 2; length <= 10; ++length) {
        for (int pixels = 10; pixels <= (length == 2 ? 60 : 24); ++pixels) {
            for (int narrow = 0; narrow <= length; ++narrow) {
                const QString word = QString(length - narrow, QLatin1Char('m')) + QString(narrow, QLatin1Char('i'));
                const int overflow = advance(word, pixels) - kColumn;
                const Fitted shown = fit(word, pixels);
                SCOPED_TRACE(QStringLiteral("%1 at %2 px, %3 px over").arg(word).arg(pixels).arg(overflow).toStdString());
                if (overflow <= 0) {
                    EXPECT_EQ(shown.text, word);
                    EXPECT_EQ(shown.width, kColumn);
                    EXPECT_EQ(shown.spacing, 0);
                } else if (overflow <= 2 * (length - 1)) {
                    ++tightened;
                    atTheLimit += overflow > 2 * (length - 2) ? 1 : 0;
                    EXPECT_EQ(shown.text, word) << "whole on one line";
                    EXPECT_EQ(shown.width, kColumn);
                    EXPECT_LT(shown.spacing, 0);
                    EXPECT_GE(shown.spacing, -2.1);
                } else {
                    ++widened;
                    EXPECT_GT(shown.width, kColumn);
                }
            }
        }
    }
    EXPECT_GT(tightened, 3);
    EXPECT_GT(widened, 3);
    EXPECT_GT(atTheLimit, 1);
}

// Chinese breaks between any two characters: a caption within the last
// pixels its gaps may give stays on one line, drawn tighter, rather than
// leaving its last characters alone on a line of their own.
TEST(SettingsRowLabelTest, AChineseCaptionATouchTooWideStaysOnOneLine) {
    int atTheLimit = 0;
    for (int length = 2; length <= 6; ++length) {
        for (int pixels = 10; pixels <= 40; ++pixels) {
            const QString caption(length, QChar(0x8BBE));  // 设
            const int overflow = advance(caption, pixels) - kColumn;
            if (overflow <= 0 || overflow > 2 * (length - 1))
                continue;
            atTheLimit += overflow > 2 * (length - 2) ? 1 : 0;
            const Fitted shown = fit(caption, pixels);
            EXPECT_EQ(shown.text, caption) << length << " at " << pixels << " px, " << overflow << " px over";
            EXPECT_EQ(shown.width, kColumn);
            EXPECT_LT(shown.spacing, 0);
        }
    }
    EXPECT_GT(atTheLimit, 1);
}

TEST(SettingsRowLabelTest, ACaptionWithSpacesThatIsTooWideWrapsBetweenItsWords) {
    for (int pixels = 10; pixels <= 16; ++pixels) {
        // Only a pixel or two too wide: a caption of words still wraps.
        QString caption = QStringLiteral("ab");
        while (advance(caption + QStringLiteral(" ab"), pixels) <= kColumn)
            caption += QStringLiteral(" ab");
        caption += QStringLiteral(" ab");
        const Fitted shown = fit(caption, pixels);
        EXPECT_TRUE(shown.text.contains(QLatin1Char('\n'))) << pixels << " " << shown.text.toStdString();
        EXPECT_EQ(QString(shown.text).replace(QLatin1Char('\n'), QLatin1Char(' ')), caption);
        EXPECT_EQ(shown.width, kColumn);
        EXPECT_EQ(shown.spacing, 0);
    }
}

TEST(SettingsRowLabelTest, ANewFontFitsTheCaptionAgain) {
    std::unique_ptr<QLabel> label(settings_page_parts::rowLabel(nullptr));
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    settings_page_parts::setRowLabelText(label.get(), QStringLiteral("Camera"));
    EXPECT_EQ(label->text(), QStringLiteral("Camera"));
    font.setPixelSize(40);
    label->setFont(font);
    EXPECT_EQ(label->text(), QStringLiteral("Camera")) << "the caption is kept";
    EXPECT_GT(label->width(), kColumn) << "fitted to the larger font";
    font.setPixelSize(12);
    label->setFont(font);
    EXPECT_EQ(label->width(), kColumn);
    EXPECT_EQ(label->font().letterSpacing(), 0);
}

}  // namespace
