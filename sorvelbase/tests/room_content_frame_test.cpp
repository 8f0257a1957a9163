// The content frame manager: made by class name, hands out the video and
// sharing pages and keeps the video page on the layout manager's mode.
#include <gtest/gtest.h>

#include <memory>

#include "common/context/context_engine.h"
#include "common/ioc/ioc_container.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "managers/in_room/ui/content_frame/t_room_content_frame_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_normal_sharing_ui_mgr.h"
#include "ui/in_room/normal_sharing/t_normal_sharing_page.h"
#include "support/in_room_fixture.h"
#include "support/room_frame_widgets.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::inroom::mgr::TRoomContentFrameUIMgr;
using sorvel_test::FakeNormalSharingUIMgr;
using sorvel_test::InRoomFixture;
using sorvel_test::RoomFrameNeighbours;

class FakeLayoutMgr : public QObject, public ITRoomLayoutMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomLayoutMgr)

  public:
    KivoGateway::Room::LayoutMode currentLayoutMode() const override { return mode; }
    void setMultiScreenMode(bool) override {}
    void setLayoutModeByUser(const KivoGateway::Room::LayoutMode&) override {}
    void setSyncingStateToRemote(bool) override {}
    void setSeeHimOnlyId(const QString&) override {}
    QString seeHimOnlyId() const override { return QString(); }
    void setLocalSpeakerId(const QString&) override {}
    QString localSpeakerId() const override { return QString(); }
    KivoGateway::Room::LayoutMode mode = KivoGateway::Room::kLayoutSpeech;

  signals:
    void layoutModeChanged(const KivoGateway::Room::LayoutMode& mode);
};

TApplicationContext* meeting() {
    return TContextEngine::context(TContextEngine::kContextTypeInMeeting);
}

class RoomContentFrameTest : public ::testing::Test {
  protected:
    // Made the way the in-room module makes it: by class name, no parent.
    void make(bool withLayout) {
        if (withLayout)
            meeting()->addInterface("sorvl.ITRoomLayoutMgr", &layout);
        meeting()->addInterface("Sorvel.ITNormalSharingUIMgr", &sharing);
        TIocContainer ioc(QHash<QString, QString>{
            {"Sorvel.ITRoomContentFrameUIMgr", "sorvel::inroom::mgr::TRoomContentFrameUIMgr"}});
        manager.reset(qobject_cast<TRoomContentFrameUIMgr*>(
            ioc.getBean("Sorvel.ITRoomContentFrameUIMgr", nullptr)));
        ASSERT_NE(manager, nullptr);
        meeting()->markModuleAddInterfacesFinished();
    }
    QList<int> modesOf(int page) const { return neighbours.pureVideoPages.at(page)->modes; }

    InRoomFixture world;
    RoomFrameNeighbours neighbours;
    FakeLayoutMgr layout;
    FakeNormalSharingUIMgr sharing;
    std::unique_ptr<TRoomContentFrameUIMgr> manager;
};

TEST_F(RoomContentFrameTest, VideoPageIsMadeOnceAndFollowsTheLayoutManager) {
    make(true);
    emit layout.layoutModeChanged(KivoGateway::Room::kLayoutGallery);
    EXPECT_TRUE(neighbours.pureVideoPages.isEmpty()) << "no request yet: no page";

    QWidget* page = manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo), page);
    ASSERT_EQ(neighbours.pureVideoPages.size(), 1);
    EXPECT_EQ(modesOf(0), QList<int>({KivoGateway::Room::kLayoutSpeech}));
    emit layout.layoutModeChanged(KivoGateway::Room::kLayoutGallery);
    EXPECT_EQ(modesOf(0).last(), int(KivoGateway::Room::kLayoutGallery));

    delete page;
    layout.mode = KivoGateway::Room::kLayoutSideBySide;
    QWidget* again = manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo);
    ASSERT_EQ(neighbours.pureVideoPages.size(), 2);
    EXPECT_EQ(modesOf(1), QList<int>({KivoGateway::Room::kLayoutSideBySide}));
    delete again;
}

TEST_F(RoomContentFrameTest, RoomModeReappliesTheLayoutOnlyForVideoAfterASuccessfulEnter) {
    make(true);
    std::unique_ptr<QWidget> page(
        manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo));
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, 5);
    emit world.roomStatus->roomModeChanged(ITRoomStatusService::kRoomModeVideo, false);
    EXPECT_EQ(modesOf(0).size(), 1) << "a failed enter connects nothing";

    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, 0);
    layout.mode = KivoGateway::Room::kLayoutEmbed;
    emit world.roomStatus->roomModeChanged(ITRoomStatusService::kRoomModeShare, false);
    EXPECT_EQ(modesOf(0).size(), 1);
    emit world.roomStatus->roomModeChanged(ITRoomStatusService::kRoomModeVideo, true);
    EXPECT_EQ(modesOf(0),
              QList<int>({KivoGateway::Room::kLayoutSpeech, KivoGateway::Room::kLayoutEmbed}));
}

TEST_F(RoomContentFrameTest, OtherTypesGiveTheSharingPage) {
    make(false);
    QWidget shared;
    sharing.view = &shared;
    EXPECT_EQ(manager->getView(ITRoomContentFrameUIMgr::RoomContentFrameType(7)), &shared);
    EXPECT_EQ(manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameSharing), &shared);
    EXPECT_EQ(sharing.viewsCreated, 1);

    std::unique_ptr<QWidget> page(
        manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(modesOf(0).isEmpty()) << "no layout manager: no mode";
}

TEST_F(RoomContentFrameTest, TheRealSharingManagerGivesTheSharingPageOnce) {
    make(false);
    sorvel::inroom::mgr::TNormalSharingUIMgr real;
    meeting()->removeInterface("Sorvel.ITNormalSharingUIMgr");
    meeting()->addInterface("Sorvel.ITNormalSharingUIMgr", &real);
    std::unique_ptr<QWidget> page(
        manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameSharing));
    auto* sharingPage = qobject_cast<sorvel::inroom::ui::TNormalSharingPage*>(page.get());
    ASSERT_NE(sharingPage, nullptr);
    EXPECT_EQ(real.getView(), sharingPage);
    EXPECT_EQ(manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameSharing), sharingPage);
    EXPECT_EQ(sharingPage->currentViewIndex(), -1) << "no content page without their managers";
}

TEST_F(RoomContentFrameTest, WithoutTheComponentThereIsNoPage) {
    installed_neighbours::uninstall(&neighbours);
    make(false);
    EXPECT_EQ(manager->getView(ITRoomContentFrameUIMgr::kRoomContentFrameVideo), nullptr);
    installed_neighbours::install(&neighbours);
}

}  // namespace

#include "room_content_frame_test.moc"
