// The chat logic manager over the real chat service (gateway transport; the
// gateway manager talking to the real gateway and data-centre libraries with
// "/im" scripted), the fixture's member list and a recording tooltip
// manager: sending and its limits, history without repeats and the own
// joined line, live messages and echoes, member and chat-switch lines, and
// translation.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>

#include <QJsonObject>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "managers/in_room/logic/chat/t_chat_logic_mgr.h"
#include "services/chat/t_chat_service.h"
#include "support/chat_history_server.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TChatLogicMgr;
using sorvel::services::TChatService;
using sorvel_test::InRoomFixture;

namespace {

// The paths serve both as script keys for the fake gateway's replies and to look up the calls it
// recorded. The last one goes the other way: the tests pass it to notify() to push a message to
// the client.
const char kSend[] = "/im/send_message";
const char kHistory[] = "/im/get_history_message";
const char kTranslate[] = "/im/translate";
const char kNotifyMessage[] = "/im/notify_message";

// Every normal tooltip as (window, text).
class TooltipLog : public QObject, public ITTooltipUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTooltipUIMgr)

  public:
    void addWindow(QPointer<QWidget>, WindowName) override {}
    void removeWindow(WindowName) override {}
    // Keeps the window and the text and drops the rest of the param, so a test sees no difference
    // between this call and a normal or error tooltip with the same window and text.
    void showTooltip(const TooltipParam& param) override {
        shown.push_back({param.windowName, param.text});
    }
    void showNormalTooltip(const QString& text, WindowName name) override {
        shown.push_back({name, text});
    }
    void showErrorTooltip(const QString& text, WindowName name) override {
        shown.push_back({name, text});
    }
    // This call names no window, so it is logged under kWindowNone and stays apart from the
    // tooltips aimed at one window.
    void showToolTipForAllMainWindow(const QString& text, bool) override {
        shown.push_back({kWindowNone, text});
    }
    void clearTooltipParams(WindowName) override {}

    // In call order and not cleared between the steps of a test; a later step skips the entries
    // already checked with mid().
    QVector<QPair<int, QString>> shown;
};

using sorvel_test::chatRecord;
using sorvel_test::historyServerOf;

// Reduces lines to their texts, so that order, repeats and gaps are checked in one list
// comparison.
QStringList textsOf(const QVector<TChatMessageModel>& lines) {
    QStringList texts;
    for (const TChatMessageModel& line : lines)
        texts << line.context;
    return texts;
}

// Runs the manager against a real chat service and logs its signals in arrival order. Tests wait
// for a number of events, drain the event loop, then compare whole lists, so that a surplus signal
// fails them too.
class ChatLogicMgrTest : public sorvel_test::GatewayTest {
  protected:
    static void SetUpTestSuite() {
        // This function hides the base class's one of the same name, so the base setup has to be
        // called by hand.
        sorvel_test::GatewayTest::SetUpTestSuite();
        // Static because Qt keeps a pointer to an installed translator and does not own it: a
        // plain local would be gone while still installed.
        static QTranslator english;
        ASSERT_TRUE(english.load(":/_sorvel_base_internal/locale/class/sorvel_en"));
        QCoreApplication::installTranslator(&english);
        // Comes after the install, so that any lookup it makes finds the English translator in
        // place.
        KivoWordings::translate();
    }
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        // The room's settings and the user's own member are in place before the enter events
        // below, so the manager finds them when it handles the enter.
        world.entrance->config.imType = 1;
        world.entrance->config.showEnterExitMessages = true;
        // ID 7 is also the sender of the history records these tests script, which makes those
        // lines the user's own.
        self = world.members->addMember("7", false, false, true);
        self->setName("Ann");
        self->setRole(kMemberRoleHost);
        // The reference point for joined lines, in milliseconds since the epoch: tests make
        // members who joined at 9000, after the user, or at 1000, before.
        self->meetingAttributesForWrite().setJoinRoomTime(QDateTime::fromMSecsSinceEpoch(5000));
        world.addService("Sorvel.ITChatService", &service);
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITTooltipUIMgr", &tooltips);
        // The service hears the enter before the manager, which sends its texts through it.
        InRoomFixture::postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
        InRoomFixture::postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult);
        // Each signal adds one event with its batch size, while inserted joins the batches
        // together. One batch of 100 lines gives "insert 100", a hundred single ones would give
        // "insert 1" a hundred times.
        QObject::connect(&manager, &TChatLogicMgr::insertMessageNotify,
                         [this](const QVector<TChatMessageModel>& lines) {
                             events << QString("insert %1").arg(lines.size());
                             inserted += lines;
                         });
        QObject::connect(&manager, &TChatLogicMgr::sendTextSuccess,
                         [this] { events << "success"; });
        QObject::connect(&manager, &TChatLogicMgr::sendTextFailed,
                         [this](int error) { events << QString("failed %1").arg(error); });
        QObject::connect(&manager, &TChatLogicMgr::sendTextRefused,
                         [this](const QString& text) { refused << text; });
    }
    // The tooltip log is a member and dies with the test, so the global context must not be left
    // holding its address.
    void TearDown() override {
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->removeInterface("Sorvel.ITTooltipUIMgr");
        sorvel_test::GatewayTest::TearDown();
    }
    // Reaching more than count also ends the wait, so the exact number has to be checked
    // afterwards on the list itself.
    bool waitForEvents(int count) {
        return kivo_testing::waitUntil([&] { return events.size() >= count; });
    }
    // Makes a member without putting it in the fixture's list; tests hand it straight to the
    // memberAdded and memberRemoved signals. ms is the join time, to be compared with the user's
    // 5000.
    TMemberModelSharedPointer memberJoinedAt(const QString& id, qint64 ms) {
        TMemberModelSharedPointer member(new TMemberModel);
        member->setId(id);
        member->setName("name of " + id);
        member->meetingAttributesForWrite().setJoinRoomTime(QDateTime::fromMSecsSinceEpoch(ms));
        return member;
    }

    // Members are destroyed in reverse order, so the manager goes first and the tooltips, the
    // service and the world it works with outlive it. Keep this order.
    InRoomFixture world;
    TMemberModelSharedPointer self;
    TChatService service;
    TooltipLog tooltips;
    TChatLogicMgr manager;
    QStringList events;
    // The texts not sent, each as the send boxes are told it.
    QStringList refused;
    QVector<TChatMessageModel> inserted;
};

TEST_F(ChatLogicMgrTest, TextsUpToAHundredUnitsAreSentAndAppendedOnce) {
    modules().script(kSend, reply(0, "{\"message_id\":500}"));
    manager.sendText("");
    manager.sendText(QString(101, QChar('x')));
    // One UTF-16 unit but three bytes in UTF-8: 100 of them make 300 bytes and still pass, so the
    // limit counts units and not bytes.
    const QString longest(100, QChar(0x4e2d));
    manager.sendText(longest);
    // One accepted text gives two events, the success and the inserted line.
    ASSERT_TRUE(waitForEvents(2));
    kivo_testing::drainEvents();
    // The empty text and the one of 101 units are stopped before a request is made; a single call
    // reaches the gateway.
    EXPECT_EQ(modules().calls(kSend).size(), 1u);
    EXPECT_EQ(tooltips.shown,
              (QVector<QPair<int, QString>>{{1, KivoWordings::m_send_message_is_empty},
                                            {1, KivoWordings::m_send_message_too_long}}));
    // The success comes before the line, and a refusal for length adds no "failed" event: it is
    // told by a tooltip and sendTextRefused.
    EXPECT_EQ(events, (QStringList{"success", "insert 1"}));
    EXPECT_EQ(refused, (QStringList{"", QString(101, QChar('x'))}));
    const QVector<TChatMessageModel> lines = manager.getMessageModels();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].context, longest);
    EXPECT_TRUE(lines[0].isSelfMessage);
    EXPECT_FALSE(lines[0].showTranslateButton);
    EXPECT_EQ(lines[0].messageType, 1);
    EXPECT_EQ(lines[0].nickName, "Ann");
    EXPECT_EQ(lines[0].role, kMemberRoleHost);
    EXPECT_EQ(lines[0].textColor, "#e6e6e6");
    EXPECT_NE(lines[0].messageId, 500u);  // the line keeps its local time

    events.clear();
    // A refusal by the server: code -10701 reaches the panels as error 3, with the same tooltip in
    // windows 1 and 8. The text is also handed back through sendTextRefused, as with the local
    // limits.
    modules().script(kSend, reply(-10701));
    manager.sendText("again");
    ASSERT_TRUE(waitForEvents(1));
    kivo_testing::drainEvents();
    EXPECT_EQ(events, QStringList{"failed 3"});
    EXPECT_EQ(refused.mid(2), QStringList{"again"});
    EXPECT_EQ(tooltips.shown.mid(2),
              (QVector<QPair<int, QString>>{{1, KivoWordings::m_send_message_later},
                                            {8, KivoWordings::m_send_message_later}}));
    // Still the one line from the first part: a text that failed to send is not appended.
    EXPECT_EQ(manager.getMessageModels().size(), 1);
}

// Lines typed back to back are made within the same millisecond: each
// keeps an ID of its own, which is what the lists take a line once by.
TEST_F(ChatLogicMgrTest, LinesSentBackToBackEachHaveAnIdOfTheirOwn) {
    // Every send is answered with the same server ID 500, so distinct line IDs can't come from the
    // replies.
    modules().script(kSend, reply(0, "{\"message_id\":500}"));
    // Ten at once: most of them are made within one millisecond.
    constexpr int kLines = 10;
    // Read before the first send, so it is a lower bound for the IDs, which are local times in
    // milliseconds.
    const quint64 before = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    for (int i = 0; i < kLines; ++i)
        manager.sendText(QString::number(i));
    // On a timeout the events are printed, which shows whether sends failed or just did not
    // finish.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return inserted.size() >= kLines; }, 60000))
        << events.join(", ").toStdString();
    QSet<quint64> ids;
    for (const TChatMessageModel& line : inserted)
        ids.insert(line.messageId);
    // The set folds equal IDs together: two lines sharing one would leave nine.
    EXPECT_EQ(ids.size(), kLines);
    // Still the time they were made at, in their order.
    EXPECT_GE(inserted[0].messageId, before);
    EXPECT_LT(inserted[0].messageId, before + 60000);
    // Strictly greater, so lines made in the same millisecond must be set apart without changing
    // their order.
    for (int i = 1; i < kLines; ++i)
        EXPECT_GT(inserted[i].messageId, inserted[i - 1].messageId) << i;
}

TEST_F(ChatLogicMgrTest, HistoryAndEchoesDoNotRepeatTheOwnTextAndTheJoinedLineComesLast) {
    // On for the whole test, so the missing translate button on history lines below comes from the
    // sender being the user and not from this switch.
    world.entrance->config.translateEnabled = true;
    modules().script(kSend, reply(0, "{\"message_id\":500}"));
    manager.sendText("mine");
    ASSERT_TRUE(waitForEvents(2));

    // 100 IDs two apart, 500 among them: three requests, the last page empty.
    std::vector<qint64> ids;
    // Gives 400, 402 and so on up to 598.
    for (qint64 id = 400; id < 600; id += 2)
        ids.push_back(id);
    modules().scriptWith(kHistory, historyServerOf(ids));
    // With false as first argument no fetch starts: the three requests awaited below all belong to
    // the second signal.
    emit world.members->initFinished(false, false);
    emit world.members->initFinished(true, false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return modules().calls(kHistory).size() == 3; }));
    ASSERT_TRUE(waitForEvents(3));
    kivo_testing::drainEvents();
    // The pages come newest first; the lists get the whole history at once,
    // oldest line first.
    EXPECT_EQ(events.mid(2), (QStringList{"insert 100"}));
    const QVector<TChatMessageModel> lines = manager.getMessageModels();
    // The own line, 99 history lines and the joined line.
    ASSERT_EQ(lines.size(), 101);
    QStringList history;
    for (qint64 id : ids) {
        if (id != 500)
            history << QStringLiteral("m%1").arg(id);
    }
    EXPECT_EQ(textsOf(lines).mid(1, history.size()), history);
    // The own line carries a local time as its ID, so the repeat can be recognised only by the
    // server ID 500 from the send's reply.
    EXPECT_EQ(textsOf(lines).count("m500"), 0);
    // The user's own joined line says "I" in the wording's form and not the name Ann.
    EXPECT_EQ(lines.last().context,
              QString(KivoWordings::m_meeting_im_user_online_msg_p).arg(KivoWordings::m_I));
    EXPECT_EQ(lines.last().textColor, "#fcb507");
    EXPECT_FALSE(lines.last().isSelfMessage);
    // The history is the user's own (sender 7): no translation offered.
    EXPECT_TRUE(std::none_of(lines.begin() + 1, lines.end() - 1,
                             [](const TChatMessageModel& l) { return l.showTranslateButton; }));
    // It was sent before the user came; the own line and the joined line
    // are of now.
    EXPECT_TRUE(std::all_of(lines.begin() + 1, lines.end() - 1,
                            [](const TChatMessageModel& l) { return l.earlier; }));
    EXPECT_FALSE(lines.first().earlier);
    EXPECT_FALSE(lines.last().earlier);

    // A fetch after a reconnection adds no second joined line; a server's echo
    // of the own text and a repeated live message add nothing.
    const QVector<TChatMessageModel> before = manager.getMessageModels();
    events.clear();
    emit world.members->initFinished(true, true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return modules().calls(kHistory).size() == 6; }));
    inserted.clear();
    // The echo of the own text comes first and 701 last, so by the time 701 is in the list the
    // echo and the repeated 700 have had their chance to add a line.
    notify(kNotifyMessage, "{\"data\":" + chatRecord(500) + "}");
    notify(kNotifyMessage, "{\"data\":" + chatRecord(700, 8) + "}");
    notify(kNotifyMessage, "{\"data\":" + chatRecord(700, 8) + "}");
    notify(kNotifyMessage, "{\"data\":" + chatRecord(701, 8) + "}");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return manager.getMessageModels().size() == before.size() + 2; }));
    kivo_testing::drainEvents();
    const QVector<TChatMessageModel> after = manager.getMessageModels();
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after[after.size() - 2].context, "m700");
    // The panels hear of each new line once.
    EXPECT_EQ(textsOf(inserted), (QStringList{"m700", "m701"}));
    // Sender 8 is someone else and translation is on, so unlike the history lines this one offers
    // the button.
    EXPECT_TRUE(after.last().showTranslateButton);
    EXPECT_FALSE(after.last().isSelfMessage);
    EXPECT_FALSE(after[after.size() - 2].earlier || after.last().earlier) << "live lines";
    EXPECT_EQ(after.last().nickName, QString());
}

TEST_F(ChatLogicMgrTest, MembersGetJoinedAndLeftLinesByTheRoomsRules) {
    const auto joinedLine = [](const QString& name) {
        return QString(KivoWordings::m_meeting_im_user_online_msg_p).arg(name);
    };
    const auto leftLine = [](const QString& name) {
        return QString(KivoWordings::m_meeting_im_user_offline_msg_p).arg(name);
    };
    // A joined line needs a join time later than the user's: 9000 is after 5000, 1000 is not.
    emit world.members->memberAdded(memberJoinedAt("41", 9000));  // after the user
    emit world.members->memberAdded(memberJoinedAt("42", 1000));  // already there
    // IDs that start with "i-rp-" get neither a joined nor a left line, although the join time
    // here would qualify.
    emit world.members->memberAdded(memberJoinedAt("i-rp-43", 9000));
    emit world.members->memberAdded(self);
    // Leaving is not measured against the user's join time: member 42, there since 1000, got no
    // joined line but gets a left line.
    emit world.members->memberRemoved(memberJoinedAt("42", 1000));
    emit world.members->memberRemoved(memberJoinedAt("i-rp-43", 9000));
    emit world.members->memberRemoved(self);
    // Seven signals, two lines; the user's own coming and going through these signals adds none.
    EXPECT_EQ(textsOf(inserted), (QStringList{joinedLine("name of 41"), leftLine("name of 42")}));
    EXPECT_EQ(events, (QStringList{"insert 1", "insert 1"}));
    for (const TChatMessageModel& line : inserted) {
        EXPECT_EQ(line.role, 0);
        EXPECT_EQ(line.messageType, 0);
        EXPECT_TRUE(line.nickName.isEmpty());
        EXPECT_EQ(line.nickNameColor, "#ffffff");
        EXPECT_FALSE(line.showTranslateButton);
        EXPECT_FALSE(line.isSelfMessage);
    }

    inserted.clear();
    world.entrance->config.showEnterExitMessages = false;
    emit world.members->memberAdded(memberJoinedAt("44", 9000));
    // Switched on again, so that in the next step the unfinished member list alone holds the left
    // line back.
    world.entrance->config.showEnterExitMessages = true;
    world.members->listInitFinished = false;
    emit world.members->memberRemoved(memberJoinedAt("44", 9000));
    EXPECT_TRUE(inserted.isEmpty());

    // The last history page without a current member adds no joined line.
    world.members->listInitFinished = true;
    world.members->member.reset();
    // An empty page flagged as the last would normally bring the own joined line; with no current
    // member there is no one to write it for.
    manager.onRecvHistoryMsg({}, true);
    EXPECT_TRUE(inserted.isEmpty());
}

TEST_F(ChatLogicMgrTest, HostsSeeChatSwitchesOfOthers) {
    TMemberModelSharedPointer bea = world.members->addMember("8", false, false);
    bea->setName("Bea");
    inserted.clear();  // its joined line
    // The arguments are the member's ID, whether chat is now allowed, and whether the switch was
    // the user's own doing.
    manager.onChatEnabledChanged("8", false, false);
    manager.onChatEnabledChanged("8", true, false);
    manager.onChatEnabledChanged("8", false, true);  // the user's own switch
    // No member has this ID, so there is no name to show and no line is added.
    manager.onChatEnabledChanged("99", false, false);
    EXPECT_EQ(textsOf(inserted),
              (QStringList{"Bea" + KivoWordings::m_member_has_been_banned,
                           "Bea" + KivoWordings::m_member_has_been_remove_banned}));

    inserted.clear();
    // Two calls, one line: an assistant host is told of the switch, an attendee is not.
    for (TMemberRole role : {kMemberRoleAssistantHost, kMemberRoleAttendee}) {
        self->setRole(role);
        manager.onChatEnabledChanged("8", false, false);
    }
    EXPECT_EQ(textsOf(inserted), (QStringList{"Bea" + KivoWordings::m_member_has_been_banned}));
}

TEST_F(ChatLogicMgrTest, ATranslationUpdatesTheFirstLineWithItsId) {
    modules().scriptWith(kHistory, historyServerOf({31, 30}));
    emit world.members->initFinished(true, false);
    // Two history lines and the joined line.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return manager.getMessageModels().size() == 3; }));
    // Oldest first.
    const TChatMessageModel line = manager.getMessageModels()[0];
    ASSERT_EQ(line.messageId, 30u);

    QVector<TChatMessageModel> updated;
    QObject::connect(&manager, &TChatLogicMgr::updateMessageNotify,
                     [&](const QVector<TChatMessageModel>& lines) { updated += lines; });
    int successes = 0;
    QObject::connect(&manager, &TChatLogicMgr::translateSuccess, [&] { ++successes; });
    QVector<int> failures;
    QObject::connect(&manager, &TChatLogicMgr::translateFailed,
                     [&](const TChatMessageModel& model, int error) {
                         // Each failure adds two numbers, the error and then the line's ID, so one
                         // failure is a list of two.
                         failures << error << static_cast<int>(model.messageId);
                     });
    modules().script(kTranslate, reply(0, "{\"target_text\":\"thirty\"}"));
    manager.translate(line);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return successes == 1; }));
    kivo_testing::drainEvents();
    const QJsonObject params = sorvel_test::jsonObjectOf(onlyCall(kTranslate));
    EXPECT_EQ(params.value("message_id").toInt(), 30);
    EXPECT_EQ(params.value("message_content").toString(), "m30");
    EXPECT_EQ(params.value("translate_param1").toInt(), 1);
    // Checked after the events are drained, so a second update for the same answer would be
    // caught.
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].targetText, "thirty");
    EXPECT_FALSE(updated[0].showTranslateButton);
    EXPECT_EQ(manager.getMessageModels()[0].targetText, "thirty");
    // Index 1 is the line with ID 31: the result goes to the line with the matching ID and leaves
    // its neighbour alone.
    EXPECT_TRUE(manager.getMessageModels()[1].targetText.isEmpty());

    modules().script(kTranslate, reply(9));
    manager.translate(line);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !failures.isEmpty(); }));
    // The server's code 9 is not passed on; the caller gets the general translation error with the
    // line it asked for.
    EXPECT_EQ(failures, (QVector<int>{kChatTranslateFailed, 30}));
    // Still the update from the first translation: a failure changes no line.
    EXPECT_EQ(updated.size(), 1);
}

}  // namespace

#include "chat_logic_mgr_test.moc"
