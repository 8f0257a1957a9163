#include <gtest/gtest.h>

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedLayout>

#include "common/widgets/kivo_hover_table_view.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_search_widget.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/large_member_list_world.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_delegate.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"

namespace {

using sorvel_test::LargeMemberListWorld;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

class LargeMemberListPanelTest : public ::testing::Test {
  protected:
    // The local user "self" (`selfRole`, on stage when `selfOnStage`), then
    // `others` ordinary members "m0" ..., the tip row when `tip`.
    void fill(TMemberRole selfRole, bool selfOnStage, int others, bool tip) {
        for (const TMemberModelSharedPointer& member : rows)
            world.members->removeMember(member);
        self = world.members->addMember(QStringLiteral("self"), false, false, true, selfOnStage);
        self->setRole(selfRole);
        rows = {self};
        for (int i = 0; i < others; ++i)
            rows << world.members->addMember("m" + QString::number(i), false, true);
        model.updateMemberList(rows, tip);
        panel.attachCurrentMember(self);
        panel.setTipMemberID(model.getTipMemberID());
        panel.attachListModel(&model);
        panel.resize(380, 400);
        panel.show();
    }
    bool hoverShownAt(int row) {
        panel.hoverView()->hide();
        panel.tableView()->update(-1, -1);
        panel.tableView()->update(row, 0);
        // The bar's own hide check finds the cursor on it.
        QCursor::setPos(panel.hoverView()->geometry().center());
        return panel.hoverView()->isVisible() && panel.hoverView()->currentIndex().row() == row;
    }

    sorvel_test::EnglishWordings wordings;
    LargeMemberListWorld world;
    KivoLargeMemberListModel model;
    KivoLargeMemberListWidget panel;
    TMemberModelSharedPointer self;
    QVector<TMemberModelSharedPointer> rows;
};

TEST_F(LargeMemberListPanelTest, AHostGetsTheBarOnOtherMembersAndOthersOnlyOnTheirOwnRowOnStage) {
    struct Case {
        const char* name;
        TMemberRole role;
        bool onStage;
        bool ownRow;
        bool otherRow;
    };
    const Case cases[] = {
        {"host", kMemberRoleHost, false, false, true},
        {"host on stage", kMemberRoleHost, true, false, true},
        {"attendee on stage", kMemberRoleAttendee, true, true, false},
        {"attendee off stage", kMemberRoleAttendee, false, false, false},
        {"assistant off stage", kMemberRoleAssistantHost, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.role, c.onStage, 1, true);
        EXPECT_EQ(hoverShownAt(0), c.ownRow);
        EXPECT_EQ(hoverShownAt(1), c.otherRow);
        EXPECT_FALSE(hoverShownAt(2)) << "the tip row";
    }
}

TEST_F(LargeMemberListPanelTest, TheBarLiesOverTheHoveredRowAndItsMoreButtonFollowsTheStageRules) {
    fill(kMemberRoleHost, false, 3, false);
    world.stageService.maxCount = 4;
    // Exactly over the row as the table draws it (its frame aside), also
    // when scrolled.
    const auto rowTopLeft = [this](int row) {
        KivoHoverTableView* table = panel.tableView();
        const QRect drawn = table->visualRect(model.index(row, 0));
        return table->viewport()->mapToGlobal(drawn.topLeft()) -
               QPoint(table->frameWidth(), table->frameWidth());
    };
    ASSERT_TRUE(hoverShownAt(2));
    EXPECT_EQ(panel.hoverView()->pos(), rowTopLeft(2));
    EXPECT_EQ(panel.hoverView()->height(), panel.tableView()->rowHeight(2));
    EXPECT_TRUE(panel.hoverView()->moreBtn()->isVisibleTo(panel.hoverView()));

    // A stage of one seat has nothing to offer in the menu.
    world.stageService.maxCount = 1;
    ASSERT_TRUE(hoverShownAt(1));
    EXPECT_FALSE(panel.hoverView()->moreBtn()->isVisibleTo(panel.hoverView()));
}

TEST_F(LargeMemberListPanelTest, AnAttendeeOnStageSeesTheMoreButtonOnlyOnceTheClassBegan) {
    fill(kMemberRoleAttendee, true, 1, false);
    ASSERT_TRUE(hoverShownAt(0));
    EXPECT_FALSE(panel.hoverView()->moreBtn()->isVisibleTo(panel.hoverView()));
    world.fixture.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    ASSERT_TRUE(hoverShownAt(0));
    EXPECT_TRUE(panel.hoverView()->moreBtn()->isVisibleTo(panel.hoverView()));
}

TEST_F(LargeMemberListPanelTest, TheOpenBarFollowsTheMembersMicrophoneAndPermission) {
    fill(kMemberRoleHost, false, 1, false);
    world.members->setOnStage(world.members->getMemberWithUserID("m0"), true);
    ASSERT_TRUE(hoverShownAt(1));
    ASSERT_TRUE(panel.hoverView()->microphoneBtn()->isVisibleTo(panel.hoverView()));
    const auto text = [this] { return panel.hoverView()->microphoneBtn()->text(); };
    const QString before = text();
    world.members->setMicrophone(world.members->getMemberWithUserID("m0"), false);
    EXPECT_NE(text(), before);
    const QString permission = panel.hoverView()->permissionBtn()->text();
    world.members->getMemberWithUserID("m0")->setShareEnabled(true);
    EXPECT_NE(panel.hoverView()->permissionBtn()->text(), permission);

    // A member no longer hovered is no longer followed.
    panel.tableView()->update(-1, -1);
    const QString now = text();
    const QString shared = panel.hoverView()->permissionBtn()->text();
    world.members->setMicrophone(world.members->getMemberWithUserID("m0"), true);
    world.members->getMemberWithUserID("m0")->setShareEnabled(false);
    EXPECT_EQ(text(), now);
    EXPECT_EQ(panel.hoverView()->permissionBtn()->text(), shared);
}

TEST_F(LargeMemberListPanelTest, AWheelOverTheBarScrollsOneRowByItsSignAndHidesTheBarOverALongList) {
    fill(kMemberRoleHost, false, 30, false);
    panel.resize(380, 300);
    kivo_testing::drainEvents();
    KivoFloatScrollBar* bar = panel.scrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(120);
    ASSERT_TRUE(hoverShownAt(4));
    KivoHoverTableView* table = panel.tableView();
    EXPECT_EQ(panel.hoverView()->y(),
              table->viewport()->mapToGlobal(table->visualRect(model.index(4, 0)).topLeft()).y() -
                  table->frameWidth());
    panel.onWheelRequest(-1);
    EXPECT_EQ(bar->value(), 160);
    EXPECT_FALSE(panel.hoverView()->isVisible());
    panel.onWheelRequest(1);
    EXPECT_EQ(bar->value(), 120);
    EXPECT_EQ(panel.tableView()->verticalScrollBar()->value(), 120);

    // A short list keeps the bar.
    fill(kMemberRoleHost, false, 7, false);
    ASSERT_TRUE(hoverShownAt(3));
    panel.onWheelRequest(-1);
    EXPECT_TRUE(panel.hoverView()->isVisible());
}

TEST_F(LargeMemberListPanelTest, PagesSearchBarAndBottomBarFollowTheirSwitches) {
    fill(kMemberRoleHost, false, 1, false);
    {
        LogCapture log;
        panel.switchCentralIndex(KivoLargeMemberListWidget::SearchEmptyIndex);
        EXPECT_EQ(log.count(LogChannel::kNotice, "switch to  1"), 1);
    }
    EXPECT_EQ(panel.centralIndex(), 1);
    auto* empty = panel.findChild<QLabel*>(QStringLiteral("txt_empty_text"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    panel.switchCentralIndex(KivoLargeMemberListWidget::MemberListIndex);
    EXPECT_TRUE(panel.tableView()->isVisible());

    panel.enableMemberSearch(false);
    EXPECT_FALSE(panel.searchBar()->isVisible());
    panel.enableMemberSearch(true);
    EXPECT_TRUE(panel.searchBar()->isVisible());

    world.fixture.grant({ITAuthorityMgr::kAuthorityRoomControl});
    panel.onCurrentUserRoleChanged(0);
    EXPECT_TRUE(panel.bottomContainer()->isVisible());
    world.fixture.grant({});
    panel.onCurrentUserRoleChanged(1);
    EXPECT_FALSE(panel.bottomContainer()->isVisible());

    panel.enableDisplayUserInfo(false);
    auto* delegate = qobject_cast<KivoLargeMemberListDelegate*>(panel.tableView()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_FALSE(delegate->isDisplayUserInfoEnabled());

    panel.resize(333, 400);
    kivo_testing::drainEvents();
    EXPECT_EQ(panel.tableView()->columnWidth(0), 333);
}

TEST_F(LargeMemberListPanelTest, HidingMovingAndShowingTellAndDropTheBar) {
    fill(kMemberRoleHost, false, 2, false);
    QSignalSpy visible(&panel, &KivoLargeMemberListWidget::visibleStateChanged);
    ASSERT_TRUE(hoverShownAt(1));
    panel.move(panel.pos() + QPoint(5, 5));
    kivo_testing::drainEvents();
    EXPECT_FALSE(panel.hoverView()->isVisible());
    ASSERT_TRUE(hoverShownAt(1));
    panel.hide();
    EXPECT_FALSE(panel.hoverView()->isVisible());
    panel.show();
    ASSERT_EQ(visible.count(), 2);
    EXPECT_FALSE(visible.at(0).at(0).toBool());
    EXPECT_TRUE(visible.at(1).at(0).toBool());
}

TEST_F(LargeMemberListPanelTest, TheSearchBarsRequestsAndClearReachThePanelsSignals) {
    fill(kMemberRoleHost, false, 1, false);
    QSignalSpy requests(&panel, &KivoLargeMemberListWidget::searchRequest);
    QSignalSpy clears(&panel, &KivoLargeMemberListWidget::searchClear);
    QLineEdit* field = panel.searchBar()->lineEdit();
    field->setText(QStringLiteral("ann"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    panel.searchBar()->clearSearch();
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toString(), "ann");
    EXPECT_EQ(clears.count(), 1);
}

}  // namespace
