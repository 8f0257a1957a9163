// Heads-up notices: their time on screen, their single `finished`, and where
// they sit over the widget they belong to.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPair>
#include <QPointer>
#include <QStringList>

#include "platform/widget_toolkit/kivo_indicator.h"
#include "testing/qt_wait.h"

namespace {

// A notice made for `window`, shown at that size.
KivoIndicator* noticeOver(QWidget& window, const QSize& size) {
    window.resize(size);
    window.show();
    return KivoIndicator::createInstanceForToolTip(KivoIndicator::kLevelInformation,
                                                   KivoIndicator::kStyleToolTip, &window);
}

TEST(KivoIndicatorTest, FinishesOnceAfterItsDurationAndHides) {
    QWidget window;
    KivoIndicator* notice = noticeOver(window, QSize(400, 300));
    ASSERT_EQ(notice->parentWidget(), &window);
    EXPECT_FALSE(notice->isWindow());
    notice->setText("saved");
    notice->setHUDDuration(30);
    int finishedCount = 0;
    QObject::connect(notice, &KivoIndicator::finished, [&finishedCount] { ++finishedCount; });
    ASSERT_TRUE(kivo_testing::waitPastDelay(30));
    EXPECT_EQ(finishedCount, 0) << "the time runs from showing, not from creation";

    notice->show();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return finishedCount > 0; }));
    EXPECT_FALSE(notice->isVisible());
    notice->show();
    ASSERT_TRUE(kivo_testing::waitPastDelay(30));
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(notice->text(), "saved");
}

TEST(KivoIndicatorTest, PlacedAtTopCentreOrCentreWithOffsetAndFollowsItsParent) {
    QWidget window;
    KivoIndicator* notice = noticeOver(window, QSize(400, 300));
    notice->setText("a notice");
    notice->setBoundingTopCenterOffset(QPoint(0, 56));
    notice->keepInBoundingTopCenter(true);
    notice->show();
    ASSERT_GT(notice->width(), 0);
    EXPECT_EQ(notice->y(), 56);
    EXPECT_LE(std::abs(notice->geometry().center().x() - window.rect().center().x()), 1);

    window.resize(600, 300);
    EXPECT_LE(std::abs(notice->geometry().center().x() - 300), 1);
    EXPECT_EQ(notice->y(), 56);

    notice->setBoundingCenterOffset(QPoint(0, -20));
    notice->keepInBoundingCenter(true);
    EXPECT_FALSE(notice->isKeptInBoundingTopCenter());
    EXPECT_LE(std::abs(notice->geometry().center().y() - (window.rect().center().y() - 20)), 1);
    EXPECT_LE(std::abs(notice->geometry().center().x() - window.rect().center().x()), 1);

    notice->keepInBoundingCenter(false);
    const QPoint kept = notice->pos();
    window.resize(300, 200);
    EXPECT_EQ(notice->pos(), kept) << "without a placement it stays where it is";
}

// A text wider than the widget it sits in takes more lines, broken between
// words, each within the plate, and the plate stays 16 px inside the widget;
// a text that fits, or a notice that is a window of its own, keeps one line.
TEST(KivoIndicatorTest, ATextTooWideForItsWidgetWrapsBetweenWordsInsideIt) {
    QWidget window;
    KivoIndicator* notice = noticeOver(window, QSize(300, 200));
    const QString sentence = QStringLiteral(
        "Couldn't save the file: it couldn't be downloaded. Check the network and try again.");
    notice->setText(sentence);
    notice->setBoundingCenterOffset(QPoint());
    notice->keepInBoundingCenter(true);
    notice->show();
    const QString shown = notice->shownText();
    const QStringList lines = shown.split('\n');
    ASSERT_GT(lines.size(), 1) << shown.toStdString();
    EXPECT_EQ(lines.join(' '), sentence) << "broken at blanks only";
    const QFontMetrics metrics(notice->font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), notice->contentsRect().width())
            << line.toStdString();
    const QRect room = notice->contentsRect();
    EXPECT_TRUE(room.contains(metrics.boundingRect(room, Qt::AlignCenter, shown)))
        << "every line drawn on the plate";
    EXPECT_GE(notice->x(), 16);
    EXPECT_LE(notice->geometry().right(), window.width() - 16);

    notice->setText(QStringLiteral("Saved"));
    EXPECT_EQ(notice->shownText(), "Saved");
    EXPECT_LT(notice->sizeHint().height(), metrics.height() * 2);
    auto* owner = new QObject;
    KivoIndicator* alone = KivoIndicator::createInstanceForToolTip(
        KivoIndicator::kLevelPlain, KivoIndicator::kStyleDefault, owner);
    alone->setText(sentence);
    EXPECT_EQ(alone->shownText(), sentence);
    delete owner;
}

TEST(KivoIndicatorTest, WithoutParentWidgetItIsAWindowThatGoesWithItsOwner) {
    auto* owner = new QObject;
    QPointer<KivoIndicator> notice = KivoIndicator::createInstanceForToolTip(
        KivoIndicator::kLevelPlain, KivoIndicator::kStyleDefault, owner);
    EXPECT_TRUE(notice->isWindow());
    delete owner;
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return notice.isNull(); }));
}

}  // namespace

namespace {

TEST(KivoIndicatorTest, ABusyNoticeOfDurationZeroStaysUntilClosedWithItsSignSpinning) {
    auto* notice = KivoIndicator::createInstance(KivoIndicator::kLevelPlain,
                                                 KivoIndicator::kStyleBusy, nullptr);
    QPointer<KivoIndicator> guard(notice);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setText("stopping");
    const int plainWidth = notice->sizeHint().width();
    notice->setIcon(KivoIndicator::kIconBusy);
    notice->setHUDDuration(0);
    EXPECT_GT(notice->sizeHint().width(), plainWidth) << "the sign sits beside the text";
    int finishedCount = 0;
    QObject::connect(notice, &KivoIndicator::finished, [&finishedCount] { ++finishedCount; });
    notice->show();
    EXPECT_TRUE(notice->isBusy());
    // A short notice shown beside it marks a time well past any immediate finish.
    auto* marker = KivoIndicator::createInstance(KivoIndicator::kLevelPlain,
                                                 KivoIndicator::kStyleDefault, nullptr);
    marker->setHUDDuration(50);
    bool markerDone = false;
    QObject::connect(marker, &KivoIndicator::finished, [&markerDone] { markerDone = true; });
    marker->show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return markerDone; }));
    EXPECT_EQ(finishedCount, 0);
    EXPECT_TRUE(notice->isVisible());
    notice->close();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return guard.isNull(); }));
    delete marker;
}

// The plate alone, as drawn: its busy sign left out.
QImage plateOf(KivoIndicator& notice) {
    QImage plate(notice.size(), QImage::Format_ARGB32);
    plate.fill(Qt::transparent);
    notice.render(&plate, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return plate;
}

// The columns of a plate that hold text: bright pixels on the dark plate.
// {-1, -1} when none does.
QPair<int, int> textColumns(const QImage& plate) {
    QPair<int, int> columns{-1, -1};
    for (int x = 0; x < plate.width(); ++x) {
        for (int y = 0; y < plate.height(); ++y) {
            if (qGray(plate.pixel(x, y)) > 160) {
                columns.first = columns.first < 0 ? x : columns.first;
                columns.second = x;
                break;
            }
        }
    }
    return columns;
}

// The text is drawn within the plate's padding; beside a busy sign it
// starts after the sign (20 px) and its gap (8 px). The plate is dark, an
// error's red.
TEST(KivoIndicatorTest, TheTextIsDrawnOnThePlateAndAfterTheBusySign) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        auto* owner = new QObject;
        const KivoIndicator::Level level =
            busy ? KivoIndicator::kLevelError : KivoIndicator::kLevelInformation;
        KivoIndicator* notice =
            KivoIndicator::createInstanceForToolTip(level, KivoIndicator::kStyleToolTip, owner);
        notice->setText(QStringLiteral("stopping the share"));
        if (busy)
            notice->setIcon(KivoIndicator::kIconBusy);
        const QRect room = notice->contentsRect();
        const int textStart = room.left() + (busy ? 28 : 0);
        const QImage plate = plateOf(*notice);
        EXPECT_EQ(plate.pixelColor(plate.width() / 2, 1),
                  busy ? QColor(200, 50, 50, 230) : QColor(0, 0, 0, 180));
        const QPair<int, int> columns = textColumns(plate);
        ASSERT_GE(columns.first, 0) << "no text drawn";
        // A glyph's side bearing may leave a pixel or two blank.
        EXPECT_GE(columns.first, textStart - 1);
        EXPECT_LE(columns.first, textStart + 3);
        EXPECT_LE(columns.second, room.right() + 1);
        delete owner;
    }
}

}  // namespace
