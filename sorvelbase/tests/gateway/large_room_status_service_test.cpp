// The large class's status and stage services against the gateway manager
// over the real gateway and data-centre libraries, the "/large_room" module
// scripted: attend, room-information pull, notification 1601, change
// requests, the stage requests and notifications 1604 and 1605.
#include <gtest/gtest.h>

#include <QSharedPointer>
#include <QStringList>

#include "entry/attend_response_reader.h"
#include "services/room_status/large/t_large_room_status_service.h"
#include "services/stage/t_member_on_stage_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::services::TLargeRoomStatusService;
using sorvel::services::TMemberOnStageService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

const char kGetRoomInfo[] = "/large_room/get_room_info";
const char kSetRoomInfo[] = "/large_room/set_room_info";
const char kStatusNotify[] = "/large_room/notify_room_status";

// These digits are for the recorded lines only: 1 is true and 0 is false. The room's own messages
// write the same switches as 2 and 1.
QString flag(bool on) {
    return on ? "1" : "0";
}

// Turns each signal into one short line in the order of emission, so a single list comparison
// checks what was told, in which order, and that nothing else was. The connections hold a bare
// this, so the service must not emit once the recorder is gone.
class SignalLines {
  public:
    explicit SignalLines(TLargeRoomStatusService* s) {
        using S = TLargeRoomStatusService;
        // The first digit is the status and the second tells whether the change was remote:
        // status(21) is status 2 from the server's side, status(20) the same status as a change
        // that was not remote.
        QObject::connect(s, &S::statusChanged,
                         [this](ITRoomStatusService::RoomStatus st, bool remote) {
                             lines << "status(" + QString::number(st) + flag(remote) + ")";
                         });
        QObject::connect(s, &S::chatAllowedStatusChanged, [this](bool on, bool remote) {
            lines << "chat(" + flag(on) + flag(remote) + ")";
        });
        QObject::connect(s, &S::roomSpeakerStatusChanged,
                         [this](ITRoomStatusService::RoomSpeakerStatus st) {
                             lines << "speaker(" + QString::number(st) + ")";
                         });
        // No test expects this line. It is recorded so that a mode signal would make a comparison
        // fail, as in the cases that send or receive a room mode and expect no line.
        QObject::connect(s, &S::roomModeChanged,
                         [this](ITRoomStatusService::RoomMode, bool) { lines << "mode"; });
        // The order is mode, speaker, sync, changer, remote. So layout(4,7,1,42,1) is mode 4 with
        // speaker 7, synchronised, changed by 42, and remote.
        QObject::connect(s, &S::layoutModeStateChanged,
                         [this](const LayoutModeInfo& l, bool remote) {
                             lines << QString("layout(%1,%2,%3,%4,%5)")
                                          .arg(l.layoutMode)
                                          .arg(l.speakerUserId)
                                          .arg(flag(l.syncEnabled))
                                          .arg(l.changerUserId)
                                          .arg(flag(remote));
                         });
    }
    // Empties the record as it hands it over, so each comparison covers only what came since the
    // last one. Tests also call it just to drop the lines of their preparation.
    QStringList take() {
        QStringList out = lines;
        lines.clear();
        return out;
    }
    QStringList lines;
};

// The argument is the JSON text of the room object and goes in as it is, so it must be valid JSON.
// The code inside is 0 in every case; a failed attend is told by the code of the event that
// attend() posts.
QSharedPointer<KivoGateway::IKivoGatewayResponse> attendResponse(const QString& room) {
    QSharedPointer<KivoGateway::IKivoGatewayResponse> response(
        new KivoGateway::IKivoGatewayResponse);
    response->fromResponse("{\"ret\":{\"code\":0},\"data\":{\"room\":" + room + "}}");
    return response;
}

// Counts the answers to one request. Successes are a number and not a switch, so a second answer
// would show. The callbacks hold a pointer to this object, so it must live until the answer is in.
struct Outcome {
    int oks = 0;
    QList<int> fails;
    SuccessCallBack ok() {
        return [this] { ++oks; };
    }
    FailCallBack fail() {
        return [this](int code) { fails << code; };
    }
};

class LargeRoomStatusServiceTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        // Status notifications are dropped while this is false, so the tests start inside the room
        // and one of them switches it off.
        world.entrance->inRoom = true;
    }
    // The target is a parameter because the same event also goes to services made inside a test
    // and to the stage service. A code other than 0 posts a failed attend that still carries a
    // response.
    void attend(QObject* target, const QString& room, int code = 0) {
        world.postRoomEvent(target, TInRoomEvent::kAttendResult, code,
                            TInRoomEvent::kParamAttendResponse,
                            QVariant::fromValue(attendResponse(room)));
    }
    // Injects a notification and waits until a marker behind it was seen.
    void notifyAndSettle(const char* name, const std::string& data) {
        notify(name, "{\"data\":" + data + "}");
        // The marker follows the real notification, so once it has been seen the one before it has
        // been delivered too. That lets a test check that nothing was emitted without sleeping for
        // a fixed time. It relies on notifications arriving in the order they were sent.
        notify(kStatusNotify, "{\"data\":{\"type\":98}}");
        kivo_testing::waitUntil(
            [&] {
                // The count goes back to zero as soon as it is read, so the next call waits for
                // its own marker and not for an old one.
                const bool seen = m_markers > 0;
                m_markers = 0;
                return seen;
            });
    }
    void notifyStatus(const std::string& data) { notifyAndSettle(kStatusNotify, data); }

    // The order of these members matters: the world is there before the service is built and until
    // after it is destroyed, and the recorder connects to a service that already exists.
    sorvel_test::InRoomFixture world;
    TLargeRoomStatusService service;
    SignalLines emitted{&service};
    int m_markers = 0;
    // The manager is a singleton and outlives the test, while the lambda holds a bare this. The
    // connection is therefore kept, and the destructor cuts it.
    QMetaObject::Connection m_marker =
        QObject::connect(KivoGatewayManager::instance(),
                         &KivoGatewayManager::notify,
                         [this](KivoGateway::NotifyCommandKey, const QString& json) {
                             // Compares plain text, so the marker has to be written without a
                             // space after the colon.
                             if (json.contains("\"type\":98"))
                                 ++m_markers;
                         });

  public:
    ~LargeRoomStatusServiceTest() override { QObject::disconnect(m_marker); }
};

TEST_F(LargeRoomStatusServiceTest, TheAttendFillsTheStatusAsNotRemote) {
    EXPECT_EQ(service.roomStatus(), ITRoomStatusService::kRoomStatusNotStarted);
    EXPECT_EQ(service.roomMode(), ITRoomStatusService::kRoomModeShare);
    // Equal to the initial values: only the layout speaks.
    attend(&service,
           "{\"allow_chat\":1,\"status\":1,\"video_layout_type\":3,\"sync_video_layout\":1}");
    EXPECT_EQ(emitted.take(), QStringList({"layout(3,0,0,0,0)"}));
    attend(&service,
           "{\"allow_chat\":2,\"status\":2,\"status_ch_time\":1700,\"video_layout_type\":3,"
           "\"sync_video_layout\":2,\"speaker_uid\":5}");
    // The speaker 5 of the attend does not show in the layout line, where the second number stays
    // 0. The room-information pull in the next test does take its speaker over.
    EXPECT_EQ(emitted.take(), QStringList({"chat(10)", "status(20)", "layout(3,0,1,0,0)"}));
    EXPECT_EQ(service.roomStatusTimeStamp(), 1700);
}

TEST_F(LargeRoomStatusServiceTest, EnteringPullsTheRoomInformationAsRemote) {
    attend(&service, "{}");
    // The reply has to be scripted before the event is posted, because entering is what sends the
    // request.
    modules().script(kGetRoomInfo,
                     reply(0,
                           "{\"allow_chat\":2,\"status\":2,\"status_ch_time\":99,"
                           "\"video_layout_type\":2,\"speaker_uid\":7,\"sync_video_layout\":2}"));
    world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    // The wait ends at the first line and all three are compared right after, so the service has
    // to tell them in one go.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !emitted.lines.isEmpty(); }));
    EXPECT_EQ(emitted.take(), QStringList({"chat(11)", "status(21)", "layout(2,7,1,0,1)"}));
    EXPECT_EQ(service.roomStatusTimeStamp(), 99);

    LogCapture log;
    // The status is text here and not a number. That one field makes the service refuse the reply
    // as a whole.
    modules().script(kGetRoomInfo, reply(0, "{\"status\":\"2\"}"));
    world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    // A refused reply emits no signal to wait for, so the test waits for the error in the log.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kError, "get room info failed") > 0; }));
    EXPECT_TRUE(emitted.take().isEmpty());
}

// The class may begin, or chat close, while the link is down; their
// broadcasts are lost: a reconnection reads the room again and tells only
// what changed. A failed reconnection reads nothing.
TEST_F(LargeRoomStatusServiceTest, AReconnectReadsTheRoomAgainAndTellsWhatChangedMeanwhile) {
    attend(&service, "{\"allow_chat\":2,\"status\":1,\"video_layout_type\":2}");
    emitted.take();
    modules().script(kGetRoomInfo,
                     reply(0,
                           "{\"allow_chat\":1,\"status\":2,\"status_ch_time\":1800,"
                           "\"video_layout_type\":2}"));
    world.postRoomEvent(&service, TInRoomEvent::kTemporaryReconnected);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return service.roomStatus() == ITRoomStatusService::kRoomStatusInProgress; }));
    // Chat went from 2 to 1 and the status from 1 to 2, so both are told as remote. The layout is
    // 2 before and after, so it gives no line.
    EXPECT_EQ(emitted.take(), QStringList({"chat(01)", "status(21)"}));
    EXPECT_EQ(service.roomStatusTimeStamp(), 1800);

    // The last argument is the result code; anything but 0 means the reconnection failed.
    world.postRoomEvent(&service, TInRoomEvent::kTemporaryReconnected, 1);
    // By the end of a round trip a second pull would have reached the module, so the count still
    // being 1 means that none was sent.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(modules().calls(kGetRoomInfo).size(), 1u);
    EXPECT_TRUE(emitted.take().isEmpty());
}

TEST_F(LargeRoomStatusServiceTest, TheClassStartsOnlyWhenTheServerSaysSo) {
    attend(&service, "{}");
    emitted.take();
    modules().script(kSetRoomInfo, reply(0));
    QObject caller;
    Outcome outcome;
    service.beginClass(&caller, outcome.ok(), outcome.fail());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return outcome.oks == 1; }));
    // Type 11 marks the class status both ways: in this request and in the notification that the
    // test sends next.
    EXPECT_EQ(onlyCall(kSetRoomInfo), "{\"status\":2,\"type\":11}");
    // The good answer calls the success callback and does no more. The status stays as it was
    // until the server's notification arrives.
    EXPECT_TRUE(emitted.take().isEmpty());
    EXPECT_EQ(service.roomStatus(), ITRoomStatusService::kRoomStatusNotStarted);

    notifyStatus("{\"type\":11,\"status\":2,\"status_ch_time\":1000}");
    EXPECT_EQ(emitted.take(), QStringList({"status(21)"}));
    // A repeat keeps the time the class started.
    notifyStatus("{\"type\":11,\"status\":2,\"status_ch_time\":2000}");
    EXPECT_TRUE(emitted.take().isEmpty());
    EXPECT_EQ(service.roomStatusTimeStamp(), 1000);
}

// The member who started the class is told by its own request's answer; the
// server's report of that start is a remote change for everyone else only.
TEST_F(LargeRoomStatusServiceTest, TheStartIsRemoteUnlessTheCurrentMemberStartedIt) {
    // Member 42 becomes the current member, the one whose id is compared with the operator in the
    // notification.
    world.members->addMember("42", false, false, true);
    // The operator 42 is the current member, so the second digit is 0. Another operator, or none
    // at all, makes the change remote.
    const struct {
        std::string notify;
        QString emitted;
    } cases[] = {
        {"{\"type\":11,\"status\":2,\"operator_uid\":42}", "status(20)"},
        {"{\"type\":11,\"status\":2,\"operator_uid\":7}", "status(21)"},
        {"{\"type\":11,\"status\":2}", "status(21)"},
    };
    for (const auto& c : cases) {
        // Each case needs a new service, because a repeated status emits nothing and a shared one
        // would speak only for the first case.
        TLargeRoomStatusService fresh;
        SignalLines lines(&fresh);
        attend(&fresh, "{}");
        lines.take();
        notifyStatus(c.notify);
        EXPECT_EQ(lines.take(), QStringList({c.emitted})) << c.notify;
    }
    // Without a current member there is nobody to compare with, so even the operator 42 counts as
    // someone else.
    world.members->member.reset();
    TLargeRoomStatusService alone;
    SignalLines lines(&alone);
    attend(&alone, "{}");
    lines.take();
    notifyStatus("{\"type\":11,\"status\":2,\"operator_uid\":42}");
    EXPECT_EQ(lines.take(), QStringList({"status(21)"})) << "no current member";
}

TEST_F(LargeRoomStatusServiceTest, EachNotificationTypeAppliesItsPart) {
    struct Case {
        const char* data;
        QStringList lines;
    };
    // The type decides which fields count, and the rest of the message is ignored. Type 3 takes
    // the chat switch and leaves the layout beside it; type 7 does the opposite. Types -1 and 0
    // take both, yet the status sent with -1 gives no line. An operator_uid ends up as the changer
    // in the layout line.
    const Case cases[] = {
        {"{\"type\":-1,\"operator_uid\":42,\"allow_chat\":2,\"video_layout_type\":4,\"speaker_"
         "uid\":7,"
         "\"sync_video_layout\":2,\"status\":2}",
         {"chat(11)", "layout(4,7,1,42,1)"}},
        {"{\"type\":0,\"allow_chat\":2,\"video_layout_type\":4}",
         {"chat(11)", "layout(4,0,0,0,1)"}},
        {"{\"type\":3,\"allow_chat\":2,\"video_layout_type\":4}", {"chat(11)"}},
        {"{\"type\":7,\"operator_uid\":42,\"video_layout_type\":2,\"allow_chat\":2}",
         {"layout(2,0,0,42,1)"}},
        {"{\"type\":8,\"video_layout_type\":3}", {"layout(3,0,0,0,1)"}},
        {"{\"type\":9,\"video_layout_type\":5,\"speaker_uid\":8}", {"layout(5,8,0,0,1)"}},
        {"{\"type\":10,\"room_mode\":1,\"allow_chat\":2}", {}},
        {"{\"type\":11,\"status\":2,\"allow_chat\":2}", {"status(21)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        TLargeRoomStatusService fresh;
        SignalLines lines(&fresh);
        // A service does not listen before its attend, so each new one gets an empty attend, and
        // the lines from it are dropped.
        attend(&fresh, "{}");
        lines.take();
        notifyStatus(c.data);
        EXPECT_EQ(lines.take(), c.lines);
    }
}

TEST_F(LargeRoomStatusServiceTest, BadOrOutOfRoomNotificationsChangeNothing) {
    attend(&service, "{}");
    LogCapture log;
    // In turn: text in place of an object, no type, a type as text, a status as text, a time with
    // a fraction, and an operator that is no number. One bad field refuses the whole message: the
    // last has a good chat switch that must not be applied.
    const std::string bad[] = {"\"text\"",
                               "{}",
                               "{\"type\":\"11\",\"status\":2}",
                               "{\"type\":11,\"status\":\"2\"}",
                               "{\"type\":11,\"status\":2,\"status_ch_time\":1.5}",
                               "{\"type\":3,\"operator_uid\":\"x\",\"allow_chat\":2}"};
    for (const std::string& data : bad)
        notifyStatus(data);
    // One error for each of the six. The marker sent behind each of them does not count as
    // invalid.
    EXPECT_EQ(log.count(LogChannel::kError, "notify is unvalid"), 6);
    // Now the message is well formed and only the room is missing. The marker still gets through,
    // because the fixture counts it at the manager and not through the service.
    world.entrance->inRoom = false;
    notifyStatus("{\"type\":11,\"status\":2}");
    EXPECT_GE(log.countAnywhere("not in room"), 1);
    EXPECT_TRUE(emitted.take().isEmpty());
    EXPECT_EQ(service.roomStatus(), ITRoomStatusService::kRoomStatusNotStarted);
    // Not listened to before the attend.
    TLargeRoomStatusService unattended;
    // Back in the room, so that the missing attend is the only reason left for this service to
    // stay silent.
    world.entrance->inRoom = true;
    notifyStatus("{\"type\":11,\"status\":2}");
    EXPECT_EQ(unattended.roomStatus(), ITRoomStatusService::kRoomStatusNotStarted);
}

TEST_F(LargeRoomStatusServiceTest, RoomStatusChangesByType) {
    attend(&service, "{}");
    emitted.take();
    using S = ITRoomStatusService;
    struct Case {
        S::KivoStatusType type;
        S::StatusValue value;
        const char* params;  // "" when nothing is sent
        QStringList lines;
    };
    // The cases run in order on one service, and the third relies on the second: chat is already
    // closed, so the request goes out but no signal follows. Chat is told as not remote. Room mode
    // and class status are sent without a signal. Lock and raise send nothing and tell nothing,
    // and the speaker status is told without a request.
    const Case cases[] = {
        {S::kStatusAllowChat, S::kChatAllowed, "{\"allow_chat\":2,\"type\":3}", {"chat(10)"}},
        {S::kStatusAllowChat, S::kChatNotAllowed, "{\"allow_chat\":1,\"type\":3}", {"chat(00)"}},
        {S::kStatusAllowChat, S::kChatNotAllowed, "{\"allow_chat\":1,\"type\":3}", {}},
        {S::kStatusRoomMode, S::kRoomModeVideo, "{\"room_mode\":1,\"type\":10}", {}},
        {S::kStatusClassStatus, S::kRoomStatusInProgress, "{\"status\":2,\"type\":11}", {}},
        {S::kStatusRoomLock, S::kRoomLocked, "", {}},
        {S::kStatusAllowRaise, S::kRaiseAllowed, "", {}},
        {S::kStatusSpeaker, S::RoomStatus(0), "", {"speaker(0)"}},
    };
    QObject caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.params);
        // Clears the calls of the case before, so that onlyCall() finds a single request.
        modules().reset();
        modules().script(kSetRoomInfo, reply(0));
        Outcome outcome;
        service.updateRoomStatus(c.type, c.value, &caller, outcome.ok(), outcome.fail());
        // Looks at the first character: for an empty text it is the terminating zero, which stands
        // for a case that sends nothing.
        if (*c.params) {
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return outcome.oks == 1; }));
            EXPECT_EQ(onlyCall(kSetRoomInfo), c.params);
        } else {
            // No callback will come in these cases, so a round trip gives a request the time to
            // show up before the calls are looked at.
            ASSERT_TRUE(roundTrip());
            EXPECT_TRUE(modules().calls(kSetRoomInfo).empty());
            EXPECT_EQ(outcome.oks, 0);
        }
        EXPECT_EQ(emitted.take(), c.lines);
    }
    // A refusal reports its code and changes nothing.
    modules().reset();
    modules().script(kSetRoomInfo, reply(31001));
    Outcome refused;
    service.updateRoomStatus(S::kStatusAllowChat, S::kChatAllowed, &caller, refused.ok(),
                             refused.fail());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !refused.fails.isEmpty(); }));
    EXPECT_EQ(refused.fails, QList<int>({31001}));
    // Chat was closed by the second case, and the refused request must leave it closed.
    EXPECT_FALSE(service.isAllowChat());
}

TEST_F(LargeRoomStatusServiceTest, ARefusedLayoutGoesBackUnlessANewerOneArrived) {
    attend(&service, "{\"video_layout_type\":1}");
    emitted.take();
    QObject caller;
    // Refused, nothing newer: back to the old layout.
    modules().script(kSetRoomInfo, reply(31001));
    Outcome first;
    // The values are mode, speaker, sync and changer, in that order.
    service.updateLayoutMode({3, 5, true, 0}, &caller, first.ok(), first.fail());
    // Read straight after the call, before any answer is waited for: the wanted layout is told at
    // once and as not remote.
    EXPECT_EQ(emitted.take(), QStringList({"layout(3,5,1,0,0)"}));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !first.fails.isEmpty(); }));
    // Sync goes out as 2 for on. The changer is not part of the request.
    EXPECT_EQ(onlyCall(kSetRoomInfo),
              "{\"speaker_uid\":5,\"sync_video_layout\":2,\"type\":7,\"video_layout_type\":3}");
    // Mode 1 from the attend is back, with speaker 0 and no sync. Going back is told as not
    // remote, too.
    EXPECT_EQ(emitted.take(), QStringList({"layout(1,0,0,0,0)"}));

    // Refused after the server sent a newer layout: the newer one stays.
    modules().reset();
    // The room sends the newer layout before it answers.
    modules().scriptWith(kSetRoomInfo, [](const std::string&) {
        notify(kStatusNotify,
               "{\"data\":{\"type\":7,\"operator_uid\":42,\"video_layout_type\":2}}");
        return reply(31001);
    });
    Outcome second;
    service.updateLayoutMode({3, 5, true, 0}, &caller, second.ok(), second.fail());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !second.fails.isEmpty(); }));
    // A step back to the old layout might still follow the failure callback, so the round trip
    // gives it the time to show.
    ASSERT_TRUE(roundTrip());
    // The refusal adds no third line, so the old layout does not come back over the server's mode
    // 2.
    EXPECT_EQ(emitted.take(), QStringList({"layout(3,5,1,0,0)", "layout(2,0,0,42,1)"}));
    // The notification named neither a speaker nor a sync switch. They become 0 and off and are
    // not kept from the refused layout with speaker 5.
    EXPECT_EQ(service.layoutModeState(), (LayoutModeInfo{2, 0, false, 42}));
}

// ---- Stage ----

class OnStageServiceTest : public LargeRoomStatusServiceTest {
  protected:
    // Built after the world and destroyed before it, like the status service. notifyAndSettle()
    // works for stage notifications as well, because its marker is counted at the manager.
    TMemberOnStageService stage;
};

TEST_F(OnStageServiceTest, TheStageSizeComesFromTheAttend) {
    // One place is the value until an attend names another.
    EXPECT_EQ(stage.maxStageCount(), 1);
    attend(&stage, "{\"max_onstage_count\":6}");
    EXPECT_EQ(stage.maxStageCount(), 6);
    // A number sent as text and a good number in a failed attend are both passed over. The 6
    // stays; it neither becomes 9 nor falls back to 1.
    attend(&stage, "{\"max_onstage_count\":\"9\"}");
    attend(&stage, "{\"max_onstage_count\":9}", 20001);
    EXPECT_EQ(stage.maxStageCount(), 6);
}

TEST_F(OnStageServiceTest, RequestsCarryTheMemberAndReportTheOutcome) {
    QObject caller;
    modules().script("/large_room/invite_onstage", reply(0));
    modules().script("/large_room/ask_leave_stage", reply(31020));
    modules().script("/large_room/response_onstage_invite", reply(0));
    Outcome invite, leave, answer;
    // This id is 2 to the power of 53 plus 1, which a double cannot hold: it would turn into
    // 9007199254740992. The check on the request shows that the id travels as a whole number all
    // the way.
    EXPECT_TRUE(stage.inviteOnStage("9007199254740993", &caller, invite.ok(), invite.fail()));
    // True only says that the request went out. The room's refusal comes later through the failure
    // callback, here with 31020.
    EXPECT_TRUE(stage.askLeaveStage("12", &caller, leave.ok(), leave.fail()));
    KivoGateway::Room::OnStageInviteParam param;
    // The answer repeats the invitation: uid, name, time in milliseconds and expiry go back as
    // they came, with 2 as the response for yes.
    param.userId = 7;
    param.name = "host";
    param.time = QDateTime::fromMSecsSinceEpoch(1700000000000);
    param.expiry = 11000;
    EXPECT_TRUE(stage.respondOnStageInvite(true, param, &caller, answer.ok(), answer.fail()));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return invite.oks == 1 && leave.fails.size() == 1 && answer.oks == 1; }));
    EXPECT_EQ(onlyCall("/large_room/invite_onstage"), "{\"target_uid\":9007199254740993}");
    EXPECT_EQ(onlyCall("/large_room/ask_leave_stage"), "{\"target_uid\":12}");
    EXPECT_EQ(leave.fails, QList<int>({31020}));
    EXPECT_EQ(onlyCall("/large_room/response_onstage_invite"),
              "{\"expiry\":11000,\"nick_name\":\"host\",\"response\":2,\"time\":1700000000000,"
              "\"uid\":7}");
}

TEST_F(OnStageServiceTest, NonNumericMembersAreRefused) {
    QObject caller;
    Outcome outcome;
    // The whole text has to be a whole number, so 12x is not cut down to 12 and 1.5 is not
    // rounded.
    for (const char* id : {"", "abc", "12x", "1.5"}) {
        SCOPED_TRACE(id);
        // The false return is all the caller gets: neither callback runs, as the sum of 0 at the
        // end checks.
        EXPECT_FALSE(stage.inviteOnStage(id, &caller, outcome.ok(), outcome.fail()));
        EXPECT_FALSE(stage.askLeaveStage(id, &caller, outcome.ok(), outcome.fail()));
    }
    // Without the round trip, a request still on its way would not be among the calls yet.
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls("/large_room/invite_onstage").empty());
    EXPECT_TRUE(modules().calls("/large_room/ask_leave_stage").empty());
    EXPECT_EQ(outcome.oks + outcome.fails.size(), 0);
}

TEST_F(OnStageServiceTest, StageNotificationsBecomeSignalsAfterEntering) {
    QList<KivoGateway::Room::OnStageInviteParam> invites;
    QStringList answers;
    QObject::connect(&stage, &TMemberOnStageService::onStageInviteNotify,
                     [&](KivoGateway::Room::OnStageInviteParam p) { invites << p; });
    QObject::connect(&stage, &TMemberOnStageService::onStageRespondRejectNotify,
                     [&](QString id, QString name) { answers << id + ":" + name; });
    const std::string invite =
        "{\"uid\":7,\"nick_name\":\"host\",\"time\":1700000000000,\"expiry\":15000}";
    // Not yet listening.
    notifyAndSettle("/large_room/notify_onstage_invite", invite);
    EXPECT_TRUE(invites.isEmpty());

    // The stage service listens from entering on, whereas the status service does so from the
    // attend. The same invitation that was lost before now gets through.
    world.postRoomEvent(&stage, TInRoomEvent::kEnterRoomResult);
    notifyAndSettle("/large_room/notify_onstage_invite", invite);
    notifyAndSettle("/large_room/notify_onstage_invite", "{\"nick_name\":\"no id\"}");
    // Sent twice on purpose of the check below: equal answers are not merged, so each gives a
    // signal of its own. The answer without an operator_uid gives none.
    notifyAndSettle("/large_room/notify_onstage_respond",
                    "{\"operator_uid\":9,\"operator_name\":\"m9\"}");
    notifyAndSettle("/large_room/notify_onstage_respond",
                    "{\"operator_uid\":9,\"operator_name\":\"m9\"}");
    notifyAndSettle("/large_room/notify_onstage_respond", "{\"operator_name\":\"m9\"}");
    // Three invitations were sent and one arrives: the first came before entering, and the last
    // has no uid.
    ASSERT_EQ(invites.size(), 1);
    EXPECT_EQ(invites[0].userId, 7u);
    EXPECT_EQ(invites[0].name, "host");
    EXPECT_EQ(invites[0].expiry, 15000);
    EXPECT_EQ(invites[0].time.toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(answers, QStringList({"9:m9", "9:m9"}));
}

}  // namespace
