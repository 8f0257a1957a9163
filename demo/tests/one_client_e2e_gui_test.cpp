// One demo client end to end: the demo's own start-up with the settings file
// the local services wrote, the real facade, in-room, gateway and data-centre
// libraries and the engine stand-in, against testing/fakes/local_services.py.
// The user logs in, schedules, deletes, schedules again and joins; the test
// listens to the in-room service as a host would.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <memory>
#include <string>

#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "fixtures/pattern_probe.h"
#include "kivo_halla/kivo_halla.h"
#include "kivo_halla/kivo_in_room_service.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "schedule/kivo_schedule_service.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"

namespace {

constexpr int kDeadlineMs = 30000;

QStringList schedulePaths(demo_test::LocalServicesFixture& services) {
    QStringList paths;
    const QJsonArray bodies =
        services.call(QJsonObject{{"cmd", "schedule.bodies"}}).value("bodies").toArray();
    for (const QJsonValue& body : bodies)
        paths << body.toObject().value("path").toString();
    return paths;
}

QPushButton* button(QWidget* window, const char* name) {
    return window ? window->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

QStringList labelTexts(QWidget* window) {
    QStringList texts;
    for (QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(OneClientEndToEnd, LogsInSchedulesDeletesAndJoinsTheScheduledRoom) {
    demo_test::LocalServicesFixture services;
    ASSERT_TRUE(services.running()) << services.error();

    demo_test::DemoSession demo;
    ASSERT_TRUE(demo.start());
    demo_test::InRoomRecorder& listener = demo.listener;
    kivo_halla::KivoInRoomService* inRoom = demo.inRoom;
    KivoPreMeetingMgr* manager = demo.manager();
    // The spinner disables the window while a request runs: a click then is lost.
    auto idle = [&] { return manager->spinner() == nullptr || !manager->spinner()->isSpinning(); };

    // onInit(0): the login dialog.
    ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
    EXPECT_EQ(manager->loginDialog()->objectName(), "LoginDlg");

    // One signed token request, then the list window named after the user.
    manager->loginDialog()->loginLink()->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return manager->meetingList() != nullptr && manager->meetingList()->isVisible() &&
                   idle();
        },
        kDeadlineMs));
    KivoArrangeMeetingWidget* list = manager->meetingList();
    EXPECT_EQ(list->objectName(), "arrangeMeeting");
    EXPECT_EQ(manager->userName(), manager->userId());
    EXPECT_FALSE(manager->scheduleService()->sdkToken().isEmpty());

    // Schedule: create, get, a row of the user's class with its ID.
    services.call(QJsonObject{{"cmd", "schedule.clear"}});
    button(list, "arrangeMeetingBtn")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 1 && idle(); },
                                        kDeadlineMs))
        << schedulePaths(services).join(" ").toStdString();
    EXPECT_EQ(schedulePaths(services).mid(0, 2), (QStringList{"/room/create", "/room/get"}));
    auto* row = qobject_cast<KivoMeetingListItem*>(
        list->listWidget()->itemWidget(list->listWidget()->item(0)));
    ASSERT_NE(row, nullptr);
    const QString firstId = row->detailInfo().meetingNumber;
    EXPECT_TRUE(labelTexts(row).join("|").contains(firstId))
        << labelTexts(row).join("|").toStdString();

    // Delete: cancel, then an empty page.
    services.call(QJsonObject{{"cmd", "schedule.clear"}});
    emit list->requestDeleteMeeting(firstId);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 0 && idle(); },
                                        kDeadlineMs));
    EXPECT_EQ(schedulePaths(services), (QStringList{"/room/cancel", "/room/query"}));

    // Schedule again and join from the row.
    button(list, "arrangeMeetingBtn")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 1 && idle(); },
                                        kDeadlineMs));
    row = qobject_cast<KivoMeetingListItem*>(
        list->listWidget()->itemWidget(list->listWidget()->item(0)));
    ASSERT_NE(row, nullptr);
    const QString roomId = row->detailInfo().meetingNumber;
    button(row, "SvMeetingListjoinBtn")->click();
    ASSERT_TRUE(demo.waitForJoinOutcome(kDeadlineMs)) << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(listener.calls.contains("join(0)")) << listener.calls.join(" ").toStdString();

    // The room service got the login for that room with the issued token.
    const QJsonArray logins = services.roomRequests("/room/v2/login");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].toObject().value("room_id").toString(), roomId);
    EXPECT_EQ(logins[0].toObject().value("sdk_token").toString(),
              manager->scheduleService()->sdkToken());
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return !list->isVisible() && !manager->loginDialog()->isVisible(); }, kDeadlineMs));

    // The room window shows.
    KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return app->primaryRoomWindow() != nullptr && app->primaryRoomWindow()->isVisible();
        },
        kDeadlineMs));
    QWidget* room = app->primaryRoomWindow();

    // The own tile paints the stand-in's moving picture of the own main stream.
    QString ownStream;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            ownStream = pattern_probe::mainStreamOf(
                pattern_probe::calledStreams("kivo_strata_start_publishing_stream"),
                manager->userId());
            return !ownStream.isEmpty();
        },
        kDeadlineMs));
    QImage first;
    QRect ownTile;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            first = room->grab().toImage();
            ownTile = pattern_probe::patternArea(first, ownStream);
            return !ownTile.isEmpty();
        },
        kDeadlineMs))
        << ownStream.toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return pattern_probe::changedWithin(first, room->grab().toImage(), ownTile); },
        kDeadlineMs));
    const QString shots = QCoreApplication::applicationDirPath() + "/../e2e";
    QDir().mkpath(shots);
    EXPECT_TRUE(room->grab().save(shots + "/room_window.png"));

    // Leaving brings the list back.
    inRoom->leaveRoom(kivo_halla::KivoLeaveRoomCommand());
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return listener.calls.contains("leave(0)"); }, kDeadlineMs))
        << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(listener.calls.contains("event(0," + roomId + ")"))
        << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return list->isVisible(); }, kDeadlineMs));
}

}  // namespace
