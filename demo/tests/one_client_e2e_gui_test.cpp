// One demo client end to end: the demo's own start-up with the settings file
// the local services wrote, the real facade, in-room, gateway and data-centre
// libraries and the engine stand-in, against testing/fakes/local_services.py.
// The user logs in, schedules, refreshes, deletes, hides the share button,
// schedules again, joins, leaves and uploads the logs from the feedback page;
// the test listens to the in-room service as a host would, and at the end
// looks for the run's secrets in what it wrote.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <string>

#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "fixtures/local_services_calls.h"
#include "testing/pattern_probe.h"
#include "fixtures/secrets_scan.h"
#include "kivo_halla/kivo_halla.h"
#include "kivo_halla/kivo_in_room_service.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "schedule/kivo_schedule_service.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_slider_button.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

QStringList schedulePaths(demo_test::LocalServicesFixture& services) {
    QStringList paths;
    const QJsonArray bodies =
        services.call(QJsonObject{{"cmd", "schedule.bodies"}}).value("bodies").toArray();
    for (const QJsonValue& body : bodies)
        paths << body.toObject().value("path").toString();
    return paths;
}

// The first request of the feedback service to `path`, decrypted; empty
// while there is none.
QJsonObject feedbackRequest(demo_test::LocalServicesFixture& services, const QString& path) {
    const QJsonArray bodies =
        services.call(QJsonObject{{"cmd", "feedback.decrypted"}}).value("bodies").toArray();
    for (const QJsonValue& body : bodies) {
        if (body.toObject().value("path").toString() == path)
            return body.toObject().value("json").toObject();
    }
    return QJsonObject();
}

// One switch of the settings window, wherever it lives.
KivoSliderButton* settingSwitch(const char* name) {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QLatin1String(name)) {
            if (auto* slider = qobject_cast<KivoSliderButton*>(widget))
                return slider;
        }
    }
    return nullptr;
}

// The room window's tool buttons of one tool that a user can see.
int shownTools(QWidget* room, const QString& tool) {
    int shown = 0;
    for (KivoToolButton* button : room->findChildren<KivoToolButton*>(tool))
        shown += button->isVisible() ? 1 : 0;
    return shown;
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
    // Everything the run writes to its standard output and error, the HTTP
    // traces included.
    secrets_scan::StreamTap stdoutTap(STDOUT_FILENO);
    secrets_scan::StreamTap stderrTap(STDERR_FILENO);
    QLoggingCategory::setFilterRules(QStringLiteral("halla.*.debug=true\nkivo.*.debug=true"));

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
    // The name the local services give the device's account.
    EXPECT_EQ(manager->userName(), "Teacher");
    EXPECT_FALSE(manager->scheduleService()->sdkToken().isEmpty());
    EXPECT_EQ(schedulePaths(services).count("/auth/get_sdk_token"), 1)
        << schedulePaths(services).join(" ").toStdString();
    // The token request's sign: the fake forgets the bodies when told to.
    QList<secrets_scan::Secret> secrets = secrets_scan::runSecrets(*services.services, services.settingsFile());
    EXPECT_TRUE(std::any_of(secrets.begin(), secrets.end(),
                            [](const secrets_scan::Secret& s) { return s.first == "sign"; }));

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
    EXPECT_FALSE(firstId.isEmpty());
    EXPECT_TRUE(labelTexts(row).contains(QStringLiteral("Teacher创建的课堂")))
        << labelTexts(row).join("|").toStdString();
    EXPECT_TRUE(labelTexts(row).contains("课堂ID：" + firstId))
        << labelTexts(row).join("|").toStdString();

    // Refresh: the same class listed again.
    services.call(QJsonObject{{"cmd", "schedule.clear"}});
    button(list, "refreshBtn")->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return schedulePaths(services).contains("/room/query") && idle(); }, kDeadlineMs));
    ASSERT_EQ(list->listWidget()->count(), 1);
    row = qobject_cast<KivoMeetingListItem*>(
        list->listWidget()->itemWidget(list->listWidget()->item(0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->detailInfo().meetingNumber, firstId);

    // Delete by the row's button: a look at who is in it, the cancel, then an
    // empty page.
    services.call(QJsonObject{{"cmd", "schedule.clear"}});
    button(row, "globalSettingCloseBtn")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 0 && idle(); },
                                        kDeadlineMs));
    EXPECT_EQ(schedulePaths(services), (QStringList{"/room/get", "/room/cancel", "/room/query"}));

    // Hide the share button in the settings, then schedule again and join
    // from the row.
    KivoSliderButton* hideShare = settingSwitch("KivoHideShareBtn");
    ASSERT_NE(hideShare, nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(hideShare, &press);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return hideShare->isButtonStatusOn() && !hideShare->isSliding(); }, kDeadlineMs));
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
    // The bottom toolbar shows its tools but not the share button.
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            return shownTools(room, "camera_device") == 1 && shownTools(room, "room_share") == 0;
        },
        kDeadlineMs))
        << shownTools(room, "camera_device") << " " << shownTools(room, "room_share");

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
    // Every icon the room window asked the theme for is a picture of its own,
    // and every tool button that names one shows it.
    KivoThemer* theme = KivoThemer::instance();
    EXPECT_FALSE(theme->askedIconNames().isEmpty());
    for (const QString& name : theme->askedIconNames()) {
        EXPECT_FALSE(theme->placeholderNames().contains(name)) << name.toStdString();
        EXPECT_FALSE(theme->truncateIcon(name).isNull()) << "no picture: " << name.toStdString();
    }
    for (KivoToolButton* button : room->findChildren<KivoToolButton*>()) {
        if (!button->iconName().isEmpty()) {
            EXPECT_TRUE(button->isIconVaild())
                << button->objectName().toStdString() << " " << button->iconName().toStdString();
        }
    }
    EXPECT_EQ(shownTools(room, "room_share"), 0);

    // Leaving brings the list back.
    inRoom->leaveRoom(kivo_halla::KivoLeaveRoomCommand());
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return listener.calls.contains("leave(0)"); }, kDeadlineMs))
        << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(listener.calls.contains("event(0," + roomId + ")"))
        << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return list->isVisible(); }, kDeadlineMs));

    // The feedback page's upload request reaches the log-upload service under
    // the page's file name; its result gives the upload button back.
    KivoSettingWidget* settingsWindow = KivoSettingMgr::instance()->getSettingWidget();
    emit settingsWindow->uploadLogByFeedback(QStringLiteral("feedback_case"));
    EXPECT_FALSE(settingsWindow->uploadLogButton()->isEnabled());
    QJsonObject auth;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] {
            auth = feedbackRequest(services, "/crash_report/auth");
            return !auth.isEmpty();
        },
        kDeadlineMs));
    EXPECT_EQ(auth.value("file_name").toString().toStdString(), "feedback_case.zip");
    EXPECT_EQ(auth.value("auth_type").toInt(), 2);
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return settingsWindow->uploadLogButton()->isEnabled(); }, kDeadlineMs));
    if (auth.contains("sign"))
        secrets << secrets_scan::Secret("upload sign", auth.value("sign").toString().toUtf8());

    // No secret in what the run wrote: its standard output and error and its
    // files (the settings file holds the signing secret by design).
    secrets << secrets_scan::runSecrets(*services.services, services.settingsFile())
            << secrets_scan::Secret("issued token",
                                    manager->scheduleService()->sdkToken().toUtf8());
    demo.stop();
    stdoutTap.stop();
    stderrTap.stop();
    EXPECT_GT(stderrTap.text().size(), 0);
    QStringList found = secrets_scan::findIn(stdoutTap.text(), secrets, "standard output");
    found << secrets_scan::findIn(stderrTap.text(), secrets, "standard error");
    found << secrets_scan::findInFiles(services.homePath(), secrets,
                                       {services.settingsFile(), services.homePath() + "/tls"});
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

}  // namespace
