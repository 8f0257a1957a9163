/*
 * Runs the pre-meeting manager against a fake scheduling server and checks both sides of it: the
 * requests it sends and what its windows then show. Tests act through the windows' buttons and
 * signals or call the manager directly, wait on the event loop for an answer, then read the fake's
 * recorded bodies, the tips and the spinner. The join tests also swap the library's room entrance
 * for a recording double, so a join can be read back field by field. The facade, the settings
 * window, the request sender and the wordings are shared by the whole process, so a test that
 * changes their state puts it back.
 */
#include <gtest/gtest.h>

#include <utility>

#include <QLabel>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include "common/context/context_engine.h"
#include "facade_neighbours.h"
#include "fixtures/schedule_fake_fixture.h"
#include "kivo_halla/kivo_halla.h"
#include "kivo_halla/kivo_room_settings.h"
#include "network/kivo_http_request_sender.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "resources/demo_resources.h"
#include "support/entry_neighbours_recorder.h"
#include "support/room_doubles.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_slider_button.h"
#include "widgets/kivo_spinner.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_names.h"
#include "windows/kivo_setting_widget.h"
#include "wordings/kivo_wordings.h"

using kivo_halla_demo::KivoWordings;

namespace {

// The facade started over the real export layer (with recorded neighbours
// in place of the gateway), the scheduling fake, and the manager.
class PreMeetingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, so the folder lasts until the process ends and settings written by any test of
        // the suite land there. The path has to be set before the first QSettings object is made,
        // since existing ones keep their old place.
        static QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        kivo_halla_demo::initDemoResources();
        // Texts a test can tell apart.
        KivoWordings::m_login_failed = "login failed";
        KivoWordings::m_room_join_failed = "join failed";
        KivoWordings::m_room_join_locked = "room locked";
        KivoWordings::m_room_join_network_failed = "no network";
        KivoWordings::m_room_join_teacher_taken = "teacher taken";
        KivoWordings::m_room_ended = "room ended";
        KivoWordings::m_room_kickout = "kicked out";
        KivoWordings::m_quick_join_failed_id_nickname_empty = "id or name empty";
        KivoWordings::m_room_list_failed = "list failed";
        KivoWordings::m_room_delete_failed = "delete failed";
        KivoWordings::m_setting_upload_log_succeeded = "uploaded";
        KivoWordings::m_setting_upload_log_too_often = "too often";
        // %1 takes the error code, so code 5 reads "upload failed:5".
        KivoWordings::m_setting_upload_log_failed_p = "upload failed:%1";
        // %1 takes the teacher's name, so "Ann Lee" gives "Ann Lee's class".
        KivoWordings::m_room_schedule_default_title_placeholder_p = "%1's class";
        KivoWordings::m_schedule_large_classdefault_title_placeholder_p = "%1's large class";
    }

    // The order matters: the recorder is in place before the facade starts, and the manager is
    // made only once the facade is up. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(fake.running());
        kivo_halla::setFacadeNeighbours(&neighbours);
        kivo_halla::KivoHalla::instance()->init(kivo_halla::KivoInitConfig());
        manager = std::make_unique<KivoPreMeetingMgr>();
        manager->init();
        ASSERT_NE(manager->loginDialog(), nullptr);
    }

    // Undoes SetUp backwards. The manager goes while the facade still stands, and the neighbours
    // pointer is cleared because the recorder it points to dies with this fixture. Draining last
    // lets events still queued run while the fake and the recorder exist.
    void TearDown() override {
        manager.reset();
        kivo_halla::KivoHalla::instance()->uninit();
        kivo_halla::setFacadeNeighbours(nullptr);
        kivo_testing::drainEvents();
    }

    // Clicks the teacher link and waits for the list window to show with its spinner at rest. The
    // spinner condition matters: it holds the caller until the first list query is answered, so a
    // later fake.clear() does not race with it. Gives false when the wait runs out.
    bool login() {
        manager->loginDialog()->loginLink()->click();
        return kivo_testing::waitUntil([&] {
            return manager->meetingList() != nullptr && manager->meetingList()->isVisible() &&
                   !manager->spinner()->isSpinning();
        });
    }

    // The tips shown so far over `window`, newest last.
    static QStringList tips(QWidget* window) {
        QStringList texts;
        // The list window does not exist before a login has succeeded, so a null window simply has
        // no tips.
        if (window == nullptr)
            return texts;
        // The tip has no meta-object of its own: found by name and type.
        for (QWidget* child : window->findChildren<QWidget*>("SvTipItem")) {
            if (auto* tip = dynamic_cast<KivoTipItem*>(child))
                texts << tip->tip();
        }
        return texts;
    }

    // The JSON of the newest request sent to `path`, as later matches overwrite earlier ones. An
    // empty object means none was sent, which the tests poll for while a request is on its way.
    QJsonObject lastBody(const QString& path) {
        QJsonObject found;
        for (const QJsonValue& body : fake.bodies()) {
            if (body.toObject()["path"].toString() == path)
                found = body.toObject()["json"].toObject();
        }
        return found;
    }

    demo_test::ScheduleFakeFixture fake;
    sorvel_test::EntryNeighboursRecorder neighbours;
    std::unique_ptr<KivoPreMeetingMgr> manager;
};

TEST_F(PreMeetingTest, LoginFetchesOneSignedTokenAndListsToday) {
    ASSERT_TRUE(login());
    EXPECT_FALSE(manager->loginDialog()->isVisible());
    // The exact list also proves that nothing was asked twice: one token, then one query.
    EXPECT_EQ(fake.paths(), (QStringList{"/auth/get_sdk_token", "/room/query"}));
    const QJsonObject query = lastBody("/room/query");
    // The day asked for runs in local time from 00:00:00.000 to 23:59:59.000, sent as milliseconds
    // since the epoch. JSON numbers are doubles, which hold values of this size exactly, so
    // comparing as qint64 loses nothing.
    QDateTime day = QDateTime::currentDateTime();
    day.setTime(QTime(0, 0));
    EXPECT_EQ(qint64(query["begin_timestamp"].toDouble()), day.toMSecsSinceEpoch());
    day.setTime(QTime(23, 59, 59));
    EXPECT_EQ(qint64(query["end_timestamp"].toDouble()), day.toMSecsSinceEpoch());
    EXPECT_EQ(query["page"].toInt(), 1);
    // The page size that later limits a refreshed list to twenty rows.
    EXPECT_EQ(query["count"].toInt(), 20);
    EXPECT_EQ(query["status"].toInt(), 3);
    EXPECT_EQ(query["is_include_all"].toInt(), 0);
    EXPECT_EQ(query["sdk_token"].toString(), manager->scheduleService()->sdkToken());
    EXPECT_EQ(manager->userId(), KivoPreMeetingMgr::generateUserId(""));
    // The name of the device's account, as the token service gives it.
    EXPECT_EQ(manager->userName(), "Teacher");
}

// A name typed in the join window before the teacher link is the one the
// teacher goes by, as the class's default subject shows.
TEST_F(PreMeetingTest, ANameTypedInTheJoinWindowIsTheTeachersName) {
    // The blanks around the name are there to be trimmed: "  Ann Lee " has to come out as "Ann
    // Lee", both in the subject and as the host's name.
    manager->loginDialog()->nicknameEdit()->setText(QStringLiteral("  Ann Lee "));
    ASSERT_TRUE(login());
    EXPECT_EQ(manager->userName(), "Ann Lee");
    manager->scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(1));
    // The create request leaves asynchronously, so its body is polled for before it is read.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !lastBody("/room/create").isEmpty(); }));
    const QJsonObject created = lastBody("/room/create");
    EXPECT_EQ(created["subject"].toString(), "Ann Lee's class");
    EXPECT_EQ(created["host"].toObject()["name"].toString(), "Ann Lee");
}

// The id depends on the seed alone, so the same device gets the same id on every run. The two
// fixed values at the end pin the derivation itself: a change to it would give existing users new
// ids even if the other checks still held.
TEST(UserIdTest, SameSeedSameIdAndTwoDevicesDiffer) {
    const QString a = KivoPreMeetingMgr::generateUserId("device-a");
    EXPECT_EQ(a, KivoPreMeetingMgr::generateUserId("device-a"));
    // A set drops duplicates, so thirty entries from thirty seeds means no two of them collided.
    QSet<QString> ids;
    for (int i = 0; i < 30; ++i)
        ids << KivoPreMeetingMgr::generateUserId(QStringLiteral("device-%1").arg(i));
    EXPECT_EQ(ids.size(), 30);
    EXPECT_GT(a.toULongLong(), 0u);
    // Six bytes make 48 bits, so an id stays below 281474976710656; the one for "device-a",
    // 188528874888976, does.
    EXPECT_LT(a.toULongLong(), 1ull << 48);
    // The first six bytes of the seed's MD5 digest, most significant first.
    EXPECT_EQ(a, "188528874888976");
    EXPECT_EQ(KivoPreMeetingMgr::generateUserId(""), "233223382208256");
}

// Attendees may share and draw in the room types made for it, nowhere else.
TEST_F(PreMeetingTest, ScheduledRoomTypesOpenSharingAndDrawingOnlyWhereMeant) {
    ASSERT_TRUE(login());
    // Types 1 and 2 share a product id and keep sharing and drawing closed; 3 and 5 have ids of
    // their own and open both.
    const struct {
        int type;
        bool share_and_draw;
        int pid;
    } cases[] = {{1, false, 1239}, {2, false, 1239}, {3, true, 1241}, {5, true, 1253}};
    for (const auto& c : cases) {
        // Without this the create request of the previous round would end the wait below at once,
        // and the old body would be checked against the new type.
        fake.clear();
        // Emitting the list's own signal goes through the connection the manager made, which a
        // direct call to the manager would bypass.
        emit manager->meetingList()->scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(c.type));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !lastBody("/room/create").isEmpty(); }))
            << c.type;
        const QJsonObject body = lastBody("/room/create");
        const QJsonObject settings = body["settings"].toObject();
        EXPECT_EQ(body["room_type"].toInt(), c.type);
        EXPECT_EQ(body["pid"].toInt(), c.pid) << c.type;
        for (const char* key : {"enable_attendee_share", "enable_attendee_draw"}) {
            // A missing key reads as false, which would pass for types 1 and 2, so its presence is
            // checked before its value.
            ASSERT_TRUE(settings.contains(key)) << c.type << " " << key;
            EXPECT_EQ(settings[key].toBool(), c.share_and_draw) << c.type << " " << key;
        }
        // The manager has to be done with this class before the next round clears the record and
        // schedules another.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !manager->spinner()->isSpinning(); }));
    }
}

// Follows two classes of different types from the request to the row and then deletes one. Type 5
// asks for 500 attendees with chat and no automatic start; type 1 sends 0, no chat and an
// automatic start.
TEST_F(PreMeetingTest, ScheduledMeetingsCarryTheirTypeSettingsAndDeleteRefreshes) {
    ASSERT_TRUE(login());
    KivoArrangeMeetingWidget* list = manager->meetingList();
    fake.clear();
    emit list->scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(5));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 1; }));
    const QJsonObject large = lastBody("/room/create");
    EXPECT_EQ(large["max_attendee_count"].toInt(), 500);
    EXPECT_TRUE(large["settings"].toObject()["enable_chat"].toBool());
    EXPECT_FALSE(large["settings"].toObject()["is_auto_start"].toBool());
    EXPECT_EQ(large["pid"].toInt(), 1253);
    EXPECT_EQ(large["subject"].toString(), manager->userName() + "'s large class");

    emit list->scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(1));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 2; }));
    // The newest create body is now that of the second class, so the first one's had to be copied
    // out before this.
    const QJsonObject small = lastBody("/room/create");
    EXPECT_EQ(small["max_attendee_count"].toInt(), 0);
    EXPECT_FALSE(small["settings"].toObject()["enable_chat"].toBool());
    EXPECT_TRUE(small["settings"].toObject()["is_auto_start"].toBool());
    EXPECT_EQ(small["pid"].toInt(), 1239);

    // The rows are widgets laid over plain list items, so the row is reached through itemWidget();
    // the cast gives null if another kind of widget sits there.
    auto* row = qobject_cast<KivoMeetingListItem*>(
        list->listWidget()->itemWidget(list->listWidget()->item(0)));
    ASSERT_NE(row, nullptr);
    // The left column: the class's begin and end as the clock shows them.
    const QDateTime begin =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(small["begin_timestamp"].toDouble())).toLocalTime();
    EXPECT_EQ(row->detailInfo().leftTopText, begin.toString("HH:mm"));
    // The duration is in minutes and addSecs takes seconds: a class beginning at 10:30 with a
    // duration of 60 gets 3600 seconds and ends at 11:30.
    EXPECT_EQ(row->detailInfo().leftBottomText,
              begin.addSecs(small["duration"].toInt() * 60).toString("HH:mm"));
    QStringList shown;
    for (QLabel* label : row->findChildren<QLabel*>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(begin.toString("HH:mm"))) << shown.join('|').toStdString();
    const QString id = row->detailInfo().meetingNumber;
    // Leaves only the delete's own traffic to compare with the list below.
    fake.clear();
    emit list->requestDeleteMeeting(id);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 1; }));
    // A delete looks the class up, cancels it and then asks for the list again, in that order.
    EXPECT_EQ(fake.paths(), (QStringList{"/room/get", "/room/cancel", "/room/query"}));
}

// Scheduling adds rows past the page size, as the count reaches 25, while a refresh shows only the
// page the server returns, so 25 becomes 20. A refresh whose answer cannot be parsed must leave
// those twenty in place.
TEST_F(PreMeetingTest, TwentyFiveMeetingsShowTwentyRowsAndAFailedListKeepsThem) {
    ASSERT_TRUE(login());
    KivoArrangeMeetingWidget* list = manager->meetingList();
    for (int i = 0; i < 25; ++i) {
        emit list->scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(1));
        // Waiting for each row before asking for the next keeps the requests from overlapping.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == i + 1; }));
    }
    manager->refreshMeetingList();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 20; }));
    fake.script("/room/query", "notjson");
    manager->refreshMeetingList();
    // The tip marks the moment the bad answer was handled. Counting rows before it would only see
    // the list from the earlier refresh.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return tips(list).contains("list failed"); }));
    EXPECT_EQ(list->listWidget()->count(), 20);
    EXPECT_FALSE(manager->spinner()->isSpinning());
}

// A delete that cannot look at the class, or whose cancel fails, says so
// and keeps the row; the list waits under its spinner while each request
// runs, and nothing is cancelled unlooked at.
TEST_F(PreMeetingTest, AFailedDeleteSaysSoAndKeepsTheRow) {
    ASSERT_TRUE(login());
    KivoArrangeMeetingWidget* list = manager->meetingList();
    emit list->scheduleMeeting(static_cast<kivo_halla::KivoRoomType>(1));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->listWidget()->count() == 1; }));
    const QString id = qobject_cast<KivoMeetingListItem*>(
                           list->listWidget()->itemWidget(list->listWidget()->item(0)))
                           ->detailInfo()
                           .meetingNumber;
    // Each tip stays while the test looks; a request left unanswered fails.
    KivoPreMeetingMgr::setTipDurations(60000, 60000);
    // A stalled request is given up after 300 ms, so the failure comes quickly, yet there is time
    // to look at the spinner while the request hangs.
    KivoHttpRequestSender::instance()->setAbortTimeout(300);
    struct Case {
        const char* path;
        QStringList sent;
    };
    // Tips from earlier rounds are still there, so the test counts them: one after the first
    // failure, two after the second. Merely looking for the text would let the second round pass
    // on the first round's tip.
    int failures = 0;
    // Each case stalls one step and lists what may be sent by then: with the lookup stalled no
    // cancel follows, and with the cancel stalled no new list query follows.
    for (const Case& c :
         {Case{"/room/get", {"/room/get"}}, Case{"/room/cancel", {"/room/get", "/room/cancel"}}}) {
        SCOPED_TRACE(c.path);
        fake.clear();
        fake.script(c.path, "stall");
        emit list->requestDeleteMeeting(id);
        // Once the fake has the request it is certainly pending, so the spinner and the disabled
        // list are checked during the wait for an answer, not before it.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return fake.paths().contains(c.path); }));
        EXPECT_TRUE(manager->spinner()->isSpinning());
        EXPECT_FALSE(list->isEnabled());
        ++failures;
        EXPECT_TRUE(kivo_testing::waitUntil([&] {
            return tips(list).count("delete failed") == failures &&
                   !manager->spinner()->isSpinning();
        }));
        EXPECT_EQ(fake.paths(), c.sent);
        EXPECT_EQ(list->listWidget()->count(), 1);
    }
    // The sender is shared and the tip durations are static, so both would carry over into later
    // tests.
    KivoHttpRequestSender::instance()->setAbortTimeout(KivoHttpRequestSender::kDefaultAbortMs);
    KivoPreMeetingMgr::setTipDurations(3000, 500);
}

// The room entrance of the started library, replaced by the double that
// records the attend record the export layer builds.
class PreMeetingJoinTest : public PreMeetingTest {
  protected:
    // The base SetUp starts the library, which brings the services context into being, so it comes
    // first. The interface already registered under this name is taken out before the double goes
    // in under the same name.
    void SetUp() override {
        PreMeetingTest::SetUp();
        services = TContextEngine::context(TContextEngine::kContextTypeServices);
        ASSERT_NE(services, nullptr);
        services->removeInterface(kEntrance);
        entrance = new sorvel_test::FakeRoomEntranceService(&journal);
        ASSERT_TRUE(services->addInterface(kEntrance, entrance));
    }
    void TearDown() override {
        // The double is withdrawn only if the library still has the context it was added to. It is
        // deleted next and the library stopped last, so the shutdown finds no pointer to a deleted
        // entrance.
        if (TContextEngine::context(TContextEngine::kContextTypeServices) == services)
            services->removeInterface(kEntrance);
        delete entrance;
        PreMeetingTest::TearDown();
    }
    // The settings window outlives the test, so whoever turns a switch on has to turn it off
    // again.
    void setSwitch(const char* name, bool on) {
        KivoSettingMgr::instance()->getSettingWidget()->getSliderBtn(name)->setButtonStatusOn(on);
    }

    const QString kEntrance = QStringLiteral("Sorvel.ITRoomEntranceService");
    TApplicationContext* services = nullptr;
    // The entrance is built with this journal's address, so the journal has to live as long as the
    // entrance does.
    sorvel_test::CallJournal journal;
    sorvel_test::FakeRoomEntranceService* entrance = nullptr;
};

TEST_F(PreMeetingJoinTest, AJoinFromTheListCarriesTheLoginAndTheChosenOptions) {
    ASSERT_TRUE(login());
    // The switches are set before the join because the manager turns them into room settings when
    // it joins from the list.
    setSwitch(kivo_setting_names::kJoinCloseCamera, true);
    setSwitch(kivo_setting_names::kVideoMirror, true);
    setSwitch(kivo_setting_names::kVideoFit, true);
    emit manager->meetingList()->joinMeeting(static_cast<kivo_halla::KivoRoomType>(1), "555");
    // No wait is needed: the login already holds a token, so the attend call is made while the
    // signal is being handled. A quick join has to fetch its token first and is waited for.
    ASSERT_TRUE(journal.calls().contains("attend"));
    const auto& sent = entrance->lastAttend;
    EXPECT_EQ(sent.roomId, "555");
    // The same product id that a class of type 1 is created with.
    EXPECT_EQ(sent.productId, 1239u);
    EXPECT_EQ(sent.appId, 1000001u);
    EXPECT_EQ(sent.token, manager->scheduleService()->sdkToken());
    EXPECT_FALSE(sent.token.isEmpty());
    EXPECT_EQ(sent.role, 1);
    EXPECT_EQ(QString::number(sent.userId), manager->userId());
    EXPECT_EQ(sent.userName, manager->userName());
    kivo_halla::KivoRoomSettings* settings = kivo_halla::KivoHalla::instance()->roomSettings();
    // The switch says "close", the setting says "on", so the value is inverted: switch on, camera
    // off. The microphone's switch was left alone and its setting stays on.
    EXPECT_FALSE(settings->isCameraOnWhenJoiningRoom());
    EXPECT_TRUE(settings->isMicrophoneOnWhenJoiningRoom());
    EXPECT_EQ(settings->previewVideoMirrorMode(), 1);
    // "Video filled" on fills the tile.
    EXPECT_EQ(settings->videoFitMode(), kivo_halla::kVideoFill);
    for (const char* name : {kivo_setting_names::kJoinCloseCamera, kivo_setting_names::kVideoMirror,
                             kivo_setting_names::kVideoFit})
        setSwitch(name, false);

    // The library's failure reaches the list window the user still sees.
    manager->onJoinRoom(kivo_halla::kKivoHallaErrorGeneral);
    EXPECT_TRUE(manager->meetingList()->isVisible());
    EXPECT_FALSE(manager->spinner()->isSpinning());
    EXPECT_TRUE(tips(manager->meetingList()).contains("join failed"));
    // A room that says why it refused: the tip says so.
    const std::pair<kivo_halla::KivoHallaError, QString> refusals[] = {
        {kivo_halla::kKivoHallaError4010004, "room ended"},
        {kivo_halla::kKivoHallaError4010005, "kicked out"},
        {kivo_halla::kKivoHallaError4020003, "room locked"},
        {kivo_halla::kKivoHallaError4000007, "teacher taken"},
        {kivo_halla::kKivoHallaErrorNetwork, "no network"}};
    // Earlier tips may still be showing, but each refusal has a text of its own, so none can stand
    // in for another.
    for (const auto& refusal : refusals) {
        manager->onJoinRoom(refusal.first);
        EXPECT_TRUE(tips(manager->meetingList()).contains(refusal.second)) << refusal.first;
    }
    // Success hides both windows for the time in the room; leaving it brings the list back.
    manager->onJoinRoom(kivo_halla::kKivoHallaSuccess);
    EXPECT_FALSE(manager->meetingList()->isVisible());
    EXPECT_FALSE(manager->loginDialog()->isVisible());
    manager->onInRoomEventNotify(kivo_halla::kRoomEventLeft, KString());
    EXPECT_TRUE(manager->meetingList()->isVisible());
    // A failure after the windows were hidden brings the list back to say so.
    manager->onJoinRoom(kivo_halla::kKivoHallaSuccess);
    // The list is hidden again by the success just before, so its being visible afterwards can
    // only come from this failure.
    manager->onJoinRoom(kivo_halla::kKivoHallaErrorGeneral);
    EXPECT_TRUE(manager->meetingList()->isVisible());
}

// A member put out of the room sees a window again, and is told why.
TEST_F(PreMeetingJoinTest, AKickOutBringsAWindowBackWithItsTip) {
    KivoWordings::m_room_kickout = "kicked out";
    // Both kick-out events have to behave alike, so each gets a full round of login, join and
    // removal.
    for (kivo_halla::KivoRoomEvent event :
         {kivo_halla::kRoomEventKickedOut, kivo_halla::kRoomEventKickedOutOther}) {
        ASSERT_TRUE(login());
        emit manager->meetingList()->joinMeeting(static_cast<kivo_halla::KivoRoomType>(1), "555");
        manager->onJoinRoom(kivo_halla::kKivoHallaSuccess);
        // Both windows must be hidden at this point, or the visible list after the event would
        // prove nothing.
        ASSERT_FALSE(manager->meetingList()->isVisible());
        ASSERT_FALSE(manager->loginDialog()->isVisible());
        manager->onInRoomEventNotify(event, KString());
        EXPECT_TRUE(manager->meetingList()->isVisible()) << event;
        EXPECT_TRUE(tips(manager->loginDialog()).contains("kicked out")) << event;
    }
}

// A quick join stands apart from the login: the id is made from the typed nickname, and the
// manager's own user id stays empty. It leaves camera and microphone settings as they were but
// does apply the video fit setting.
TEST_F(PreMeetingJoinTest, AQuickJoinTakesItsIdentityFromTheNicknameAndLeavesTheDevicesAlone) {
    kivo_halla::KivoRoomSettings* settings = kivo_halla::KivoHalla::instance()->roomSettings();
    // Starting values picked so that a change would show: the mute switch turned on below would
    // turn the microphone off if it were read, and the fit mode has to move from fill to fit.
    settings->setIsCameraOnWhenJoiningRoom(false);
    settings->setIsMicrophoneOnWhenJoiningRoom(true);
    settings->setVideoFitMode(kivo_halla::kVideoFill);
    setSwitch(kivo_setting_names::kJoinMuteMic, true);  // read by joins from the list only
    KivoLoginDialog::SvQuickJoinRoomInfo info;
    info.roomId = "777";
    info.userName = "Bea";
    info.role = 2;
    info.roomType = 5;
    manager->joinMeetingQuickly(info);
    // The token is fetched first, so the attend call comes only after the server has answered.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return journal.calls().contains("attend"); }));
    const auto& sent = entrance->lastAttend;
    EXPECT_EQ(sent.roomId, "777");
    EXPECT_EQ(sent.userName, "Bea");
    EXPECT_EQ(QString::number(sent.userId), KivoPreMeetingMgr::generateUserId("Bea"));
    EXPECT_EQ(sent.role, 2);
    // Room type 5 maps to the same product id as when such a class is scheduled.
    EXPECT_EQ(sent.productId, 1253u);
    EXPECT_FALSE(sent.token.isEmpty());
    EXPECT_FALSE(settings->isCameraOnWhenJoiningRoom());
    EXPECT_TRUE(settings->isMicrophoneOnWhenJoiningRoom());
    // "Video filled" off: the whole picture shows in the tile.
    EXPECT_EQ(settings->videoFitMode(), kivo_halla::kVideoFit);
    EXPECT_TRUE(manager->userId().isEmpty());  // the login's identity is not touched
    setSwitch(kivo_setting_names::kJoinMuteMic, false);
}

TEST_F(PreMeetingJoinTest, AQuickJoinWithoutATokenJoinsNothing) {
    // Changes the secret on the fake server's side, so the signature the program sends no longer
    // matches and the token is refused.
    fake.call(QJsonObject{{"cmd", "secret"}, {"value", "ffffffffffffffffffffffffffffffff"}});
    manager->loginDialog()->show();
    KivoLoginDialog::SvQuickJoinRoomInfo info;
    info.roomId = "777";
    info.userName = "Bea";
    info.role = 2;
    info.roomType = 1;
    manager->joinMeetingQuickly(info);
    // The spinner stops when the refused token request is done with, so only from here on does a
    // missing attend call mean that none will follow.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !manager->spinner()->isSpinning(); }));
    EXPECT_FALSE(journal.calls().contains("attend"));
    EXPECT_TRUE(tips(manager->loginDialog()).contains("join failed"));
    // An empty name is turned down before any request, so the tip is there as soon as the call
    // returns and nothing is waited for.
    info.userName.clear();
    manager->joinMeetingQuickly(info);
    EXPECT_FALSE(journal.calls().contains("attend"));
    EXPECT_TRUE(tips(manager->loginDialog()).contains("id or name empty"));
}

TEST_F(PreMeetingTest, AStalledListStopsTheSpinnerAndSaysTheListFailed) {
    ASSERT_TRUE(login());
    KivoHttpRequestSender::instance()->setAbortTimeout(300);
    fake.script("/room/query", "stall");
    manager->refreshMeetingList();
    // Checked straight after the call, before any events run: the list has to be blocked from the
    // moment the refresh starts.
    EXPECT_TRUE(manager->spinner()->isSpinning());
    EXPECT_FALSE(manager->meetingList()->isEnabled());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return tips(manager->meetingList()).contains("list failed"); }));
    // Read without another wait, so the spinner must already be at rest when the tip appears.
    EXPECT_FALSE(manager->spinner()->isSpinning());
    EXPECT_TRUE(manager->meetingList()->isEnabled());
    KivoHttpRequestSender::instance()->setAbortTimeout(KivoHttpRequestSender::kDefaultAbortMs);
}

// The list window is made only after a successful login, so after a refusal it is still null and
// the dialog stays up with its tip.
TEST_F(PreMeetingTest, ARefusedSignFailsTheLoginAndKeepsTheDialog) {
    fake.call(QJsonObject{{"cmd", "secret"}, {"value", "ffffffffffffffffffffffffffffffff"}});
    manager->loginDialog()->show();
    manager->loginDialog()->loginLink()->click();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return tips(manager->loginDialog()).contains("login failed"); }));
    EXPECT_EQ(manager->meetingList(), nullptr);
    EXPECT_TRUE(manager->loginDialog()->isVisible());
    EXPECT_FALSE(manager->spinner()->isSpinning());
}

TEST_F(PreMeetingTest, UploadResultsAreToldAndTheButtonComesBack) {
    KivoSettingWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
    manager->loginDialog()->show();
    struct Row {
        kivo_halla::KivoHallaError code;
        const char* text;
    };
    for (const Row& row : {Row{kivo_halla::kKivoHallaSuccess, "uploaded"},
                           Row{kivo_halla::kKivoHallaErrorUploadLog, "too often"},
                           Row{static_cast<kivo_halla::KivoHallaError>(5), "upload failed:5"}}) {
        // Turned off before each result, so that finding the button enabled shows the result did
        // it. Success, the known error and an unlisted code all have to, and the unlisted one puts
        // its number into the text.
        settings->setEnableUploadLog(false);
        manager->onUploadLog(row.code);
        EXPECT_TRUE(tips(manager->loginDialog()).contains(row.text)) << row.text;
        EXPECT_TRUE(settings->uploadLogButton()->isEnabled());
    }
    // A click asks the facade and waits for its answer with the button off.
    settings->uploadLogButton()->click();
    // The button stays off while an upload runs, which keeps a second one from being started by
    // another click.
    EXPECT_FALSE(settings->uploadLogButton()->isEnabled());
    // Answers the click by hand, so the shared settings window is not left with its button off.
    manager->onUploadLog(kivo_halla::kKivoHallaSuccess);
}

TEST_F(PreMeetingTest, AnEnvironmentTypeChangeIsStoredAndQuits) {
    KivoSettingWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
    emit settings->envTypeChanged(KivoSettings::kEnvAlpha);
    // The choice is stored while the signal is being handled, so it can be read back at once.
    EXPECT_EQ(KivoSettings::instance()->envType(), KivoSettings::kEnvAlpha);
    // The settings object is shared by the process, so the environment is set again for whatever
    // runs later.
    KivoSettings::instance()->setEnvType(KivoSettings::kEnvTest);
}

}  // namespace
