// The auxiliary-camera page manager on real widgets offscreen, over the
// in-room doubles, the camera share manager double and the share manager
// double: the page's life and disposal, the zoom it forwards, what the
// sharer and the others see (grab), the waiting text and the watermark.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTranslator>

#include "support/kept_shots.h"
#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/normal_sharing/t_auxiliary_camera_ui_mgr.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "support/auxiliary_camera_double.h"
#include "support/courseware_doubles.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/sharing_sources.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"
#include "ui/in_room/normal_sharing/t_sharing_video_page.h"

using namespace sorvel_test;
using sorvel::inroom::mgr::TAuxiliaryCameraUIMgr;
using sorvel::inroom::ui::TScreenShareZoomAbilityPage;
using sorvel::inroom::ui::TSharingVideoPage;

namespace {

// QColor::rgb() gives an opaque value, which can be compared directly with the pixels collected
// from a grabbed image.
const QRgb kBackground = QColor(QStringLiteral("#1f2022")).rgb();

// The in-room doubles come in as a base class, so they exist before the constructor below
// registers further doubles and builds the manager. The manager starts without a page; a test
// calls createView() or shownPlayer() first.
class AuxiliaryCameraUIMgrTest : public ::testing::Test, public InRoomFixture {
  protected:
    AuxiliaryCameraUIMgrTest() {
        TApplicationContext* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface(QStringLiteral("Sorvel.ITAuxiliaryCameraMgr"), &camera);
        meeting->addInterface(QStringLiteral("Sorvel.ITShareMgr"), &shares);
        members->addMember(QStringLiteral("me"), false, false, true);
        manager = std::make_unique<TAuxiliaryCameraUIMgr>();
    }
    // The page is deleted at a later turn of the event loop, not with the manager. The events are
    // drained here so that this happens while the doubles still exist.
    ~AuxiliaryCameraUIMgrTest() override {
        manager.reset();
        kivo_testing::drainEvents();
    }

    TScreenShareZoomAbilityPage* page() const {
        return qobject_cast<TScreenShareZoomAbilityPage*>(manager->getView());
    }
    // Does not check for a page, so it may be called only after createView().
    KivoVideoSourcePlayer* player() const { return page()->getVideoWindow()->videoPlayer(); }
    QLabel* waitingLabel() const { return qobject_cast<QLabel*>(player()->backgroundView()); }
    // The room's current share of `kind` by `creator`, with a red camera picture.
    void share(ShareContentType kind, const QString& creator) {
        // Changes the doubles only; the manager takes the new share and source over at its next
        // update(). Each call makes a new source.
        shares.current = makeShare(kind);
        shares.current->setCreatorID(creator);
        camera.source = makeSharingSource(QStringLiteral("Ann"));
        presentRedFrame(camera.source);
    }
    // The page shown at 640 x 360 once the current share is taken over.
    QImage shownPlayer() {
        // createView() returns the existing page if there is one, so repeated calls work on the
        // same widget. Queued work is run before the grab, as the picture would otherwise be taken
        // before the update has taken effect.
        manager->createView()->resize(640, 360);
        manager->getView()->show();
        manager->update();
        EXPECT_TRUE(kivo_testing::drainQueued());
        return player()->grab().toImage();
    }

    EnglishWordings english;
    FakeAuxiliaryCameraMgr camera;
    FakeShareMgr shares;
    std::unique_ptr<TAuxiliaryCameraUIMgr> manager;
};

TEST_F(AuxiliaryCameraUIMgrTest, WithoutAPageEveryOperationIsANoOp) {
    QSignalSpy spy(manager.get(), &TAuxiliaryCameraUIMgr::viewScaleFactorChanged);
    share(kShareContentAuxiliaryCamera, QStringLiteral("me"));
    manager->update();
    manager->setWatermark(QStringLiteral("mark"));
    manager->setScaleFactor(2.0);
    EXPECT_EQ(manager->getView(), nullptr);
    // The factor set without a page is not stored for later: the manager still reports 1.0.
    EXPECT_DOUBLE_EQ(manager->scaleFactor(), 1.0);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(AuxiliaryCameraUIMgrTest, OnePageForwardingTheZoomWithinItsRange) {
    QSignalSpy spy(manager.get(), &TAuxiliaryCameraUIMgr::viewScaleFactorChanged);
    QWidget* view = manager->createView();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(manager->createView(), view);
    // The spy was set up before the page, so it sees the 1.0 announced on creation. The second
    // createView() adds no signal because it makes no page.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1.0);
    EXPECT_EQ(page()->getVideoWindow()->property("type").toString(), QStringLiteral("screen_sharing"));
    EXPECT_EQ(player()->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFit);

    manager->setScaleFactor(2.0);
    // 4.0 is out of range and must leave no trace: the signals stay at two, 1.0 and 2.0, and the
    // factor remains 2.0.
    manager->setScaleFactor(4.0);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(manager->scaleFactor(), 2.0);

    // The page is deleted behind the manager's back. It has to notice this and fall back to no
    // view and a factor of 1.0 instead of using a dangling pointer.
    delete view;
    EXPECT_EQ(manager->getView(), nullptr);
    EXPECT_DOUBLE_EQ(manager->scaleFactor(), 1.0);
}

// The camera's sharer sees only the background, as does a member whose own
// share of another kind is current; everyone else sees the camera.
TEST_F(AuxiliaryCameraUIMgrTest, TheOwnCurrentSharePaintsOnlyTheBackground) {
    const struct {
        ShareContentType kind;
        const char* creator;
        bool rendered;
    } cases[] = {{kShareContentAuxiliaryCamera, "me", false},
                 {kShareContentWhiteboard, "me", false},
                 {kShareContentAuxiliaryCamera, "other", true},
                 {kShareContentAuxiliaryCamera, "", true}};
    for (const auto& c : cases) {
        share(c.kind, QString::fromLatin1(c.creator));
        const QImage shown = shownPlayer();
        // The source is attached in every case, also for the sharer; just the painting is switched
        // off.
        EXPECT_EQ(player()->attachedSource(), camera.source);
        EXPECT_EQ(player()->isRenderEnabled(), c.rendered) << c.kind << c.creator;
        EXPECT_EQ(coloursOf(shown).contains(QColor(Qt::red).rgb()), c.rendered) << c.kind << c.creator;
        if (!c.rendered) {
            // An exact set rather than "no red": any other colour, such as waiting text, would
            // fail too.
            EXPECT_EQ(coloursOf(shown), QSet<QRgb>{kBackground}) << c.kind;
        }
        // The next case starts on a new page, so a render switch left over from this one cannot
        // influence it.
        delete manager->getView();
    }
    // No current share, or no member list: rendering stays on.
    share(kShareContentAuxiliaryCamera, QStringLiteral("me"));
    // Taken away after share() has set the camera source, so there is a picture to render but no
    // creator to compare with the local member.
    shares.current.reset();
    shownPlayer();
    EXPECT_TRUE(player()->isRenderEnabled());
    share(kShareContentAuxiliaryCamera, QStringLiteral("me"));
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    // The share is the local member's again, which would switch rendering off if the member could
    // be looked up.
    ASSERT_TRUE(services->removeInterface(QStringLiteral("Sorvel.ITMemberListService")));
    manager->update();
    EXPECT_TRUE(player()->isRenderEnabled());
    // Put back so that the context is complete again when the fixture is taken down.
    services->addInterface(QStringLiteral("Sorvel.ITMemberListService"), members);
}

TEST_F(AuxiliaryCameraUIMgrTest, TheWaitingTextNamesTheCamerasSharer) {
    manager->createView();
    ASSERT_NE(waitingLabel(), nullptr);
    EXPECT_TRUE(waitingLabel()->text().isEmpty()) << "no source yet";
    camera.source = makeSharingSource(QStringLiteral("Ann"));
    manager->update();
    EXPECT_EQ(player()->attachedSource(), camera.source);
    EXPECT_EQ(waitingLabel()->text(),
              KivoWordings::m_waiting_share_virtual_camera_p.arg(QStringLiteral("Ann")));
    // The screen share has a similar sentence; this keeps the page from showing that one for a
    // camera.
    EXPECT_NE(waitingLabel()->text(),
              KivoWordings::m_waiting_to_share_screen_p.arg(QStringLiteral("Ann")));

    for (const char* language : {"en", "zh_CN"}) {
        QTranslator table;
        ASSERT_TRUE(table.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_") +
                               QLatin1String(language)));
        QCoreApplication::installTranslator(&table);
        // Installing a translator does not change wordings that are already loaded, so they are
        // loaded again. The old page is deleted next because its label was filled before the
        // switch.
        KivoWordings::translate();
        delete manager->getView();
        // Presented but without a frame, unlike the source from share(), so the waiting label is
        // what the player shows.
        camera.source->setPresented(true);
        const QImage shown = shownPlayer();
        sorvel_test::keepShot(shown, QStringLiteral("auxiliary_camera_waiting_%1.png").arg(QLatin1String(language)));
        ASSERT_TRUE(waitingLabel()->isVisible()) << language;
        EXPECT_EQ(waitingLabel()->text(),
                  KivoWordings::m_waiting_share_virtual_camera_p.arg(QStringLiteral("Ann")));
        EXPECT_FALSE(waitingLabel()->text().contains(QStringLiteral("%1")));
        // Background and one flat text colour would make two. More than that shows smoothed
        // glyphs, so the text was really painted.
        EXPECT_GT(coloursOf(shown).size(), 2) << language;
        // The wordings are static and shared by all tests, so the translator is removed and they
        // are loaded again before the next language or test.
        QCoreApplication::removeTranslator(&table);
        KivoWordings::translate();
    }
}

// The source's close action hides the video page but never deletes it.
TEST_F(AuxiliaryCameraUIMgrTest, ClosingTheSourceKeepsTheVideoPage) {
    camera.source = makeSharingSource(QStringLiteral("Ann"), QSize(), true);
    manager->createView()->show();
    // A QPointer turns null when its object is deleted, which is what the last check relies on.
    QPointer<TSharingVideoPage> video = page()->getVideoWindow();
    camera.source->closeAction()->trigger();
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(video.isNull());
}

TEST_F(AuxiliaryCameraUIMgrTest, TheManagerDisposesOfItsPageAtTheNextTurn) {
    QPointer<QWidget> view = manager->createView();
    view->show();
    manager.reset();
    // Deleting at once would be unsafe for a caller still inside one of the page's handlers, so
    // the page has to survive the reset and go at the next turn.
    EXPECT_FALSE(view.isNull()) << "not deleted inside the manager's destruction";
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return view.isNull(); }));

    manager = std::make_unique<TAuxiliaryCameraUIMgr>();
    // The page is already gone when the manager is destroyed. Draining the events gives a second
    // deletion the chance to show itself.
    delete manager->createView();
    manager.reset();
    kivo_testing::drainEvents();
}

TEST_F(AuxiliaryCameraUIMgrTest, TheWatermarkFollowsTheRoomsSwitch) {
    manager->createView();
    EXPECT_EQ(page()->watermark(), nullptr);
    manager->setWatermark(QStringLiteral("mark"));
    // The first page was built with the switch off and has no watermark, so it is deleted and a
    // new one is made after the switch is on.
    delete manager->getView();

    entrance->config.watermarkEnabled = true;
    manager->createView();
    ASSERT_NE(page()->watermark(), nullptr);
    manager->setWatermark(QStringLiteral("mark"));
    EXPECT_EQ(page()->watermark()->text(), QStringLiteral("mark"));
}

}  // namespace
