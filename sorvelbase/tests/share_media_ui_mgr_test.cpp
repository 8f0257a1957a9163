// The media sharing page's manager over the real media share manager (engine
// stand-in, in-room doubles) and the real page offscreen: the page's life,
// who gets the player's controls, and a watcher's page following the
// sharer's state and position as the room's side information brings them.
#include <gtest/gtest.h>

#include <limits>

#include <QAction>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSlider>

#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_share_media_ui_mgr.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "support/english_wordings.h"
#include "support/media_share_world.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

using sorvel::inroom::mgr::TShareMediaMgr;
using sorvel::inroom::mgr::TShareMediaUIMgr;
using sorvel::inroom::ui::TSharingMediaPage;
using sorvel_test::InRoomFixture;

namespace {

class ShareMediaUIMgrTest : public sorvel_test::MediaShareWorld {
  protected:
    void SetUp() override {
        MediaShareWorld::SetUp();
        KivoWordings::translate();
        media.reset(new TShareMediaMgr);
        InRoomFixture::postRoomEvent(media.get(), TInRoomEvent::kEnterRoomResult);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITShareMediaMgr"), media.get());
        ui.reset(new TShareMediaUIMgr);
    }
    void TearDown() override {
        delete ui->getView();
        ui.reset();
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->removeInterface(QStringLiteral("Sorvel.ITShareMediaMgr"));
        media.reset();
        kivo_testing::drainEvents();
        MediaShareWorld::TearDown();
    }

    TSharingMediaPage* page() const { return qobject_cast<TSharingMediaPage*>(ui->getView()); }
    // The share made current in the media share manager, then in the page.
    void show(const TShareModelSharedPointer& share) {
        shares.shares = {share};
        shareMgr.current = share;
        ASSERT_TRUE(media->update(share));
        ui->update();
    }
    QAction* playerAction(ITShareMediaMgr::ActionType type) const {
        return media->getPlayerAction(type);
    }
    // What the sharer's machine sends its room, as another member receives it.
    static void sharerSends(const QString& streamId, int state, qint64 seconds) {
        const QString sync =
            QStringLiteral("{\"data\":{\"shareMedia\":{\"video_play_ratio\":%1,\"video_play_state\":%2}}}")
                .arg(seconds)
                .arg(state);
        const QJsonObject data{{"stream_id", streamId}, {"seiData", sync}};
        emit KivoGatewayManager::instance()->notify(
            KivoGateway::kNotifyStrataReceiveSei,
            QString::fromUtf8(QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact)));
    }
    QFrame* pauseTip() const { return page()->findChild<QFrame*>(QStringLiteral("pause_container")); }
    QSlider* thinLine() const {
        for (QSlider* slider : page()->findChildren<QSlider*>(QString(), Qt::FindDirectChildrenOnly))
            if (slider->property("simplified").toString() == QLatin1String("true"))
                return slider;
        return nullptr;
    }

    sorvel_test::EnglishWordings english;
    std::unique_ptr<TShareMediaMgr> media;
    std::unique_ptr<TShareMediaUIMgr> ui;
};

TEST_F(ShareMediaUIMgrTest, OnePageUntilItClosesThenANewOneWithTheCurrentSource) {
    ui->update();
    ui->setWatermark(QStringLiteral("mark"));
    ui->enableOperate(true);
    ui->syncVideoPlayState(TShareModel::kVideoPlayStatePaused);
    ui->setProgressMaxValue(10);
    ui->setProgressSliderValue(5);
    EXPECT_EQ(ui->getView(), nullptr);

    QWidget* view = ui->createView();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(ui->createView(), view);
    EXPECT_EQ(page()->attachedSource(), nullptr) << "no media share yet";
    EXPECT_EQ(page()->watermark(), nullptr);
    ui->setWatermark(QStringLiteral("mark"));

    // A closed page deletes itself and is forgotten.
    show(mediaShare("m1", "u2"));
    ASSERT_NE(media->videoSource(), nullptr);
    EXPECT_EQ(page()->attachedSource(), media->videoSource()) << "taken at the update";
    QPointer<QWidget> closed = view;
    view->show();
    view->close();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return closed.isNull(); }));
    EXPECT_EQ(ui->getView(), nullptr);
    ui->update();

    room->entrance->config.watermarkEnabled = true;
    ASSERT_NE(ui->createView(), nullptr);
    EXPECT_EQ(page()->attachedSource(), media->videoSource());
    ASSERT_NE(media->videoSource(), nullptr);
    ASSERT_NE(page()->watermark(), nullptr);
    ui->setWatermark(QStringLiteral("mark"));
    EXPECT_EQ(page()->watermark()->text(), QStringLiteral("mark"));
}

// The share's creator operates the player through the manager's four
// actions; anyone else, or a user the member list does not know, watches.
TEST_F(ShareMediaUIMgrTest, OnlyTheCreatorGetsThePlayersControls) {
    ui->createView();
    show(mediaShare("m1", "me"));
    EXPECT_TRUE(page()->isOperable());
    ASSERT_NE(playerAction(ITShareMediaMgr::kActionPlay), nullptr);
    EXPECT_EQ(page()->playAction(), playerAction(ITShareMediaMgr::kActionPlay));
    // The seek slider writes the manager's progress action, in ms.
    playerAction(ITShareMediaMgr::kActionLength)->setData(600u);
    QSlider* seek = page()->findChild<QFrame*>(QStringLiteral("footer_view"))->findChild<QSlider*>();
    ASSERT_NE(seek, nullptr);
    EXPECT_EQ(seek->maximum(), 600);
    playerAction(ITShareMediaMgr::kActionProgress)->setData(42000);
    EXPECT_EQ(seek->value(), 42);
    QSlider* volume = page()->findChild<QFrame*>(QStringLiteral("banner_view"))->findChild<QSlider*>();
    ASSERT_NE(volume, nullptr);
    playerAction(ITShareMediaMgr::kActionVolume)->setData(30);
    EXPECT_EQ(volume->value(), 30);
    // The sharer waits for nobody: no text under its play button.
    EXPECT_EQ(page()->backgroundText(), QString());

    // A watcher waits for the sharer by nickname, or by the source's name
    // for a sharer the member list does not know.
    show(mediaShare("m2", "u2"));
    const auto& source = media->videoSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(page()->backgroundText(), KivoWordings::m_media_waiting_text_p.arg(source->name()));
    room->members->addMember(QStringLiteral("u2"), false, false)->setName(QStringLiteral("Ada"));
    ui->update();
    EXPECT_EQ(page()->backgroundText(), KivoWordings::m_media_waiting_text_p.arg("Ada"));
    EXPECT_FALSE(page()->isOperable());
    EXPECT_EQ(page()->playAction(), nullptr);
    // The sharer's actions no longer reach the watcher's page.
    playerAction(ITShareMediaMgr::kActionProgress)->setData(90000);
    playerAction(ITShareMediaMgr::kActionVolume)->setData(70);
    EXPECT_EQ(seek->value(), 42);
    EXPECT_EQ(volume->value(), 30);

    room->members->member.reset();
    show(mediaShare("m3", "me"));
    EXPECT_FALSE(page()->isOperable());
    EXPECT_EQ(page()->playAction(), nullptr);
}

TEST_F(ShareMediaUIMgrTest, AWatcherFollowsTheSharersStateAndPosition) {
    InRoomFixture::postRoomEvent(ui.get(), TInRoomEvent::kEnterRoomResult);
    // Entering again adds no second connection.
    InRoomFixture::postRoomEvent(ui.get(), TInRoomEvent::kEnterRoomResult);
    ui->createView()->resize(800, 450);
    page()->show();
    show(mediaShare("m2", "u2", false, TShareModel::kVideoPlayStatePlaying));
    ui->setProgressMaxValue(600);
    ASSERT_NE(thinLine(), nullptr);
    ASSERT_NE(pauseTip(), nullptr);

    const struct {
        int state;
        qint64 seconds;
        bool pauseTip;
        int line;
    } steps[] = {{3, 12, true, 12}, {2, 13, false, 13}, {1, 20, true, 20}, {2, 900, false, 600}};
    for (const auto& step : steps) {
        sharerSends(QStringLiteral("u2_media_0"), step.state, step.seconds);
        EXPECT_EQ(pauseTip()->isVisible(), step.pauseTip) << step.state;
        EXPECT_EQ(thinLine()->value(), step.line) << step.seconds;
    }
    // Another stream's information is not the sharer's.
    sharerSends(QStringLiteral("u3_media_0"), 3, 30);
    EXPECT_FALSE(pauseTip()->isVisible());
    EXPECT_EQ(thinLine()->value(), 600);

    // Values past the page's int slider read as its end, not as a wrapped number.
    ui->setProgressSliderValue(std::numeric_limits<quint64>::max());
    EXPECT_EQ(thinLine()->value(), 600);
    ui->setProgressSliderValue(quint64(1) << 32);
    EXPECT_EQ(thinLine()->value(), 600);
    ui->setProgressSliderValue(7);
    EXPECT_EQ(thinLine()->value(), 7);
}

TEST_F(ShareMediaUIMgrTest, AFailedEnteringLeavesThePageDeafToTheSharer) {
    InRoomFixture::postRoomEvent(ui.get(), TInRoomEvent::kEnterRoomResult, -1);
    ui->createView()->show();
    show(mediaShare("m2", "u2", false, TShareModel::kVideoPlayStatePlaying));
    ui->setProgressMaxValue(600);
    ui->syncVideoPlayState(TShareModel::kVideoPlayStatePlaying);
    sharerSends(QStringLiteral("u2_media_0"), 3, 12);
    EXPECT_EQ(media->getShareModel()->getVideoPlayState(), TShareModel::kVideoPlayStatePaused)
        << "the media share manager heard it";
    EXPECT_FALSE(pauseTip()->isVisible());
    EXPECT_EQ(thinLine()->value(), 0);
}

}  // namespace
