// The sharing area's page on real widgets offscreen: the strip, container,
// content area and close button for a page size; the 16:9 content for a
// container; the floating picture-in-picture window and canvas tool bar
// keeping their relative places, the close button clear of the bar, an
// open panel over the room narrowing the page and the guide's buttons left
// of it; a null view, a first resize
// without an old size and a zero-sized container leave everything as it
// was.
#include <gtest/gtest.h>

#include <QResizeEvent>
#include <QSignalSpy>

#include <cstdlib>
#include <string>

#include "common/widgets/room_bars.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/kept_shots.h"
#include "support/scoped_wordings.h"
#include "ui/in_room/normal_sharing/t_normal_sharing_page.h"
#include "ui/in_room/normal_sharing/t_sharing_guide_page.h"

using sorvel::inroom::ui::TNormalSharingPage;
using sorvel::inroom::ui::TSharingGuidePage;

namespace {

class NormalSharingPageTest : public ::testing::Test {
  protected:
    NormalSharingPageTest() {
        page.setAttribute(Qt::WA_DontShowOnScreen);
        strip = new QWidget;
        page.attachVideoSeatsView(strip);
        for (int i = 0; i < 5; ++i)
            pages[i] = new QWidget;
        page.attachCoursewareView(pages[0]);
        page.attachMediaView(pages[1]);
        page.attachScreenView(pages[2]);
        page.attachAuxiliaryCamera(pages[4]);
        page.attachGuideView(pages[3]);
    }
    void resize(int w, int h) {
        page.resize(w, h);
        if (!page.isVisible())
            page.show();
    }

    TNormalSharingPage page;
    QWidget* strip;
    QWidget* pages[5];
};

TEST_F(NormalSharingPageTest, APageOf1000By720PlacesStripContainerContentAndCloseButton) {
    resize(1000, 720);
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 1000, 81));
    EXPECT_EQ(page.container()->geometry(), QRect(0, 81, 1000, 639));
    EXPECT_EQ(page.getValidSharingGeometry(), QRect(0, 38, 1000, 563));
    EXPECT_EQ(page.closeButtonContainer()->pos(), QPoint(948, 104));

    // Without the strip the container has the whole height and the button
    // sits 23 px from the top.
    page.showVideoSeatsView(false);
    EXPECT_EQ(page.container()->geometry(), QRect(0, 0, 1000, 720));
    EXPECT_EQ(page.closeButtonContainer()->pos(), QPoint(948, 23));
    page.showVideoSeatsView(true);
    EXPECT_EQ(page.container()->geometry(), QRect(0, 81, 1000, 639));
    // Detached (two-screen mode): parentless again, the page forgets it.
    page.attachVideoSeatsView(nullptr);
    EXPECT_EQ(strip->parentWidget(), nullptr);
    EXPECT_EQ(page.getVideoSeatsView(), nullptr);
    EXPECT_EQ(page.container()->geometry(), QRect(0, 0, 1000, 720));
    delete strip;
}

// The strip's owner may show or hide it directly: the page lays itself out again.
TEST_F(NormalSharingPageTest, TheStripShownOrHiddenByItsOwnerReLaysThePage) {
    resize(1000, 720);
    strip->hide();
    EXPECT_EQ(page.container()->geometry(), QRect(0, 0, 1000, 720));
    strip->show();
    EXPECT_EQ(page.container()->geometry(), QRect(0, 81, 1000, 639));
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 1000, 81));
}

TEST_F(NormalSharingPageTest, TheContentIsTheLargestCentred16By9Rectangle) {
    struct Row {
        QSize container;
        QRect content;
    };
    const Row rows[] = {{{1000, 500}, {55, 0, 889, 500}},
                        {{800, 600}, {0, 75, 800, 450}},
                        {{1280, 720}, {0, 0, 1280, 720}},
                        {{0, 0}, {0, 0, 0, 0}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.container.width());
        EXPECT_EQ(TNormalSharingPage::displayGeometry(row.container.width(),
                                                      row.container.height()),
                  row.content);
    }
    page.showVideoSeatsView(false);
    resize(800, 600);
    EXPECT_EQ(page.getValidSharingGeometry(), QRect(0, 75, 800, 450));
}

TEST_F(NormalSharingPageTest, PagesKeepTheirIndicesAndUnknownIndicesChangeNothing) {
    for (int i = 0; i < 5; ++i) {
        page.switchShowViewIndex(TNormalSharingPage::ViewIndex(i));
        EXPECT_EQ(page.currentViewIndex(), i);
        EXPECT_EQ(pages[i]->parentWidget(), page.getValidSharingView());
    }
    EXPECT_EQ(page.getGuidView(), pages[3]);
    EXPECT_EQ(page.getCoursewareView(), pages[0]);
    page.switchShowViewIndex(TNormalSharingPage::ViewIndex(7));
    page.switchShowViewIndex(TNormalSharingPage::ViewIndex(-1));
    EXPECT_EQ(page.currentViewIndex(), 4);
    page.switchShowViewIndex(TNormalSharingPage::kViewCourseware);
    EXPECT_EQ(page.currentViewIndex(), 0) << "back to the first page";
    page.attachMediaView(nullptr);
    EXPECT_EQ(page.getGuidView(), pages[3]) << "a null page is ignored";

    QSignalSpy ends(&page, &TNormalSharingPage::endCurrentSharingRequest);
    page.closeButton()->click();
    EXPECT_EQ(ends.count(), 1);
    page.updateCurrentBackground(QStringLiteral("media_player"));
    EXPECT_EQ(page.property("source_type").toString(), QStringLiteral("media_player"));
}

TEST_F(NormalSharingPageTest, TheCanvasToolBarKeepsItsRelativePlace) {
    auto* bar = new QWidget;
    bar->resize(60, 300);
    page.attachTooBarView(bar);
    QSignalSpy areas(&page, &TNormalSharingPage::effectiveGeometryChanged);
    resize(1000, 720);
    EXPECT_EQ(bar->parentWidget(), page.container());
    EXPECT_EQ(bar->pos(), QPoint(1000 - 60 - 20, 74)) << "first placement";
    ASSERT_FALSE(areas.isEmpty());
    EXPECT_EQ(areas.last().at(1).toRect(), QRect(0, 0, 1000, 639));

    // Dragged to the middle, it stays in the middle after a resize.
    bar->move(500, 300);
    page.resize(2000, 1440);
    EXPECT_EQ(page.container()->size(), QSize(2000, 1278));
    EXPECT_EQ(bar->pos(), QPoint(1000, 600));
    EXPECT_EQ(areas.last().at(0).toSize(), QSize(2000, 1440));

    // A hidden bar keeps its relative place across a resize.
    bar->move(400, 639);
    bar->hide();
    page.resize(1000, 720);
    EXPECT_EQ(bar->pos(), QPoint(200, 319));

    // Hidden where the user dragged it, it comes back there when the page
    // shows again at the same size.
    bar->show();
    bar->move(300, 200);
    bar->hide();
    page.hide();
    page.show();
    bar->show();
    EXPECT_EQ(bar->pos(), QPoint(300, 200));
}

// In a page too low for the bar's own place (the smallest room window), the
// bar's foot keeps the margin above the room's bottom bar that larger pages
// leave it, on its first placement and after a resize; a page too low even
// for that holds the bar at its top.
TEST_F(NormalSharingPageTest, TheCanvasToolBarsFootStaysClearOfTheContainersBottom) {
    auto* bar = new QWidget;
    bar->resize(40, 331);
    page.attachTooBarView(bar);
    resize(880, 400);
    const int bottom = page.container()->height();
    ASSERT_LT(bottom, 74 + 331 + 20);
    EXPECT_EQ(bar->geometry().bottom() + 1, bottom - 20) << "first placement";
    EXPECT_EQ(bar->x(), 880 - 40 - 20);

    // Dragged low in a larger page, it is lifted as the page shrinks.
    page.resize(1000, 720);
    bar->move(900, 639 - 331 - 20);
    page.resize(880, 400);
    EXPECT_EQ(bar->geometry().bottom() + 1, bottom - 20) << "after a resize";
    EXPECT_GE(bar->y(), 0);
    page.resize(880, 300);
    EXPECT_EQ(bar->y(), 0);
}

TEST_F(NormalSharingPageTest, WithoutToolBarNoAreaIsReportedAndPluginViewsJoinTheContainer) {
    QSignalSpy areas(&page, &TNormalSharingPage::effectiveGeometryChanged);
    resize(1000, 720);
    page.resize(800, 600);
    EXPECT_EQ(areas.count(), 0);
    page.addPluginView(nullptr);
    auto* plugin = new QWidget;
    page.addPluginView(plugin);
    EXPECT_EQ(plugin->parentWidget(), page.container());
}

TEST_F(NormalSharingPageTest, AResizeWithoutOldSizeOrWithAnEmptyPageMovesNothing) {
    auto* bar = new QWidget;
    bar->resize(60, 300);
    page.attachTooBarView(bar);
    resize(1000, 720);
    bar->move(500, 300);
    // A first resize carries no old size, an empty page no divisor.
    QResizeEvent first(QSize(1000, 720), QSize(-1, -1));
    QCoreApplication::sendEvent(&page, &first);
    QResizeEvent empty(QSize(1000, 720), QSize(0, 0));
    QCoreApplication::sendEvent(&page, &empty);
    EXPECT_EQ(bar->pos(), QPoint(1000 - 60 - 20, 74)) << "the kept ratio places it";
    page.resize(0, 0);
    page.resize(1000, 720);
    EXPECT_EQ(bar->pos(), QPoint(1000 - 60 - 20, 74));

    // A page that was only narrowed to nothing keeps the ratio it had.
    bar->move(500, 300);
    page.resize(0, 720);
    page.resize(2000, 1440);
    EXPECT_EQ(bar->pos(), QPoint(1000, 600));
}

TEST_F(NormalSharingPageTest, ABarDraggedOutOfTheContainerIsNotPulledBackNorPushedFurther) {
    auto* bar = new QWidget;
    bar->resize(60, 300);
    page.attachTooBarView(bar);
    resize(1000, 720);
    bar->move(1100, 300);
    page.resize(2000, 1440);
    EXPECT_EQ(bar->pos(), QPoint(1100, 300)) << "its target (2200, 600) lies outside";
    page.resize(1000, 720);
    EXPECT_EQ(bar->pos(), QPoint(1100, 300));
}

TEST_F(NormalSharingPageTest, TheWaitingViewsCoverTheStripAndTheContainerAboveTheCloseButton) {
    auto* sharingWait = new QWidget;
    auto* seatsWait = new QWidget;
    page.attachSharingWaitingView(sharingWait);
    page.attachSeatsWaitingView(seatsWait);
    // Re-attached (back from two screens) the strip lies on top again, as
    // may the close button: the layout puts each under its waiting view.
    page.attachVideoSeatsView(strip);
    strip->raise();
    page.closeButtonContainer()->raise();
    page.resetLayout();
    resize(1000, 720);
    EXPECT_EQ(seatsWait->geometry(), QRect(0, 0, 1000, 81));
    EXPECT_EQ(sharingWait->geometry(), QRect(0, 81, 1000, 639));
    EXPECT_EQ(page.childAt(500, 40), seatsWait);
    EXPECT_EQ(page.childAt(948 + 16, 104 + 16), sharingWait);
    EXPECT_EQ(page.childAt(500, 300), sharingWait);

    // Two screens: the strip leaves, the waiting views stay and the layout
    // is made again without it.
    page.attachVideoSeatsView(nullptr);
    page.resetLayout();
    EXPECT_EQ(sharingWait->geometry(), QRect(0, 0, 1000, 720));
    EXPECT_EQ(page.childAt(500, 40), sharingWait);
    delete strip;

    page.attachSharingWaitingView(nullptr);
    page.attachSeatsWaitingView(nullptr);
    EXPECT_EQ(page.getSharingWaitingView(), nullptr);
    EXPECT_EQ(page.getSeatsWaitingView(), nullptr);
}

TEST_F(NormalSharingPageTest, ThePictureInPictureWindowStartsAtTheCornerAndFollowsItsDrags) {
    auto* window = new KivoWindow(QStringLiteral("pip"));
    window->resize(200, 150);
    page.attachEmbedVideoView(window);
    window->show();
    resize(1000, 720);
    EXPECT_EQ(window->parentWidget(), page.container());
    // The content's bottom-right corner (999, 600) less (216, 164), inside
    // the container.
    EXPECT_EQ(window->pos(), QPoint(783, 436));

    window->move(100, 100);
    emit window->dragMoved(QPoint(100, 100), QPoint(783, 436), false);
    page.resize(2000, 1440);
    // Ratio (100 / 1000, 100 / 563) of the new content (0, 76, 2000, 1125).
    EXPECT_EQ(window->pos(), QPoint(200, 199));

    // A release without a move keeps the ratio.
    window->move(50, 50);
    emit window->dragMoved(QPoint(50, 50), QPoint(50, 50), true);
    page.resize(2000, 1441);
    EXPECT_EQ(window->pos(), QPoint(200, 199));
}

// Dragged to end on the content's last column and row, the window is inside:
// the next placement keeps it there rather than pulling it in by the margins.
TEST_F(NormalSharingPageTest, AWindowEndingOnTheContentsLastColumnAndRowStaysThere) {
    auto* window = new KivoWindow(QStringLiteral("pip"));
    window->resize(200, 150);
    page.attachEmbedVideoView(window);
    window->show();
    resize(1000, 720);
    const QRect area = page.getValidSharingGeometry();
    const QPoint from = window->pos();
    window->move(area.right() - 200, area.bottom() - 150);
    emit window->dragMoved(window->pos(), from, false);
    page.showVideoSeatsView(true);  // places everything again at the same size
    EXPECT_EQ(page.getValidSharingGeometry(), area);
    EXPECT_EQ(window->pos(), QPoint(area.right() - 200, area.bottom() - 150));
    page.resize(1000, 730);
    EXPECT_EQ(page.getValidSharingGeometry().right(), area.right());
    EXPECT_EQ(window->x(), area.right() - 200);
}

TEST_F(NormalSharingPageTest, APictureInPictureWindowLargerThanThePageIsNotMoved) {
    auto* window = new KivoWindow(QStringLiteral("pip"));
    window->resize(1200, 900);
    window->move(5, 5);
    page.attachEmbedVideoView(window);
    window->show();
    resize(1000, 720);
    EXPECT_EQ(window->pos(), QPoint(5, 5));
    page.attachEmbedVideoView(nullptr);
    EXPECT_EQ(page.getEmbedVideoView(), nullptr);
}

QRect inPage(const QWidget* widget, const QWidget* page) {
    return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
}

// A press meant for the bar's first tool never lands on the close button:
// at the smallest room window the bar is lifted to the container's top,
// under the button's corner, and a bar dragged there is as near.
TEST_F(NormalSharingPageTest, TheCloseButtonStandsBesideTheCanvasToolBarNeverOnIt) {
    auto* bar = new QWidget;
    bar->resize(40, 331);
    page.attachTooBarView(bar);
    struct Case {
        const char* what;
        QSize page;
        QPoint dragged;  // in the container; (-1, -1) where it was placed
    } cases[] = {
        {"the smallest room window", {880, 400}, {-1, -1}},
        {"a bar dragged to the corner", {1000, 720}, {960, 0}},
        {"a bar dragged left of the corner", {1000, 720}, {900, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resize(c.page.width(), c.page.height());
        if (c.dragged.x() >= 0)
            bar->move(c.dragged);
        const QRect close = inPage(page.closeButtonContainer(), &page);
        EXPECT_FALSE(close.intersects(inPage(bar, &page)))
            << close.x() << "," << close.y() << " bar " << inPage(bar, &page).x() << ","
            << inPage(bar, &page).y();
        EXPECT_TRUE(page.rect().contains(close));
        EXPECT_EQ(close.top(), page.container()->y() + 23) << "only moved aside";
    }
    // Where the bar stands below it, the button keeps its corner.
    bar->move(1000 - 40 - 20, 74);
    EXPECT_EQ(page.closeButtonContainer()->pos(), QPoint(948, 104));
    bar->move(960, 0);
    bar->hide();
    EXPECT_EQ(page.closeButtonContainer()->pos(), QPoint(948, 104)) << "a hidden bar is no obstacle";
}

// The bar fills its tools in once it was placed: at the smallest room
// window it rises as it grows, its foot clear of the room's bottom bar, and
// the close button stands aside.
TEST_F(NormalSharingPageTest, ABarThatGrowsAfterItsPlacementRisesClearOfTheBottomAndTheCloseButton) {
    auto* bar = new QWidget;
    bar->resize(40, 40);
    page.attachTooBarView(bar);
    resize(880, 400);
    ASSERT_EQ(bar->pos(), QPoint(880 - 40 - 20, 74));
    bar->resize(40, 331);
    EXPECT_EQ(bar->geometry().bottom() + 1, page.container()->height() - 20);
    EXPECT_FALSE(inPage(page.closeButtonContainer(), &page).intersects(inPage(bar, &page)));
}

// The member list or the cloud disk open over the room's right: the page
// lays out its strip, content, canvas tool bar and close button left of the
// panel, so every tool of the bar stays in reach, and takes its width back
// when the panel closes, the bar where it was.
TEST_F(NormalSharingPageTest, AnOpenPanelOverTheRoomNarrowsThePageToItsLeft) {
    QWidget room;
    room.setAttribute(Qt::WA_DontShowOnScreen);
    room.resize(880, 420);
    auto* shared = new TNormalSharingPage(&room);
    auto* seats = new QWidget;
    shared->attachVideoSeatsView(seats);
    shared->attachCoursewareView(new QWidget);
    auto* bar = new QWidget;
    bar->resize(40, 331);
    shared->attachTooBarView(bar);
    shared->setGeometry(0, 0, 880, 420);
    room.show();
    const QPoint placed = bar->pos();
    auto* panel = new QWidget(&room);
    panel->resize(380, 400);
    room_bars::putPanel(panel, QRect(490, 10, 380, 400));
    panel->show();
    const int left = 490 - 10;
    EXPECT_EQ(shared->container()->width(), left);
    EXPECT_EQ(seats->width(), left);
    EXPECT_LE(shared->getValidSharingGeometry().right(), left - 1);
    const QRect barRect = inPage(bar, shared);
    const QRect close = inPage(shared->closeButtonContainer(), shared);
    EXPECT_LE(barRect.right(), left - 1);
    EXPECT_GE(barRect.left(), 0);
    EXPECT_LE(close.right(), left - 1);
    EXPECT_FALSE(close.intersects(barRect));

    // Moved (the room resized) it narrows the page to its new left.
    panel->move(400, 10);
    EXPECT_EQ(shared->container()->width(), 390);
    panel->hide();
    EXPECT_EQ(shared->container()->width(), 880);
    EXPECT_EQ(bar->pos(), placed);
    EXPECT_EQ(seats->width(), 880);

    // A panel of another window narrows nothing.
    QWidget other;
    other.setAttribute(Qt::WA_DontShowOnScreen);
    auto* elsewhere = new QWidget(&other);
    room_bars::putPanel(elsewhere, QRect(0, 0, 380, 400));
    other.show();
    EXPECT_EQ(shared->container()->width(), 880);
}

// The sharing guide beside an open member panel: its buttons stay whole
// left of the panel, in one row where the width left holds them, else in
// two, centred in the width left, in each language.
TEST(NormalSharingGuideTest, TheGuidesButtonsLieWholeLeftOfAnOpenPanel) {
    const struct {
        const char* language;
        int roomWidth;
    } cases[] = {
        {"en", 1280}, {"en", 880}, {"zh_CN", 880}, {"ja", 880},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.roomWidth));
        sorvel_test::ScopedWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        QWidget room;
        room.setAttribute(Qt::WA_DontShowOnScreen);
        room.resize(c.roomWidth, 540);
        auto* shared = new TNormalSharingPage(&room);
        shared->attachVideoSeatsView(new QWidget);
        auto* guide = new TSharingGuidePage;
        guide->switchMode(TSharingGuidePage::kModeSharing);
        guide->setFeaturesSupport(TSharingGuidePage::FeatureSupport(15));
        shared->attachGuideView(guide);
        shared->switchShowViewIndex(TNormalSharingPage::kViewGuide);
        shared->setGeometry(room.rect());
        room.show();
        auto* panel = new QWidget(&room);
        panel->resize(380, 500);
        room_bars::putPanel(panel, QRect(c.roomWidth - 390, 20, 380, 500));
        panel->show();
        QVector<QRect> placed;
        for (TSharingGuidePage::Feature feature :
             {TSharingGuidePage::kFeatureFile, TSharingGuidePage::kFeatureWhiteboard,
              TSharingGuidePage::kFeatureScreen, TSharingGuidePage::kFeatureMedia}) {
            KivoToolButton* button = guide->button(feature);
            const QRect place(button->mapTo(&room, QPoint(0, 0)), button->size());
            EXPECT_GE(place.left(), 0) << button->text().toStdString();
            EXPECT_LT(place.right(), panel->x()) << button->text().toStdString();
            for (const QRect& other : placed)
                EXPECT_FALSE(place.intersects(other)) << button->text().toStdString();
            placed.append(place);
        }
        // Centred in the guide.
        QRect span;
        for (const QRect& place : placed)
            span |= place;
        const QRect page(guide->mapTo(&room, QPoint(0, 0)), guide->size());
        EXPECT_LE(std::abs((span.left() - page.left()) - (page.right() - span.right())), 1);
        sorvel_test::keepShot(room.grab().toImage(),
                              QStringLiteral("guide_beside_panel_%1_%2.png")
                                  .arg(QString::fromLatin1(c.language))
                                  .arg(c.roomWidth));
    }
}

}  // namespace
