// The room's video sources: who has a tile, the order, the host placeholder,
// stream binding, tile actions and room events.
#include <gtest/gtest.h>

#include <limits>

#include <QGuiApplication>
#include <QSignalSpy>

#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "managers/in_room/logic/video_rendering/host_placeholder_icon.h"
#include "managers/in_room/logic/video_rendering/t_video_sources_mgr.h"
#include "managers/in_room/logic/video_rendering/video_source_rules.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "support/in_room_fixture.h"
#include "support/mix_stream_double.h"
#include "support/stream_service_stub.h"

using sorvel::inroom::mgr::TVideoSourcesMgr;
using sorvel_test::InRoomFixture;

namespace {

// The group sits in the top four bits, and as signed numbers these three are negative: -2^60,
// -2^61 and -2^62. A descending sort therefore puts the host first, then administrators, then the
// rest, and a plain 0, the placeholder's weight, stands above all three.
constexpr qint64 kHost = static_cast<qint64>(0xF000000000000000ULL);
constexpr qint64 kAdmin = static_cast<qint64>(0xE000000000000000ULL);
constexpr qint64 kOther = static_cast<qint64>(0xC000000000000000ULL);
// Join times in milliseconds are subtracted from this base, so the earlier of two members gets the
// larger weight: base - 500 beats base - 2000. The base fits into 44 bits, well under the group
// bits, so OR-ing the difference in works like an addition.
constexpr qint64 kJoinBase = 0xF0000000000LL;

// Main streams by user; main stream IDs as the real service makes them,
// unless `shortened` names another.
class StreamDouble : public sorvel_test::StreamServiceStub {
    Q_OBJECT

  public:
    // A user without an entry gets a null pointer, which stands for a member who has no stream
    // yet. The second argument is ignored.
    TStreamStatusSharedPointer queryStreamModelWithUserID(const QString& userId, bool) override {
        return mainStreams.value(userId);
    }
    // For user "a" this gives "mac_main_a_r1". An entry in `shortened` wins even when it holds an
    // empty string, since the default of QHash::value() serves only a missing key.
    QString getMainStreamID(const QString& userId) override {
        return shortened.value(userId, QStringLiteral("mac_main_%1_r1").arg(userId));
    }
    // Reports publishing for whatever stream is asked about, so no test has to set up a publish
    // state first.
    KIVO::STRATA::KivoPublisherState queryStreamPublishState(const QString&) override {
        return KIVO::STRATA::KivoPublisherStatePublishing;
    }
    QHash<QString, TStreamStatusSharedPointer> mainStreams;
    QHash<QString, QString> shortened;

  signals:
    // The tests emit these signals themselves to play the service's part; nothing in this class
    // raises them.
    void streamAdded(TStreamInfo info);
    void publishStateUpdated(QString streamID,
                             KIVO::STRATA::KivoPublishChannel channel,
                             KIVO::STRATA::KivoPublisherState state);
    void streamVideoPlaying(TStreamStatusSharedPointer stream);
    void streamMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                          TMemberModelSharedPointer member);
    void pullAudioOnlyChanged(bool on);
};

// Has the one signal by which a test reports a failing or recovered device. Which device it was is
// told by the name alone.
class DeviceDouble : public QObject {
    Q_OBJECT

  signals:
    void deviceError(const QString& deviceName, int errorCode);
};

// Answers with a settable number of people on stage and swallows each request. It is a QObject
// with Q_INTERFACES so that a qobject_cast to the interface works on it.
class OnStageDouble : public QObject, public ITMemberOnStageMgr {
    Q_OBJECT
    Q_INTERFACES(ITMemberOnStageMgr)

  public:
    void inviteOnStage(const QString&) override {}
    void respondInviteOnStage(bool, const KivoGateway::Room::OnStageInviteParam&) override {}
    void askLeaveStage(const QString&, const QString&) override {}
    void askSelfLeaveStage() override {}
    int onStageUserCount() override { return count; }
    int maxOnStageCount() const override { return 0; }
    // Zero means an empty stage, and then a leaving host gets no placeholder. Tests set this by
    // hand: adding a member who is on stage does not raise it.
    int count = 0;
};

// The device calls all end in enableCamera(), so `calls` lists the requested states in order
// without saying camera or microphone. A test that reads it has to know which device it switched.
class SelfAVDouble : public QObject, public ITSelfAVMgr {
    Q_OBJECT
    Q_INTERFACES(ITSelfAVMgr)

  public:
    bool openCamera() override { return enableCamera(true); }
    bool closeCamera() override { return enableCamera(false); }
    bool enableCamera(bool on) override {
        calls.append(on);
        return accept;
    }
    bool openMicrophone() override { return enableMicrophone(true); }
    bool closeMicrophone() override { return enableMicrophone(false); }
    bool enableMicrophone(bool on) override { return enableCamera(on); }
    QList<bool> calls;
    // Refusal is the starting state, so a test sees the rollback of a mark unless it sets this to
    // true first.
    bool accept = false;
};

// The order of the fields matters. `mgr` comes last, so it is destroyed first, while the doubles
// and the room fixture it works with still exist. It is also constructed before SetUp() registers
// them, so a lookup in its constructor would find none of these doubles.
class VideoSourcesMgrTest : public ::testing::Test {
  protected:
    // The stream and device doubles go in as services, the on-stage and self-device doubles as
    // interfaces of the in-meeting context. Each is found by its string name, so a name that
    // differs from the one asked for would leave the manager without that double.
    void SetUp() override {
        KivoWordings::translate();
        fx.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
        fx.addService(QStringLiteral("Sorvel.ITDeviceService"), &devices);
        TApplicationContext* inMeeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITMemberOnStageMgr"), &onStage);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITSelfAVMgr"), &selfAV);
        fx.finishServices();
    }

    // The room type is set before the event goes out, because it decides which members get tiles
    // and how they are weighed. Members added before this call have their tiles as soon as it
    // returns, so a test can read order() right after it.
    void enter(int roomType) {
        fx.setRoom(roomType, QStringLiteral("r1"));
        InRoomFixture::postRoomEvent(&mgr, 4002);
    }

    // `camera` fills both device arguments of addMember(), so false makes a member whose camera
    // and microphone are both off, and who gets no tile in a meeting room. The role and join time
    // are set once the member is in the list, so whoever hears of the addition itself sees neither
    // yet.
    TMemberModelSharedPointer member(const QString& id,
                                     TMemberRole role,
                                     qint64 joinMs,
                                     bool camera = true,
                                     bool onStage = false) {
        TMemberModelSharedPointer m = fx.members->addMember(id, camera, camera, false, onStage);
        m->setRole(role);
        m->meetingAttributesForWrite().setJoinRoomTime(QDateTime::fromMSecsSinceEpoch(joinMs));
        return m;
    }

    // The IDs in the order the manager hands its tiles out, so one comparison checks order, count
    // and duplicates together.
    QStringList order() const {
        QStringList ids;
        for (const auto& source : mgr.videoSources())
            ids.append(source->id());
        return ids;
    }

    InRoomFixture fx;
    StreamDouble streams;
    DeviceDouble devices;
    OnStageDouble onStage;
    SelfAVDouble selfAV;
    TVideoSourcesMgr mgr;
};

TEST(VideoSourceRulesTest, WeightsAndVisibility) {
    // A zero in joinMs or stageMs leaves that time unset on the model; it does not set it to the
    // epoch.
    struct Case {
        int roomType;
        TMemberRole role;
        qint64 joinMs;
        qint64 stageMs;
        qint64 weight;
    };
    // Room type 5 ranks by the time on stage: kOther - 20 puts whoever came up at 20 ahead of one
    // who came up at 100. Its host gets the bare group bits, its administrator no group of his
    // own. Type 1 ranks by join time in three groups, and an assistant host counts with the rest.
    // Type 3 gives even the host a plain kOther.
    const Case cases[] = {
        {5, kMemberRoleHost, 10, 20, kHost},
        {5, kMemberRoleAttendee, 10, 20, kOther - 20},
        {5, kMemberRoleAdmin, 10, 0, kOther},
        {1, kMemberRoleHost, 1000, 0, kHost | (kJoinBase - 1000)},
        {1, kMemberRoleAdmin, 1000, 0, kAdmin | (kJoinBase - 1000)},
        {1, kMemberRoleAttendee, 1000, 0, kOther | (kJoinBase - 1000)},
        {1, kMemberRoleAssistantHost, 0, 0, kOther | kJoinBase},
        // A join time past the base never reaches the group bits.
        {1, kMemberRoleAttendee, kJoinBase + 5, 0, kOther},
        {3, kMemberRoleHost, 1000, 0, kOther},
    };
    for (const Case& c : cases) {
        // A new model for each row, so that a time set by one row does not carry over to the next.
        TMemberModel m;
        m.setRole(c.role);
        if (c.joinMs)
            m.meetingAttributesForWrite().setJoinRoomTime(QDateTime::fromMSecsSinceEpoch(c.joinMs));
        if (c.stageMs)
            m.largeAttributesForWrite().setOnStageTimestamp(QDateTime::fromMSecsSinceEpoch(c.stageMs));
        // In the row past the base the plain difference is -5, and OR-ing that into the group bits
        // would leave -5, a weight above the host's. The expected bare kOther shows that the
        // difference is held at zero.
        EXPECT_EQ(video_source_rules::weight(c.roomType, m), c.weight)
            << c.roomType << " role " << c.role << " join " << c.joinMs;
    }

    // One model is changed step by step from here on, so each expectation builds on the switches
    // set before it.
    TMemberModel m;
    EXPECT_FALSE(video_source_rules::isMemberSourceVisible(1, nullptr));
    EXPECT_FALSE(video_source_rules::isMemberSourceVisible(1, &m));
    m.setMicrophoneEnabled(true);
    EXPECT_TRUE(video_source_rules::isMemberSourceVisible(1, &m));
    EXPECT_TRUE(video_source_rules::isMemberSourceVisible(3, &m));
    // In room type 5 a running microphone earns no tile; being on stage or being the host does.
    EXPECT_FALSE(video_source_rules::isMemberSourceVisible(5, &m));
    m.meetingAttributesForWrite().setIsWait(true);
    // The microphone is still on, so waiting overrules a running device.
    EXPECT_FALSE(video_source_rules::isMemberSourceVisible(1, &m));
    m.setMicrophoneEnabled(false);
    m.largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    // The member still waits and his microphone is off again, yet in room type 5 the stage alone
    // makes him visible.
    EXPECT_TRUE(video_source_rules::isMemberSourceVisible(5, &m));
    TMemberModel host;
    host.setRole(kMemberRoleHost);
    // This host has no device switched on and is not on stage; his role is enough.
    EXPECT_TRUE(video_source_rules::isMemberSourceVisible(5, &host));

    EXPECT_EQ(video_source_rules::placeholderId("7"), QStringLiteral("large_virtual_host_id_7"));
}

TEST_F(VideoSourcesMgrTest, MeetingOrderIsHostAdministratorsThenTheRestByJoinTime) {
    // Before a room is entered the queries answer with empty results and a null pointer, so a
    // caller may ask at that time too.
    EXPECT_TRUE(mgr.isVideoSourcesEmpty());
    EXPECT_TRUE(mgr.videoSources().isEmpty());
    EXPECT_TRUE(mgr.query("h").isNull());
    member("a", kMemberRoleAttendee, 2000);
    member("h", kMemberRoleHost, 3000);
    member("b", kMemberRoleAttendee, 500);
    member("m", kMemberRoleAdmin, 4000);
    // "off" and "w" both joined at 100, before anyone else, so either would show up ahead of "b"
    // if the device rule or the waiting rule let him in.
    member("off", kMemberRoleAttendee, 100, false);
    member("w", kMemberRoleAttendee, 100)->meetingAttributesForWrite().setIsWait(true);
    enter(1);
    // Among the attendees "b" joined at 500 and "a" at 2000, so "b" comes first. The host and the
    // administrator lead although they joined last.
    EXPECT_EQ(order(), QStringList({"h", "m", "b", "a"}));
    EXPECT_EQ(mgr.videoSourceCount(), 4);
    const auto source = mgr.query("a");
    ASSERT_FALSE(source.isNull());
    EXPECT_EQ(source->name(), QStringLiteral("name of a"));
    EXPECT_EQ(source->sourceState(), KivoVideoSourceModel::kSourceStateInitial);
    EXPECT_NE(source->closeAction(), nullptr);
    for (const char* name : {"mute", "camera", "permissions", "fullscreen"})
        EXPECT_FALSE(source->action(name).isNull()) << name;

    // The order follows weights changed after it was last read.
    source->setWeight(std::numeric_limits<qint64>::max());
    // The largest qint64 is positive and so beats the host's negative weight.
    EXPECT_EQ(order(), QStringList({"a", "h", "m", "b"}));
    // Removal goes by the member, and the remaining tiles keep their weights, so "a" still leads.
    mgr.removeVideoSource(fx.members->getMemberWithUserID("h"));
    EXPECT_EQ(order(), QStringList({"a", "m", "b"}));
}

TEST_F(VideoSourcesMgrTest, DevicesAndWaitingDecideWhetherAMemberHasASource) {
    enter(1);
    // The spy starts after enter(), so its counts leave out whatever entering announced.
    QSignalSpy changed(&mgr, &TVideoSourcesMgr::videoSourcesChanged);
    const TMemberModelSharedPointer a = member("a", kMemberRoleAttendee, 1, false);
    EXPECT_TRUE(mgr.query("a").isNull());
    a->setCameraEnabled(true);
    // The model is changed first and the signal comes second, so that the manager finds the new
    // state when it looks at the member.
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, a);
    EXPECT_FALSE(mgr.query("a").isNull());
    EXPECT_EQ(changed.count(), 0);  // the list has not reported ready

    a->setCameraEnabled(false);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, a);
    EXPECT_TRUE(mgr.query("a").isNull());
    EXPECT_EQ(changed.count(), 1);  // a removal is always announced

    mgr.onMemberServiceReady();
    a->setMicrophoneEnabled(true);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, a);
    EXPECT_FALSE(mgr.query("a").isNull());
    // The ready report and the new tile together raise the count from 1 to 3.
    EXPECT_EQ(changed.count(), 3);
    a->meetingAttributesForWrite().setIsWait(true);
    mgr.onMemberMeetingAttributeUpdated(ITMemberListService::kAttributeWaiting, a);
    EXPECT_TRUE(mgr.query("a").isNull());
}

TEST_F(VideoSourcesMgrTest, LargeRoomHostLeavesAPlaceholderWhileSomebodyIsOnStage) {
    const TMemberModelSharedPointer host = member("h", kMemberRoleHost, 1);
    const TMemberModelSharedPointer s = member("s", kMemberRoleAttendee, 1, true, true);
    s->largeAttributesForWrite().setOnStageTimestamp(QDateTime::fromMSecsSinceEpoch(100));
    // His devices are on, but in room type 5 an attendee who is not on stage gets no tile for
    // that.
    member("off", kMemberRoleAttendee, 1, true, false);
    enter(5);
    // The host was in the list before the room was entered; being added again must still leave him
    // with one tile.
    mgr.onMemberAdded(host);
    EXPECT_EQ(order(), QStringList({"h", "s"}));

    onStage.count = 1;
    mgr.onMemberRemoved(host);
    EXPECT_EQ(order(), QStringList({"large_virtual_host_id_h", "s"}));
    const auto placeholder = mgr.query("large_virtual_host_id_h");
    // Zero outranks the group weights, which are negative, so the placeholder comes before "s"
    // with his kOther - 100.
    EXPECT_EQ(placeholder->weight(), 0);
    EXPECT_EQ(placeholder->sourceState(), KivoVideoSourceModel::kSourceStateError);
    EXPECT_TRUE(placeholder->isPresented());
    EXPECT_EQ(placeholder->name(), QStringLiteral("name of h"));
    const QString iconName = QStringLiteral("seating_video_teacher_default_extral");
    EXPECT_EQ(placeholder->backgroundIconName(), iconName);

    // The icon centred at the top, the grey text below it.
    const QPixmap seat = KivoThemer::instance()->truncateIcon(Theme::Icon::kSeatingVideoTeacherDefault);
    const QImage drawn = KivoThemer::instance()->truncateIcon(iconName).toImage();
    ASSERT_GT(drawn.width(), seat.width());
    EXPECT_EQ(drawn.height(), 4 + seat.height() + 14);
    // Above the text the canvas holds the seat picture, whole and centred.
    const QImage seatImage = seat.toImage();
    // The last four rows of the seat are left out, so that ink of the text does not count as ink
    // of the picture.
    const int iconRows = seat.height() - 4;
    int seatInk = 0;
    int drawnInk = 0;
    // Both start beyond the opposite edge, so the first inked pixel sets them.
    int left = drawn.width();
    int right = -1;
    for (int y = 0; y < iconRows; ++y) {
        for (int x = 0; x < seatImage.width(); ++x)
            seatInk += seatImage.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixelColor(x, y).alpha() == 0)
                continue;
            ++drawnInk;
            left = qMin(left, x);
            right = qMax(right, x);
        }
    }
    // A seat picture without ink would let the comparison below pass on two blank images.
    ASSERT_GT(seatInk, 10);
    EXPECT_NEAR(drawnInk, seatInk, seatInk / 10);
    EXPECT_NEAR((left + right) / 2.0, drawn.width() / 2.0, 2.0);
    EXPECT_EQ(drawn.pixelColor(1, 1).alpha(), 0);
    int textPixels = 0;
    for (int y = seat.height(); y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // Compares with the exact opaque grey, so blended pixels at the edges of the glyphs do
            // not count.
            if (drawn.pixelColor(x, y) == QColor(0x85, 0x87, 0x8b))
                ++textPixels;
        }
    }
    EXPECT_GT(textPixels, 10);

    mgr.onMemberAdded(host);
    EXPECT_EQ(order(), QStringList({"h", "s"}));

    // Without its text the picture still holds the whole icon.
    const QString text = KivoWordings::m_large_room_host_not_enter;
    // The text is emptied before the host goes because the picture is drawn at that moment. It is
    // put back right after, since the wordings are shared by the whole process.
    KivoWordings::m_large_room_host_not_enter.clear();
    mgr.onMemberRemoved(host);
    KivoWordings::m_large_room_host_not_enter = text;
    const QImage bare = KivoThemer::instance()->truncateIcon(iconName).toImage();
    // Without text the canvas is no wider than the seat, so the columns match one to one and the
    // pixels can be compared without an offset.
    EXPECT_EQ(bare.width(), seat.width());
    int differing = 0;
    for (int y = 0; y < iconRows; ++y) {
        for (int x = 0; x < seatImage.width(); ++x)
            differing += bare.pixelColor(x, y) == seatImage.pixelColor(x, y) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
    // The host has to be back in before he can leave once more below, this time with an empty
    // stage.
    mgr.onMemberAdded(host);

    onStage.count = 0;
    mgr.onMemberRemoved(host);
    EXPECT_EQ(order(), QStringList({"s"}));
}

// The seat of a teacher not yet come shows only while no host is in: one
// host leaving hides no host still there, and any host coming takes the
// seat of whichever host left it.
TEST_F(VideoSourcesMgrTest, LargeRoomPlaceholderShowsOnlyWhileNoHostIsIn) {
    const TMemberModelSharedPointer first = member("h1", kMemberRoleHost, 1);
    const TMemberModelSharedPointer second = member("h2", kMemberRoleHost, 2);
    member("s", kMemberRoleAttendee, 1, true, true);
    enter(5);
    onStage.count = 1;
    mgr.onMemberAdded(first);
    mgr.onMemberAdded(second);
    ASSERT_EQ(order().size(), 3);

    // The member list tells the manager of each leave.
    fx.members->removeMember(second);
    EXPECT_EQ(order(), QStringList({"h1", "s"}));
    fx.members->removeMember(first);
    // The placeholder takes its ID from the host who left last, not from "h2", who left while "h1"
    // was still there.
    EXPECT_EQ(order(), QStringList({"large_virtual_host_id_h1", "s"}));

    const TMemberModelSharedPointer third = member("h3", kMemberRoleHost, 3);
    mgr.onMemberAdded(third);
    EXPECT_EQ(order(), QStringList({"h3", "s"}));
}

// The words under the empty teacher seat stand clear of its picture: the
// first row of the text's ink comes below the last row of the seat's.
TEST(HostPlaceholderIconTest, TheTextStandsClearOfTheSeatPicture) {
    const QImage seat =
        KivoThemer::instance()->truncateIcon(Theme::Icon::kSeatingVideoTeacherDefault).toImage();
    // registerIcon() returns the name under which the themer then finds the drawn picture, so it
    // has to run before the lookup.
    const QImage drawn =
        KivoThemer::instance()->truncateIcon(host_placeholder_icon::registerIcon()).toImage();
    // Guarantees at least ten columns on either side of the seat for the search below, which needs
    // a strip where only text can lie.
    ASSERT_GT(drawn.width(), seat.width() + 20);
    int seatBottom = -1;
    // There is no early exit: the last inked row overwrites the earlier ones and remains.
    for (int y = 0; y < seat.height(); ++y) {
        for (int x = 0; x < seat.width(); ++x)
            seatBottom = seat.pixelColor(x, y).alpha() > 0 ? y : seatBottom;
    }
    // Left of the centred seat only the text draws.
    const int seatLeft = (drawn.width() - seat.width()) / 2;
    int textTop = -1;
    // The outer loop ends with the first inked row. One column next to the seat is left out, which
    // covers the rounding of the halved width.
    for (int y = 0; y < drawn.height() && textTop < 0; ++y) {
        for (int x = 0; x < seatLeft - 1; ++x)
            textTop = drawn.pixelColor(x, y).alpha() > 0 ? y : textTop;
    }
    ASSERT_GT(seatBottom, 0);
    ASSERT_GT(textTop, 0);
    // This leaves at least one empty row: with the seat ending at row 40, the text may start at
    // row 42 but not at 41.
    EXPECT_GT(textTop, seatBottom + 1);
}

// A meeting room has no such seat: its host's tile goes with its host.
TEST_F(VideoSourcesMgrTest, AMeetingRoomsHostLeavesNoPlaceholder) {
    const TMemberModelSharedPointer host = member("h", kMemberRoleHost, 1);
    member("s", kMemberRoleAttendee, 2);
    enter(1);
    // Somebody counts as on stage, the condition that keeps a placeholder in room type 5, so the
    // room type alone makes the difference.
    onStage.count = 1;
    fx.members->removeMember(host);
    EXPECT_EQ(order(), QStringList({"s"}));
}

TEST_F(VideoSourcesMgrTest, OnlyMainStreamsBindToAMembersTile) {
    member("u1", kMemberRoleAttendee, 1);
    member("u2", kMemberRoleAttendee, 1);
    // Without a main stream ID from the service, the stream of "u2" can be matched only through
    // the user part of its own ID.
    streams.shortened.insert("u2", QString());
    member("long", kMemberRoleAttendee, 1);
    member("longuser", kMemberRoleAttendee, 1);
    // This ID has "long" in the place of the user part but belongs to "longuser". The whole ID
    // must be compared before the user part is read, or the stream would land on the tile of
    // "long".
    streams.shortened.insert("longuser", "mac_main_long_0123456789abcdef");
    enter(1);
    struct Case {
        const char* streamId;
        const char* boundTo;  // empty: nobody
    };
    const Case cases[] = {
        {"mac_record_u1_r1", ""},
        {"mac_aux_u1_r1", ""},
        {"mac_main", ""},
        {"u1", ""},
        {"", ""},
        {"mac_main_nobody_r1", ""},
        {"mac_main_long_0123456789abcdef", "longuser"},
        {"mac_main_long_r1", "long"},
        {"mac_main_u1_r1", "u1"},
        // The service does not know u2's main stream: the ID's own user part.
        {"mac_main_u2_r1", "u2"},
    };
    for (const Case& c : cases) {
        // A new stream object per row, so a binding left from an earlier row cannot equal it.
        TStreamStatusSharedPointer stream(new TStreamStatus(c.streamId));
        emit streams.streamVideoPlaying(stream);
        // All four tiles are looked at, so a stream that lands on a wrong tile, or on two, is
        // noticed too.
        for (const char* id : {"u1", "u2", "long", "longuser"}) {
            auto* source = qobject_cast<KivoTovrinSourceModel*>(mgr.query(id).data());
            const bool bound = source->defaultStream() == stream;
            EXPECT_EQ(bound, QString(id) == c.boundTo) << c.streamId << " on " << id;
            if (bound) {
                EXPECT_TRUE(source->isPresented());
            }
        }
    }
}

TEST_F(VideoSourcesMgrTest, APlayingMainStreamIsBoundAndPresentedByTheCamera) {
    TStreamStatusSharedPointer stream(new TStreamStatus("mac_main_a_r1"));
    stream->setPlayingAudio(true);
    // The service knows the stream before the room is entered, and streamVideoPlaying is not
    // emitted in this test, so the binding has to come from the manager asking for the member's
    // stream.
    streams.mainStreams.insert("a", stream);
    const TMemberModelSharedPointer a = member("a", kMemberRoleAttendee, 1);
    enter(1);
    auto* source = qobject_cast<KivoTovrinSourceModel*>(mgr.query("a").data());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->defaultStream(), stream);
    EXPECT_TRUE(source->isPresented());
    // The microphone stays on, so the member keeps his tile and `source` still points to a living
    // object; only the picture is withdrawn.
    a->setCameraEnabled(false);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, a);
    EXPECT_FALSE(source->isPresented());
}

TEST_F(VideoSourcesMgrTest, TileActionsFollowTheMemberAndTheRights) {
    fx.grant({24});
    // Camera on and microphone off: the own marks checked below mirror these two values.
    const TMemberModelSharedPointer me = fx.members->addMember("me", true, false, true);
    me->setShareEnabled(true);
    const TMemberModelSharedPointer b = member("b", kMemberRoleAttendee, 1);
    enter(1);
    const auto own = mgr.query("me");
    const auto other = mgr.query("b");
    EXPECT_TRUE(own->action("camera")->isChecked());
    EXPECT_FALSE(own->action("mute")->isChecked());
    EXPECT_TRUE(own->action("permissions")->isChecked());
    EXPECT_TRUE(own->action("camera")->property("add_to_menu").toBool());
    EXPECT_TRUE(own->action("mute")->property("add_to_menu").toBool());
    EXPECT_TRUE(other->action("mute")->property("add_to_menu").toBool());
    // With the right granted above, another member's microphone is offered but not his camera.
    EXPECT_FALSE(other->action("camera")->property("add_to_menu").toBool());
    // The marks follow the member's switches.
    EXPECT_TRUE(other->action("mute")->isChecked());
    b->setMicrophoneEnabled(false);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, b);
    EXPECT_FALSE(other->action("mute")->isChecked());
    EXPECT_TRUE(other->action("camera")->isChecked());

    // A refused own camera change puts the mark back.
    own->action("camera")->trigger();
    // The camera was on, so the trigger asks for off. QAction has already flipped the mark by
    // then, and the refusal has to flip it back.
    EXPECT_EQ(selfAV.calls, QList<bool>({false}));
    EXPECT_TRUE(own->action("camera")->isChecked());
    // Once the request is accepted the flipped mark stays, although no member attribute has
    // changed yet.
    selfAV.accept = true;
    own->action("camera")->trigger();
    EXPECT_FALSE(own->action("camera")->isChecked());
}

TEST_F(VideoSourcesMgrTest, CameraErrorsAndRoomEvents) {
    fx.members->addMember("me", true, true, true);
    member("b", kMemberRoleAttendee, 1);
    enter(1);
    const auto own = mgr.query("me");
    emit devices.deviceError("microphone", 5);
    // An error of another device leaves the tile alone, even with a code that is not zero.
    EXPECT_EQ(own->sourceState(), KivoVideoSourceModel::kSourceStateInitial);
    emit devices.deviceError("camera", 1006003);
    EXPECT_EQ(own->sourceState(), KivoVideoSourceModel::kSourceStateError);
    EXPECT_EQ(own->backgroundIconName(), QLatin1String(Theme::Icon::kCameraError));
    // Code 0 reports recovery: the tile becomes normal, not initial as it was before the error,
    // and the error picture goes.
    emit devices.deviceError("camera", 0);
    EXPECT_EQ(own->sourceState(), KivoVideoSourceModel::kSourceStateNormal);
    EXPECT_TRUE(own->backgroundIconName().isEmpty());

    QSignalSpy changed(&mgr, &TVideoSourcesMgr::videoSourcesChanged);
    InRoomFixture::postRoomEvent(&mgr, 4004, 0, TInRoomEvent::kParamTemporaryDisconnect, true);
    // With the temporary flag both tiles stay; the same event without it drops them.
    EXPECT_EQ(mgr.videoSourceCount(), 2);
    InRoomFixture::postRoomEvent(&mgr, 4004, 0, TInRoomEvent::kParamTemporaryDisconnect, false);
    EXPECT_TRUE(mgr.isVideoSourcesEmpty());
    // Emptying the room is silent, unlike the removal of a single member's tile, which is
    // announced even before the list is ready.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(VideoSourcesMgrTest, StreamsAnnounceChangesOnlyForMainStreamsOfSources) {
    member("a", kMemberRoleAttendee, 1);
    enter(1);
    QSignalSpy changed(&mgr, &TVideoSourcesMgr::videoSourcesChanged);
    const TStreamInfo main{"a", "A", "mac_main_a_r1", {}, TStreamInfo::kStreamTypeMain};
    emit streams.streamAdded(main);
    EXPECT_EQ(changed.count(), 0);  // not ready yet
    mgr.onMemberServiceReady();
    // Drops whatever the ready report announced, so the counts below start at zero.
    changed.clear();
    emit streams.streamAdded(main);
    emit streams.streamAdded({"a", "A", "mac_aux_a_r1", {}, TStreamInfo::kStreamTypeAux});
    emit streams.streamAdded({"x", "X", "mac_main_x_r1", {}, TStreamInfo::kStreamTypeMain});
    // Of the three streams only the first counts: the second is an auxiliary one, and "x" has no
    // tile.
    EXPECT_EQ(changed.count(), 1);
    emit streams.pullAudioOnlyChanged(true);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(VideoSourcesMgrTest, TheOwnMainStreamKeepsTheMixedStreamInformed) {
    sorvel_test::FakeMixStreamService mix;
    fx.addService(QStringLiteral("Sorvel.ITMixStreamService"), &mix);
    const TMemberModelSharedPointer me = fx.members->addMember("me", true, false, true);
    const TMemberModelSharedPointer other = member("b", kMemberRoleAttendee, 1);
    TStreamStatusSharedPointer stream(new TStreamStatus("mac_main_me_r1"));
    stream->setPlayingAudio(true);
    streams.mainStreams.insert("me", stream);
    // Both members share one stream, so the other member would have something to report as well.
    // His silence below therefore comes from the check for the own member.
    streams.mainStreams.insert("b", stream);
    enter(5);

    using KIVO::STRATA::KivoPublishChannelAux;
    using KIVO::STRATA::KivoPublishChannelMain;
    emit streams.publishStateUpdated("s", KivoPublishChannelMain, KIVO::STRATA::KivoPublisherStatePublishRequesting);
    emit streams.publishStateUpdated("s", KivoPublishChannelMain, KIVO::STRATA::KivoPublisherStatePublishing);
    emit streams.publishStateUpdated("s", KivoPublishChannelMain, KIVO::STRATA::KivoPublisherStateNoPublish);
    emit streams.publishStateUpdated("s", KivoPublishChannelAux, KIVO::STRATA::KivoPublisherStatePublishing);
    // Requesting and publishing lead to the same "s 1 1", the end of publishing to "s 1 3". The
    // auxiliary channel adds nothing.
    EXPECT_EQ(mix.calls, QStringList({"s 1 1", "s 1 1", "s 1 3"}));
    mix.calls.clear();

    // Stream type 3 camera only, 1 both, 2 microphone only; nothing for
    // another member, for neither device, or for another attribute.
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, me);
    // "me" began with the camera on and the microphone off, which gave type 3. The microphone now
    // makes it 1, and the camera going off makes it 2.
    me->setMicrophoneEnabled(true);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, me);
    me->setCameraEnabled(false);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, me);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeSpeakerMute, me);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, other);
    me->setMicrophoneEnabled(false);
    emit streams.streamMemberBaseAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, me);
    EXPECT_EQ(mix.calls, QStringList({"mac_main_me_r1 3 2", "mac_main_me_r1 1 2", "mac_main_me_r1 2 2"}));
}

}  // namespace

#include "video_sources_mgr_test.moc"
