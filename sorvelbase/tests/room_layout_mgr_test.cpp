// The room layout manager over the room's synchronised layout: the user's
// pick, the room mode, two screens, the synchronisation switch and its
// requests, the notices of the real tooltip manager.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/status/it_room_layout_service.h"
#include "managers/in_room/logic/room_layout/t_room_layout_mgr.h"
#include "support/in_room_fixture.h"
#include "support/tooltip_recorder.h"

using sorvel::inroom::mgr::TRoomLayoutMgr;
using sorvel_test::InRoomFixture;

namespace {

// Stands in for the room's layout service. A push is recorded but not applied, so the state
// changes only through notify() or a direct assignment; a test that wants a push to take effect
// copies the recorded record into state itself.
class LayoutServiceDouble : public QObject, public ITRoomLayoutService {
    Q_OBJECT
    Q_INTERFACES(ITRoomLayoutService)

  public:
    // Keeps both callbacks with the record, so a test decides when a push is answered and how, and
    // can look at the manager while the answer is still open.
    struct Request {
        LayoutModeInfo record;
        SuccessCallBack ok;
        FailCallBack fail;
    };
    void updateLayoutMode(LayoutModeInfo mode,
                          const QPointer<QObject>&,
                          const SuccessCallBack& ok,
                          const FailCallBack& fail) override {
        requests.push_back({mode, ok, fail});
    }
    const LayoutModeInfo& layoutModeState() const override { return state; }
    // Plays a change from the room. The state is written before the signal, so a slot that reads
    // layoutModeState() finds the same values as in its argument. A changer or speaker left out is
    // set to 0, not kept from the call before.
    void notify(int mode, bool sync, qint64 changer = 0, qint64 speaker = 0) {
        state.layoutMode = mode;
        state.syncEnabled = sync;
        state.changerUserId = changer;
        state.speakerUserId = speaker;
        emit layoutModeStateChanged(state, true);
    }

    LayoutModeInfo state;
    std::vector<Request> requests;

  signals:
    void layoutModeStateChanged(const LayoutModeInfo& info, bool isChangedByRemote);
};

// Offers nothing but whether there are sources: the count follows the same flag, so the two
// answers cannot disagree, and the list stays empty even when the count is 1.
class VideoSourcesDouble : public QObject, public ITVideoSourcesMgr {
    Q_OBJECT
    Q_INTERFACES(ITVideoSourcesMgr)

  public:
    QList<QSharedPointer<KivoVideoSourceModel>> videoSources() const override { return {}; }
    bool isVideoSourcesEmpty() const override { return empty; }
    int videoSourceCount() const override { return empty ? 0 : 1; }
    QSharedPointer<KivoVideoSourceModel> query(const QString&) const override { return {}; }
    bool empty = true;
};

class RoomLayoutMgrTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { KivoCoreService::instance()->initRoomService(); }
    static void TearDownTestSuite() { KivoCoreService::instance()->uninitRoomService(); }

    // The order matters: the layout service is registered before the services are finished, the
    // manager is built after both, and the spies need the manager. Registering the enum's meta
    // type lets QSignalSpy store the signal's argument so that lastEmitted() can read it back.
    void SetUp() override {
        KivoWordings::translate();
        qRegisterMetaType<KivoGateway::Room::LayoutMode>();
        world = std::make_unique<InRoomFixture>();
        world->addService(QStringLiteral("Sorvel.ITRoomLayoutService"), &layouts);
        world->finishServices();
        tooltips = std::make_unique<sorvel_test::TooltipRecorder>();
        // Member 7 plays the local user and Bea, member 8, somebody else: notices name Bea when
        // she is the changer and stay away when 7 is.
        self = world->members->addMember("7", false, false, true);
        world->members->addMember("8", false, false)->setName("Bea");
        manager = std::make_unique<TRoomLayoutMgr>();
        emitted = std::make_unique<QSignalSpy>(manager.get(), &TRoomLayoutMgr::layoutModeChanged);
        syncing =
            std::make_unique<QSignalSpy>(manager.get(), &TRoomLayoutMgr::remoteSyncingStateChanged);
    }
    // Takes things down against the order of building: the spies go before the manager they watch,
    // and the manager before the tooltips and the world it works with. The layout double is a
    // plain member and outlives them all.
    void TearDown() override {
        emitted.reset();
        syncing.reset();
        manager.reset();
        tooltips.reset();
        world.reset();
    }

    void enter() { InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult); }
    // Gives -1 when nothing was emitted, since 0 is a value the manager itself uses. It can differ
    // from current(): after leaving a room current() is 0 while the last emitted layout stays what
    // it was.
    int lastEmitted() const {
        return emitted->isEmpty() ? -1
                                  : emitted->last().at(0).value<KivoGateway::Room::LayoutMode>();
    }
    int current() const { return manager->currentLayoutMode(); }
    // Also false when nothing was announced at all, so a test that wants to prove an announcement
    // has to check the spy's count as well.
    bool lastSyncing() const { return !syncing->isEmpty() && syncing->last().at(0).toBool(); }

    LayoutServiceDouble layouts;
    std::unique_ptr<InRoomFixture> world;
    // take() hands over the notices since the take before it, so each expectation covers just the
    // steps in between.
    std::unique_ptr<sorvel_test::TooltipRecorder> tooltips;
    TMemberModelSharedPointer self;
    std::unique_ptr<TRoomLayoutMgr> manager;
    std::unique_ptr<QSignalSpy> emitted;
    std::unique_ptr<QSignalSpy> syncing;
};

// Layouts 1 and 2 belong to video mode, 3 to 5 to share mode, and the manager remembers the last
// one of each group. Here 5 is picked in share mode and 2 in video mode, so going back and forth
// gives 5, then 2, with no further pick.
TEST_F(RoomLayoutMgrTest, RoomModeChoosesTheGroupAndTheUsersPickHoldsInIt) {
    enter();
    EXPECT_EQ(lastEmitted(), 1) << "video mode";
    EXPECT_EQ(current(), 1);
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_EQ(lastEmitted(), 3) << "share mode";
    EXPECT_EQ(current(), 3);

    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutDataOnly);
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutSpeech);
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_EQ(lastEmitted(), 5) << "the last share layout";
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_EQ(lastEmitted(), 2) << "the last video layout";
    EXPECT_EQ(current(), 2);

    // Two screens show the last video layout whatever the room mode.
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    // In share mode one screen would show 5, the last share layout; with two screens it becomes 2,
    // the last video layout.
    manager->setMultiScreenMode(true);
    EXPECT_EQ(lastEmitted(), 2);
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_EQ(lastEmitted(), 2);
    EXPECT_TRUE(layouts.requests.empty()) << "nothing is pushed without synchronising";
}

// With two screens a synchronised layout is reduced to 1 or 2: 3 and 5 become 1, 4 becomes 2.
// Values outside 1 to 5, such as 0 and 6, give 0.
TEST_F(RoomLayoutMgrTest, TwoScreensMapTheSynchronisedLayout) {
    EXPECT_EQ(TRoomLayoutMgr::multiScreenLayout(0), 0);
    EXPECT_EQ(TRoomLayoutMgr::multiScreenLayout(6), 0);
    enter();
    manager->setMultiScreenMode(true);
    // Indexed by the layout's number, so the entry at 0 is a filler the loop does not read;
    // shown[4] is 2.
    const int shown[] = {0, 1, 2, 1, 2, 1};
    for (int mode = 1; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        layouts.notify(mode, true, 8, 7);
        EXPECT_EQ(lastEmitted(), shown[mode]);
        EXPECT_EQ(current(), shown[mode]);
        EXPECT_EQ(TRoomLayoutMgr::multiScreenLayout(mode), shown[mode]);
    }
    // Recomputed on two screens: share mode shows the last video layout,
    // video mode the mapped synchronised one.
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    // No pick was made in this test: the 2 was remembered from the synchronised layouts, and the 5
    // that came last, shown as 1, did not replace it.
    EXPECT_EQ(lastEmitted(), 2);
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_EQ(lastEmitted(), 1);
    manager->setMultiScreenMode(false);
    // On one screen the layout passes unchanged: 4 stays 4, where two screens made it 2.
    layouts.notify(4, true, 8, 7);
    EXPECT_EQ(lastEmitted(), 4);
    EXPECT_EQ(current(), 4);
}

TEST_F(RoomLayoutMgrTest, ASynchronisedLayoutIsShownAtOnceAndKeptWhileItFitsTheRoomMode) {
    enter();
    layouts.notify(3, true, 8);
    EXPECT_EQ(lastEmitted(), 3) << "applied in video mode too";
    EXPECT_TRUE(lastSyncing());
    EXPECT_EQ(tooltips->take(), QStringList(KivoWordings::m_sync_layout_start_recv_p.arg("Bea")));
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_EQ(lastEmitted(), 3);
    // Layout 3 is still synchronised, but a change of room mode computes the layout anew, and in
    // video mode that falls back to the last video layout, 1.
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_EQ(lastEmitted(), 1) << "a share layout does not fit video mode";

    // The same flag and changer again: no notice, no announcement.
    const int announcements = syncing->count();
    layouts.notify(2, true, 8, 8);
    EXPECT_EQ(syncing->count(), announcements);
    EXPECT_TRUE(tooltips->take().isEmpty());
    EXPECT_EQ(lastEmitted(), 2);
    EXPECT_EQ(manager->localSpeakerId(), "8") << "a speaker layout carries its speaker";

    // Synchronisation ends: the field follows the emitted layout.
    layouts.notify(2, false, 8);
    EXPECT_EQ(lastEmitted(), 2);
    EXPECT_EQ(tooltips->take(), QStringList(KivoWordings::m_sync_layout_cancel_recv_p.arg("Bea")));
    layouts.notify(3, true, 7);
    EXPECT_TRUE(tooltips->take().isEmpty()) << "the changer's own client shows nothing";
    // Bea ends what member 7 began, so the notice names her. The room is in video mode, where 3
    // does not fit, and the last video layout, 2, comes back.
    layouts.notify(3, false, 8);
    EXPECT_EQ(tooltips->take(), QStringList(KivoWordings::m_sync_layout_cancel_recv_p.arg("Bea")));
    EXPECT_FALSE(lastSyncing());
    EXPECT_EQ(lastEmitted(), 2);
    EXPECT_EQ(current(), 2);
}

TEST_F(RoomLayoutMgrTest, SwitchingSynchronisationOnAndItsAnswers) {
    world->grant({17});
    enter();
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutGallery);
    manager->setSyncingStateToRemote(true);
    // The new value is announced at once, while the request is still unanswered; the notice about
    // the start waits for the success callback.
    EXPECT_TRUE(lastSyncing());
    ASSERT_EQ(layouts.requests.size(), 1u);
    EXPECT_EQ(layouts.requests[0].record, (LayoutModeInfo{1, 0, true, 0}));
    layouts.requests[0].ok();
    EXPECT_EQ(tooltips->take(), QStringList(KivoWordings::m_sync_layout_start_send));

    // While synchronising, the user's pick is pushed.
    layouts.state = layouts.requests[0].record;
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutSpeech);
    ASSERT_EQ(layouts.requests.size(), 2u);
    EXPECT_EQ(layouts.requests[1].record.layoutMode, 2);

    // A failed switch reverts and announces the reverted value.
    syncing->clear();
    manager->setSyncingStateToRemote(false);
    ASSERT_EQ(layouts.requests.size(), 3u);
    layouts.requests[2].fail(-1);
    EXPECT_EQ(tooltips->take(), QStringList(KivoWordings::m_sync_layout_cancel_failed));
    // The spy was cleared before the switch, so these two are the switch itself, false, and its
    // taking back after the failure, true.
    ASSERT_EQ(syncing->count(), 2);
    EXPECT_FALSE(syncing->at(0).at(0).toBool());
    EXPECT_TRUE(syncing->at(1).at(0).toBool());

    // The same state as the room's sends nothing and succeeds.
    layouts.state = LayoutModeInfo{2, 0, false, 0};
    manager->setSyncingStateToRemote(false);
    EXPECT_EQ(layouts.requests.size(), 3u);
    // The failure above had left the manager synchronising, so the false seen here had to be
    // announced although no request went out.
    EXPECT_FALSE(lastSyncing());
}

TEST_F(RoomLayoutMgrTest, SynchronisationCannotStartOnTwoScreensOrWhileSharingTheOwnScreen) {
    world->grant({17});
    enter();
    manager->setMultiScreenMode(true);
    manager->setSyncingStateToRemote(true);
    // The refused start still leaves an announcement of false, so whoever shows the switch learns
    // that it did not go on. The count is needed because lastSyncing() alone would be false
    // without one.
    EXPECT_EQ(syncing->count(), 1);
    EXPECT_FALSE(lastSyncing());
    manager->setMultiScreenMode(false);

    // Sharing the own screen shows layout 6, which is in neither group; when the share stops, the
    // video layout 1 returns.
    manager->onScreenSharingStateChanged(true, true);
    EXPECT_EQ(lastEmitted(), 6);
    manager->setSyncingStateToRemote(true);
    EXPECT_EQ(syncing->count(), 2);
    EXPECT_FALSE(lastSyncing());
    EXPECT_TRUE(layouts.requests.empty());

    manager->onScreenSharingStateChanged(false, false);
    EXPECT_EQ(lastEmitted(), 1);
}

TEST_F(RoomLayoutMgrTest, EmbedWithoutPicturesWarns) {
    enter();
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutEmbed);
    EXPECT_EQ(tooltips->take(), QStringList(KivoWordings::m_sync_layout_embed_no_picture))
        << "no video sources manager counts as no source";
    VideoSourcesDouble sources;
    // Registered after the manager was built and had entered the room, so the manager must look
    // the sources up at the time of the pick and not keep an earlier result.
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("Sorvel.ITVideoSourcesMgr"), &sources);
    // Picking the layout that is already set is not skipped: the warning comes again.
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutEmbed);
    EXPECT_EQ(tooltips->take().size(), 1);
    sources.empty = false;
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutEmbed);
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutSpeech);
    EXPECT_TRUE(tooltips->take().isEmpty());
    EXPECT_EQ(lastEmitted(), 2);
}

TEST_F(RoomLayoutMgrTest, MemberChoicesAndTheSpeakerPush) {
    QSignalSpy speakers(manager.get(), &TRoomLayoutMgr::localSpeakerIdChanged);
    QSignalSpy seeOnly(manager.get(), &TRoomLayoutMgr::seeHimOnlyUserIdChanged);
    manager->setSeeHimOnlyId("8");
    manager->setSeeHimOnlyId("8");
    EXPECT_EQ(seeOnly.count(), 1);
    EXPECT_EQ(manager->seeHimOnlyId(), "8");

    world->grant({17});
    enter();
    // Set without a signal: whether a new speaker is pushed follows from the state the service
    // holds at the time of the call.
    layouts.state = LayoutModeInfo{4, 7, true, 7};
    manager->setLocalSpeakerId("8");
    manager->setLocalSpeakerId("8");
    EXPECT_EQ(speakers.count(), 1);
    ASSERT_EQ(layouts.requests.size(), 1u);
    // The push takes the room's record and replaces the speaker alone, the second value: 7 becomes
    // 8, while layout 4, the flag and the changer 7 stay.
    EXPECT_EQ(layouts.requests[0].record, (LayoutModeInfo{4, 8, true, 7}));

    manager->setLocalSpeakerId("99");  // not a member
    manager->setLocalSpeakerId("7");   // the room's speaker already
    EXPECT_EQ(layouts.requests.size(), 1u);
    // The local speaker changed three times, to 8, 99 and 7. A speaker that is not pushed to the
    // room is still taken over locally and announced.
    EXPECT_EQ(speakers.count(), 3);
}

TEST_F(RoomLayoutMgrTest, LeavingResetsTheLayouts) {
    // Set before entering, so the manager finds share mode on its way in and the pick of layout 4
    // below counts for the share group.
    world->roomStatus->mode = ITRoomStatusService::kRoomModeShare;
    enter();
    manager->setLayoutModeByUser(KivoGateway::Room::kLayoutEmbed);
    EXPECT_EQ(current(), 4);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    EXPECT_EQ(current(), 0);
    layouts.notify(2, true, 8);
    EXPECT_EQ(lastEmitted(), 4) << "disconnected";
    enter();
    // The change sent while outside was not followed, but the service kept it, and entering reads
    // the synchronised 2 from there.
    EXPECT_EQ(current(), 2);
    layouts.notify(2, false, 8);
    // Without the reset on leaving, the end of synchronisation would bring back 4, the pick from
    // the first stay.
    EXPECT_EQ(lastEmitted(), 3) << "the last share layout is back to 3";
}

}  // namespace

#include "room_layout_mgr_test.moc"
