// The meeting room status service against the gateway manager over the real
// gateway and data-centre libraries, the "/meeting_room" module scripted:
// the attend response, the room-information pull, the room-status
// notification and the change requests.
#include <gtest/gtest.h>

#include <QSharedPointer>
#include <QStringList>

#include "entry/attend_response_reader.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/room_status/meeting/t_zizizuv_azer_status_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

using sorvel::services::TMeetingMemberListService;
using sorvel::services::TZizizuvAzerStatusService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// These paths serve twice: a test scripts a reply under a path and later reads the calls recorded
// under the same path, so a typo would show up as an unanswered request and not as a wrong value.
const char kGetRoomInfo[] = "/meeting_room/get_room_info";
const char kSetRoomInfo[] = "/meeting_room/set_room_info";
const char kRoomStatusNotify[] = "/meeting_room/notify_room_status";
const char kGetAttendeeList[] = "/meeting_room/get_attendee_list";
const char kGetUserInfo[] = "/meeting_room/get_user_info";

// A member record as the room module writes it.
std::string member(const char* uid, bool mic) {
    // The uid goes in unquoted and is therefore a JSON number, while the switches use the wire
    // form 2 for on and 1 for off. member("7", false) yields uid 7, nick_name "m7", role 2, mic 1
    // and camera 1.
    return std::string("{\"uid\":") + uid + ",\"nick_name\":\"m" + uid +
           "\",\"role\":2,\"mic\":" + (mic ? "2" : "1") + ",\"camera\":1}";
}

// One character per flag keeps the expected lines short: in "chat(10)" the first digit is the new
// value and the second says whether the change was remote.
QString flag(bool on) {
    return on ? "1" : "0";
}

// Every signal of the service as one line, in order of emission.
class SignalLines {
  public:
    // The lambdas are connected without a context object, so they run directly inside the emission
    // and a line is there as soon as the service returns from emitting. They hold this, so the
    // object has to stay where it was built and must be declared after the service it listens to,
    // which makes it go first.
    explicit SignalLines(TZizizuvAzerStatusService* s) {
        using S = TZizizuvAzerStatusService;
        // The line reads mic(on remote, operator, all). "mic(01,42,1)" is a microphone switch that
        // is off, remote, made by 42 and flagged as room-wide; a missing operator leaves nothing
        // between the commas, as in "mic(10,,0)". The camera line has the same shape.
        QObject::connect(
            s, &S::micrphoneStatusChanged, [this](bool on, bool remote, QString by, bool all) {
                add("mic(" + flag(on) + flag(remote) + "," + by + "," + flag(all) + ")");
            });
        QObject::connect(
            s, &S::cameraStatusChanged, [this](bool on, bool remote, QString by, bool all) {
                add("camera(" + flag(on) + flag(remote) + "," + by + "," + flag(all) + ")");
            });
        QObject::connect(s, &S::micrphoneAllowedStatusChanged, [this](bool on, bool remote) {
            add("micRule(" + flag(on) + flag(remote) + ")");
        });
        QObject::connect(s, &S::cameraAllowedStatusChanged, [this](bool on, bool remote) {
            add("cameraRule(" + flag(on) + flag(remote) + ")");
        });
        QObject::connect(s, &S::chatAllowedStatusChanged, [this](bool on, bool remote) {
            add("chat(" + flag(on) + flag(remote) + ")");
        });
        QObject::connect(s, &S::roomLockStatusChanged, [this](bool on, bool remote) {
            add("lock(" + flag(on) + flag(remote) + ")");
        });
        // The mode is printed as its number directly followed by the remote flag, so "mode(21)" is
        // mode 2 from remote, not mode 21.
        QObject::connect(s, &S::roomModeChanged,
                         [this](ITRoomStatusService::RoomMode mode, bool remote) {
                             add("mode(" + QString::number(mode) + flag(remote) + ")");
                         });
        QObject::connect(s, &S::roomSpeakerStatusChanged,
                         [this](ITRoomStatusService::RoomSpeakerStatus st) {
                             add("speaker(" + QString::number(st) + ")");
                         });
        QObject::connect(s, &S::layoutModeStateChanged,
                         [this](const LayoutModeInfo& l, bool remote) {
                             // Each arg() fills the lowest marker still open, so the order of the
                             // calls is the order of the fields: mode, speaker, sync, changer,
                             // remote. "layout(2,7,1,42,1)" is layout 2 with speaker 7,
                             // synchronised, changed by 42, remote.
                             add(QString("layout(%1,%2,%3,%4,%5)")
                                     .arg(l.layoutMode)
                                     .arg(l.speakerUserId)
                                     .arg(flag(l.syncEnabled))
                                     .arg(l.changerUserId)
                                     .arg(flag(remote)));
                         });
    }
    void add(const QString& line) { lines << line; }
    // The lines so far; forgets them.
    QStringList take() {
        // Because taking also clears, each expectation covers just what was emitted since the
        // previous take, and a line left over from one step would fail the next one.
        QStringList out = lines;
        lines.clear();
        return out;
    }
    // Open to the tests so that a callback can copy the lines in the middle of a request without
    // clearing them; the later take() then still returns the full list.
    QStringList lines;
};

// Wraps a room object in the envelope of a successful reply, under data.room. The inner code is 0
// in every case; a failed attend is expressed through the code of the room event instead.
QSharedPointer<KivoGateway::IKivoGatewayResponse> attendResponse(const QString& room) {
    QSharedPointer<KivoGateway::IKivoGatewayResponse> response(
        new KivoGateway::IKivoGatewayResponse);
    response->fromResponse("{\"ret\":{\"code\":0},\"data\":{\"room\":" + room + "}}");
    return response;
}

// Members are built in declaration order and destroyed in reverse: the signal recorder needs the
// service, and the service is constructed after the in-room world. Tests that need a listening
// service must attend first, since constructing it is not enough.
class MeetingRoomStatusServiceTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        // Notifications are dropped while the entrance says the user is not in a room, so this has
        // to be set for the tests that expect a notification to take effect.
        world.entrance->inRoom = true;
    }

    void attend(const QString& room, int code = 0) {
        // The code travels beside the response and not in it. With code 20001 the service still
        // gets a well-formed room, which shows that it goes by the event's code before it looks at
        // the content.
        world.postRoomEvent(&service, TInRoomEvent::kAttendResult, code,
                            TInRoomEvent::kParamAttendResponse,
                            QVariant::fromValue(attendResponse(room)));
    }
    // The room of a fresh attend: everything off, video mode, no layout.
    void attendPlainRoom() {
        // On the wire 1 means off and 2 means on, so this room has all switches and rules off. It
        // also leaves the service listening for notifications.
        attend(
            "{\"camera\":1,\"mic\":1,\"allow_turn_on_mic\":1,\"allow_turn_on_camera\":1,"
            "\"allow_chat\":1,\"room_mode\":1,\"video_layout_type\":0,\"sync_video_layout\":1}");
        // An attend emits lines of its own, even for values that are off; dropping them here lets
        // the tests compare only what their own steps cause.
        emitted.take();
    }
    // Injects a notification and lets its signal reach the service.
    void notifyStatus(const std::string& data) {
        // The data is placed under "data" as raw JSON text, so a caller can pass a string, an
        // empty object or wrongly typed fields and still have a parseable envelope around it.
        notify(kRoomStatusNotify, "{\"data\":" + data + "}");
        // A marker behind it: the manager delivers notifications in order.
        notify("/meeting_room/notify_room_status", "{\"data\":{\"type\":98}}");
        // Once the marker has been seen, the notification ahead of it has been delivered too. That
        // is why the tests can check the result straight after this call, including the absence of
        // a signal, with no wait of their own.
        kivo_testing::waitUntil([&] { return markers() > 0; });
    }
    // Reading the count also sets it back to zero, so a marker from one notifyStatus() cannot end
    // the wait of the next one early.
    int markers() {
        int seen = 0;
        std::swap(seen, m_markers);
        return seen;
    }

    sorvel_test::InRoomFixture world;
    TZizizuvAzerStatusService service;
    SignalLines emitted{&service};
    int m_markers = 0;
    // Counts the markers on the manager's own signal, independently of the service, so the wait in
    // notifyStatus() also ends when the service is not listening or ignores the type.
    QMetaObject::Connection m_marker =
        QObject::connect(KivoGatewayManager::instance(),
                         &KivoGatewayManager::notify,
                         [this](KivoGateway::NotifyCommandKey, const QString& json) {
                             if (json.contains("\"type\":98"))
                                 ++m_markers;
                         });

  public:
    // The manager is a singleton shared between tests, and the marker lambda holds this. Left
    // connected, it would write to a destroyed fixture on the next notification.
    ~MeetingRoomStatusServiceTest() override { QObject::disconnect(m_marker); }
};

TEST_F(MeetingRoomStatusServiceTest, BeforeTheAttendEverythingIsClosedAndOff) {
    // These are the values a caller sees before any room data: both switches read as closed, the
    // three permissions as refused, and the layout is a default LayoutModeInfo.
    EXPECT_TRUE(service.isCloseAllCamera());
    EXPECT_TRUE(service.isCloseAllMicrphone());
    EXPECT_FALSE(service.isAllowControlCamera());
    EXPECT_FALSE(service.isAllowControlMicrophone());
    EXPECT_FALSE(service.isAllowChat());
    EXPECT_FALSE(service.isLocked());
    EXPECT_EQ(service.roomMode(), ITRoomStatusService::kRoomModeVideo);
    EXPECT_EQ(service.roomSpeakerStatus(), ITRoomStatusService::kRoomSpeakerOn);
    EXPECT_EQ(service.layoutModeState(), LayoutModeInfo());
    // Not yet listening.
    notifyStatus("{\"type\":6,\"locked\":2}");
    EXPECT_FALSE(service.isLocked());
}

TEST_F(MeetingRoomStatusServiceTest, TheAttendResponseFillsTheStatusAsNotRemote) {
    // The room mixes on and off, so swapped fields would show: camera is 2 and mic is 1, which
    // gives "camera(10,,0)" but "mic(00,,0)". The switch that is off is announced as well, and the
    // remote flag is 0 throughout.
    attend(
        "{\"camera\":2,\"mic\":1,\"allow_turn_on_mic\":2,\"allow_turn_on_camera\":2,"
        "\"allow_chat\":2,\"room_mode\":2,\"video_layout_type\":3,\"sync_video_layout\":2,"
        "\"locked\":2}");
    EXPECT_EQ(emitted.take(),
              QStringList({"camera(10,,0)", "mic(00,,0)", "micRule(10)", "cameraRule(10)",
                           "chat(10)", "mode(20)", "layout(3,0,1,0,0)"}));
    EXPECT_FALSE(service.isCloseAllCamera());
    EXPECT_TRUE(service.isCloseAllMicrphone());
    // The lock is not the attend response's.
    EXPECT_FALSE(service.isLocked());

    // A second attend does not double the notification connection: a switch
    // is announced once.
    attend("{\"allow_turn_on_mic\":2}");
    emitted.take();
    // The second attend has already set the microphone rule to 2, so the rule part of this
    // notification is silent. A switch is repeated even when its value is unchanged, so a doubled
    // connection would give two mic lines here.
    notifyStatus("{\"type\":5,\"mic\":2,\"allow_turn_on_mic\":2}");
    EXPECT_EQ(emitted.take(), QStringList({"mic(11,,1)"}));
}

TEST_F(MeetingRoomStatusServiceTest, AFailedAttendChangesNothingAndListensToNothing) {
    attend("{\"camera\":2,\"allow_chat\":2}", 20001);
    EXPECT_TRUE(emitted.take().isEmpty());
    notifyStatus("{\"type\":3,\"allow_chat\":2}");
    EXPECT_FALSE(service.isAllowChat());
}

TEST_F(MeetingRoomStatusServiceTest, EnteringPullsTheRoomInformationAsRemote) {
    attendPlainRoom();
    // The speaker id is 2^53 + 1, which a double cannot hold: passing through one would give
    // 9007199254740992, and the layout line would no longer match.
    modules().script(kGetRoomInfo,
                     reply(0,
                           "{\"allow_turn_on_mic\":2,\"allow_turn_on_camera\":2,\"allow_chat\":2,"
                           "\"camera\":2,\"mic\":2,\"video_layout_type\":2,"
                           "\"speaker_uid\":9007199254740993,\"sync_video_layout\":2,"
                           "\"locked\":2,\"room_mode\":2}"));
    world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    // The plain room is not locked, so the lock turning on shows that the reply was applied. The
    // pulled switches carry 0 as their last flag, unlike those of a type 4 or 5 notification,
    // because a read is not a room-wide action.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service.isLocked(); }));
    EXPECT_EQ(
        emitted.take(),
        QStringList({"micRule(11)", "cameraRule(11)", "chat(11)", "camera(11,,0)", "mic(11,,0)",
                     "layout(2,9007199254740993,1,0,1)", "lock(11)", "mode(21)"}));
    EXPECT_EQ(modules().calls(kGetRoomInfo).size(), 1u);
}

// A broadcast missed while the link was down: a reconnection reads the room
// again. What changed meanwhile is told once; the room-wide switches the
// read merely confirms are not told again (they would read as the host's).
TEST_F(MeetingRoomStatusServiceTest, AReconnectReadsTheRoomAgainAndTellsOnlyWhatChanged) {
    attendPlainRoom();
    // Takes the three fields that vary, in wire values; the rest repeats the plain room. room(2,
    // 2, 1) therefore has the camera on, the room locked and video mode.
    const auto room = [](int camera, int locked, int mode) {
        return reply(0,
                     "{\"allow_turn_on_mic\":1,\"allow_turn_on_camera\":1,\"allow_chat\":1,"
                     "\"camera\":" +
                         std::to_string(camera) +
                         ",\"mic\":1,\"video_layout_type\":0,\"sync_video_layout\":1,"
                         "\"locked\":" +
                         std::to_string(locked) + ",\"room_mode\":" + std::to_string(mode) + "}");
    };
    // The first pull moves the mode from 1 to 2, which gives the test something to wait for and a
    // share that the next reply can end.
    modules().script(kGetRoomInfo, room(1, 1, 2));
    world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return service.roomMode() == ITRoomStatusService::kRoomModeShare; }));
    emitted.take();

    // The share stopped while away; the cameras stayed closed.
    modules().script(kGetRoomInfo, room(1, 1, 1));
    world.postRoomEvent(&service, TInRoomEvent::kTemporaryReconnected);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return service.roomMode() == ITRoomStatusService::kRoomModeVideo; }));
    // The reply also holds camera 1 and mic 1, the values already known. On this path equal
    // switches stay silent, so the mode is the single line.
    EXPECT_EQ(emitted.take(), QStringList({"mode(11)"}));

    // The cameras opened and the room locked while away.
    modules().script(kGetRoomInfo, room(2, 2, 1));
    world.postRoomEvent(&service, TInRoomEvent::kTemporaryReconnected);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service.isLocked(); }));
    EXPECT_EQ(emitted.take(), QStringList({"camera(11,,0)", "lock(11)"}));
    EXPECT_FALSE(service.isCloseAllCamera());

    // A failed reconnection reads nothing.
    world.postRoomEvent(&service, TInRoomEvent::kTemporaryReconnected, 1);
    ASSERT_TRUE(roundTrip());
    // One pull for the enter and one for each of the two successful reconnections make three; the
    // round trip before this gives a stray fourth request time to arrive.
    EXPECT_EQ(modules().calls(kGetRoomInfo).size(), 3u);
}

TEST_F(MeetingRoomStatusServiceTest, ARefusedOrUnreadablePullKeepsTheAttendValues) {
    attendPlainRoom();
    // The first reply is refused by its code. The second succeeds but has room_mode as a string,
    // and its valid "locked":2 must not be applied either: a reply is taken whole or not at all.
    const std::string replies[] = {reply(20001), reply(0, "{\"locked\":2,\"room_mode\":\"2\"}")};
    for (const std::string& answer : replies) {
        SCOPED_TRACE(answer);
        // A new capture for each reply starts the error count at zero; otherwise the failure
        // logged for the first reply would satisfy the wait for the second.
        LogCapture log;
        modules().reset();
        modules().script(kGetRoomInfo, answer);
        world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return log.count(LogChannel::kError, "get room info failed") > 0; }));
        EXPECT_TRUE(emitted.take().isEmpty());
        EXPECT_FALSE(service.isLocked());
    }
    // A failed enter sends nothing.
    modules().reset();
    world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult, 1);
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kGetRoomInfo).empty());
}

TEST_F(MeetingRoomStatusServiceTest, EachNotificationTypeAppliesItsPart) {
    struct Case {
        const char* data;
        QStringList lines;
        // How many times the notification makes the service ask the member list for a pull.
        int pulls;
    };
    const QString whole =
        "\"allow_turn_on_mic\":2,\"allow_turn_on_camera\":2,\"allow_chat\":2,"
        "\"camera\":2,\"mic\":2,\"video_layout_type\":4,\"speaker_uid\":7,"
        "\"sync_video_layout\":2,\"locked\":2,\"room_mode\":2";
    // The cases keep bare pointers from c_str(), so these two strings need names and must outlive
    // the loop over the table.
    const std::string wholeMinus =
        ("{\"type\":-1,\"operator_uid\":42," + whole + "}").toStdString();
    const std::string wholeZero = ("{\"type\":0,\"operator_uid\":42," + whole + "}").toStdString();
    // Many rows carry a field that belongs to another type, to show that it is ignored: type 3
    // comes with "locked":2 and yields only "chat(11)". Types -1 and 0 apply every part, with the
    // switches' last flag 0 instead of 1. Types 1 and 2 also pull the member list once. In type 8
    // the missing speaker and sync become 0, and type 11 does nothing.
    const Case cases[] = {
        {wholeMinus.c_str(),
         {"micRule(11)", "cameraRule(11)", "chat(11)", "camera(11,42,0)", "mic(11,42,0)",
          "layout(4,7,1,42,1)", "lock(11)", "mode(21)"},
         0},
        {wholeZero.c_str(),
         {"micRule(11)", "cameraRule(11)", "chat(11)", "camera(11,42,0)", "mic(11,42,0)",
          "layout(4,7,1,42,1)", "lock(11)", "mode(21)"},
         0},
        {"{\"type\":1,\"allow_turn_on_camera\":2,\"allow_turn_on_mic\":2}", {"cameraRule(11)"}, 1},
        {"{\"type\":2,\"allow_turn_on_mic\":2,\"allow_turn_on_camera\":2}", {"micRule(11)"}, 1},
        {"{\"type\":3,\"allow_chat\":2,\"locked\":2}", {"chat(11)"}, 0},
        {"{\"type\":4,\"operator_uid\":42,\"camera\":2,\"allow_turn_on_camera\":2}",
         {"camera(11,42,1)", "cameraRule(11)"},
         0},
        {"{\"type\":5,\"operator_uid\":42,\"mic\":1,\"allow_turn_on_mic\":2}",
         {"mic(01,42,1)", "micRule(11)"},
         0},
        {"{\"type\":6,\"locked\":2,\"room_mode\":2}", {"lock(11)"}, 0},
        {"{\"type\":7,\"operator_uid\":42,\"video_layout_type\":2,\"speaker_uid\":7,\"sync_video_"
         "layout\":2}",
         {"layout(2,7,1,42,1)"},
         0},
        {"{\"type\":8,\"operator_uid\":42,\"video_layout_type\":3}", {"layout(3,0,0,42,1)"}, 0},
        {"{\"type\":9,\"video_layout_type\":5,\"speaker_uid\":8}", {"layout(5,8,0,0,1)"}, 0},
        {"{\"type\":10,\"room_mode\":2,\"locked\":2}", {"mode(21)"}, 0},
        {"{\"type\":11,\"room_mode\":2,\"locked\":2,\"camera\":2}", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A new service per row keeps the values of one row from hiding a change in the next. The
        // fixture's own service does not attend in this test, so it is not listening and adds
        // nothing to the pull count. The empty room starts the listening without setting any
        // value.
        TZizizuvAzerStatusService fresh;
        SignalLines lines(&fresh);
        world.postRoomEvent(&fresh, TInRoomEvent::kAttendResult, 0,
                            TInRoomEvent::kParamAttendResponse,
                            QVariant::fromValue(attendResponse("{}")));
        // Both the lines of the attend and any earlier pulls are dropped, so the comparison below
        // covers the notification alone.
        lines.take();
        world.members->pullCount = 0;
        notifyStatus(c.data);
        EXPECT_EQ(lines.take(), c.lines);
        EXPECT_EQ(world.members->pullCount, c.pulls);
    }
}

TEST_F(MeetingRoomStatusServiceTest, SwitchesRepeatButRulesOnlyChange) {
    attendPlainRoom();
    // A room-wide close by 42 that also forbids turning the microphone on.
    notifyStatus("{\"type\":5,\"operator_uid\":42,\"mic\":1,\"allow_turn_on_mic\":2}");
    EXPECT_EQ(emitted.take(), QStringList({"mic(01,42,1)", "micRule(11)"}));
    // The same message again: the switch is told a second time, while the rule already stands at 2
    // and stays silent.
    notifyStatus("{\"type\":5,\"operator_uid\":42,\"mic\":1,\"allow_turn_on_mic\":2}");
    EXPECT_EQ(emitted.take(), QStringList({"mic(01,42,1)"}));
    notifyStatus("{\"type\":4,\"camera\":2,\"allow_turn_on_camera\":1}");
    notifyStatus("{\"type\":4,\"camera\":2,\"allow_turn_on_camera\":1}");
    EXPECT_EQ(emitted.take(), QStringList({"camera(11,,1)", "camera(11,,1)"}));

    // Three rule notifications: three pulls, one relay per change.
    world.members->pullCount = 0;
    // The rule goes from 2 to 1 and gives "micRule(01)"; the repeat changes nothing but still
    // pulls. The camera rule then goes from 1 to 2. That makes two lines but three pulls.
    notifyStatus("{\"type\":2,\"allow_turn_on_mic\":1}");
    notifyStatus("{\"type\":2,\"allow_turn_on_mic\":1}");
    notifyStatus("{\"type\":1,\"allow_turn_on_camera\":2}");
    EXPECT_EQ(emitted.take(), QStringList({"micRule(01)", "cameraRule(11)"}));
    EXPECT_EQ(world.members->pullCount, 3);
}

TEST_F(MeetingRoomStatusServiceTest, BadOrOutOfRoomNotificationsChangeNothing) {
    attendPlainRoom();
    LogCapture log;
    // A value that is not an object, a missing type, a type given as a string, a lock given as a
    // string, and a negative fractional operator id. The third and fourth also ask for a lock,
    // which must not happen.
    const std::string bad[] = {"\"text\"", "{}", "{\"type\":\"6\",\"locked\":2}",
                               "{\"type\":6,\"locked\":\"2\"}",
                               "{\"type\":6,\"operator_uid\":-1.5}"};
    for (const std::string& data : bad)
        notifyStatus(data);
    // Sent without a marker of its own; the marker behind the next notification covers it, since
    // delivery keeps the order.
    notify(kRoomStatusNotify, "not json");
    notifyStatus("{\"type\":97}");
    // Five bad entries and the text that is not JSON make six. Type 97 and the type 98 markers are
    // unknown but well formed, so they are ignored without this error.
    EXPECT_EQ(log.count(LogChannel::kError, "notify is unvalid"), 6);
    world.entrance->inRoom = false;
    notifyStatus("{\"type\":6,\"locked\":2}");
    EXPECT_GE(log.countAnywhere("not in room"), 1);
    EXPECT_TRUE(emitted.take().isEmpty());
    EXPECT_FALSE(service.isLocked());
}

// The real member list beside the service: rule notifications re-pull it,
// room-wide switches reach every member.
TEST_F(MeetingRoomStatusServiceTest, TheMemberListFollowsPullsAndRoomWideSwitches) {
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    services->removeInterface("Sorvel.ITMemberListService");
    services->removeInterface("Sorvel.ITMeetingMemberListService");
    TMeetingMemberListService members;
    world.addService("Sorvel.ITMemberListService", &members);
    world.addService("Sorvel.ITMeetingMemberListService", &members);
    world.addService("Sorvel.ITZizizuvAzerStatusService", &service);
    world.finishServices();
    attendPlainRoom();

    // The two lists differ in one value, the microphone of 7; 42 is on in both. Going from the
    // first to the second can therefore give a single relay, "7+".
    const std::string quiet =
        "{\"attendee_list\":[" + member("7", false) + "," + member("42", true) + "]}";
    const std::string selfOn =
        "{\"attendee_list\":[" + member("7", true) + "," + member("42", true) + "]}";
    modules().script(kGetUserInfo, reply(0, member("7", false)));
    modules().script(kGetAttendeeList, reply(0, quiet));
    bool loaded = false;
    QObject::connect(&members, &TMeetingMemberListService::initFinished,
                     [&](bool ok, bool) { loaded = ok; });
    world.postRoomEvent(&members, TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return loaded; }));
    ASSERT_TRUE(members.currentMember());

    QStringList relays;
    // The signal is overloaded, so the wanted signature has to be picked explicitly. Relays for
    // other attributes are filtered out, and each kept line is the id followed by + for on or -
    // for off.
    QObject::connect(
        &members,
        QOverload<ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer>::of(
            &TMeetingMemberListService::memberAttributeUpdated),
        [&](ITMemberListService::MemberBaseAttribute attribute, TMemberModelSharedPointer m) {
            if (attribute == ITMemberListService::kAttributeMicrophoneEnabled)
                relays << m->id() + (m->microphoneEnabled() ? "+" : "-");
        });
    // Three rule notifications, three pulls; only the last finds a change.
    const size_t before = modules().calls(kGetAttendeeList).size();
    // The first two pulls return the known list and relay nothing; the third switches 7 on. The
    // plain script after it answers any pull beyond the sequence with the same final state.
    modules().scriptSequence(kGetAttendeeList,
                             {reply(0, quiet), reply(0, quiet), reply(0, selfOn)});
    modules().script(kGetAttendeeList, reply(0, selfOn));
    notifyStatus("{\"type\":2,\"allow_turn_on_mic\":2}");
    notifyStatus("{\"type\":2,\"allow_turn_on_mic\":1}");
    notifyStatus("{\"type\":1,\"allow_turn_on_camera\":2}");
    ASSERT_TRUE(waitForCalls(kGetAttendeeList, before + 3));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !relays.isEmpty(); }));
    // Gives a second relay the chance to turn up before the list is compared, as the wait above
    // ends with the first one.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(relays, QStringList({"7+"}));

    // A room-wide close by 42 mutes everyone but 42.
    relays.clear();
    // The service announces "mic(01,42,1)" and the member list acts on it: 7 goes off, and 42,
    // named as the operator, keeps the microphone. No list is pulled for this type.
    notifyStatus("{\"type\":5,\"operator_uid\":42,\"mic\":1,\"allow_turn_on_mic\":1}");
    EXPECT_EQ(relays, QStringList({"7-"}));
    EXPECT_TRUE(members.getMemberWithUserID("42")->microphoneEnabled());
}

// ---- Change requests ----

struct Outcome {
    // Counts successes and collects failure codes in order of arrival. The callbacks hold this, so
    // the object must outlive the requests it was given to.
    int oks = 0;
    QList<int> fails;
    SuccessCallBack ok() {
        return [this] { ++oks; };
    }
    FailCallBack fail() {
        return [this](int code) { fails << code; };
    }
};

TEST_F(MeetingRoomStatusServiceTest, RoomStatusChangesByType) {
    attendPlainRoom();
    struct Case {
        ITRoomStatusService::KivoStatusType type;
        ITRoomStatusService::StatusValue value;
        const char* params;  // "" when nothing is sent
        QStringList lines;
    };
    using S = ITRoomStatusService;
    // The rows run on one service and build on each other. The lock is taken in row three and
    // released in row four, so row six can take it again. A value of 0 is sent as 1, and a set one
    // as 2. The speaker status is kept locally: nothing is sent, ok() is not called, and the
    // second identical value is silent.
    const Case cases[] = {
        {S::kStatusAllowChat, S::kChatAllowed, "{\"allow_chat\":2,\"type\":3}", {"chat(10)"}},
        {S::kStatusAllowChat, S::kChatNotAllowed, "{\"allow_chat\":1,\"type\":3}", {"chat(00)"}},
        {S::kStatusRoomLock, S::kRoomLocked, "{\"locked\":2,\"type\":6}", {"lock(10)"}},
        {S::kStatusRoomLock, S::RoomLocked(0), "{\"locked\":1,\"type\":6}", {"lock(00)"}},
        {S::kStatusRoomMode, S::kRoomModeShare, "{\"room_mode\":2,\"type\":10}", {"mode(20)"}},
        // The number counts, whatever the alternative.
        {S::kStatusRoomLock, S::kChatAllowed, "{\"locked\":2,\"type\":6}", {"lock(10)"}},
        {S::kStatusAllowRaise, S::kRaiseAllowed, "", {}},
        {S::kStatusClassStatus, S::kRoomStatusInProgress, "", {}},
        {S::kStatusSpeaker, S::RoomStatus(3), "", {"speaker(3)"}},
        {S::kStatusSpeaker, S::RoomStatus(3), "", {}},
    };
    QObject caller;
    modules().script(kSetRoomInfo, reply(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.params);
        // The reset forgets the recorded calls, so the exact comparison below sees one request,
        // but it also drops the script, which is why the reply is set again.
        modules().reset();
        modules().script(kSetRoomInfo, reply(0));
        Outcome outcome;
        // The state changes before ok().
        QStringList atOk;
        service.updateRoomStatus(
            c.type, c.value, &caller,
            [&] {
                // Copies without clearing. Matching both this copy and the take() after the
                // request shows that the line came before ok() and that none followed it.
                atOk = emitted.lines;
                ++outcome.oks;
            },
            outcome.fail());
        if (*c.params) {
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return outcome.oks > 0; }));
            EXPECT_EQ(modules().calls(kSetRoomInfo), std::vector<std::string>{c.params});
            EXPECT_EQ(atOk, c.lines);
        } else {
            ASSERT_TRUE(roundTrip());
            EXPECT_TRUE(modules().calls(kSetRoomInfo).empty());
            EXPECT_EQ(outcome.oks, 0);
        }
        EXPECT_TRUE(outcome.fails.isEmpty());
        EXPECT_EQ(emitted.take(), c.lines);
    }
    // A confirmed lock is not announced again by the notification that follows.
    notifyStatus("{\"type\":6,\"locked\":2}");
    EXPECT_TRUE(emitted.take().isEmpty());
}

TEST_F(MeetingRoomStatusServiceTest, ARefusedChangeChangesNothingAndReportsTheCode) {
    attendPlainRoom();
    // One scripted refusal answers both requests, so each kind of update has to hand the code on
    // unchanged: two failures of 20034 and no success.
    modules().script(kSetRoomInfo, reply(20034));
    QObject caller;
    Outcome outcome;
    service.updateRoomStatus(ITRoomStatusService::kStatusRoomLock, ITRoomStatusService::kRoomLocked,
                             &caller, outcome.ok(), outcome.fail());
    service.updateMic(true, true, &caller, outcome.ok(), outcome.fail());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return outcome.fails.size() == 2; }));
    EXPECT_EQ(outcome.fails, QList<int>({20034, 20034}));
    EXPECT_EQ(outcome.oks, 0);
    EXPECT_FALSE(service.isLocked());
    EXPECT_TRUE(emitted.take().isEmpty());
}

TEST_F(MeetingRoomStatusServiceTest, RoomWideSwitchesWaitForTheNotification) {
    attendPlainRoom();
    modules().script(kSetRoomInfo, reply(0));
    QObject caller;
    Outcome outcome;
    // The first argument is the switch and the second the rule: false, true is sent as mic 1 with
    // allow_turn_on_mic 2 under type 5. The camera call below has them the other way round, so
    // exchanged arguments would be noticed.
    service.updateMic(false, true, &caller, outcome.ok(), outcome.fail());
    service.updateTurnOnMicrophone(true, &caller, outcome.ok(), outcome.fail());
    service.updateCamera(true, false, &caller, outcome.ok(), outcome.fail());
    service.updateTurnOnCamera(false, &caller, outcome.ok(), outcome.fail());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return outcome.oks == 4; }));
    EXPECT_EQ(modules().calls(kSetRoomInfo),
              (std::vector<std::string>{"{\"allow_turn_on_mic\":2,\"mic\":1,\"type\":5}",
                                        "{\"allow_turn_on_mic\":2,\"type\":2}",
                                        "{\"allow_turn_on_camera\":1,\"camera\":2,\"type\":4}",
                                        "{\"allow_turn_on_camera\":1,\"type\":1}"}));
    // All four requests are accepted, yet the state is still that of the plain room. Unlike
    // updateRoomStatus(), these four do not apply the value on the reply; that is left to the
    // room's notification.
    EXPECT_TRUE(service.isCloseAllMicrphone());
    EXPECT_TRUE(service.isCloseAllCamera());
    EXPECT_FALSE(service.isAllowControlMicrophone());
    EXPECT_TRUE(emitted.take().isEmpty());
}

TEST_F(MeetingRoomStatusServiceTest, ACallerGoneBeforeTheReplyHearsNothing) {
    attendPlainRoom();
    // The first three replies belong to the caller that goes away, with a refusal last so that
    // fail() is covered as well as ok(). The plain script answers the marker request.
    modules().scriptSequence(kSetRoomInfo, {reply(0), reply(0), reply(20034)});
    modules().script(kSetRoomInfo, reply(0));
    Outcome outcome;
    {
        // The block ends before the event loop runs again, so the caller is destroyed while all
        // three requests are still open.
        QObject caller;
        service.updateRoomStatus(ITRoomStatusService::kStatusAllowChat,
                                 ITRoomStatusService::kChatAllowed, &caller, outcome.ok(),
                                 outcome.fail());
        service.updateLayoutMode({2, 7, true, 0}, &caller, outcome.ok(), outcome.fail());
        service.updateMic(true, true, &caller, outcome.ok(), outcome.fail());
    }
    ASSERT_TRUE(waitForCalls(kSetRoomInfo, 3));
    // The room accepted: the confirmations still count.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return emitted.lines.size() == 2; }));
    // A marker request behind the three: their replies have come.
    QObject marker;
    bool markerDone = false;
    service.updateTurnOnCamera(
        true, &marker, [&] { markerDone = true; }, FailCallBack());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return markerDone; }));
    EXPECT_EQ(emitted.take(), QStringList({"chat(10)", "layout(2,7,1,0,0)"}));
    EXPECT_EQ(outcome.oks, 0);
    EXPECT_TRUE(outcome.fails.isEmpty());
}

// Outside a room family nothing can be sent: logged, and the caller hears
// -1 on the next turn (a pending lock would otherwise wait for ever).
TEST_F(MeetingRoomStatusServiceTest, RequestsThatCannotBeSentFailOnTheNextTurn) {
    attendPlainRoom();
    KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeNone);
    LogCapture log;
    QObject caller;
    Outcome outcome;
    service.updateRoomStatus(ITRoomStatusService::kStatusRoomMode,
                             ITRoomStatusService::kRoomModeShare, &caller, outcome.ok(),
                             outcome.fail());
    EXPECT_TRUE(outcome.fails.isEmpty());  // not inside the call
    // With no conference type the pull fails inside the call itself, so its error can be counted
    // below without waiting.
    world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    EXPECT_EQ(log.count(LogChannel::kWarn, "room info not sent, type: 10"), 1);
    EXPECT_EQ(log.count(LogChannel::kError, "get room info failed"), 1);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !outcome.fails.isEmpty(); }));
    EXPECT_EQ(outcome.fails, QList<int>({-1}));
    EXPECT_EQ(outcome.oks, 0);
    EXPECT_TRUE(emitted.take().isEmpty());
}

TEST_F(MeetingRoomStatusServiceTest, AnAcceptedLayoutIsStoredAfterOk) {
    attendPlainRoom();
    modules().script(kSetRoomInfo, reply(0));
    // A receiver connected by signature, queued: it goes once the signal came.
    QPointer<QObject> receiver(new QObject);
    // A queued connection has to copy the arguments, so connecting by signature works only if Qt
    // knows LayoutModeInfo as a meta-type; without that the connect fails and the assertion stops
    // the test.
    ASSERT_TRUE(QObject::connect(&service, SIGNAL(layoutModeStateChanged(LayoutModeInfo, bool)),
                                 receiver, SLOT(deleteLater()), Qt::QueuedConnection));
    QObject caller;
    QStringList atOk;
    bool done = false;
    service.updateLayoutMode(
        {2, 9007199254740993LL, true, 0}, &caller,
        [&] {
            // The layout takes the opposite order to updateRoomStatus(): ok() runs first and the
            // value is stored and announced afterwards, so this copy has to be empty.
            atOk = emitted.lines;
            done = true;
        },
        FailCallBack());
    EXPECT_EQ(service.layoutModeState(), LayoutModeInfo());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return done; }));
    EXPECT_TRUE(atOk.isEmpty());
    EXPECT_EQ(modules().calls(kSetRoomInfo),
              std::vector<std::string>{"{\"speaker_uid\":9007199254740993,\"sync_video_layout\":2,"
                                       "\"type\":7,\"video_layout_type\":2}"});
    EXPECT_EQ(emitted.take(), QStringList({"layout(2,9007199254740993,1,0,0)"}));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return receiver.isNull(); }));
}

TEST_F(MeetingRoomStatusServiceTest, AFailedLayoutRequestDoesNotUndoANewerNotification) {
    attendPlainRoom();
    KivoGatewayManager::instance()->setRequestTimeout(300);
    // The module keeps back its answer, so the request stays open until the short timeout ends it,
    // and the notification can arrive in between.
    modules().hold(kSetRoomInfo);
    QObject caller;
    Outcome outcome;
    service.updateLayoutMode({2, 7, true, 0}, &caller, outcome.ok(), outcome.fail());
    // The request must be out before the notification is injected; otherwise the test would not
    // show a newer value arriving during an open request.
    ASSERT_TRUE(waitForCalls(kSetRoomInfo, 1));
    notifyStatus(
        "{\"type\":7,\"operator_uid\":42,\"video_layout_type\":3,\"speaker_uid\":8,"
        "\"sync_video_layout\":2}");
    EXPECT_EQ(emitted.take(), QStringList({"layout(3,8,1,42,1)"}));

    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !outcome.fails.isEmpty(); }));
    EXPECT_EQ(outcome.fails, QList<int>({KivoGateway::kErrorRequestTimeout}));
    EXPECT_EQ(outcome.oks, 0);
    EXPECT_TRUE(emitted.take().isEmpty());
    // The layout from 42 is still in place after the timeout. A failed request restores no earlier
    // value, since that would overwrite what the room has announced in the meantime.
    EXPECT_EQ(service.layoutModeState(), (LayoutModeInfo{3, 8, true, 42}));
}

}  // namespace
