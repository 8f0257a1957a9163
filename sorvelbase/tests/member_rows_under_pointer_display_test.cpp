// The meeting member list on a virtual X display of its own, its rows met as
// a person meets them: the list's window comes up under a pointer that rests
// on another member's row, and that row's bar shows its buttons at once and
// takes the click, with no move of the pointer first; a shortened name
// there reads whole in its tool tip.
#include <gtest/gtest.h>

#include <memory>

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QToolTip>
#include <QWindow>

#include "common/widgets/kivo_hover_table_view.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/host_and_attendees_rows.h"
#include "support/kept_shots.h"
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
        self = sorvel_test::fillHostAndThreeAttendees(world, model);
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

// A name too long for its row is cut; the pointer resting on it brings up
// the whole name with its role: on the local user's row, which has no bar,
// from the row itself, on another's from the name in the bar over it.
TEST_F(MemberRowsUnderPointerTest, APointerRestingOnAShortenedNameShowsItWhole) {
    const QString longName = QString("Wolkenstein-Oberhausen ").repeated(4).trimmed();
    QVector<TMemberModelSharedPointer> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.memberAt(model.index(row, 0));
    rows[0]->setName(longName);  // the host, the local user
    rows[1]->setName(longName + " II");
    model.updateMemberList(rows);
    const QString selfWhole = longName + " " + KivoWordings::m_name_suffix_self_host;
    auto tipReads = [&](const QString& text) {
        return waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == text; },
                         kDeadlineMs);
    };

    desktop.moveTo(rowCentre(0));
    ASSERT_TRUE(waitUntil([&] { return cover->underMouse(); }, kDeadlineMs));
    panel->raise();
    panel->activateWindow();
    // A tip comes up where the pointer moves and rests, as a person's does.
    desktop.moveTo(rowCentre(0) + QPoint(4, 0));
    EXPECT_TRUE(tipReads(selfWhole)) << "tip " << QToolTip::isVisible() << " "
                                     << QToolTip::text().toStdString();
    sorvel_test::keepShot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                          "member_row_name_tip.png");

    desktop.moveTo(rowCentre(1));
    KivoMemberListHoverView* bar = panel->hoverView();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible() && bar->currentIndex().row() == 1; },
                          kDeadlineMs))
        << "bar shown " << bar->isVisible() << " on row " << bar->currentIndex().row();
    EXPECT_TRUE(bar->nameEdit()->text().contains(QChar(0x2026)))
        << bar->nameEdit()->text().toStdString();
    desktop.moveTo(bar->nameEdit()->mapToGlobal(QPoint(12, bar->nameEdit()->height() / 2)));
    EXPECT_TRUE(tipReads(longName + " II")) << "tip " << QToolTip::isVisible() << " "
                                            << QToolTip::text().toStdString();
    sorvel_test::keepShot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                          "member_bar_name_tip.png");
}

}  // namespace
