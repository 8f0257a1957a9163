// The courseware pagination model over the share service, the courseware
// manager, the share rights and the local member: feature bits, page state,
// flips and typed entries, sheets and the canvas tool.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "interfaces/managers/it_authority_mgr.h"
#include "support/courseware_world.h"
#include "support/log_capture.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model_p.h"

using namespace sorvel_test;

namespace {

// Ties the model under test to the objects CoursewareWorld supplies. Base classes are constructed
// before members and destroyed after them, so the services the model listens to exist before it
// and outlive it in each test.
class PaginationModelTest : public ::testing::Test, public CoursewareWorld {
  protected:
    // Shares `share` with `pages` pages, current page 1, and binds the model.
    void shareAndInit(const TShareModelSharedPointer& share, int pages = 9) {
        // The share goes in first so that init finds it already there: straight after this call
        // the page field reads "1" with no further signal from the manager.
        setShare(share, pages);
        model.init();
    }
    // Gives the tests the private object, which owns the three actions and the signals meant for
    // the view; the public model exposes neither.
    TCoursewarePaginationModelPrivate* d() { return model.d_func(); }

    // A second name for the base's `me`, not a copy, so a permission signal sent through it comes
    // from the very member the model watches.
    TMemberModelSharedPointer& member = me;
    TCoursewarePaginationModel model;
};

// Both page fields hold a dash until a share supplies numbers, and the canvas action can be
// checked from the start without init.
TEST_F(PaginationModelTest, BeforeInitNothingIsOffered) {
    EXPECT_EQ(model.features(), 0);
    EXPECT_EQ(d()->currentPageAction()->text(), "-");
    EXPECT_EQ(d()->pageCountAction()->text(), "-");
    EXPECT_FALSE(d()->canvasToolAction()->isChecked());
    EXPECT_TRUE(d()->canvasToolAction()->isCheckable());
}

// The expected values are sums of bits. A whiteboard gives 5 (4 + 1) with no rights; the share
// right adds 2 and 8 for 15, while the draw right alone adds just 8 for 13. A file never shows the
// 8 here, and a screen or camera stays at 4 whatever the rights. A media file gives 0 even with
// both rights.
TEST_F(PaginationModelTest, FeaturesFollowShareKindAndRights) {
    struct Case {
        ShareContentType kind;
        bool share;
        bool draw;
        int features;
    } cases[] = {
        {kShareContentScreen, true, true, 4},       {kShareContentAuxiliaryCamera, true, false, 4},
        {kShareContentWhiteboard, false, true, 13}, {kShareContentWhiteboard, true, false, 15},
        {kShareContentFile, false, false, 5},       {kShareContentMediaFile, true, true, 0},
        {kShareContentNone, true, true, 0},
    };
    // Unlike shareAndInit, init runs before there is a share, so each row tests the reaction to a
    // change and not the first reading.
    model.init();
    for (const Case& c : cases) {
        // Rights are set before the share is shown, because showing it is what makes the model
        // compute the features for this row.
        allowShare(c.share);
        rights.draw = c.draw;
        courseware.show(makeShare(c.kind), 2, 9);
        EXPECT_EQ(model.features(), c.features) << "kind " << c.kind << " share " << c.share;
    }
    // No share at all.
    courseware.show(TShareModelSharedPointer(), 0, 0);
    EXPECT_EQ(model.features(), 0);
}

TEST_F(PaginationModelTest, ShareChangeRewritesPagesAndRefreshesOnce) {
    allowShare(true);
    shareAndInit(makeShare(kShareContentWhiteboard));
    QSignalSpy refresh(d(), &TCoursewarePaginationModelPrivate::refreshUI);
    QSignalSpy endEdit(d(), &TCoursewarePaginationModelPrivate::endCurrentPageEditUI);
    // Setting this action's text from outside counts as a typed entry and leads to a jump. The
    // model's own rewrite must therefore not emit changed, or a page coming from the share would
    // be sent back as a request to flip.
    QSignalSpy userEntry(d()->currentPageAction(), &QAction::changed);

    courseware.show(shareMgr.current, 3, 12);
    EXPECT_EQ(d()->currentPageAction()->text(), "3");
    EXPECT_EQ(d()->currentPageAction()->data().toInt(), 3);
    EXPECT_EQ(d()->pageCountAction()->text(), "12");
    EXPECT_EQ(refresh.count(), 1);
    EXPECT_EQ(endEdit.count(), 1);
    EXPECT_EQ(userEntry.count(), 0);
    // Following the share is one way: new numbers reach the fields and no flip goes back to the
    // manager.
    EXPECT_TRUE(courseware.calls.isEmpty());

    // The share service's own update reads the manager again.
    courseware.page = 5;
    // Assigning `page` above signals nothing by itself; the field moves from 3 to 5 only when the
    // share service reports its current share, even though that share is the same object.
    shares.setCurrent(shareMgr.current);
    EXPECT_EQ(d()->currentPageAction()->text(), "5");

    // A page report does not refresh but sizes the toolbar.
    QSignalSpy adjust(d(), &TCoursewarePaginationModelPrivate::adjustPageToolbarWidth);
    courseware.reportPage(7);
    EXPECT_EQ(d()->currentPageAction()->text(), "7");
    ASSERT_EQ(adjust.count(), 1);
    // The arguments are the page count first and the current page second; 12 is still the count
    // from the show call, as the report carried just the page.
    EXPECT_EQ(adjust.at(0).at(0).toInt(), 12);
    EXPECT_EQ(adjust.at(0).at(1).toInt(), 7);
    EXPECT_TRUE(adjust.at(0).at(2).toBool());
    // One refresh came from show and one from setCurrent; the page report added none.
    EXPECT_EQ(refresh.count(), 2);
}

TEST_F(PaginationModelTest, SameFeaturesTwiceRefreshOnce) {
    QSignalSpy refresh(d(), &TCoursewarePaginationModelPrivate::refreshUI);
    // The features start at 0, so the first 5 is a change and refreshes; the second equals the
    // stored value and must do nothing.
    model.setFeatures(5);
    model.setFeatures(5);
    EXPECT_EQ(refresh.count(), 1);
}

TEST_F(PaginationModelTest, LosingRightsClosesOpenCanvasToolOnce) {
    allowShare(true);
    shareAndInit(makeShare(kShareContentWhiteboard));
    // Opened without notifying, so the one request counted below can only come from the closing.
    model.setCanvasToolVisible(true, false);
    ASSERT_TRUE(model.isCanvasToolVisible());
    QSignalSpy requested(&model, &TCoursewarePaginationModel::canvasToolVisibleRequested);

    allowShare(false);
    // Either right alone would keep the 8 on a whiteboard (15 or 13), so both have to go before
    // the canvas tool is lost and the features fall from 15 to 5.
    rights.draw = false;
    member->setShareEnabled(true);  // any permission signal recomputes
    EXPECT_EQ(model.features(), 5);
    EXPECT_FALSE(d()->canvasToolAction()->isChecked());
    ASSERT_EQ(requested.count(), 1);
    EXPECT_FALSE(requested.at(0).at(0).toBool());
    EXPECT_FALSE(model.isCanvasToolVisible());

    // The silent uncheck leaves the action able to report the next click.
    d()->canvasToolAction()->toggle();
    // Were the action's signals still blocked after the silent uncheck, this count would stay at
    // 1.
    EXPECT_EQ(requested.count(), 2);
}

// The second argument decides whether the change is announced. The action's checked state follows
// the first argument either way, and a call that changes nothing stays quiet even when asked to
// notify.
TEST_F(PaginationModelTest, CanvasToolNotifiesOnlyWhenAsked) {
    allowShare(true);
    shareAndInit(makeShare(kShareContentWhiteboard));
    QSignalSpy requested(&model, &TCoursewarePaginationModel::canvasToolVisibleRequested);
    model.setCanvasToolVisible(true, false);
    EXPECT_TRUE(d()->canvasToolAction()->isChecked());
    EXPECT_EQ(requested.count(), 0);
    model.setCanvasToolVisible(true, true);  // already checked
    EXPECT_EQ(requested.count(), 0);
    model.setCanvasToolVisible(false, true);
    ASSERT_EQ(requested.count(), 1);
    EXPECT_FALSE(requested.at(0).at(0).toBool());
    model.setCanvasToolVisible(true, true);
    ASSERT_EQ(requested.count(), 2);
    EXPECT_TRUE(requested.at(1).at(0).toBool());
    // A click on the attached button reaches the signal as well.
    d()->canvasToolAction()->toggle();
    EXPECT_EQ(requested.count(), 3);
}

TEST_F(PaginationModelTest, FlipsNeedTheOperateBit) {
    shareAndInit(makeShare(kShareContentWhiteboard));
    // Makes sure the calls below are held back by the missing bit 2. Page 3 lies within the nine
    // pages, so its range cannot be the reason.
    ASSERT_EQ(model.features() & 2, 0);
    model.flipNext();
    model.flipPrevious();
    model.flipFirst();
    model.flipLast();
    model.skipPage(3);
    model.switchExcelSheet(QStringLiteral("Sheet1"));
    EXPECT_TRUE(courseware.calls.isEmpty()) << courseware.calls.join(", ").toStdString();
}

TEST_F(PaginationModelTest, FlipsPageOrStepByDocumentType) {
    allowShare(true);
    shareAndInit(makeShare(kShareContentFile));
    model.flipNext();
    model.flipPrevious();
    // The type is switched without showing the share again, so the same two methods have to look
    // it up on each flip: pages for the ordinary file, steps for the dynamic presentation.
    courseware.fileType = ITShareCoursewareMgr::kDocsTypeDynamicPresentation;
    model.flipNext();
    model.flipPrevious();
    EXPECT_EQ(courseware.calls,
              QStringList({"nextPage", "previousPage", "nextStep", "previousStep"}));
    courseware.calls.clear();
    model.switchExcelSheet(QStringLiteral("Q3"));
    EXPECT_EQ(courseware.calls, QStringList({"sheet Q3"}));
}

TEST_F(PaginationModelTest, JumpAsksOnceAndShowsThePageAtOnce) {
    allowShare(true);
    shareAndInit(makeShare(kShareContentFile));
    QSignalSpy adjust(d(), &TCoursewarePaginationModelPrivate::adjustPageToolbarWidth);
    // The document is already on page 1, yet the jump is still requested; there is no shortcut for
    // the current page.
    model.flipFirst();
    EXPECT_EQ(courseware.calls, QStringList({"flipPage 1"}));
    // No page report has arrived, so the new number comes from the accepted jump itself.
    EXPECT_EQ(d()->currentPageAction()->text(), "1");
    EXPECT_EQ(adjust.count(), 1);
    courseware.calls.clear();
    model.flipLast();
    EXPECT_EQ(courseware.calls, QStringList({"flipPage 9"}));
    EXPECT_EQ(d()->currentPageAction()->text(), "9");

    // A refused jump leaves the field alone.
    courseware.calls.clear();
    courseware.acceptFlip = false;
    // The manager is still asked, but its refusal must keep the 9 in the field, since the document
    // did not move.
    model.skipPage(4);
    EXPECT_EQ(courseware.calls, QStringList({"flipPage 4"}));
    EXPECT_EQ(d()->currentPageAction()->text(), "9");
}

TEST_F(PaginationModelTest, TypedEntryOutsideTheDocumentIsOnlyLogged) {
    allowShare(true);
    shareAndInit(makeShare(kShareContentFile));
    LogCapture log;
    for (const char* entry : {"0", "-1", "abc", "10"}) {
        // setText on the action stands in for the user's typing: it emits changed, which the model
        // treats as an entry to check against pages 1 to 9.
        d()->currentPageAction()->setText(QString::fromLatin1(entry));
        // A rejected entry is left as typed; the model does not put the old page back.
        EXPECT_EQ(d()->currentPageAction()->text(), entry);
    }
    EXPECT_TRUE(courseware.calls.isEmpty()) << courseware.calls.join(", ").toStdString();
    EXPECT_EQ(log.count(LogChannel::kWarn, "[WARN][CoursewarePaginationModel]"), 4);
    // "abc" parses to 0 just as "0" does, so the original text in the line is what tells the two
    // entries apart.
    EXPECT_EQ(log.count(LogChannel::kWarn, "target page: 0 is invalid, orignal text: abc"), 1);
    EXPECT_EQ(log.count(LogChannel::kWarn, "target page: 10 is invalid"), 1);

    // The last page is still inside the range: 9 of 9 is asked for, where 10 was refused.
    d()->currentPageAction()->setText(QStringLiteral("9"));
    EXPECT_EQ(courseware.calls, QStringList({"flipPage 9"}));
}

TEST_F(PaginationModelTest, TypedEntryWithoutShareRightIsRefused) {
    shareAndInit(makeShare(kShareContentWhiteboard));
    LogCapture log;
    // Page 3 of 9 is a valid number, but without the share right it ends in the same warning as
    // one out of range.
    d()->currentPageAction()->setText(QStringLiteral("3"));
    EXPECT_TRUE(courseware.calls.isEmpty());
    EXPECT_EQ(log.count(LogChannel::kWarn, "target page: 3 is invalid"), 1);
}

TEST_F(PaginationModelTest, PageTextMustBeAPositiveNumber) {
    shareAndInit(makeShare(kShareContentWhiteboard));
    // "x" and the empty text have no number in them and are dropped like 0, which leaves the "1"
    // from init.
    for (const char* ignored : {"0", "x", ""}) {
        model.setCurrentPageText(QString::fromLatin1(ignored));
        EXPECT_EQ(d()->currentPageAction()->text(), "1");
    }
    model.setCurrentPageText(QStringLiteral("4"));
    EXPECT_EQ(d()->currentPageAction()->text(), "4");
    // Only the visible text moved to 4; the action's data still holds page 1, so text and data may
    // differ after this call.
    EXPECT_EQ(d()->currentPageAction()->data().toInt(), 1);
}

TEST_F(PaginationModelTest, SpreadsheetSheetReachesTheViewUntilAnotherShare) {
    allowShare(true);
    TShareModelSharedPointer sheet =
        makeShare(kShareContentFile, {QStringLiteral("A"), QStringLiteral("B")}, 2);
    QSignalSpy sheets(d(), &TCoursewarePaginationModelPrivate::excelSheetSwitchFromRemote);
    // Both lambdas write to one list, so it records how the two signals interleave. They are
    // connected before init because the first sheet is announced during it, and it must come ahead
    // of the first refresh.
    QVector<QString> order;
    QObject::connect(d(), &TCoursewarePaginationModelPrivate::excelSheetSwitchFromRemote,
                     [&] { order << "sheet"; });
    QObject::connect(d(), &TCoursewarePaginationModelPrivate::refreshUI,
                     [&] { order << "refresh"; });
    shareAndInit(sheet);
    // More than one announcement is tolerated during init; just the first is checked, and its
    // second argument is the sheet index 2 the share was made with.
    ASSERT_GE(sheets.count(), 1);
    EXPECT_EQ(sheets.at(0).at(1).toInt(), 2);
    EXPECT_EQ(order.first(), "sheet");

    sheets.clear();
    sheet->setSheetIndex(1);
    ASSERT_EQ(sheets.count(), 1);
    EXPECT_EQ(sheets.at(0).at(1).toInt(), 1);

    // A file without sheet names is paged only; the old share is let go.
    courseware.show(makeShare(kShareContentFile), 1, 3);
    sheets.clear();
    // `sheet` still keeps the old share alive and able to signal, so silence here means that the
    // model dropped its connection to it.
    sheet->setSheetIndex(2);
    EXPECT_EQ(sheets.count(), 0);
}

}  // namespace
