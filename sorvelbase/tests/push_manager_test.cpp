// The push manager: the library's callback from a worker thread, the parse
// of the message list with its bad inputs, and each content type's action.
#include <gtest/gtest.h>

#include <thread>

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QThread>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/push/kivo_push_functions.h"
#include "old_controllers/push/kivo_push_manager.h"
#include "platform/widget_toolkit/kivo_local_notification_service.h"
#include "support/app_services_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

// What the manager last registered. The tests call the callback themselves, in place of the
// library.
kivo_halladc_push_message_func g_callback = nullptr;
void* g_context = nullptr;

// Serves for signing off too: the manager then passes two nulls, which overwrite the stored pair.
void recordRegistration(kivo_halladc_push_message_func fn, void* context) {
    g_callback = fn;
    g_context = context;
}

// One push message element.
QString element(const QString& id, int type, const QString& content) {
    // The content goes in as a string even when it is JSON itself. A message is therefore parsed
    // twice, first as an element of the list and then its content, and either step can fail alone.
    QJsonObject object{{"message_id", id}, {"content_type", type}, {"create_time", 1614562200},
                       {"title", "t"},     {"author", "a"},        {"content", content}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Joins the texts unchecked, so that a test can slip in a broken element such as a bare 17.
QString list(const QStringList& elements) {
    return "[" + elements.join(',') + "]";
}

// Each test starts inside room r1 with the manager registered. A test that needs another state
// changes the entrance double itself.
class PushManagerTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        KivoWordings::translate();
        static const KivoPushFunctions table{&recordRegistration};
        // The table must be in place before initialize(), which registers through it. It is static
        // because only its address is handed over, and that has to stay valid until TearDown.
        setPushFunctions(&table);
        manager()->initialize();
        entrance.inRoom = true;
        entrance.config.roomId = "r1";
    }
    void TearDown() override {
        // Signing off goes through the table as well, so the manager stops before the table is
        // taken away.
        manager()->uninitialize();
        setPushFunctions(nullptr);
        AppServicesFixture::TearDown();
    }
    static KivoPushManager* manager() { return KivoPushManager::instance(); }
    // Hands `text` over as the library does, from a thread of its own, and
    // waits until the main thread has handled it.
    void deliver(const QString& text) {
        // A failed ASSERT leaves only this function, not the calling test, and it compiles only
        // because the function returns void.
        ASSERT_NE(g_callback, nullptr);
        const QByteArray bytes = text.toUtf8();
        std::thread worker([&bytes] { g_callback(bytes.constData(), g_context); });
        // The join keeps the bytes alive for the whole callback, as the worker holds them by
        // reference. The callback only passes the work on to the main thread, so without the drain
        // below nothing would have been handled on return.
        worker.join();
        kivo_testing::drainEvents();
    }
    // The kick-outs emitted while `text` was handled, as "reason:content".
    QStringList kickOuts(const QString& text) {
        QStringList seen;
        // With no receiver object given, the lambda runs directly in the emitting thread. That is
        // the main thread, so the list needs no lock.
        auto connection = QObject::connect(
            manager(), &KivoPushManager::kickOutFromRoom,
            [&seen](KivoGateway::RoomKickOutNotify::KickOutReason reason, const QString& content) {
                seen << QStringLiteral("%1:%2").arg(int(reason)).arg(content);
            });
        deliver(text);
        // The lambda refers to the local list, so a connection left behind would write to a dead
        // object at the next kick-out.
        QObject::disconnect(connection);
        return seen;
    }
};

TEST_F(PushManagerTest, TheWorkerThreadsCallbackIsHandledOnTheMainThread) {
    // The manager passes itself as the context, by which the callback finds its way back to it.
    EXPECT_EQ(g_context, manager());
    QThread* handledOn = nullptr;
    // The direct connection makes this the thread that emits, which is the point of the test.
    auto connection = QObject::connect(manager(), &KivoPushManager::kickOutFromRoom,
                                       [&handledOn] { handledOn = QThread::currentThread(); });
    deliver(list({element("k1", 10006, R"({"conference_id":"r1"})")}));
    QObject::disconnect(connection);
    EXPECT_EQ(handledOn, qApp->thread());

    // TearDown calls this once more, so signing off twice has to be harmless.
    manager()->uninitialize();
    EXPECT_EQ(g_callback, nullptr);
    EXPECT_EQ(g_context, nullptr);
}

TEST_F(PushManagerTest, BadListsOnlyLog) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"", "receive null push message"},
        {"[]", "messagearrary is empty"},
        {R"({"message_id":"x","content_type":10006})", "messagearrary is empty"},
        {"[{\"message_id\":", "json parse error:"},
    };
    // A lone object counts as an empty list, since only an array is accepted. The tagged notices
    // must equal the number of captured lines, which rules out output on another channel or
    // without the tag.
    for (const auto& row : cases) {
        LogCapture log;
        EXPECT_TRUE(kickOuts(row.text).isEmpty()) << row.text;
        EXPECT_EQ(log.count(LogChannel::kNotice, std::string("[RoomWindowManager]")),
                  log.lines().size())
            << row.text;
        EXPECT_GE(log.count(LogChannel::kNotice, row.line), 1) << row.text;
        EXPECT_EQ(log.count(LogChannel::kNotice, "messageId:"), 0) << row.text;
    }
    LogCapture log;
    // Two bytes over the limit, as the brackets come on top of the spaces.
    const QString huge = "[" + QString(KivoPushManager::kMaxMessageListBytes, ' ') + "]";
    EXPECT_TRUE(kickOuts(huge).isEmpty());
    EXPECT_EQ(log.count(LogChannel::kNotice, "too long"), 1);
    // A list of exactly the limit is still read.
    const QString one = list({element("a", 10006, "{}")});
    // The text is plain ASCII, so characters equal bytes. Cutting the closing bracket, adding
    // limit minus size spaces and putting the bracket back gives (size - 1) + (limit - size) + 1,
    // exactly the limit. JSON allows the spaces.
    const int padding = KivoPushManager::kMaxMessageListBytes - one.size();
    const QString atLimit = one.left(one.size() - 1) + QString(padding, ' ') + "]";
    EXPECT_EQ(kickOuts(atLimit), QStringList({"301:{}"}));
    EXPECT_EQ(log.count(LogChannel::kNotice, "too long"), 1);
}

TEST_F(PushManagerTest, KickOutsActOnlyForTheCurrentRoom) {
    // The type of the message alone sets the reason: 10006 gives 301, 10007 gives 201 and 10008
    // gives 203. The content is passed on unchanged.
    const QString here = R"({"conference_id":"r1","reason":"secret words"})";
    EXPECT_EQ(kickOuts(list({element("a", 10006, here)})), QStringList({"301:" + here}));
    EXPECT_EQ(kickOuts(list({element("b", 10007, here)})), QStringList({"201:" + here}));
    EXPECT_EQ(kickOuts(list({element("c", 10008, "{}")})), QStringList({"203:{}"}))
        << "no room named: the current one";

    LogCapture log;
    EXPECT_TRUE(kickOuts(list({element("d", 10006, R"({"conference_id":"r0"})")})).isEmpty());
    EXPECT_EQ(log.count(LogChannel::kNotice, "another room"), 1);

    // Outside a room the kick-out is dropped even though the ID still matches.
    entrance.inRoom = false;
    EXPECT_TRUE(kickOuts(list({element("e", 10006, here)})).isEmpty());
}

TEST_F(PushManagerTest, ABadElementDoesNotStopTheOnesBehindIt) {
    LogCapture log;
    // The first element is sound but its content is no JSON; the second lacks an ID and the third
    // is no object. Hence two invalid messages and one parse error, and the fourth still acts.
    const QString text = list({element("a", 3, "x"), R"({"content_type":10006})", "17",
                               element("c", 10007, R"({"conference_id":"r1"})")});
    EXPECT_EQ(kickOuts(text), QStringList({R"(201:{"conference_id":"r1"})"}));
    EXPECT_EQ(log.count(LogChannel::kNotice, "message data invaild"), 2);
    EXPECT_EQ(log.count(LogChannel::kNotice, "messageId: a, messageType: 3"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "json parse error:"), 1) << "content \"x\"";
}

TEST_F(PushManagerTest, NoLineHoldsTheRawText) {
    LogCapture log;
    const QString content = R"({"conference_id":"r1","data":"private-words-42"})";
    // Two types, so that both the notification and the kick-out path are searched for the text.
    deliver(list({element("m1", 10001, content), element("m2", 10006, content)}));
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("private-words-42"), std::string::npos) << line.text;
    EXPECT_GE(log.count(LogChannel::kNotice, "length:"), 1);
}

TEST_F(PushManagerTest, ConferenceMessagesBecomeNotificationsUntilAnswered) {
    // The wording is shared by the whole process, so it is saved here and put back at the end. The
    // replacement has a known place for the title.
    const QString lookup = KivoWordings::m_notification_lookup_p;
    KivoWordings::m_notification_lookup_p = "View %1";
    KivoLocalNotificationService* notifications = KivoLocalNotificationService::instance();
    deliver(list(
        {element("j", 10001, R"({"title":"T","status":2,"data":"<b>x</b>","conference_id":"r9"})"),
         element("l", 10002, R"({"title":"U","status":5})"), element("e", 10001, "")}));
    // Keyed by identifier, so the checks don't depend on the order of delivery.
    QMap<QString, KivoLocalNotification> byId;
    for (const KivoLocalNotification& note : notifications->deliveredNotifications())
        byId.insert(note.identifier, note);
    ASSERT_EQ(byId.size(), 3);
    EXPECT_EQ(byId["j"].actionButtonTitle, KivoWordings::m_join);
    EXPECT_EQ(byId["j"].otherButtonTitle, KivoWordings::m_close);
    EXPECT_EQ(byId["j"].title, "T");
    // Markup in a message is escaped and appears as plain characters.
    EXPECT_EQ(byId["j"].body, "&lt;b&gt;x&lt;/b&gt;");
    // The message's title fills the text of the look-up button.
    EXPECT_EQ(byId["l"].actionButtonTitle, "View U");
    // With no title the pattern would leave a trailing space, which must be gone.
    EXPECT_EQ(byId["e"].actionButtonTitle, "View") << "an empty content counts as status 1";
    EXPECT_EQ(manager()->messageTips().value("j").conferenceId, "r9");
    EXPECT_EQ(manager()->messageTips().value("j").status, 2);

    notifications->fireNotification("j", true);
    // An answered message is forgotten at once; the other two wait until logout clears them
    // together with their notifications.
    EXPECT_FALSE(manager()->messageTips().contains("j"));
    EXPECT_EQ(manager()->messageTips().size(), 2);
    manager()->onLogout();
    EXPECT_TRUE(manager()->messageTips().isEmpty());
    EXPECT_TRUE(notifications->deliveredNotifications().isEmpty());
    KivoWordings::m_notification_lookup_p = lookup;
}

TEST_F(PushManagerTest, AccountBlockedAndReportedWarn) {
    KivoAppMiscService* app = startAppService();
    QSignalSpy errors(app, &KivoAppMiscService::appMiscErrorNotify);
    deliver(list({element("b1", 10003, R"({"end_time":"2021-03-01 09:30","block_type":1})")}));
    ASSERT_EQ(errors.size(), 1);
    // Block type 1 reports 22 with the end time filled into the text, and type 2 reports 23. Type
    // 3 reports nothing, yet its values are stored.
    EXPECT_EQ(errors.at(0).at(0).toInt(), 22);
    EXPECT_EQ(errors.at(0).at(1).toString(),
              KivoWordings::m_account_stop_use_short_time_p.arg("2021-03-01 09:30"));
    deliver(list({element("b2", 10003, R"({"block_type":2})")}));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(1).at(0).toInt(), 23);
    deliver(list({element("b3", 10003, R"({"end_time":"later","block_type":3})")}));
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(manager()->blockType(), 3);
    EXPECT_EQ(manager()->blockEndTime(), "later");

    // Reported: a dialog over the room window, the live text for type 4.
    QWidget room;
    room.show();
    // The dialog becomes a child of this window, which is how the test finds it.
    windows.primary = &room;
    deliver(list({element("r1", 10004, R"({"conference_type":4})")}));
    QList<QDialog*> dialogs = room.findChildren<QDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.at(0)->findChildren<QLabel*>().size() > 0);
    bool live = false;
    // The dialog may break a long Chinese text into lines between its words.
    for (QLabel* label : dialogs.at(0)->findChildren<QLabel*>())
        live = live || QString(label->text()).remove(QLatin1Char('\n')) ==
                           KivoWordings::m_live_report_warning;
    EXPECT_TRUE(live);
    // Removed by hand, or the check for no dialog further down would find this one.
    delete dialogs.at(0);
    windows.primary = nullptr;
    deliver(list({element("r2", 10004, R"({"conference_type":1})")}));
    EXPECT_TRUE(room.findChildren<QDialog*>().isEmpty()) << "neither window: nothing shown";

    // Only the home window: raised, with a message box that blocks nothing.
    QWidget home;
    app->setHomeWindow(&home);
    deliver(list({element("r3", 10004, R"({"conference_type":1})")}));
    EXPECT_TRUE(home.isVisible());
    const QList<QMessageBox*> boxes = home.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0)->text(), KivoWordings::m_meeting_report_warning);
    // A box that ran its own event loop would keep deliver() from returning.
    EXPECT_FALSE(boxes.at(0)->isModal());
    // The window is a local, so the service must let go of its pointer before it is destroyed.
    app->setHomeWindow(nullptr);
}

TEST_F(PushManagerTest, WaitingCancelledLetsTheUserIn) {
    entrance.waiting = true;
    // An empty content is enough for this type to act.
    deliver(list({element("w", 10005, "")}));
    EXPECT_FALSE(entrance.waiting);
}

}  // namespace
