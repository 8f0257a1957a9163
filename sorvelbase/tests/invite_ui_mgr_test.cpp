// The invitation manager: the start time with its UTC offset, one window
// while it lives, the copied text on the clipboard and the visibility.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>

#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/invite/t_invite_ui_mgr.h"
#include "support/in_room_fixture.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::inroom::mgr::TInviteUIMgr;

TEST(InviteStartTimeTest, OffsetIsShownWholeWithItsSign) {
    // 2021-03-01 01:30 UTC.
    const qint64 start = QDateTime(QDate(2021, 3, 1), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch();
    struct Case {
        int offsetSeconds;
        const char* text;
    };
    const Case cases[] = {
        {8 * 3600, "2021-03-01 09:30 (GMT+08:00)"},
        {-5 * 3600, "2021-02-28 20:30 (GMT-05:00)"},
        {0, "2021-03-01 01:30 (GMT+00:00)"},
        {5 * 3600 + 1800, "2021-03-01 07:00 (GMT+05:30)"},
        {-1800, "2021-03-01 01:00 (GMT-00:30)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TInviteUIMgr::startTimeText(start, QTimeZone(c.offsetSeconds)), c.text)
            << c.offsetSeconds;
}

TEST(InviteUIMgrTest, OneWindowCopiesItsTextAndReportsShowing) {
    KivoWordings::translate();
    sorvel_test::InRoomFixture world;
    world.setRoom(1, "123456");
    world.entrance->config.subject = "Weekly <b>sync</b>";
    world.members->addMember("me", false, false, true);
    auto manager = std::make_unique<TInviteUIMgr>();
    EXPECT_EQ(manager->getView(), nullptr);
    QPointer<QWidget> window = manager->createView();
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(manager->createView(), window.data());
    EXPECT_EQ(manager->getView(), window.data());

    QSignalSpy visible(manager.get(), &TInviteUIMgr::visibleChanged);
    window->show();
    window->hide();
    window->show();
    ASSERT_EQ(visible.count(), 3);
    EXPECT_TRUE(visible.at(2).at(0).toBool());
    EXPECT_FALSE(visible.at(1).at(0).toBool());

    QGuiApplication::clipboard()->clear();
    window->findChild<QToolButton*>("copy_text_button")->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains("123456"));
    EXPECT_TRUE(copied.contains("Weekly <b>sync</b>"));

    manager.reset();
    EXPECT_TRUE(window.isNull()) << "the manager deletes its window";
}

}  // namespace
