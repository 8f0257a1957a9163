// Captions fitted to their labels on real widgets offscreen: the width a
// label needs for its text, with and without frame, indent, margin and a
// sheet's padding (the text whole in it, and cut one pixel narrower); a
// shortened text's tool tip; a re-fit when a sheet changes font or padding;
// where a wrapped text may end a line, and which texts are a few words.
#include <gtest/gtest.h>

#include <QLabel>

#include "common/widgets/caption_fit.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"

namespace {

TEST(CaptionFitTest, ALabelIsAsWideAsItsTextNeedsAndNoWider) {
    struct Case {
        const char* name;
        QFrame::Shape frame;
        Qt::Alignment alignment;
        int indent;
        int margin;
        const char* sheet;
    } cases[] = {
        {"plain", QFrame::NoFrame, Qt::AlignLeft | Qt::AlignVCenter, -1, 0, ""},
        {"framed, left", QFrame::Box, Qt::AlignLeft | Qt::AlignVCenter, -1, 0, ""},
        {"framed, right", QFrame::Box, Qt::AlignRight | Qt::AlignVCenter, -1, 0, ""},
        {"framed, centred", QFrame::Box, Qt::AlignCenter, -1, 0, ""},
        {"framed, no indent", QFrame::Box, Qt::AlignLeft | Qt::AlignVCenter, 0, 0, ""},
        {"own indent", QFrame::NoFrame, Qt::AlignLeft | Qt::AlignVCenter, 7, 0, ""},
        {"margin", QFrame::NoFrame, Qt::AlignCenter, -1, 3, ""},
        {"padded", QFrame::NoFrame, Qt::AlignCenter, -1, 0, "QLabel { padding: 0px 5px; }"},
    };
    for (const Case& c : cases) {
        QWidget host;
        host.setStyleSheet(QString::fromLatin1(c.sheet));
        auto* label = new QLabel(QStringLiteral("Sharing: 正在共享"), &host);
        label->setFrameShape(c.frame);
        label->setAlignment(c.alignment);
        label->setIndent(c.indent);
        label->setMargin(c.margin);
        host.resize(400, 60);
        host.show();
        label->ensurePolished();
        const int width = caption_fit::labelWidth(label, label->text());
        label->setFixedSize(width, 40);
        EXPECT_TRUE(text_fit::faults(&host, c.name).isEmpty())
            << text_fit::faults(&host, c.name).join('\n').toStdString();
        label->setFixedSize(width - 1, 40);
        EXPECT_FALSE(text_fit::faults(&host, c.name).isEmpty()) << c.name << " is wider than needed";
    }
}

TEST(CaptionFitTest, OnlyAShortenedTextHasTheWholeOneAsToolTip) {
    QLabel label;
    caption_fit::setShortened(&label, QStringLiteral("A long name"), QStringLiteral("A lo…"));
    EXPECT_EQ(label.text(), "A lo…");
    EXPECT_EQ(label.toolTip(), "A long name");
    caption_fit::setShortened(&label, QStringLiteral("Ann"), QStringLiteral("Ann"));
    EXPECT_EQ(label.text(), "Ann");
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST(CaptionFitTest, ASheetsFontAndPaddingRefitTheLabel) {
    QWidget host;
    auto* label = new QLabel(QStringLiteral("Sharing:"), &host);
    label->setFixedHeight(40);
    int refits = 0;
    caption_fit::onFontOrPaddingChange(label, [&] {
        ++refits;
        label->setFixedWidth(caption_fit::labelWidth(label, label->text()));
    });
    label->setFixedWidth(caption_fit::labelWidth(label, label->text()));
    host.resize(400, 60);
    host.show();
    host.setStyleSheet(QStringLiteral("QLabel { font-size: 28px; padding: 0px 6px; }"));
    kivo_testing::drainEvents();
    EXPECT_GT(refits, 0);
    const QStringList faults = text_fit::faults(&host, "larger font, padded");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// A wrapped text of a few lines is whole in the height the label asks for
// at its width, however it is aligned, and cut one pixel lower.
TEST(CaptionFitTest, AWrappedLabelIsWholeInItsOwnHeightAndCutOnePixelLower) {
    const struct {
        const char* name;
        Qt::Alignment alignment;
        const char* sheet;
    } cases[] = {
        {"left, centred upright", Qt::AlignLeft | Qt::AlignVCenter, ""},
        {"centred", Qt::AlignCenter, ""},
        {"top", Qt::AlignLeft | Qt::AlignTop, ""},
        {"bottom", Qt::AlignLeft | Qt::AlignBottom, ""},
        {"padded", Qt::AlignLeft | Qt::AlignVCenter,
         "QLabel { font-size: 14px; padding: 12px 16px; }"},
    };
    for (const auto& c : cases) {
        for (const int width : {200, 272, 331}) {
            const std::string where = std::string(c.name) + " at " + std::to_string(width);
            QWidget host;
            host.setStyleSheet(QString::fromLatin1(c.sheet));
            auto* label = new QLabel(QStringLiteral("The new language will take effect after the "
                                                    "program restarts. Restart now?"),
                                     &host);
            label->setWordWrap(true);
            label->setAlignment(c.alignment);
            host.resize(400, 200);
            host.show();
            label->ensurePolished();
            label->setFixedSize(width, label->heightForWidth(width));
            EXPECT_TRUE(text_fit::faults(&host, "whole").isEmpty())
                << where << ": " << text_fit::faults(&host, "whole").join('\n').toStdString();
            label->setFixedSize(width, label->heightForWidth(width) - 1);
            EXPECT_EQ(text_fit::faults(&host, "cut").size(), 1) << where;
        }
    }
}

// A wording that ends in an ellipsis is whole once the caller names it so;
// the same text unnamed reads as shortened without its tool tip.
TEST(CaptionFitTest, AnEllipsisOfTheWordingItselfIsNoShortening) {
    QWidget host;
    const QString reconnecting = QStringLiteral("Reconnecting\u2026");
    auto* label = new QLabel(reconnecting, &host);
    label->adjustSize();
    host.resize(label->width() + 20, label->height() + 20);
    host.show();
    kivo_testing::drainEvents();
    EXPECT_EQ(text_fit::faults(&host, "unnamed").size(), 1);
    EXPECT_TRUE(text_fit::faults(&host, "named", {reconnecting}).isEmpty());
}

// A line ends at a blank, by punctuation, where the script changes or
// between Chinese characters outside a word; never inside a kana or hangul
// run nor inside a word of the texts.
TEST(CaptionFitTest, ALineEndsBetweenWordsOnly) {
    struct Case {
        const char* text;
        const char* before;  // the text up to the line's end
        bool allowed;
    } cases[] = {
        {"カメラのプレビュー", "カメラの", true},
        {"カメラのプレビュー", "カメラのプ", false},
        {"カメラのプレビュー", "カメラ", false},
        {"ショートカット", "ショート", false},
        {"それとも", "そ", false},
        {"后生效，是否立即重启？", "后生", false},
        {"后生效，是否立即重启？", "后生效，", true},
        {"后生效，是否立即重启？", "后", true},
        {"为所有成员结束", "为所有成", false},
        {"为所有成员结束", "为所有", true},
        {"反映されます", "反", false},
        {"反映されます", "反映", false},
        {"会議から退出しますか？", "会議から退出", false},
        {"会議から退出しますか？", "会議から", true},
        {"「Teacher」から", "「Teacher」", false},
        {"録画中です。退出しますか？", "録画中です。", true},
        {"카메라 미리 보기", "카메", false},
        {"카메라 미리 보기", "카메라 ", true},
        {"Save Recordings", "Save ", true},
        {"Bitrate (kbps)", "Bitrate ", true},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(text_breaks::mayBreakAt(text, QString::fromUtf8(c.before).size()), c.allowed)
            << c.text << " after " << c.before;
    }
}

TEST(CaptionFitTest, AFewWordsAreThreeWordsOrSixChineseOrJapaneseCharacters) {
    for (const char* text : {"摄像头预览", "成员", "Turn Off Camera", "카메라 미리 보기", "仅预览"})
        EXPECT_TRUE(text_breaks::isFewWords(QString::fromUtf8(text))) << text;
    for (const char* text : {"カメラのプレビュー", "录制文件保存位置", "Save Recordings To Folder"})
        EXPECT_FALSE(text_breaks::isFewWords(QString::fromUtf8(text))) << text;
}

}  // namespace
