// The invitation manager: the start time's zone bracket, the window built
// once from the room, the copied text and the visibility it reports.
#include <gtest/gtest.h>

#include <ctime>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

#include "common/widgets/kivo_room_invite_window.h"
#include "managers/in_room/ui/invite/t_invite_ui_mgr.h"
#include "support/in_room_fixture.h"

namespace {

using sorvel::inroom::mgr::TInviteUIMgr;
using sorvel_test::InRoomFixture;

// 2021-03-01 01:30 UTC.
constexpr qint64 kStart = 1614562200000;

class ScopedZone {
  public:
    explicit ScopedZone(const char* zone)
        : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedZone() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

  private:
    QByteArray m_old;
    bool m_had;
};

TEST(InviteUIMgrTest, StartTimeCarriesTheWholeOffset) {
    const struct {
        const char* zone;
        const char* text;
    } cases[] = {
        {"<+08>-8", "2021-03-01 09:30 (GMT+08:00)"},
        {"<-05>5", "2021-02-28 20:30 (GMT-05:00)"},
        {"UTC0", "2021-03-01 01:30 (GMT+00:00)"},
        {"<+0530>-5:30", "2021-03-01 07:00 (GMT+05:30)"},
        {"<-0030>0:30", "2021-03-01 01:00 (GMT-00:30)"},
    };
    for (const auto& row : cases) {
        ScopedZone zone(row.zone);
        EXPECT_EQ(TInviteUIMgr::startTimeText(kStart).toStdString(), row.text) << row.zone;
    }
}

QStringList labelTexts(QWidget* window) {
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(InviteUIMgrTest, BuildsOnceCopiesAndReportsVisibility) {
    ScopedZone zone("<+08>-8");
    InRoomFixture world;
    world.setRoom(1, "123456789");
    world.entrance->config.subject = "Weekly";
    world.entrance->config.startTime = kStart;
    world.entrance->config.scheduledStartTime = kStart + 3600 * 1000;
    world.members->addMember("7", false, false, true)->setName("Ann");

    TInviteUIMgr manager;
    EXPECT_EQ(manager.getView(), nullptr);
    QWidget* window = manager.createView();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(manager.getView(), window);
    EXPECT_TRUE(labelTexts(window).contains("2021-03-01 09:30 (GMT+08:00)"))
        << "a meeting shows the meeting start";
    EXPECT_TRUE(labelTexts(window).contains("Weekly"));

    world.entrance->config.subject = "Changed";
    EXPECT_EQ(manager.createView(), window);
    EXPECT_FALSE(labelTexts(window).contains("Changed"));

    QGuiApplication::clipboard()->clear();
    auto* copy = window->findChild<QToolButton*>("copy_text_button");
    ASSERT_NE(copy, nullptr);
    copy->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_FALSE(copied.isEmpty());
    EXPECT_EQ(copied, static_cast<KivoRoomInviteWindow*>(window)->getContent());
    EXPECT_TRUE(copied.contains("Ann"));

    QSignalSpy visible(&manager, &TInviteUIMgr::visibleChanged);
    window->show();
    window->hide();
    window->show();
    ASSERT_EQ(visible.size(), 3);
    EXPECT_EQ(visible.at(0).at(0).toBool(), true);
    EXPECT_EQ(visible.at(1).at(0).toBool(), false);
    EXPECT_EQ(visible.at(2).at(0).toBool(), true);

    delete window;
    EXPECT_EQ(manager.getView(), nullptr);
    world.setRoom(5, "987654321");
    QWidget* rebuilt = manager.createView();
    EXPECT_TRUE(labelTexts(rebuilt).contains("2021-03-01 10:30 (GMT+08:00)"))
        << "a large class shows the class start";
}

}  // namespace
