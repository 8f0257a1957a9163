// The meeting member list on a virtual X display of its own, its rows met as
// a person meets them: the list's window comes up under a pointer that rests
// on another member's row, and that row's bar shows its buttons at once and
// takes the click, with no move of the pointer first.
#include <gtest/gtest.h>

#include <memory>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>

#include "common/widgets/kivo_hover_table_view.h"
#include "core_service/kivo_core_service.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/meeting_member_list_world.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

namespace {

using kivo_testing::waitUntil;

constexpr int kDeadlineMs = 20000;
constexpr int kRowHeight = 40;

class MemberRowsUnderPointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        KivoCoreService::instance()->initRoomService();
        world.fixture.grant({ITAuthorityMgr::kAuthorityRoomControl});
        self = world.members.addMember("me", false, true, true);
        self->setRole(kMemberRoleHost);
        QVector<TMemberModelSharedPointer> rows{self};
        for (int i = 0; i < 3; ++i) {
            rows << world.members.addMember(QString("m%1").arg(i), false, true);
            rows.last()->setRole(kMemberRoleAttendee);
        }
        model.updateMemberList(rows);
        panel = std::make_unique<KivoMemberListWidget>();
        panel->attachListModel(&model);
        panel->setGeometry(100, 100, 380, 415);
        panel->show();
        // Another window over the list, as the room window may be.
        cover = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        cover->setGeometry(panel->frameGeometry().adjusted(-20, -20, 20, 20));
        cover->show();
        ASSERT_TRUE(waitUntil(
            [&] { return panel->isVisible() && cover->isVisible() && cover->windowHandle()->isExposed(); },
            kDeadlineMs));
    }
    void TearDown() override {
        cover.reset();
        panel.reset();
        kivo_testing::drainEvents();
        KivoCoreService::instance()->uninitRoomService();
    }
    // Where the pointer rests: the middle of a row of the table.
    QPoint rowCentre(int row) const {
        const KivoHoverTableView* table = panel->tableView();
        return table->viewport()->mapToGlobal(
            QPoint(table->viewport()->width() / 2, row * kRowHeight + kRowHeight / 2));
    }

    sorvel_test::EnglishWordings english;
    sorvel_test::MeetingMemberListWorld world;
    TMemberModelSharedPointer self;
    KivoMemberListModel model;
    std::unique_ptr<KivoMemberListWidget> panel;
    std::unique_ptr<QWidget> cover;
    kivo_testing::XDesktop desktop;
};

TEST_F(MemberRowsUnderPointerTest, AListRaisedUnderARestingPointerShowsThatRowsBarAndTakesItsClick) {
    desktop.moveTo(rowCentre(2));
    ASSERT_TRUE(waitUntil([&] { return cover->underMouse(); }, kDeadlineMs));

    // The list's window comes to the front; the pointer does not move.
    panel->raise();
    panel->activateWindow();
    KivoMemberListHoverView* bar = panel->hoverView();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible() && bar->currentIndex().row() == 2; },
                          kDeadlineMs))
        << "bar shown " << bar->isVisible() << " on row " << bar->currentIndex().row();
    EXPECT_EQ(bar->userData().value("id").toString(), "m1");
    EXPECT_TRUE(bar->moreBtn()->isVisible());

    QSignalSpy more(bar, &KivoMemberListHoverView::menuRequest);
    const QPoint button = bar->moreBtn()->mapToGlobal(bar->moreBtn()->rect().center());
    desktop.moveTo(button);
    desktop.press();
    desktop.release();
    EXPECT_TRUE(waitUntil([&] { return more.count() == 1; }, kDeadlineMs));
}

}  // namespace
