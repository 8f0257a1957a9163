/*
 * Drives the desktop video window and its pool of player tiles with the tests standing in for the
 * owner. The window asks by signal for a refresh or a page turn; the fixture answers inside that
 * signal with the own source and the list, or with disposePageTurn(). The window's state machine
 * then picks the mode, the layout takes the tiles, and the IDs shown go out in
 * adjustPullStreamStrategyRequest, so the tests compare what is shown with what is reported. The
 * state machine must be running before a button is clicked. The pool is then tested alone, and a
 * last suite paints the window in each language.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHistoryState>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStateMachine>
#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window_p.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_video_player_pool.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "platform/widget_toolkit/kivo_placed_tool_button.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "support/english_wordings.h"
#include "testing/qt_wait.h"

namespace {

using SourceList = KivoDesktopVideoWindow::SourceList;

QSharedPointer<KivoVideoSourceModel> makeSource(const QString& id) {
    QSharedPointer<KivoVideoSourceModel> source(new KivoVideoSourceModel);
    // The name differs from the ID, so a check on IDs cannot pass by reading the name.
    source->init(id, QStringLiteral("name of ") + id, QString());
    return source;
}

// The desktop video controller's part: the own source first, then the list,
// on every refresh the window asks for; page turns go back as asked.
class DesktopVideoWindowTest : public ::testing::Test {
  protected:
    DesktopVideoWindowTest() {
        // Set before the window is built, because the tests compare captions literally: with six
        // sources the last of these must read "Show all (6)".
        KivoWordings::m_expand_all = "Show all";
        KivoWordings::m_only_look_self = "Show only me";
        KivoWordings::m_file_opened_video_empty_tips = "No video";
        KivoWordings::m_unfold_view_all_p = "Show all (%1)";
        for (int i = 0; i < 10; ++i)
            all << makeSource(QStringLiteral("m%1").arg(i));
        window = new KivoDesktopVideoWindow(host);
        d = window->d_func();
        // The window is the context object, so both connections end with it. The slots run within
        // the emit, which lets a test check the result straight after a click.
        QObject::connect(window, &KivoDesktopVideoWindow::refreshRequest, window, [this] { refresh(); });
        QObject::connect(window, &KivoDesktopVideoWindow::videoPlayerPageTurnRequest, window,
                         [this](bool up) { window->disposePageTurn(shown, up); });
        EXPECT_TRUE(kivo_testing::waitUntil([this] { return d->stateMachine->isRunning(); }));
    }
    // The window is a child of the host and goes with it; it must not be deleted separately.
    ~DesktopVideoWindowTest() override { delete host; }

    void refresh() {
        // A null `own` is passed on too: that is how a test takes the own source away.
        window->setSelfVideoSourceModel(own);
        window->refreshPlayerView(shown);
    }
    void show(int count) {
        shown = all.mid(0, count);
        refresh();
    }
    bool in(QAbstractState* state) const { return d->stateMachine->configuration().contains(state); }
    int tiles() const { return d->playersLayout->count(); }
    QStringList attached() const {
        QStringList ids;
        for (int i = 0; i < d->playersLayout->count(); ++i) {
            auto* player = qobject_cast<KivoVideoSourcePlayer*>(d->playersLayout->itemAt(i)->widget());
            // A tile without a source yields an empty string instead of being skipped, so a blank
            // tile shows up in the comparison.
            ids << (player && player->attachedSource() ? player->attachedSource()->id() : QString());
        }
        return ids;
    }
    // Both ends are included, like the pair shownRange() returns: ids(1, 4) gives four IDs.
    QStringList ids(int first, int last) const {
        QStringList list;
        for (int i = first; i <= last; ++i)
            list << all.at(i)->id();
        return list;
    }
    // The button toggles, so call this from only self. The assertion ends only this helper, not
    // the test that called it.
    void showAll() {
        d->modeButton->click();
        ASSERT_TRUE(in(d->showAllState));
    }

    // Created by its initialiser because the constructor body already hands it to the window.
    QWidget* host = new QWidget;
    KivoDesktopVideoWindow* window = nullptr;
    KivoDesktopVideoWindowPrivate* d = nullptr;
    SourceList all;
    SourceList shown;
    QSharedPointer<KivoVideoSourceModel> own = makeSource("self");
};

TEST_F(DesktopVideoWindowTest, FiveSourcesArePagedAndOnlyTheShownOnesAreReported) {
    QSignalSpy pulls(window, &KivoDesktopVideoWindow::adjustPullStreamStrategyRequest);
    show(5);
    showAll();
    // Five sources on pages of four: the first page is 0 to 3 and one source is left over.
    EXPECT_EQ(window->shownRange(), qMakePair(0, 3));
    EXPECT_EQ(tiles(), 4);
    EXPECT_TRUE(d->pageDownButton->isVisibleTo(window));
    EXPECT_TRUE(d->pageUpButton->isVisibleTo(window));
    EXPECT_TRUE(d->pageDownButton->isEnabled());
    EXPECT_FALSE(d->pageUpButton->isEnabled());
    // The spy may hold several requests by now; the last one is the order in force, and its first
    // argument is the list of IDs.
    EXPECT_EQ(pulls.last().at(0).toStringList(), ids(0, 3));

    d->pageDownButton->click();
    // The last page is kept full: it starts at 5 - 4 = 1, so three sources stay on and only the
    // first gives way to the fifth.
    EXPECT_EQ(window->shownRange(), qMakePair(1, 4));
    EXPECT_EQ(window->sourceIdList(), ids(1, 4));
    EXPECT_EQ(attached(), ids(1, 4));
    EXPECT_EQ(pulls.last().at(0).toStringList(), ids(1, 4));
    EXPECT_FALSE(d->pageDownButton->isEnabled());
    EXPECT_TRUE(d->pageUpButton->isEnabled());
    // The page buttons float centred over the column, 10 px inside it.
    window->show();
    // The tiles get their places only once the window is shown and laid out; four at 142 pixels
    // make a column of 568.
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return d->container->height() == 4 * 142; }));
    const QRect column(d->container->mapTo(window, QPoint(0, 0)), d->container->size());
    // 113 centres a 30 pixel button in the 256 pixel window: (256 - 30) / 2. The column is mapped
    // into the window because the button's geometry is in window coordinates.
    EXPECT_EQ(d->pageUpButton->geometry(), QRect(113, column.top() + 10, 30, 30));
    EXPECT_EQ(d->pageDownButton->geometry().bottom(), column.bottom() - 10);
    EXPECT_EQ(d->pageDownButton->geometry().center().x(), d->pageUpButton->geometry().center().x());

    d->pageUpButton->click();
    EXPECT_EQ(window->shownRange(), qMakePair(0, 3));
    EXPECT_EQ(attached(), ids(0, 3));
}

TEST_F(DesktopVideoWindowTest, TheShownRangeFollowsPageTurnsAndAShrinkingList) {
    show(10);
    showAll();
    // Starting from 0 to 3, a turn moves by four and is held at the ends. Down gives 4 to 7; the
    // next would be 8 to 11, but ten sources end at 9, so 6 to 9. Up from there gives 2 to 5, then
    // 0 to 3 instead of -2 to 1. A turn at either end changes nothing.
    const QList<QPair<bool, QPair<int, int>>> turns = {
        {false, {4, 7}}, {false, {6, 9}}, {false, {6, 9}}, {true, {2, 5}}, {true, {0, 3}}, {true, {0, 3}},
    };
    for (const auto& turn : turns) {
        // Called directly because at the ends the button is disabled, and a click on a disabled
        // button does nothing.
        window->disposePageTurn(shown, turn.first);
        EXPECT_EQ(window->shownRange(), turn.second) << (turn.first ? "up" : "down");
        EXPECT_EQ(window->sourceIdList(), ids(turn.second.first, turn.second.second));
    }
    window->disposePageTurn(shown, false);
    window->disposePageTurn(shown, false);
    ASSERT_EQ(window->shownRange(), qMakePair(6, 9));
    // The last page shrinks with the list; a short list is one page.
    show(7);
    // From 6 to 9 with seven sources left, the start falls back to 7 - 4 = 3, which keeps four
    // tiles on the page.
    EXPECT_EQ(window->shownRange(), qMakePair(3, 6));
    EXPECT_EQ(attached(), ids(3, 6));
    show(3);
    EXPECT_EQ(window->shownRange(), qMakePair(0, 2));
    EXPECT_EQ(tiles(), 3);
    EXPECT_FALSE(d->pageUpButton->isVisibleTo(window));
    // No page to turn: the range stays.
    window->disposePageTurn(shown, false);
    EXPECT_EQ(window->shownRange(), qMakePair(0, 2));
}

TEST_F(DesktopVideoWindowTest, TheWindowAndItsHostAreSizedByTheShownTiles) {
    // `all` is the mode wanted, `own` tells whether there is an own source, and `window` is the
    // size expected.
    struct Case {
        const char* what;
        int sources;
        bool all;
        bool own;
        QSize window;
    };
    // A tile adds 142 to the 48 pixels of the folded window: 48 + 4 * 142 = 616, 48 + 2 * 142 =
    // 332, 48 + 142 = 190. Seven sources give the size of four because a page holds four. With no
    // tile at all the height is 50.
    const Case cases[] = {
        {"four in all-members mode", 4, true, true, {256, 616}},
        {"seven in all-members mode", 7, true, true, {256, 616}},
        {"two in all-members mode", 2, true, true, {256, 332}},
        {"only self with an own source", 4, false, true, {256, 190}},
        {"only self without one", 4, false, false, {256, 50}},
    };
    for (const Case& c : cases) {
        // Set ahead of show(), whose refresh hands it to the window.
        own = c.own ? makeSource("self") : nullptr;
        show(c.sources);
        // The cases share one window, so the mode is the one the case before left; a click is
        // needed only where it differs.
        if (c.all != in(d->showAllState))
            d->modeButton->click();
        ASSERT_EQ(in(d->showAllState), c.all) << c.what;
        EXPECT_EQ(window->size(), c.window) << c.what;
        // The host is kept two pixels shorter than the window inside it.
        EXPECT_EQ(host->size(), c.window - QSize(0, 2)) << c.what;
        EXPECT_EQ(tiles(), c.all ? qMin(c.sources, 4) : (c.own ? 1 : 0)) << c.what;
        EXPECT_EQ(d->pageUpButton->isVisibleTo(window), c.all && c.sources > 4) << c.what;
    }
}

TEST_F(DesktopVideoWindowTest, OnlySelfShowsTheOwnSourceAloneAndAnEmptyRoomDisablesTheMode) {
    QSignalSpy pulls(window, &KivoDesktopVideoWindow::adjustPullStreamStrategyRequest);
    show(3);
    EXPECT_TRUE(in(d->onlySelfState));
    // The own source is not in the list of three here: it comes from setSelfVideoSourceModel() and
    // is shown by itself.
    EXPECT_EQ(attached(), QStringList{"self"});
    EXPECT_EQ(pulls.last().at(0).toStringList(), QStringList{"self"});
    EXPECT_TRUE(d->container->isVisibleTo(window));
    EXPECT_EQ(d->foldButton->iconName(), Theme::Icon::kScreenShareFold);
    EXPECT_EQ(d->modeButton->text(), "Show all");
    EXPECT_EQ(d->modeButton->iconName(), Theme::Icon::kScreenSeatsDisplayAll);
    EXPECT_EQ(d->modeButton->iconHorizontalOffset(), 81);

    own.reset();
    show(0);
    // An empty list is enough for this state; the folding test reaches it with the own source
    // still set.
    EXPECT_TRUE(in(d->noAnyOneState));
    EXPECT_EQ(tiles(), 0);
    EXPECT_FALSE(d->container->isVisibleTo(window));
    EXPECT_FALSE(d->foldButton->isVisibleTo(window));
    EXPECT_EQ(d->foldButton->iconName(), QString());
    EXPECT_FALSE(d->modeButton->isEnabled());
    EXPECT_EQ(d->modeButton->text(), "No video");
    EXPECT_EQ(d->modeButton->iconName(), QString());
    EXPECT_EQ(d->modeButton->iconHorizontalOffset(), 80);
    // An empty list is reported, not silence, so the owner learns that nothing is to be played any
    // more.
    EXPECT_EQ(pulls.last().at(0).toStringList(), QStringList());

    // Sources again: back to the mode it had, everything restored.
    own = makeSource("self");
    show(2);
    EXPECT_TRUE(in(d->onlySelfState));
    EXPECT_TRUE(d->modeButton->isEnabled());
    EXPECT_TRUE(d->foldButton->isVisibleTo(window));
    EXPECT_EQ(d->modeButton->text(), "Show all");
    EXPECT_EQ(d->modeButton->iconName(), Theme::Icon::kScreenSeatsDisplayAll);
}

// With no own source, only self has no tile to show, so the button that leads there is disabled
// and loses its caption and icon. The members' tiles stay as they are.
TEST_F(DesktopVideoWindowTest, LosingTheOwnSourceInAllMembersModeDisablesTheModeButtonUntilItReturns) {
    show(2);
    showAll();
    EXPECT_EQ(d->modeButton->text(), "Show only me");
    EXPECT_TRUE(d->modeButton->isEnabled());
    EXPECT_EQ(d->modeButton->iconHorizontalOffset(), 93);

    // The window does not see the fixture's pointer change; the refresh carries it over.
    own.reset();
    refresh();
    EXPECT_TRUE(in(d->noOwnSourceState));
    EXPECT_FALSE(d->modeButton->isEnabled());
    EXPECT_EQ(d->modeButton->text(), QString());
    EXPECT_EQ(d->modeButton->iconName(), QString());
    EXPECT_EQ(attached(), ids(0, 1));

    own = makeSource("self");
    refresh();
    EXPECT_TRUE(in(d->hasOwnSourceState));
    EXPECT_TRUE(d->modeButton->isEnabled());
    EXPECT_EQ(d->modeButton->text(), "Show only me");
    EXPECT_EQ(d->modeButton->iconName(), Theme::Icon::kScreenSeatsOnlySelf);

    // Back to only self: the button offers all members again.
    d->modeButton->click();
    // The button works again after its time disabled, so the switch to only self is possible once
    // more.
    EXPECT_TRUE(in(d->onlySelfState));
    EXPECT_EQ(d->modeButton->text(), "Show all");
    EXPECT_EQ(attached(), QStringList{"self"});
}

TEST_F(DesktopVideoWindowTest, FoldingStopsEveryStreamAndUnfoldingReturnsToTheEarlierMode) {
    QSignalSpy pulls(window, &KivoDesktopVideoWindow::adjustPullStreamStrategyRequest);
    show(6);
    showAll();
    d->foldButton->click();
    EXPECT_TRUE(in(d->foldedState));
    EXPECT_EQ(window->displayMode(), KivoDesktopVideoWindow::kFolded);
    // Folding reports an empty list at once, before the owner refreshes anything.
    EXPECT_EQ(pulls.last().at(0).toStringList(), QStringList());
    EXPECT_EQ(window->size(), QSize(256, 48));
    EXPECT_EQ(host->size(), QSize(256, 46));
    EXPECT_FALSE(d->container->isVisibleTo(window));
    EXPECT_FALSE(d->pageDownButton->isVisibleTo(window));
    EXPECT_EQ(d->foldButton->iconName(), Theme::Icon::kScreenShareUFold);
    // The caption counts the six sources of the list, not the four a page shows.
    EXPECT_EQ(d->modeButton->text(), "Show all (6)");
    EXPECT_EQ(d->modeButton->iconHorizontalOffset(), 69);
    // The owner keeps refreshing: nothing is shown, nothing is played.
    refresh();
    EXPECT_EQ(pulls.last().at(0).toStringList(), QStringList());
    EXPECT_EQ(window->size(), QSize(256, 48));

    // All sources vanish and come back: the mode before folding returns.
    show(0);
    EXPECT_TRUE(in(d->noAnyOneState));
    show(6);
    // The list emptied while the window was folded, yet it comes back as all members: folded is
    // not taken for the mode to return to.
    EXPECT_TRUE(in(d->showAllState));
    EXPECT_EQ(window->sourceIdList(), ids(0, 3));

    d->foldButton->click();
    d->foldButton->click();
    EXPECT_TRUE(in(d->showAllState));
    EXPECT_EQ(pulls.last().at(0).toStringList(), ids(0, 3));
    EXPECT_EQ(d->foldButton->iconName(), Theme::Icon::kScreenShareFold);
    EXPECT_EQ(window->size(), QSize(256, 616));

    // From only self, the folded window's mode button unfolds into all members.
    d->modeButton->click();
    // Leaves only self as the mode before the next fold, so that all members afterwards can come
    // only from the mode button.
    ASSERT_TRUE(in(d->onlySelfState));
    d->foldButton->click();
    d->modeButton->click();
    EXPECT_TRUE(in(d->showAllState));
    EXPECT_EQ(window->sourceIdList(), ids(0, 3));
}

// A null entry among the sources is passed over: the others are shown and told.
TEST_F(DesktopVideoWindowTest, ANullEntryAmongTheSourcesIsPassedOver) {
    // The null sits between two real sources, so code that stopped at it would lose "m1".
    shown = {all.at(0), nullptr, all.at(1)};
    refresh();
    showAll();
    EXPECT_EQ(window->sourceIdList(), QStringList({"m0", "m1"}));
    // attached() gives an empty string for a tile without a source, and the filter drops it: the
    // check is on which sources are shown and in what order.
    EXPECT_EQ(attached().filter(QStringLiteral("m")), QStringList({"m0", "m1"}));
}

TEST_F(DesktopVideoWindowTest, TilesAreMarkedFromTheSelfIdPropertyAndTheRegisteredRoles) {
    // Finds the name label by its dynamic "id" property, which is invalid on a label where it was
    // never set. The flags are printed as 0 or 1, so one string compares all four marks.
    auto marks = [this](int tile) {
        auto* player = qobject_cast<KivoVideoSourcePlayer*>(d->playersLayout->itemAt(tile)->widget());
        QLabel* name = nullptr;
        for (QLabel* label : player->surface()->findChildren<QLabel*>()) {
            if (label->property("id").isValid())
                name = label;
        }
        // Returned as text, so the failed comparison says what was missing.
        if (name == nullptr)
            return QString("no name label");
        return QString("%1 self=%2 host=%3 admin=%4")
            .arg(name->property("id").toString())
            .arg(name->property("is_self").toBool())
            .arg(name->property("is_host").toBool())
            .arg(name->property("is_admin").toBool());
    };
    // The own source is placed second to make tile 1 the one to watch.
    shown = {all.at(0), own, all.at(1)};
    refresh();
    showAll();
    // Being the own source is not enough for the self mark, which needs "self_id"; and with no
    // role function registered, a tile counts as neither host nor admin.
    EXPECT_EQ(marks(1), "self self=0 host=0 admin=0");

    window->setProperty("self_id", "self");
    window->registerIsHostFunc([](const QString& id) { return id == "m0"; });
    window->registerIsAdminFunc([](const QString& id) { return id == "m1"; });
    // The tiles already carry their old marks; the refresh makes them take the new ones.
    refresh();
    EXPECT_EQ(marks(0), "m0 self=0 host=1 admin=0");
    EXPECT_EQ(marks(1), "self self=1 host=0 admin=0");
    EXPECT_EQ(marks(2), "m1 self=0 host=0 admin=1");
}

// Turning from 0 to 3 to 1 to 4 gives tiles that served other sources a new one: tile 0 goes from
// "m0" to "m1". Buttons still tied to the old action would work on the wrong member.
TEST_F(DesktopVideoWindowTest, AReusedTileTakesTheDeviceActionsOfItsNewSource) {
    for (const auto& source : all) {
        for (const char* name : {"permissions", "mute", "camera"})
            source->addAction(QString::fromLatin1(name));
    }
    show(5);
    showAll();
    auto surfaceAt = [this](int tile) {
        auto* player = qobject_cast<KivoVideoSourcePlayer*>(d->playersLayout->itemAt(tile)->widget());
        // Null if the surface is of another type, which the loop below asserts against.
        return qobject_cast<KivoVideoSourcePlayerSurface*>(player->surface());
    };
    d->pageDownButton->click();
    ASSERT_EQ(attached(), ids(1, 4));
    for (int tile = 0; tile < 4; ++tile) {
        // The page starts at source 1, so tile 0 holds source 1 and tile 3 holds source 4.
        const auto& source = all.at(tile + 1);
        KivoVideoSourcePlayerSurface* surface = surfaceAt(tile);
        ASSERT_NE(surface, nullptr);
        // Compared by pointer: the names are the same for all sources, but each source has its own
        // action objects.
        EXPECT_EQ(surface->permissonAction(), source->action("permissions").data()) << tile;
        EXPECT_EQ(surface->micButton()->attachedAction(), source->action("mute").data()) << tile;
        EXPECT_EQ(surface->cameraButton()->attachedAction(), source->action("camera").data()) << tile;
    }
}

TEST_F(DesktopVideoWindowTest, AChangedPageSizeAsksForARefreshAndPagesByIt) {
    show(5);
    showAll();
    QSignalSpy refreshes(window, &KivoDesktopVideoWindow::refreshRequest);
    // Four is the page size already in force, so no refresh is asked for.
    window->setMaxDisplayCount(4);
    EXPECT_EQ(refreshes.count(), 0);
    window->setMaxDisplayCount(2);
    EXPECT_EQ(refreshes.count(), 1);
    // The fixture answered the request within the call, so the new page of two is already laid out
    // here.
    EXPECT_EQ(window->shownRange(), qMakePair(0, 1));
    EXPECT_EQ(tiles(), 2);
    // A smaller page keeps its first source and no page is skipped.
    d->pageDownButton->click();
    EXPECT_EQ(window->shownRange(), qMakePair(2, 3));
    window->setMaxDisplayCount(1);
    // The page started at source 2 and still does: with one tile that is 2 to 2.
    EXPECT_EQ(window->shownRange(), qMakePair(2, 2));
    EXPECT_EQ(attached(), ids(2, 2));
    // Tiles beyond the pool are made outside it, and deleted on removal.
    window->setMaxDisplayCount(5);
    EXPECT_EQ(tiles(), 5);
    // Five tiles from source 2 would run past the end of the list, so the start falls back to 0.
    EXPECT_EQ(attached(), ids(0, 4));
    QPointer<QWidget> outsider = d->playersLayout->itemAt(4)->widget();
    // A false return tells that the fifth tile does not belong to the pool.
    EXPECT_FALSE(d->pool->giveBackPlayer(qobject_cast<KivoVideoSourcePlayer*>(outsider.data())));
    show(0);
    EXPECT_EQ(tiles(), 0);
    // The tile may be destroyed only after control returns to the event loop, hence the wait on
    // the QPointer.
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return outsider.isNull(); }));
}

TEST(VideoPlayerPoolTest, LendsAFixedNumberOfTilesAndRemakesADestroyedOne) {
    // Declared before the pool so that it outlives it; the tiles are its children and are deleted
    // with it.
    QWidget parent;
    KivoVideoPlayerPool pool(4, 256, 140, &parent);
    QList<KivoVideoSourcePlayer*> lent;
    for (int i = 0; i < 4; ++i)
        lent << pool.newPlayer();
    for (KivoVideoSourcePlayer* player : lent) {
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->parentWidget(), &parent);
        EXPECT_EQ(player->size(), QSize(256, 140));
        // The parent is never shown, so isVisible() would be false for every tile; this asks
        // whether the tile itself is hidden.
        EXPECT_TRUE(player->isVisibleTo(&parent));
        EXPECT_EQ(player->fitMode(), KivoVideoSourcePlayer::kFitModeAspectFit);
    }
    // With all four lent, the pool answers null and does not grow. The window makes its extra
    // tiles itself.
    EXPECT_EQ(pool.newPlayer(), nullptr);

    // Given back twice: true both times, free once.
    EXPECT_TRUE(pool.giveBackPlayer(lent.at(1)));
    EXPECT_TRUE(pool.giveBackPlayer(lent.at(1)));
    EXPECT_FALSE(lent.at(1)->isVisibleTo(&parent));
    // The one free tile is the one given back, and it is shown again on the loan. The null that
    // follows proves that the second return did not free another.
    EXPECT_EQ(pool.newPlayer(), lent.at(1));
    EXPECT_TRUE(lent.at(1)->isVisibleTo(&parent));
    EXPECT_EQ(pool.newPlayer(), nullptr);

    // A tile the pool never lent changes nothing.
    std::unique_ptr<KivoVideoSourcePlayer> stranger(KivoVideoPlayerPool::createVideoPlayer(nullptr, 10, 10));
    EXPECT_FALSE(pool.giveBackPlayer(stranger.get()));
    EXPECT_FALSE(pool.giveBackPlayer(nullptr));
    // All four are still out: a refused return must not make room for a loan.
    EXPECT_EQ(pool.newPlayer(), nullptr);

    // A free tile destroyed is made anew on its record's next loan.
    ASSERT_TRUE(pool.giveBackPlayer(lent.at(2)));
    // `lent.at(2)` dangles from here on, so the new tile is checked for itself and not compared
    // with the old pointer.
    delete lent.at(2);
    KivoVideoSourcePlayer* remade = pool.newPlayer();
    ASSERT_NE(remade, nullptr);
    EXPECT_TRUE(remade->isVisibleTo(&parent));
    // The remade tile took the place of the destroyed one: the pool still lends four in all.
    EXPECT_EQ(pool.newPlayer(), nullptr);
}

}  // namespace

namespace {

// The window as a user sees it, in the table's own texts: every caption of
// the mode button fits beside its icon, and both are drawn.
class DesktopVideoWindowLookTest : public sorvel_test::LanguageLookTest {};

// Pixels of `image` inside `area` that stand out from the button's own colour.
int inkPixels(const QImage& image, const QRect& area, QColor background) {
    int count = 0;
    // QRect's bottom and right are the last row and column inside it, hence the <=. An empty
    // rectangle ends before it starts and counts 0.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Lightness runs from 0 to 255. Against a background of 40, a pixel must be lighter
            // than 100 to count, so faint smoothed edges are left out.
            if (qAbs(c.lightness() - background.lightness()) > 60)
                ++count;
        }
    }
    return count;
}

// Takes one window through four looks and tests in each both the room for caption and icon and the
// pixels painted there.
TEST_P(DesktopVideoWindowLookTest, EveryModeCaptionAndIconIsDrawnInside) {
    QWidget host;
    auto* window = new KivoDesktopVideoWindow(&host);
    KivoDesktopVideoWindowPrivate* d = window->d_func();
    ASSERT_TRUE(kivo_testing::waitUntil([d] { return d->stateMachine->isRunning(); }));
    SourceList sources;
    for (int i = 0; i < 6; ++i)
        sources << makeSource(QStringLiteral("m%1").arg(i));
    // A separate pointer, so the own source stays set when the last step clears the list.
    auto own = sources.first();
    auto refresh = [&] {
        window->setSelfVideoSourceModel(own);
        window->refreshPlayerView(sources);
    };
    // The window asks for its data again on a mode change; without this answer the steps that only
    // click would find no sources.
    QObject::connect(window, &KivoDesktopVideoWindow::refreshRequest, window, refresh);
    window->show();
    // The pictures are for looking at by eye; no check reads them back.
    const QString folder = QCoreApplication::applicationDirPath() + "/pictures/";
    QDir().mkpath(folder);

    struct Step {
        const char* name;
        std::function<void()> go;
    };
    // The order matters, as each step starts from the state the one before left: the fold happens
    // in all-members mode, and the list empties while folded.
    const Step steps[] = {
        {"only_self", [&] { refresh(); }},
        {"show_all", [&] { d->modeButton->click(); }},
        {"folded", [&] { d->foldButton->click(); }},
        {"empty", [&] {
             sources.clear();
             refresh();
         }},
    };
    for (const Step& step : steps) {
        step.go();
        // Laid out: the mode button sits at the window's bottom edge.
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            // The button's lower edge meets the window's only when the new height and the layout
            // agree; a picture taken earlier could show the old arrangement.
            return d->modeButton->mapTo(window, QPoint(0, d->modeButton->height())).y() ==
                   window->height();
        })) << step.name;
        kivo_testing::drainEvents();
        const QImage picture = window->grab().toImage();
        picture.save(folder + QStringLiteral("desktop_video_window_%1_%2.png").arg(GetParam(), step.name));
        // A scroll bar would mean that the tile's content does not fit its frame.
        for (auto* tile : window->findChildren<KivoVideoSourcePlayer*>()) {
            EXPECT_FALSE(tile->verticalScrollBar()->isVisible()) << step.name;
            EXPECT_FALSE(tile->horizontalScrollBar()->isVisible()) << step.name;
        }
        KivoPlacedToolButton* mode = d->modeButton;
        const QString text = mode->text();
        // The caption is drawn whole: the painted text is the full one.
        EXPECT_EQ(mode->fontMetrics().elidedText(text, Qt::ElideRight, mode->textRect().width()), text)
            << step.name;
        ASSERT_FALSE(text.isEmpty()) << step.name;
        // A percent sign left over would be the placeholder of the folded caption, shown without
        // its number.
        EXPECT_FALSE(text.contains('%')) << step.name;
        EXPECT_GE(mode->textRect().width(), mode->fontMetrics().horizontalAdvance(text))
            << step.name << ": " << text.toStdString();
        const QImage button = mode->grab().toImage();
        // A pixel by the corner stands for the button's own colour, against which the drawn pixels
        // are counted.
        const QColor background = button.pixelColor(1, 1);
        // A low bar on purpose: it proves that something was drawn, not which glyphs.
        EXPECT_GT(inkPixels(button, mode->textRect(), background), 10) << step.name;
        // The empty window has a caption but no icon, so there is nothing to measure.
        if (!mode->iconName().isEmpty()) {
            EXPECT_FALSE(mode->iconRect().intersects(mode->textRect())) << step.name;
            EXPECT_TRUE(mode->rect().contains(mode->iconRect())) << step.name;
            EXPECT_GT(inkPixels(button, mode->iconRect(), background), 5) << step.name;
        }
    }
}

// Each language runs as a test of its own, and its code goes into the picture names, so the runs
// do not overwrite each other's files.
INSTANTIATE_TEST_SUITE_P(Languages, DesktopVideoWindowLookTest, ::testing::Values("en", "zh_CN"));

}  // namespace
