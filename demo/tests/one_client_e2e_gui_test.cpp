// One demo client end to end: the demo's own start-up with the settings file
// the local services wrote, the real facade, in-room, gateway and data-centre
// libraries and the engine stand-in, against testing/fakes/local_services.py.
// The user logs in, schedules, refreshes, deletes, hides the share button,
// schedules again and joins; the test listens to the in-room service as a host
// would, and at the end looks for the run's secrets in what it wrote.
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
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>

#include "app/kivo_entry.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "fixtures/local_services_calls.h"
#include "fixtures/pattern_probe.h"
#include "fixtures/secrets_scan.h"
#include "kivo_halla/kivo_halla.h"
#include "kivo_halla/kivo_in_room_service.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "schedule/kivo_schedule_service.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_slider_button.h"
#include "widgets/kivo_spinner.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"

namespace {

constexpr int kDeadlineMs = 30000;

// What a host's in-room listener sees, in order.
class InRoomRecorder : public kivo_halla::KivoInRoomServiceNotify {
  public:
    void onInRoomEventNotify(kivo_halla::KivoRoomEvent event, const KString& roomID) override {
        calls
            << QStringLiteral("event(%1,%2)").arg(event).arg(QString::fromUtf8(roomID.constData()));
    }
    void onMemberJoinRoom(const KString&, long long userID) override {
        calls << QStringLiteral("memberJoin(%1)").arg(userID);
    }
    void onMemberLeaveRoom(const KString&, long long userID) override {
        calls << QStringLiteral("memberLeave(%1)").arg(userID);
    }
    void onJoinRoom(kivo_halla::KivoHallaError error) override {
        calls << QStringLiteral("join(%1)").arg(error);
    }
    void onLeaveRoom(kivo_halla::KivoHallaError error) override {
        calls << QStringLiteral("leave(%1)").arg(error);
    }
    QStringList calls;
};

using local_services::call;

// The room service's requests to `path`, decrypted.
QJsonArray roomRequests(kivo::testing::FakeService& services, const QString& path) {
    QJsonArray out;
    const QJsonArray all =
        call(services, QJsonObject{{"cmd", "room.received"}}).value("requests").toArray();
    for (const QJsonValue& request : all) {
        if (request.toObject().value("path").toString() == path)
            out << request.toObject().value("json");
    }
    return out;
}

QJsonArray scheduleBodies(kivo::testing::FakeService& services) {
    return call(services, QJsonObject{{"cmd", "schedule.bodies"}}).value("bodies").toArray();
}

QStringList schedulePaths(kivo::testing::FakeService& services) {
    QStringList paths;
    for (const QJsonValue& body : scheduleBodies(services))
        paths << body.toObject().value("path").toString();
    return paths;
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
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The libraries' folders and the demo's stored settings stay in the test's home.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.filePath(name).toLocal8Bit().constData(), 1);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath("settings"));
    const QString settingsFile = home.filePath("demo-settings.json");
    kivo::testing::FakeService services(
        "local_services",
        {"--tls", home.filePath("tls").toStdString(), "--settings", settingsFile.toStdString()});
    ASSERT_TRUE(services.running()) << services.error();
    const QJsonObject ports =
        QJsonDocument::fromJson(QByteArray::fromStdString(services.firstLine())).object();
    setenv("KIVO_HALLA_SETTINGS", settingsFile.toLocal8Bit().constData(), 1);
    setenv("KIVO_STRATA_RELAY",
           QStringLiteral("127.0.0.1:%1").arg(ports.value("relay").toInt()).toLatin1().constData(),
           1);
    // Everything the run writes to its standard output and error, the HTTP
    // traces included.
    secrets_scan::StreamTap stdoutTap(STDOUT_FILENO);
    secrets_scan::StreamTap stderrTap(STDERR_FILENO);
    QLoggingCategory::setFilterRules(QStringLiteral("halla.*.debug=true\nkivo.*.debug=true"));

    KivoEntry entry;
    char program[] = "KivoHallaDemo";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(kivoHallaDemoStart(1, argv, &entry), 0);
    InRoomRecorder listener;
    kivo_halla::KivoInRoomService* inRoom = kivo_halla::KivoHalla::instance()->inRoomService();
    ASSERT_NE(inRoom, nullptr);
    inRoom->installNotify(&listener);
    KivoPreMeetingMgr* manager = entry.preMeetingMgr();
    // The spinner disables the window while a request runs: a click then is lost.
    auto idle = [&] { return manager->spinner() == nullptr || !manager->spinner()->isSpinning(); };

    // onInit(0): the login dialog.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return manager->loginDialog() != nullptr && manager->loginDialog()->isVisible(); },
        kDeadlineMs));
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
    EXPECT_EQ(schedulePaths(services).count("/auth/get_sdk_token"), 1)
        << schedulePaths(services).join(" ").toStdString();
    // The token request's sign: the fake forgets the bodies when told to.
    QList<secrets_scan::Secret> secrets = secrets_scan::runSecrets(services, settingsFile);
    EXPECT_TRUE(std::any_of(secrets.begin(), secrets.end(),
                            [](const secrets_scan::Secret& s) { return s.first == "sign"; }));

    // Schedule: create, get, a row of the user's class with its ID.
    call(services, QJsonObject{{"cmd", "schedule.clear"}});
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
    EXPECT_TRUE(labelTexts(row).contains(manager->userId() + "创建的课堂"))
        << labelTexts(row).join("|").toStdString();
    EXPECT_TRUE(labelTexts(row).contains("课堂ID:" + firstId))
        << labelTexts(row).join("|").toStdString();

    // Refresh: the same class listed again.
    call(services, QJsonObject{{"cmd", "schedule.clear"}});
    button(list, "refreshBtn")->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return schedulePaths(services).contains("/room/query") && idle(); }, kDeadlineMs));
    ASSERT_EQ(list->listWidget()->count(), 1);
    row = qobject_cast<KivoMeetingListItem*>(
        list->listWidget()->itemWidget(list->listWidget()->item(0)));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->detailInfo().meetingNumber, firstId);

    // Delete by the row's button: cancel, then an empty page.
    call(services, QJsonObject{{"cmd", "schedule.clear"}});
    button(row, "globalSettingCloseBtn")->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 0 && idle(); },
                                        kDeadlineMs));
    EXPECT_EQ(schedulePaths(services), (QStringList{"/room/cancel", "/room/query"}));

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
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            return listener.calls.contains("join(0)") || listener.calls.contains("join(4000001)");
        },
        kDeadlineMs))
        << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(listener.calls.contains("join(0)")) << listener.calls.join(" ").toStdString();

    // The room service got the login for that room with the issued token.
    const QJsonArray logins = roomRequests(services, "/room/v2/login");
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
    EXPECT_EQ(shownTools(room, "room_share"), 0);

    // Leaving brings the list back.
    inRoom->leaveRoom(kivo_halla::KivoLeaveRoomCommand());
    EXPECT_TRUE(
        kivo_testing::waitUntil([&] { return listener.calls.contains("leave(0)"); }, kDeadlineMs))
        << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(listener.calls.contains("event(0," + roomId + ")"))
        << listener.calls.join(" ").toStdString();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return list->isVisible(); }, kDeadlineMs));

    // No secret in what the run wrote: its standard output and error and its
    // files (the settings file holds the signing secret by design).
    secrets << secrets_scan::runSecrets(services, settingsFile)
            << secrets_scan::Secret("issued token",
                                    manager->scheduleService()->sdkToken().toUtf8());
    inRoom->removeNotify(&listener);
    kivoHallaDemoStop(&entry);
    stdoutTap.stop();
    stderrTap.stop();
    EXPECT_GT(stderrTap.text().size(), 0);
    QStringList found = secrets_scan::findIn(stdoutTap.text(), secrets, "standard output");
    found << secrets_scan::findIn(stderrTap.text(), secrets, "standard error");
    found << secrets_scan::findInFiles(home.path(), secrets, {settingsFile, home.filePath("tls")});
    EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

}  // namespace
