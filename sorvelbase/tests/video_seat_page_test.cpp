/*
 * Feeds a paged seat view with twenty sources, m0 to m19, and checks which of them its cells hold.
 * A test installs a seat layout, passes a source list to relayoutSeats, moves with onPageChanged,
 * and reads the result back from the cells and from the page's signals. The layout has to be set
 * before the sources, since a re-layout without one does nothing. The shared world supplies the
 * members, rights and room sources that the page's overlays and its empty view depend on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QWheelEvent>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_grid_layout.h"
#include "support/fixed_page_grid_layout.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"
#include "ui/in_room/video_seats/t_room_video_seat_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_page_scroll_bar.h"

namespace {

using sorvel::inroom::ui::TRoomVideoSeatCell;
using sorvel::inroom::ui::TRoomVideoSeatPage;
using sorvel::inroom::ui::TRoomVideoSeatPageScrollBar;
using SourceList = TRoomVideoSeatPage::SourceList;

// Member order matters here: world is declared first, so it is built before the page and destroyed
// after it, and the page can rely on its members and sources for its whole life.
class VideoSeatPageTest : public ::testing::Test {
  protected:
    // The page has no seat layout yet; each test picks its own. The 900 by 600 size matters to the
    // scroll bar test, whose expected steps are tied to this height.
    VideoSeatPageTest() : page(TRoomVideoSeatCell::kSurfaceModePureVideo, Qt::Vertical, nullptr) {
        world.members->addMember("self", true, true, true);
        for (int i = 0; i < 20; ++i)
            all << world.sourceFor(QStringLiteral("m%1").arg(i));
        page.resize(900, 600);
    }
    // The IDs the shown cells display, in seat order.
    QStringList shown() {
        QStringList ids;
        for (TRoomVideoSeatCell* cell : page.cells()) {
            if (!cell->isHidden() && cell->attachedSource())
                ids << cell->attachedSource()->id();
        }
        return ids;
    }
    // Both ends are included: range(9, 17) gives nine IDs, one full 3 by 3 page.
    static QStringList range(int first, int last) {
        QStringList ids;
        for (int i = first; i <= last; ++i)
            ids << QStringLiteral("m%1").arg(i);
        return ids;
    }
    // Unpacks the list argument a QSignalSpy recorded. A variant that does not hold a SourceList
    // yields an empty list, not an error.
    static QStringList idsOf(const QVariant& value) {
        QStringList ids;
        for (const auto& source : value.value<SourceList>())
            ids << source->id();
        return ids;
    }
    // At most three rows and three columns, so a full page has nine seats.
    KivoGridLayout* grid3x3() {
        auto* grid = new KivoGridLayout(1);
        grid->setMaxRowColumnDisplayCountOfEqualMode(3, 3);
        return grid;
    }

    sorvel_test::VideoTileWorld world;
    SourceList all;
    TRoomVideoSeatPage page;
};

// With 20 sources and 9 seats there are three pages, 0 to 2. Page 2 would start at m18 and show
// only two sources, so its start is pulled back to 20 - 9 = 11 and it overlaps page 1.
TEST_F(VideoSeatPageTest, PagesAlwaysShowAFullPageOfSources) {
    page.setGridLayoutMaxPageCount(QSize(3, 3));
    page.setSeatLayout(grid3x3());
    QSignalSpy visible(&page, &TRoomVideoSeatPage::visibleVideoSourcesChanged);
    page.relayoutSeats(all, {}, true);
    EXPECT_EQ(page.lastPage(), 2);
    EXPECT_EQ(shown(), range(0, 8));
    EXPECT_EQ(idsOf(visible.last().at(0)), range(0, 8));
    page.onPageChanged(1);
    EXPECT_EQ(shown(), range(9, 17));
    page.onPageChanged(2);
    EXPECT_EQ(shown(), range(11, 19));
    EXPECT_EQ(idsOf(visible.last().at(0)), range(11, 19));
    page.onPageChanged(7);  // clamped
    EXPECT_EQ(page.currentPage(), 2);
    // A negative page is held at the first one, the counterpart of the clamp at the last page.
    page.onPageChanged(-3);
    EXPECT_EQ(page.currentPage(), 0);
    // Go back to the last page, so that the shorter lists below have a current page that no longer
    // exists.
    page.onPageChanged(2);
    ASSERT_EQ(page.currentPage(), 2);

    // 14 sources need two pages, so page 2 falls back to page 1, which starts at 14 - 9 = 5.
    page.relayoutSeats(all.mid(0, 14), {}, true);
    EXPECT_EQ(page.currentPage(), 1);
    EXPECT_EQ(shown(), range(5, 13));
    // Nine sources fill one page exactly. An exact multiple must not add an empty second page.
    page.relayoutSeats(all.mid(0, 9), {}, true);
    EXPECT_EQ(page.currentPage(), 0);
    EXPECT_EQ(shown(), range(0, 8));
}

// Going from nine sources to five leaves four surplus cells. With a maximum of 3 by 3 they are
// deleted and five cells stay; with 2 by 2 all nine stay and four are hidden. The first two cases
// show that the kind of layout makes no difference.
TEST_F(VideoSeatPageTest, SurplusCellsAreDeletedBelowTheReuseLimitAndHiddenOtherwise) {
    struct Case {
        bool grid;
        QSize maximum;
        int cellsLeft;
    };
    for (const Case& c : {Case{false, {3, 3}, 5}, Case{true, {3, 3}, 5}, Case{true, {2, 2}, 9}}) {
        TRoomVideoSeatPage seats(TRoomVideoSeatCell::kSurfaceModeSeat, Qt::Horizontal, nullptr);
        seats.resize(900, 600);
        seats.setGridLayoutMaxPageCount(c.maximum);
        // The pointer is kept because the test changes the grid of the installed layout between
        // re-layouts, without setting a new one.
        auto* strip = new sorvel_test::FixedPageGridLayout(QSize(3, 3));
        if (c.grid)
            seats.setSeatLayout(grid3x3());
        else
            seats.setSeatLayout(strip);
        seats.relayoutSeats(all.mid(0, 9), {}, true);
        ASSERT_EQ(seats.cells().size(), 9);
        if (!c.grid)
            strip->setGrid(QSize(3, 2));
        // The spy starts after the first re-layout, so its last entry can only come from the
        // shrink to five sources.
        QSignalSpy visible(&seats, &TRoomVideoSeatPage::visibleVideoSourcesChanged);
        seats.relayoutSeats(all.mid(0, 5), {}, true);
        EXPECT_EQ(seats.cells().size(), c.cellsLeft) << c.grid << c.maximum.width();
        EXPECT_EQ(idsOf(visible.last().at(0)), range(0, 4));  // hidden cells are not reported
        int hidden = 0;
        for (TRoomVideoSeatCell* cell : seats.cells())
            hidden += cell->isHidden() ? 1 : 0;
        // Either nothing is hidden (5 - 5) or the four kept cells are (9 - 5), so a surplus cell
        // cannot stay on screen.
        EXPECT_EQ(hidden, c.cellsLeft - 5);
        // Hidden cells come back with more sources.
        if (!c.grid)
            strip->setGrid(QSize(3, 3));
        // Both paths must end alike: nine visible cells, whether four were created anew or four
        // hidden ones were shown again.
        seats.relayoutSeats(all.mid(0, 9), {}, true);
        EXPECT_EQ(seats.cells().size(), 9);
        for (TRoomVideoSeatCell* cell : seats.cells())
            EXPECT_FALSE(cell->isHidden());
    }
}

// QSize() is -1 by -1, whose product is 1, so looking at the product alone would not reveal it as
// invalid. Both sizes must act as one seat: three sources then make three pages, with 2 as the
// last index.
TEST_F(VideoSeatPageTest, AGridBelowOneByOneHoldsOneSeatPerPage) {
    // A grid of zero seats would divide the source count by zero.
    for (const QSize grid : {QSize(0, 0), QSize()}) {
        TRoomVideoSeatPage seats(TRoomVideoSeatCell::kSurfaceModeSeat, Qt::Horizontal, nullptr);
        seats.resize(900, 600);
        seats.setSeatLayout(new sorvel_test::FixedPageGridLayout(grid));
        seats.relayoutSeats(all.mid(0, 3), {}, true);
        EXPECT_EQ(seats.lastPage(), 2) << grid.width();
        ASSERT_EQ(seats.cells().size(), 1) << grid.width();
        EXPECT_EQ(seats.cells().at(0)->attachedSource()->id(), "m0");
        // The single cell is given the source of the new page: page 2 with one seat starts at m2.
        seats.onPageChanged(2);
        EXPECT_EQ(seats.cells().at(0)->attachedSource()->id(), "m2");
    }
}

TEST_F(VideoSeatPageTest, EmptyAndUnchangedListsAndMissingLayout) {
    page.show();
    page.resize(800, 500);  // no layout yet: nothing to update
    QSignalSpy visible(&page, &TRoomVideoSeatPage::visibleVideoSourcesChanged);
    QSignalSpy sources(&page, &TRoomVideoSeatPage::videoSourcesChanged);
    page.relayoutSeats(all, {}, true);  // no layout: nothing
    EXPECT_EQ(sources.count(), 0);
    page.setSeatLayout(new sorvel_test::FixedPageGridLayout(QSize(3, 3)));
    page.relayoutSeats(all.mid(0, 4), {}, true);
    // The count is taken after the forced re-layout, so the next expectation isolates what an
    // unforced one with the same four sources emits, which is nothing.
    const int before = visible.count();
    page.relayoutSeats(all.mid(0, 4), {}, false);
    EXPECT_EQ(visible.count(), before);
    // Emptying the list counts as a change even without force: the cells go, and both signals
    // carry an empty list so that listeners drop their old sources.
    page.relayoutSeats({}, {}, false);
    EXPECT_TRUE(page.cells().isEmpty());
    EXPECT_TRUE(sources.last().at(0).value<SourceList>().isEmpty());
    EXPECT_TRUE(visible.last().at(0).value<SourceList>().isEmpty());

    // Seats are filled again first, otherwise removing the layout would have no cells to clear.
    page.relayoutSeats(all.mid(0, 4), {}, true);
    page.setSeatLayout(nullptr);
    EXPECT_TRUE(page.cells().isEmpty());
    EXPECT_EQ(page.seatLayout(), nullptr);
}

TEST_F(VideoSeatPageTest, EmptyPageShowsWhileTheRoomHasNoSource) {
    // This is the page's own widget layout, which switches between the empty view and the seats.
    // It is separate from the seat layout, which is not set in this test.
    auto* stack = qobject_cast<QStackedLayout*>(page.layout());
    ASSERT_NE(stack, nullptr);
    auto* empty = page.findChild<QWidget*>("sharing_video_empty_page");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(stack->currentWidget(), empty);
    EXPECT_EQ(empty->findChild<QLabel*>("video_seats_tips_image")->height(), 50);  // the seat form
    // The change is made in the room's source service and not through relayoutSeats, so the switch
    // follows the room's sources, not the cells on the page.
    world.sources->setSources(all.mid(0, 2));
    EXPECT_NE(stack->currentWidget(), empty);
    EXPECT_EQ(stack->currentIndex(), 1);
    world.sources->setSources({});
    EXPECT_EQ(stack->currentWidget(), empty);
}

TEST_F(VideoSeatPageTest, OverlaysAreFilledFromTheMembersAndRights) {
    KivoWordings::m_live_leave_the_moment = "away";
    // Only the right to open one's own microphone is granted, which is why the two microphone
    // buttons below differ.
    world.grant({ITAuthorityMgr::kAuthorityOpenSelfMicrophone});
    world.members->getMemberWithUserID("m1")->setIsVirtual(true);
    auto own = world.sourceFor("self");
    own->addAction("mute")->setCheckable(true);
    auto other = all.at(1);
    other->addAction("mute");
    // A QAction that is not checkable cannot report itself as checked, so this has to be set for
    // the check mark expected at the end.
    other->addAction("permissions")->setCheckable(true);
    page.setSeatLayout(new sorvel_test::FixedPageGridLayout(QSize(2, 1)));
    // Set before the cells exist, so that new cells must take it over. With cropping off, both the
    // player and its overlay surface have to report aspect fit.
    page.setCropMode(false);
    page.relayoutSeats({own, other}, {}, true);
    ASSERT_EQ(page.cells().size(), 2);
    KivoVideoSourcePlayerSurface* ownSurface = page.cells().at(0)->videoSurface();
    KivoVideoSourcePlayerSurface* otherSurface = page.cells().at(1)->videoSurface();
    EXPECT_FALSE(ownSurface->micButton()->isHidden());   // can(3)
    EXPECT_TRUE(otherSurface->micButton()->isHidden());  // no can(24)
    EXPECT_EQ(otherSurface->findChild<QLabel*>("user_sub_displayer")->text(), "away");
    EXPECT_EQ(page.cells().at(0)->videoPlayer()->fitMode(),
              KivoVideoSourcePlayer::kFitModeAspectFit);
    EXPECT_EQ(ownSurface->fitMode(), KivoVideoSourcePlayerSurface::kFitModeAspectFit);

    // The share right reaches an existing cell by user ID, without another re-layout.
    page.setShareEnable("m1", true);
    EXPECT_TRUE(otherSurface->permissonAction()->isChecked());
}

// The virtual host's cell has a player surface but no overlay surface. When an ordinary source
// takes that seat, the cell is replaced, because the new source needs the overlay the old cell
// lacks.
TEST_F(VideoSeatPageTest, VirtualHostSeatHasNoOverlayUntilTheNextUpdate) {
    page.setSeatLayout(new sorvel_test::FixedPageGridLayout(QSize(2, 1)));
    QSharedPointer<KivoVideoSourceModel> host(new KivoVideoSourceModel(nullptr, false));
    host->init("large_virtual_host_id_7", "Host", "Host");
    page.relayoutSeats({host, all.at(0)}, {}, true);
    TRoomVideoSeatCell* cell = page.cells().at(0);
    EXPECT_EQ(cell->videoSurface(), nullptr);
    ASSERT_NE(cell->videoPlayer()->surface(), nullptr);
    page.relayoutSeats({all.at(1), all.at(0)}, {}, true);
    // The old pointer is only compared and not dereferenced, since the cell may already be
    // deleted.
    EXPECT_FALSE(page.cells().contains(cell));
    EXPECT_NE(page.cells().at(0)->videoSurface(), nullptr);
    EXPECT_EQ(shown(), (QStringList{"m1", "m0"}));
}

// Twenty sources make three pages, so the range 0 to 300 splits into two steps of 150. The page is
// the value divided by 150, rounded down: 149 gives 0, 299 gives 1, and only 300 reaches page 2.
TEST_F(VideoSeatPageTest, ScrollBarTurnsValuesAndWheelTurnsIntoPages) {
    page.setSeatLayout(grid3x3());
    page.relayoutSeats(all, {}, true);
    TRoomVideoSeatPageScrollBar* bar = page.scrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pageStep(), 300);
    EXPECT_EQ(bar->maximum(), 300);
    EXPECT_EQ(bar->width(), 6);
    struct Case {
        int value;
        int page;
    };
    for (const Case& c : {Case{0, 0}, Case{149, 0}, Case{150, 1}, Case{299, 1}, Case{300, 2}}) {
        // A scroll bar emits nothing when set to the value it already has. For the first case, 0,
        // it is moved to 1 first so that the second call is a real change.
        bar->setValue(c.value == bar->value() ? c.value + 1 : c.value);
        bar->setValue(c.value);
        EXPECT_EQ(page.currentPage(), c.page) << c.value;
    }
    QSignalSpy requests(bar, &TRoomVideoSeatPageScrollBar::pageRequest);
    // Changing the page moves the bar to 1 * 150 but must not send a page request, or the page and
    // its bar would drive each other.
    page.onPageChanged(1);
    EXPECT_EQ(bar->value(), 150);
    EXPECT_EQ(requests.count(), 0);

    // A negative wheel turn goes to the previous page, here from 1 to 0, and a positive one to the
    // next.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&page, &down);
    EXPECT_EQ(page.currentPage(), 0);
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&page, &up);
    QApplication::sendEvent(&page, &up);
    QApplication::sendEvent(&page, &up);
    EXPECT_EQ(page.currentPage(), 2);  // one page per turn, held at the last

    // A single page: no range left, the bar hidden, value changes ask for 0.
    page.relayoutSeats(all.mid(0, 5), {}, true);
    EXPECT_EQ(page.lastPage(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    // The pointer entering the page must not bring up the bar when there is nothing to scroll.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&page, &enter);
    EXPECT_TRUE(bar->isHidden());
    // The slot is called directly because a bar with the range 0 to 0 cannot reach 40 itself. With
    // no range to divide by, the requested page has to be 0.
    bar->onValueChanged(40);
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().at(0).toDouble(), 0.0);
}

}  // namespace
