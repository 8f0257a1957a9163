// The spreadsheet sheet drop-down on real widgets offscreen: the sheet list,
// the one announcement per change, the pop-up, the row colours and the
// shortened names.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QListView>
#include <QSignalSpy>

#include "platform/widget_toolkit/kivo_tool_button.h"
#include "common/widgets/short_title.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_sheet_combox.h"

using namespace sorvel::inroom::ui;

namespace {

// Names count from 1 while rows count from 0, so row 2 holds "Sheet3".
QStringList names(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("Sheet%1").arg(i);
    return list;
}

// A list of 40 is cut to its first 32 entries. Filling the box selects row 0 and announces it;
// giving the same list again, or choosing the row already current, announces nothing.
TEST(SheetComboxTest, KeepsThirtyTwoSheetsAndAnnouncesTheFirstOnce) {
    TCoursewareSheetCombox combo;
    QSignalSpy changed(&combo, &TCoursewareSheetCombox::currentSheetChanged);
    combo.setSheetList(names(40));
    EXPECT_EQ(combo.sheetModel()->rowCount(), 32);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "Sheet1");
    EXPECT_EQ(combo.currentSheet(), "Sheet1");
    combo.setSheetList(names(40));
    EXPECT_EQ(changed.count(), 1);

    combo.setCurrentSheet(2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(combo.currentSheet(), "Sheet3");
    combo.setCurrentSheet(2);
    EXPECT_EQ(changed.count(), 2);

    // The list is full and already holds this name, so the row count must not move.
    combo.append(QStringLiteral("Sheet1"));
    EXPECT_EQ(combo.sheetModel()->rowCount(), 32);
}

TEST(SheetComboxTest, EmptyListHidesThePopup) {
    TCoursewareSheetCombox combo;
    combo.show();
    combo.setSheetList(names(2));
    combo.sheetButton()->click();
    EXPECT_TRUE(combo.listContainer()->isVisible());
    // The spy starts after the first fill, whose announcement of Sheet1 is not of interest;
    // emptying the list leaves no sheet to announce.
    QSignalSpy changed(&combo, &TCoursewareSheetCombox::currentSheetChanged);
    combo.setSheetList({});
    EXPECT_EQ(changed.count(), 0);
    // The pop-up was open before the list was emptied. With no rows, another click on the button
    // must still leave it closed.
    combo.sheetButton()->click();
    EXPECT_FALSE(combo.listContainer()->isVisible());
}

// The height does not grow in proportion to the rows: one row gets 48, six get 156 and not 288.
// The container is 8 taller than the list in both cases (48 + 8 = 56, 156 + 8 = 164).
TEST(SheetComboxTest, ListHeightByRows) {
    TCoursewareSheetCombox combo;
    combo.setSheetList(names(1));
    EXPECT_EQ(combo.listView()->height(), 48);
    EXPECT_EQ(combo.listContainer()->height(), 56);
    combo.setSheetList(names(6));
    EXPECT_EQ(combo.listView()->height(), 156);
    EXPECT_EQ(combo.listContainer()->height(), 164);
}

TEST(SheetComboxTest, RowColoursFollowHoverAndCurrent) {
    TCoursewareSheetCombox combo;
    combo.setSheetList(names(3));
    TCoursewareSheetModel* model = combo.sheetModel();
    // The alpha part is kept in the text, so a fully transparent background (#00000000) cannot be
    // confused with opaque black.
    auto colour = [&](int row, int role) {
        return model->data(model->index(row), role).value<QColor>().name(QColor::HexArgb);
    };
    EXPECT_EQ(colour(0, Qt::ForegroundRole), "#ff0a84fe");  // current
    EXPECT_EQ(colour(1, Qt::ForegroundRole), "#ffb3b6ba");
    // Emitted by hand in place of a mouse move. Row 1 is hovered but not current, so the colours
    // that change come from the hover alone.
    emit combo.listView()->entered(model->index(1));
    EXPECT_EQ(colour(1, Qt::BackgroundRole), "#ff0a84fe");
    EXPECT_EQ(colour(1, Qt::ForegroundRole), "#ffedf1fa");
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack
    // and the hovered row is already reset on the next line.
    QCoreApplication::sendEvent(combo.listView(), &leave);
    EXPECT_EQ(model->hoveredRow(), -1);
    EXPECT_EQ(colour(1, Qt::BackgroundRole), "#00000000");
}

TEST(SheetComboxTest, ChoosingASheetAnnouncesItAndCloses) {
    TCoursewareSheetCombox combo;
    combo.show();
    combo.setSheetList(names(3));
    combo.sheetButton()->click();
    QSignalSpy changed(&combo, &TCoursewareSheetCombox::currentSheetChanged);
    // Stands in for a click on the second row; the one signal must both announce the sheet and
    // close the pop-up.
    emit combo.listView()->clicked(combo.sheetModel()->index(1));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "Sheet2");
    EXPECT_FALSE(combo.listContainer()->isVisible());
}

TEST(ShortTitleTest, TailRuleAndMiddleElision) {
    QFont font;
    // A fixed pixel size keeps the text widths from depending on the screen's resolution.
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    EXPECT_EQ(toShortTitle(metrics, 88, "Q3"), "Q3");
    const QString dotted = toShortTitle(metrics, 88, "A very long quarterly report name.xlsx");
    // With an extension the end of the name is protected: at least ".xlsx" and the two letters
    // before it survive the shortening.
    EXPECT_TRUE(dotted.endsWith("me.xlsx")) << dotted.toStdString();
    // The result may be wider than the 88 asked for, by one ellipsis at most.
    EXPECT_LE(metrics.horizontalAdvance(dotted), 88 + metrics.horizontalAdvance(QChar(0x2026)));
    // Without an extension the cut falls in the middle, so both the first and the last letters
    // remain.
    const QString plain = toShortTitle(metrics, 88, "A very long quarterly report name");
    EXPECT_TRUE(plain.contains(QChar(0x2026)));
    EXPECT_TRUE(plain.startsWith("A ")) << plain.toStdString();
    EXPECT_TRUE(plain.endsWith("e")) << plain.toStdString();
}

}  // namespace
