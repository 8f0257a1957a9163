// The screen-share page manager and its video page on real widgets
// offscreen, over the in-room doubles and the screen-share manager double:
// the page's life, the zoom it forwards, what the sharer and the others see
// (grab), the waiting text, the page's minimum size and its close action.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTranslator>

#include "support/kept_shots.h"
#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/normal_sharing/t_share_screen_ui_mgr.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "support/sharing_sources.h"
#include "testing/qt_wait.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"
#include "ui/in_room/normal_sharing/t_sharing_video_page.h"

using namespace sorvel_test;
using sorvel::inroom::mgr::TShareScreenUIMgr;
using sorvel::inroom::ui::TScreenShareZoomAbilityPage;
using sorvel::inroom::ui::TSharingVideoPage;

namespace {

// QColor::rgb() gives an opaque value, here 0xff1f2022. Pixels read from a grab are therefore
// OR-ed with 0xff000000 before they are compared with it, so that a differing alpha never counts
// as ink.
const QRgb kBackground = QColor(QStringLiteral("#1f2022")).rgb();

// The manager is driven through doubles: shareBy() fills the screen-share double, createView() or
// update() makes the manager read it, and the tests then look at the player. Setting the double
// alone changes nothing on the page, so a test that swaps the share or source must call update()
// afterwards.
class ShareScreenUIMgrTest : public ::testing::Test, public InRoomFixture {
  protected:
    ShareScreenUIMgrTest() {
        // The members, manager included, are already built when this body runs. The manager must
        // therefore look the interface up after its own construction to find it.
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface(QStringLiteral("Sorvel.ITShareScreenMgr"), &screen);
        // The model is kept because a test empties members->member and later puts this same one
        // back. Its ID is what makes a share created by "me" the user's own.
        me = members->addMember(QStringLiteral("me"), false, false, true);
    }
    // The destructor body runs before the members go, so the page is deleted while the manager,
    // the double and the wordings still exist. A null view, after a test that built none, is
    // harmless to delete.
    ~ShareScreenUIMgrTest() override { delete manager.getView(); }

    // Null until createView() has run, and null again once the view is deleted. videoPage(),
    // player() and waitingLabel() dereference what they get, so they need a living page.
    TScreenShareZoomAbilityPage* page() {
        return qobject_cast<TScreenShareZoomAbilityPage*>(manager.getView());
    }
    TSharingVideoPage* videoPage() { return page()->getVideoWindow(); }
    KivoVideoSourcePlayer* player() { return videoPage()->videoPlayer(); }
    // The waiting text is the player's background view, so it sits behind the picture and gives
    // way to it. The cast yields null if that view is not a label.
    QLabel* waitingLabel() { return qobject_cast<QLabel*>(player()->backgroundView()); }
    // Share and source are two separate fields of the double. Tests rely on this to take one away
    // and leave the other in place.
    void shareBy(const QString& creator, const QSharedPointer<KivoVideoSourceModel>& source) {
        auto share = TShareModelSharedPointer::create();
        share->setContentType(kShareContentScreen);
        share->setCreatorID(creator);
        screen.current = share;
        screen.source = source;
    }
    // The page shown at 640 x 360 once the current share is taken over.
    QImage shownPlayer() {
        // createView() hands back the existing page if there is one, so a second call within a
        // test reuses the page and shows how it moves from one share to the next.
        manager.createView()->resize(640, 360);
        manager.getView()->show();
        manager.update();
        // EXPECT is needed here: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a QImage.
        EXPECT_TRUE(kivo_testing::drainQueued());
        // Only the player is grabbed. The image is in the player's coordinates and leaves out the
        // page's own edge.
        return player()->grab().toImage();
    }

    // Members are destroyed in reverse order, so the manager goes first, while the share double
    // and the English texts it used are still there.
    EnglishWordings english;
    FakeShareScreenMgr screen;
    TMemberModelSharedPointer me;
    TShareScreenUIMgr manager;
};

TEST_F(ShareScreenUIMgrTest, WithoutAPageEveryOperationIsANoOp) {
    QSignalSpy spy(&manager, &TShareScreenUIMgr::viewScaleFactorChanged);
    // A share and its source are in place, so update() has something to take over and only the
    // missing page can make it do nothing.
    shareBy(QStringLiteral("other"), makeSharingSource(QStringLiteral("Ann")));
    manager.update();
    manager.setWatermark(QStringLiteral("mark"));
    manager.setScaleFactor(2.0);
    manager.enableVideoRender(false);
    EXPECT_EQ(manager.getView(), nullptr);
    // 2.0 lies between 1.0 and 3.0, which the next test finds valid, so the factor stays at 1.0
    // for want of a page and not because of the range.
    EXPECT_DOUBLE_EQ(manager.scaleFactor(), 1.0);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(ShareScreenUIMgrTest, OnePageForwardingTheZoomWithinItsRange) {
    QSignalSpy spy(&manager, &TShareScreenUIMgr::viewScaleFactorChanged);
    QWidget* view = manager.createView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(manager.createView(), view);
    EXPECT_EQ(manager.getView(), view);
    // Two createView() calls gave one signal: building the page announces its starting factor, and
    // handing the same page back announces nothing. ASSERT guards the at(0) that follows.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_DOUBLE_EQ(spy.at(0).at(0).toDouble(), 1.0);
    EXPECT_EQ(videoPage()->property("type").toString(), QStringLiteral("screen_sharing"));
    // The whole shared screen is fitted in, never cropped.
    EXPECT_EQ(player()->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFit);

    // Values outside the range are dropped, not clamped. A clamp would turn 3.5 into 3.0 and emit
    // a signal, yet the count stays at 1; 3.0 itself is accepted, so the upper end is inclusive.
    manager.setScaleFactor(0.5);
    manager.setScaleFactor(3.5);
    EXPECT_EQ(spy.count(), 1);
    manager.setScaleFactor(3.0);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_DOUBLE_EQ(spy.at(1).at(0).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(manager.scaleFactor(), 3.0);

    // The page is the widget tree's: once it is gone a new one is built.
    delete view;
    // The view was deleted from outside, so the manager has to notice that its page is gone
    // instead of keeping a dangling pointer.
    EXPECT_EQ(manager.getView(), nullptr);
    EXPECT_DOUBLE_EQ(manager.scaleFactor(), 1.0);
    EXPECT_NE(manager.createView(), nullptr);
    // The 3.0 set on the deleted page is not carried over to the new one.
    EXPECT_DOUBLE_EQ(manager.scaleFactor(), 1.0);
}

// The sharer sees only the background; the others see the frames.
TEST_F(ShareScreenUIMgrTest, TheOwnSharePaintsOnlyTheBackground) {
    auto source = makeSharingSource(QStringLiteral("Me"));
    // The red frame is there before the share is taken over. Without it, a grab showing only the
    // background would prove nothing about the sharer's view.
    presentRedFrame(source);
    shareBy(QStringLiteral("me"), source);
    const QImage own = shownPlayer();
    sorvel_test::keepShot(own, QStringLiteral("share_screen_own.png"));
    // The source is attached even for the sharer; only its painting is held back.
    EXPECT_EQ(player()->attachedSource(), source);
    // Comparing the whole set is stricter than looking for red: waiting text, or one blended
    // pixel, would add a second colour and fail.
    EXPECT_EQ(coloursOf(own), QSet<QRgb>{kBackground});
    // The whole page in the room's look, its edges included.
    QString sheet;
    ASSERT_TRUE(KivoThemer::instance()->queryStyleSheet(QStringLiteral("room_window"), sheet));
    manager.getView()->setStyleSheet(sheet);
    ASSERT_TRUE(kivo_testing::drainQueued());
    const QImage whole = manager.getView()->grab().toImage();
    sorvel_test::keepShot(whole, QStringLiteral("share_screen_own_page.png"));
    // The whole page is grabbed this time, so an edge that the style sheet painted in another
    // colour around the player would show up as a second entry.
    EXPECT_EQ(coloursOf(whole), QSet<QRgb>{kBackground});

    // The same page now goes from the user's own share to someone else's, so rendering has to be
    // switched back on and not merely left on.
    shareBy(QStringLiteral("other"), makeSharingSource(QStringLiteral("Ann")));
    presentRedFrame(screen.source);
    const QImage other = shownPlayer();
    sorvel_test::keepShot(other, QStringLiteral("share_screen_other.png"));
    EXPECT_EQ(player()->attachedSource(), screen.source);
    EXPECT_TRUE(coloursOf(other).contains(QColor(Qt::red).rgb()));
    manager.enableVideoRender(false);
    EXPECT_FALSE(player()->isRenderEnabled());
}

// Missing services, share or member leave rendering on.
TEST_F(ShareScreenUIMgrTest, WithoutAShareOrMemberRenderingStaysOn) {
    auto source = makeSharingSource(QStringLiteral("Ann"));
    presentRedFrame(source);
    shareBy(QStringLiteral("me"), source);
    // The share's creator is still "me", but with no member model there is nobody to match the
    // creator against, so the share is not treated as the user's own.
    members->member.reset();
    shownPlayer();
    EXPECT_TRUE(player()->isRenderEnabled());
    screen.current.reset();
    screen.source = makeSharingSource(QStringLiteral("Bob"));
    presentRedFrame(screen.source);
    manager.update();
    EXPECT_TRUE(player()->isRenderEnabled());

    // Share, source and member are all present again, which leaves the service removed below as
    // the one missing piece.
    members->member = me;
    shareBy(QStringLiteral("me"), makeSharingSource(QStringLiteral("Cy")));
    presentRedFrame(screen.source);
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    ASSERT_TRUE(services->removeInterface(QStringLiteral("Sorvel.ITMemberListService")));
    manager.update();
    EXPECT_TRUE(player()->isRenderEnabled());
    services->addInterface(QStringLiteral("Sorvel.ITMemberListService"), members);
    manager.update();
    // This is the counter-check: with the service back, the same share does stop rendering. The
    // earlier results therefore come from the missing pieces and not from a check that never
    // fires.
    EXPECT_FALSE(player()->isRenderEnabled());
}

// The source's close action closes the video page, which goes with it; the
// zoom page stays.
TEST_F(ShareScreenUIMgrTest, ClosingTheSourceDeletesTheVideoPage) {
    auto source = makeSharingSource(QStringLiteral("Ann"), QSize(), true);
    shareBy(QStringLiteral("other"), source);
    manager.createView()->show();
    // The QPointer turns null when the page is destroyed, which a plain pointer could not show.
    QPointer<TSharingVideoPage> video = videoPage();
    source->closeAction()->trigger();
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(video.isNull());
    EXPECT_NE(manager.getView(), nullptr);
    // No check follows these two calls. They pass by returning normally although the video page
    // they would act on is gone.
    manager.update();
    manager.enableVideoRender(false);
}

TEST_F(ShareScreenUIMgrTest, TheWaitingTextNamesTheSharerMiddleElided) {
    shareBy(QStringLiteral("other"), makeSharingSource(QStringLiteral("Ann")));
    manager.createView();
    ASSERT_NE(waitingLabel(), nullptr);
    EXPECT_EQ(waitingLabel()->text(),
              KivoWordings::m_waiting_to_share_screen_p.arg(QStringLiteral("Ann")));
    // The height is already fixed at this point, before the page has been shown or laid out on
    // screen.
    EXPECT_EQ(waitingLabel()->height(), 80);
    // No source: the text and the attached source stay.
    const auto ann = screen.source;
    screen.source.reset();
    manager.update();
    EXPECT_EQ(player()->attachedSource(), ann);
    EXPECT_EQ(waitingLabel()->text(),
              KivoWordings::m_waiting_to_share_screen_p.arg(QStringLiteral("Ann")));

    // 120 wide letters push the text past its 680 px limit. The distinct "-end" tells eliding in
    // the middle from eliding at the right, which would lose it.
    const QString name = QString(120, QLatin1Char('W')) + QStringLiteral("-end");
    screen.source = makeSharingSource(name);
    manager.update();
    const QString whole = KivoWordings::m_waiting_to_share_screen_p.arg(name);
    const QString shown = waitingLabel()->text();
    ASSERT_NE(shown, whole);
    // 0x2026 is the ellipsis character.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_FALSE(shown.startsWith(QChar(0x2026)));
    // A wording may have words after the name, and then the text does not end in "-end". In that
    // case whatever follows the ellipsis must still be a true tail of the full text.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("-end")) ||
                whole.endsWith(shown.mid(shown.indexOf(QChar(0x2026)) + 1)));
    // Measured in the label's own 28 px font, whether or not it was shown.
    waitingLabel()->ensurePolished();
    EXPECT_LE(waitingLabel()->fontMetrics().horizontalAdvance(shown), 680);
    // Confirms that the full text really was too wide, so the shortening was needed.
    EXPECT_GT(waitingLabel()->fontMetrics().horizontalAdvance(whole), 680);
    // The label's own 28 px font measures it, not the default one.
    EXPECT_EQ(waitingLabel()->font().pixelSize(), 28);
    // The tooltip keeps the full text, so an elided name can still be read.
    EXPECT_EQ(waitingLabel()->toolTip(), whole);
}

// In a page narrower than the text, the waiting text breaks onto a second
// line inside the player instead of running off both of its sides.
TEST_F(ShareScreenUIMgrTest, ALongWaitingTextBreaksOntoASecondLineInANarrowPage) {
    // Twelve repeats make 95 characters once trimmed. The spaces matter: they give the label
    // places to break the line, which one long word would not.
    auto source = makeSharingSource(QStringLiteral("Ann Lee ").repeated(12).trimmed());
    source->setPresented(true);
    shareBy(QStringLiteral("other"), source);
    manager.createView()->resize(480, 360);
    manager.getView()->show();
    manager.update();
    ASSERT_TRUE(kivo_testing::drainQueued());
    // A precondition: if the text fitted on one line, the two-line check below would be testing
    // nothing.
    ASSERT_LT(waitingLabel()->width(),
              waitingLabel()->fontMetrics().horizontalAdvance(waitingLabel()->text()));
    const QImage shown = player()->grab().toImage();
    // The geometry is in the coordinates of the label's parent and is used directly as pixel
    // positions in the player's grab.
    const QRect area = waitingLabel()->geometry();
    // The bounds start inside out, with top at the height and bottom at -1. If no ink is found
    // they stay so, and the ASSERT after the loops fails instead of measuring an empty box.
    int top = shown.height(), bottom = -1, left = shown.width(), right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((shown.pixel(x, y) | 0xff000000u) != kBackground) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(bottom, top);
    // One line of ink is no taller than about the font height. With a height of 40 the limit is
    // 60, which a single line cannot pass but two lines together do.
    EXPECT_GT(bottom - top + 1, waitingLabel()->fontMetrics().height() * 3 / 2) << "two lines";
    EXPECT_GT(left, area.left()) << "nothing cut at the left";
    EXPECT_LT(right, area.right()) << "nothing cut at the right";
}

// Until the first frame the page shows who it waits for, in each language.
TEST_F(ShareScreenUIMgrTest, TheWaitingTextShowsUntilTheFirstFrame) {
    // Each round builds its own page and deletes it at the end, because createView() would
    // otherwise return the page made in the previous language.
    for (const char* language : {"en", "zh_CN"}) {
        QTranslator table;
        ASSERT_TRUE(table.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_") +
                               QLatin1String(language)));
        QCoreApplication::installTranslator(&table);
        // The wordings are stored texts, so they have to be refilled after the translator is
        // installed and before the page is built from them.
        KivoWordings::translate();
        auto source = makeSharingSource(QStringLiteral("Ann Lee"));
        source->setPresented(true);
        shareBy(QStringLiteral("other"), source);
        const QImage shown = shownPlayer();
        sorvel_test::keepShot(shown, QStringLiteral("share_screen_waiting_%1.png").arg(QLatin1String(language)));
        ASSERT_TRUE(waitingLabel()->isVisible()) << language;
        EXPECT_EQ(waitingLabel()->text(),
                  KivoWordings::m_waiting_to_share_screen_p.arg(QStringLiteral("Ann Lee")));
        EXPECT_FALSE(waitingLabel()->text().contains(QStringLiteral("%1")));
        EXPECT_LE(waitingLabel()->fontMetrics().horizontalAdvance(waitingLabel()->text()),
                  waitingLabel()->width());
        // The text is centred in the player.
        int left = shown.width(), right = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if ((shown.pixel(x, y) | 0xff000000u) != kBackground) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << language;
        // Ink running from 100 to 499 has its middle at 299.5; in an image 600 px wide that is 0.5
        // off centre, well within the 4 px allowed.
        EXPECT_NEAR((left + right) / 2.0, shown.width() / 2.0, 4) << language;
        const QSet<QRgb> colours = coloursOf(shown);
        EXPECT_TRUE(colours.contains(kBackground));
        EXPECT_GT(colours.size(), 2) << language;  // the text's ink and its edges
        presentRedFrame(source);
        // Once a frame is there, not one background pixel may remain: the picture covers the
        // player and the waiting text.
        EXPECT_FALSE(coloursOf(player()->grab().toImage()).contains(kBackground)) << language;
        EXPECT_FALSE(waitingLabel()->isVisible());
        delete manager.getView();
        QCoreApplication::removeTranslator(&table);
        // Refills the texts now that the table is gone, so this round's language does not stay
        // behind in them.
        KivoWordings::translate();
    }
}

TEST_F(ShareScreenUIMgrTest, TheWatermarkFollowsTheRoomsSwitch) {
    manager.createView();
    EXPECT_EQ(page()->watermark(), nullptr);
    // There is no watermark to write to here, so the call must simply have no effect.
    manager.setWatermark(QStringLiteral("mark"));
    // Without this, createView() would hand back the page that was built while the switch was off.
    delete manager.getView();

    entrance->config.watermarkEnabled = true;
    manager.createView();
    ASSERT_NE(page()->watermark(), nullptr);
    manager.setWatermark(QStringLiteral("mark"));
    EXPECT_EQ(page()->watermark()->text(), QStringLiteral("mark"));
}

// The minimum width is 320 and the height follows the source's shape: 320 x 1080 / 1920 = 180, and
// 320 x 1024 / 1280 = 256. An empty resolution falls back to 180, as for 16:9.
TEST(SharingVideoPageTest, MinimumSizeFollowsTheSourcesResolution) {
    struct Case {
        QSize resolution;
        QSize minimum;
    } cases[] = {{QSize(1920, 1080), QSize(320, 180)},
                 {QSize(1280, 1024), QSize(320, 256)},
                 {QSize(), QSize(320, 180)}};
    for (const Case& c : cases) {
        TSharingVideoPage page(makeSharingSource(QStringLiteral("a"), c.resolution), new QWidget, false,
                               1, nullptr);
        EXPECT_EQ(page.minimumSize(), c.minimum) << c.resolution.width();
        EXPECT_EQ(page.videoPlayer()->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFit);
    }
    // The third argument chooses the fit mode: false fitted the whole picture in above, true fills
    // the page. A missing source gets the same minimum as an empty resolution.
    TSharingVideoPage page(nullptr, new QWidget, true, 1, nullptr);
    EXPECT_EQ(page.minimumSize(), QSize(320, 180));
    EXPECT_EQ(page.videoPlayer()->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFill);
    EXPECT_EQ(page.attachedSource(), nullptr);
}

// The picture stands 1 px inside the page's edges, on the themed player.
TEST(SharingVideoPageTest, ThePlayerStandsOnePixelInside) {
    TSharingVideoPage page(makeSharingSource(QStringLiteral("a"), QSize(1280, 720)), new QWidget,
                           false, 1, nullptr);
    page.resize(640, 360);
    page.show();
    ASSERT_TRUE(kivo_testing::drainQueued());
    KivoVideoSourcePlayer* player = page.videoPlayer();
    EXPECT_EQ(player->objectName(), "video_player");  // the theme's selector
    EXPECT_EQ(QRect(player->mapTo(&page, QPoint(0, 0)), player->size()),
              page.rect().adjusted(1, 1, -1, -1));
}

TEST(SharingVideoPageTest, OnlyTheAttachedSourcesCloseActionClosesThePage) {
    auto first = makeSharingSource(QStringLiteral("a"), QSize(), true);
    auto second = makeSharingSource(QStringLiteral("b"), QSize(), true);
    QPointer<TSharingVideoPage> page = new TSharingVideoPage(first, new QWidget, false, 1, nullptr);
    // Deleting on close lets the test see a close as the QPointer turning null.
    page->setDeleteOnClose(true);
    page->show();
    // Attaching the second source must also drop the link to the first one's close action, or the
    // next trigger would close the page.
    page->attachSource(second);
    EXPECT_EQ(page->attachedSource(), second);
    first->closeAction()->trigger();
    // The queue is drained before looking, since a close or deletion still waiting in it would
    // otherwise go unnoticed.
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_FALSE(page.isNull());
    EXPECT_TRUE(page->isVisible());
    second->closeAction()->trigger();
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(page.isNull());
}

// The sharing area behind never learns of a double click on the page.
TEST(SharingVideoPageTest, ADoubleClickStopsAtThePage) {
    // Qt passes a mouse event that a widget leaves unaccepted on to its parent. This parent counts
    // what reaches it, so a count of zero means the page kept the event.
    struct Behind : QWidget {
        int doubleClicks = 0;
        void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
    } behind;
    auto* page = new TSharingVideoPage(nullptr, new QWidget, false, 1, nullptr);
    // The parent now owns the page and deletes it when it leaves scope.
    page->setParent(&behind);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(page, &click);
    EXPECT_TRUE(click.isAccepted());
    EXPECT_EQ(behind.doubleClicks, 0);
}

}  // namespace
