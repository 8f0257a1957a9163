/*
 * Drives the pure-video page through its layout modes with doubles for the sources, the layout and
 * the seat manager. Mode 1 shows the gallery, or a single source alone; mode 2 shows a speaker;
 * modes 3 to 5 use neither large cell. Tests either assign the doubles' fields, which the page
 * sees when it next looks, or call their setters, to which it must react at once. What is shown is
 * read back from the source attached to each large cell.
 */
#include <gtest/gtest.h>

#include <QResizeEvent>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/source/kivo_video_source_model_p.h"
#include "support/tooltip_recorder.h"
#include "support/video_tile_doubles.h"
#include "ui/in_room/pure_video/t_pure_video_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_cell.h"

namespace {

using sorvel::inroom::ui::TPureVideoPage;
using Mode = KivoGateway::Room::LayoutMode;

class PureVideoPageTest : public ::testing::Test {
  protected:
    // The page goes first because it may have adopted the seat page and delete it as a child. The
    // QPointer is then null and the delete does nothing; a seat page that was never adopted is
    // freed here.
    ~PureVideoPageTest() override {
        page.reset();
        delete seatPage.data();
    }
    PureVideoPageTest() {
        KivoWordings::m_sync_layout_embed_speaker_camera_off = "speaker has no video";
        world.members->addMember("self", true, true, true);
        // The page under test is already built when this body runs, so it can't pick up the seat
        // page in its constructor.
        world.seatUI->page = seatPage;
        for (int i = 0; i < 4; ++i)
            all << world.sourceFor(QStringLiteral("m%1").arg(i));
    }
    void setSources(int count) { world.sources->setSources(all.mid(0, count)); }
    QString speakerShown() {
        auto source = page->speakerCell()->attachedSource();
        return source ? source->id() : QString();
    }
    QString singleShown() {
        auto source = page->seeHimOnlyCell()->attachedSource();
        return source ? source->id() : QString();
    }

    // Declared before the page because members are built in this order: the doubles must exist
    // when the page's constructor runs.
    sorvel_test::VideoTileWorld world;
    sorvel_test::TooltipRecorder tooltips;
    // The seat manager's page: the pure-video page adopts it.
    QPointer<QWidget> seatPage{new QWidget};
    QList<QSharedPointer<KivoVideoSourceModel>> all;
    std::unique_ptr<TPureVideoPage> page{new TPureVideoPage(nullptr)};
};

TEST_F(PureVideoPageTest, OneSourceIsSeenAloneUntilASecondComes) {
    page->setLayoutMode(static_cast<Mode>(1));
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewEmpty);
    setSources(1);
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewSeeHimOnly);
    EXPECT_TRUE(page->isSeeHimOnlyAutomatic());
    EXPECT_EQ(singleShown(), "m0");
    setSources(2);
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewGallery);
    // The seat page sits two levels down, inside a container of the pure-video page.
    EXPECT_EQ(seatPage->parentWidget()->parentWidget(), page.get());
    EXPECT_EQ(singleShown(), QString());

    // A member's own choice survives more sources and a layout change.
    page->onSeeHimOnly("m1");
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewSeeHimOnly);
    setSources(3);
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewSeeHimOnly);
    page->setLayoutMode(static_cast<Mode>(1));
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewSeeHimOnly);
    EXPECT_EQ(singleShown(), "m1");
    // Its source leaving returns to the gallery.
    world.sources->setSources({all.at(0), all.at(2)});
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewGallery);
    // The choice is also withdrawn from the layout, by an empty ID.
    EXPECT_EQ(world.layout->seeHimOnlyCalls.last(), "");
    setSources(0);
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewEmpty);
}

TEST_F(PureVideoPageTest, SpeakerSearchPrefersTheStoredThenTheSynchronisedThenTheFirstSource) {
    // Assigning the field notifies nobody, so the page first meets these sources in setLayoutMode.
    world.sources->sources = all;
    world.layoutService->state.syncEnabled = true;
    world.layoutService->state.layoutMode = 2;
    world.layoutService->state.speakerUserId = 42;
    auto synced = world.sourceFor("42");
    world.sources->sources << synced;
    page->setLayoutMode(static_cast<Mode>(2));
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewSpeaker);
    // No speaker is stored yet, so the synchronised 42 wins although m0 comes first in the list.
    // The choice is then passed on to the layout and the seat manager.
    EXPECT_EQ(speakerShown(), "42");
    EXPECT_EQ(world.layout->localSpeakerCalls.first(), "42");
    EXPECT_EQ(world.seatUI->speechCellIds.last(), "42");
    EXPECT_EQ(world.seatUI->pageModes.last(), 2);

    // The synchronised layout names another speaker.
    LayoutModeInfo state = world.layoutService->state;
    state.speakerUserId = 0;
    world.layoutService->setState(state);  // "0" has no source: the stored one is gone, next choice
    EXPECT_EQ(tooltips.take(), QStringList{"speaker has no video"});

    // A second page starts without a speaker. With synchronising off and the stored ID cleared,
    // only the first source, m0, is left to choose.
    TPureVideoPage fresh(nullptr);
    world.layoutService->state.syncEnabled = false;
    world.layout->localSpeaker.clear();
    fresh.setLayoutMode(static_cast<Mode>(2));
    EXPECT_EQ(fresh.speakerCell()->attachedSource()->id(), "m0");
}

TEST_F(PureVideoPageTest, VanishedSpeakerIsReplacedAlsoUnderTheSameId) {
    world.sources->sources = all;
    page->setLayoutMode(static_cast<Mode>(2));
    page->onLocalSpeakerIdChanged("m2");
    EXPECT_EQ(speakerShown(), "m2");
    // Set behind the page's back: it still shows m2. When m2 leaves the list, the search finds m0
    // stored.
    world.layout->localSpeaker = "m0";

    // The speaker's source is made anew: the same ID brings no signal.
    auto renewed = QSharedPointer<KivoVideoSourceModel>(new KivoVideoSourceModel(nullptr, false));
    renewed->init("m0", "m0", "m0");
    world.sources->setSources({renewed, all.at(1), all.at(3)});
    // Compares the objects, not the IDs, since the old m0 would pass an ID check.
    EXPECT_EQ(page->speakerCell()->attachedSource(), renewed);

    // Audio only: the checks leave everything as it is.
    world.localRoomStatus->updateRoomStatus(ITLocalRoomStatusService::kStatusPullAudioOnly, true);
    world.sources->setSources({all.at(1), all.at(3)});
    EXPECT_EQ(page->speakerCell()->attachedSource(), renewed);
}

TEST_F(PureVideoPageTest, NoSourceLeavesTheSpeakerCellEmpty) {
    page->setLayoutMode(static_cast<Mode>(2));
    EXPECT_EQ(page->currentView(), TPureVideoPage::kViewEmpty);
    EXPECT_EQ(speakerShown(), QString());
}

TEST_F(PureVideoPageTest, OtherModesDetachBothLargeCells) {
    world.sources->sources = all;
    page->setLayoutMode(static_cast<Mode>(2));
    page->onSeeHimOnly("m3");
    // Makes sure there is something to detach; otherwise the empty results below would prove
    // nothing.
    ASSERT_EQ(singleShown(), "m3");
    for (int mode : {3, 4, 5}) {
        page->setLayoutMode(static_cast<Mode>(mode));
        EXPECT_EQ(singleShown(), QString()) << mode;
        EXPECT_EQ(speakerShown(), QString()) << mode;
    }
}

TEST_F(PureVideoPageTest, LargeTilesAreReportedVisibleWithTheirLargeViewFlag) {
    world.sources->sources = all;
    page->setLayoutMode(static_cast<Mode>(2));
    page->onLocalSpeakerIdChanged("m1");
    all.at(1)->d_func()->addPlayerSmallRenderZoneFlag(7, false);
    emit world.seatUI->updateVisibleVideoSources();
    ASSERT_EQ(world.visible->shown.size(), 1);
    EXPECT_EQ(world.visible->shown.at(0).userID, "m1");
    EXPECT_TRUE(world.visible->shown.at(0).large);
    page->setLayoutMode(static_cast<Mode>(4));
    emit world.seatUI->updateVisibleVideoSources();
    // Mode 4 has detached the speaker cell, so the second request adds no tile.
    EXPECT_EQ(world.visible->shown.size(), 1);
}

TEST_F(PureVideoPageTest, StripTakesAShareOfTheHeight) {
    page->resize(800, 1000);
    // Qt holds back the resize event of a hidden widget until it is shown, so the strip gets its
    // height only here.
    page->show();
    EXPECT_EQ(page->strip()->height(), 112);
}

}  // namespace
