// The open-shares header, its drop-down and its controller, over the real
// room-controller registry and the library's own neighbours, on real widgets
// offscreen: drop-down sizes, the header's wave and width, read-only, the
// switch requests, the next-share key, the pause, reloads, and the sharing
// tool page hosting the real list.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_controller.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_view.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/log_capture.h"
#include "support/open_shares_world.h"
#include "testing/qt_wait.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"

using namespace sorvel_test;

namespace {

using Controller = KivoCurrentSharingModuleController;
using View = KivoCurrentSharingModuleView;

class CurrentSharingControllerTest : public ::testing::Test, public OpenSharesWorld {
  protected:
    // The order counts: the user's right and the entered room are set up first, then the
    // neighbours and the controller factory are installed, and the room service starts last, so
    // whatever it sets off finds them in place. The member neighbours is already built when this
    // body runs, so its address can be handed out here.
    CurrentSharingControllerTest() {
        KivoWordings::translate();
        me->setShareEnabled(true);
        room.entrance->attended = true;
        installed_neighbours::install(&neighbours);
        KivoRoomControllerManager::installFactory();
        KivoCoreService::instance()->initRoomService();
    }
    // Undoes the constructor in reverse: the room service ends first, while the neighbours can
    // still be asked, and then they are uninstalled. The member itself is destroyed only after
    // this body, so the installed pointer never outlives its object.
    ~CurrentSharingControllerTest() override {
        KivoCoreService::instance()->uninitRoomService();
        installed_neighbours::uninstall(&neighbours);
    }
    // The controller with its view, loaded for the entered room.
    Controller* loaded() {
        // The neighbours answer with an interface, so the way to the class leads through its
        // QObject. The static_cast checks nothing at run time; it holds because the registry's
        // factory makes this very class, which the first test confirms with query<Controller>.
        auto* controller = static_cast<Controller*>(
            neighbours.currentSharingModuleController(true)->asObject());
        // Passing true has the main view made. The tests pass false afterwards, to get the one
        // that exists.
        controller->mainView(true);
        return controller;
    }
    View* view(Controller* controller) { return controller->view(); }
    // Found by object name, at any depth below the view. Renaming the button in the view would
    // make this null and crash the callers rather than fail an expectation.
    KivoToolButton* arrow(Controller* controller) {
        return view(controller)->findChild<KivoToolButton*>("btn_drop_list");
    }
    // The drop-down comes up through the event queue and not within the click, hence the wait. A
    // failed ASSERT leaves only this helper: the calling test goes on, with the failure recorded.
    // The click toggles, so call this only while the drop-down is closed.
    void openDropDown(Controller* controller) {
        arrow(controller)->click();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return view(controller)->dropDown()->isVisible(); }));
    }
    // The share service logs its calls as text, a switch as "updateCurrentShareModel:" and the
    // share's ID. The filter keeps entries containing that name, oldest first, so last() is the
    // newest request.
    QStringList switches() const { return shares.calls.filter("updateCurrentShareModel"); }

    KivoLibraryNeighbours neighbours;
};

// With false the neighbours only look and may answer null; with true they make the controller once
// and then keep finding it. Its parent is the registry, which therefore owns it and deletes it at
// its own end.
TEST_F(CurrentSharingControllerTest, TheNeighboursFindOrMakeOneControllerInTheRegistry) {
    EXPECT_EQ(neighbours.currentSharingModuleController(false), nullptr);
    IKivoCurrentSharingModuleController* made = neighbours.currentSharingModuleController(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(neighbours.currentSharingModuleController(true), made);
    EXPECT_EQ(neighbours.currentSharingModuleController(false), made);
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    EXPECT_EQ(registry->query<Controller>(false), made->asObject());
    EXPECT_EQ(made->asObject()->parent(), registry);
    // The fixture's destructor ends the room service a second time after this, so a repeated
    // uninitRoomService() has to be harmless.
    KivoCoreService::instance()->uninitRoomService();
    EXPECT_EQ(neighbours.currentSharingModuleController(true), nullptr) << "no room service";
}

// Going with its window, the controller closes it and says so once.
TEST_F(CurrentSharingControllerTest, GoingWithItsWindowItClosesItAndSaysSo) {
    Controller* controller = loaded();
    // A QPointer turns null by itself when the window is destroyed. That lets the last check
    // accept both endings, a window already deleted and one merely hidden while its deletion is
    // pending.
    QPointer<QWidget> window = controller->mainView(false);
    ASSERT_FALSE(window.isNull());
    // Capturing starts after loading, so only the lines written by the deletion are counted.
    LogCapture log;
    // Deleting a child of the registry directly is allowed: a QObject takes itself off its
    // parent's list, so the registry does not delete it again.
    delete controller;
    // Two lines in all, and the next two checks find one of each kind, so nothing else was logged
    // under this tag and neither line came twice.
    EXPECT_EQ(log.count(LogChannel::kNotice, "[CurrentSharingList]["), 2);
    EXPECT_EQ(log.count(LogChannel::kNotice, "] [delete controller] open list"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "] close openlist main view"), 1);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return window.isNull() || !window->isVisible(); }));
}

TEST_F(CurrentSharingControllerTest, TheListFollowsTheServiceAndTheDropDownItsRows) {
    // The last number given to share() is the age of the share: the larger it is, the lower the
    // row. Ages 30, 20 and 10 put "3" in row 0, "2" in row 1 and "1" in row 2.
    shares.shares = {share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentWhiteboard, "b", 20),
                     share("3", kShareContentFile, "c.pdf", 10)};
    makeCurrent(shares.shares[0]);
    Controller* controller = loaded();
    KivoCurrentSharingModuleListModel* model = controller->currentSharingListModel();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->at(0)->getID(), "3");
    EXPECT_TRUE(view(controller)->isEnabled());
    EXPECT_EQ(view(controller)->list()->model(), model);
    EXPECT_EQ(view(controller)->list()->columnWidth(0), 248);

    EXPECT_EQ(model->rowOfSharingModule("2"), 1);
    EXPECT_EQ(model->rowOfSharingModule("7"), -1);
    // Records mode changes, which come only from the arrow's own opening and closing. The counts
    // further down rely on clearing this spy at the right moments.
    QSignalSpy modes(view(controller), &View::viewModeChanged);
    // Opened and closed again before it came up: it stays closed.
    arrow(controller)->click();
    // The second click arrives before the event loop has run, so the queued opening has to notice
    // that it was taken back. Draining twice also runs calls that the first round may have queued.
    arrow(controller)->click();
    EXPECT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(view(controller)->dropDown()->isVisible());
    modes.clear();
    openDropDown(controller);
    // The drop-down's top is 34 px below the header's top. The header is 32 px high, which leaves
    // a gap of 2 px.
    EXPECT_EQ(view(controller)->dropDown()->pos(),
              view(controller)->header()->mapToGlobal(QPoint(0, 0)) + QPoint(0, 34));
    // Three rows of 36 px and 6 px more make 114; the frame around the list adds 12, which gives
    // 126.
    EXPECT_EQ(view(controller)->list()->height(), 114);
    EXPECT_EQ(view(controller)->dropDown()->height(), 126);
    EXPECT_TRUE(arrow(controller)->property("list_visible").toBool());
    EXPECT_EQ(arrow(controller)->iconName(), Theme::Icon::kOpenListUpArrow);
    QVector<TShareModelSharedPointer> nine = shares.shares;
    for (int i = 4; i <= 9; ++i)
        nine << share(QString::number(i), kShareContentFile, QStringLiteral("f%1.pdf").arg(i), i);
    // Setting the shares through the service reaches the model at once and resizes the drop-down
    // while it is open. Nine rows would need 9 * 36 + 6 = 330 px, but the height stops at six
    // rows: 6 * 36 + 6 = 222, and 234 with the frame.
    shares.setShares(nine);
    EXPECT_EQ(model->rowCount(), 9);
    EXPECT_EQ(view(controller)->list()->height(), 222);
    EXPECT_EQ(view(controller)->dropDown()->height(), 234);

    // A click elsewhere closes the pop-up: the arrow turns down, no mode
    // change is told.
    modes.clear();
    // Hiding the widget directly stands for the pop-up closing itself, without the arrow being
    // clicked.
    view(controller)->dropDown()->hide();
    EXPECT_FALSE(arrow(controller)->property("list_visible").toBool());
    EXPECT_EQ(arrow(controller)->iconName(), Theme::Icon::kOpenListDownArrow);
    // A mode change could still be waiting in the queue; only after draining does a count of 0
    // prove that none was sent.
    EXPECT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(modes.count(), 0);
    // The arrow opens it again and closes it.
    openDropDown(controller);
    arrow(controller)->click();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !view(controller)->dropDown()->isVisible(); }));
    // One change for the opening and one for the closing by the arrow; the closing carries 0.
    EXPECT_EQ(modes.count(), 2);
    EXPECT_EQ(modes.at(1).at(0).toInt(), 0);
    // The header keeps its own height of 32 px whatever the list below it did.
    EXPECT_EQ(controller->mainView(false)->height(), 32);
}

TEST_F(CurrentSharingControllerTest, ARowSwitchesTheCurrentShareUnlessItIsShownAlready) {
    const TShareModelSharedPointer current = share("1", kShareContentFile, "a.pdf", 30);
    // The younger share "2" takes row 0 and the current share "1" row 1, so the row numbers below
    // run against the order of this list.
    shares.shares = {current, share("2", kShareContentWhiteboard, "b", 20)};
    makeCurrent(current);
    Controller* controller = loaded();
    KivoCurrentSharingModuleListModel* model = controller->currentSharingListModel();
    ASSERT_EQ(model->currentSharingModuleRow(), 1);
    // In share mode the current share is already on show, so choosing its row would change nothing
    // and no request goes out. In video mode the same row does send one, because the room has to
    // come back to that share.
    room.roomStatus->mode = ITRoomStatusService::kRoomModeShare;
    emit model->activateTriggered(1);
    EXPECT_TRUE(switches().isEmpty()) << "the current share in share mode";
    emit model->activateTriggered(0);
    EXPECT_EQ(switches(), QStringList({"updateCurrentShareModel:2"}));
    room.roomStatus->mode = ITRoomStatusService::kRoomModeVideo;
    emit model->activateTriggered(1);
    EXPECT_EQ(switches().size(), 2);
    EXPECT_EQ(switches().last(), "updateCurrentShareModel:1");

    // Without the right: refused with a tip, and the list is read-only.
    QSignalSpy tips(controller, &Controller::showSharingTip);
    // Losing the right reaches the model without a reload. The signal is then emitted by hand,
    // past the read-only list, to show that the controller refuses on its own as well.
    me->setShareEnabled(false);
    EXPECT_TRUE(model->isReadOnly());
    emit model->activateTriggered(0);
    EXPECT_EQ(switches().size(), 2);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), KivoWordings::m_zizizuvAzer_no_permission_tips);
    // The slot is called by name, so the compiler does not check it: renaming it or changing its
    // parameter breaks this call only at run time. On the same thread it runs before invokeMethod
    // returns, so the tip can be counted right away.
    QMetaObject::invokeMethod(controller, "onSwitchCurrentSharingToCourseware",
                              Q_ARG(QString, "doc-1"));
    ASSERT_EQ(tips.count(), 2);
    // The whole argument list is compared: the text and both flags, which are false for this tip.
    EXPECT_EQ(tips.at(1), QVariantList({KivoWordings::m_zizizuvAzer_no_permission_tips, false, false}))
        << "in the plain style";
    me->setShareEnabled(true);
    QMetaObject::invokeMethod(controller, "onSwitchCurrentSharingToCourseware",
                              Q_ARG(QString, "doc-1"));
    // With the right back, the same call raises no further tip.
    EXPECT_EQ(tips.count(), 2);
}

TEST_F(CurrentSharingControllerTest, TheNextKeyWrapsOnlyWhileTheListIsCloseable) {
    shares.shares = {share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentFile, "b.pdf", 20),
                     share("3", kShareContentFile, "c.pdf", 10)};
    // Age 30 makes "1" the oldest share and so row 2 of 3. The first key press therefore starts
    // from the end of the list, where wrapping matters.
    makeCurrent(shares.shares[0]);  // the last row
    Controller* controller = loaded();
    controller->onHotKeyNextActiveRequested();
    EXPECT_TRUE(switches().isEmpty()) << "not closeable";
    // Now the step past the end wraps: from row 2 the next is row 0, which holds share "3".
    controller->currentSharingListModel()->setCloseable(true);
    controller->onHotKeyNextActiveRequested();
    EXPECT_EQ(switches(), QStringList({"updateCurrentShareModel:3"}));
    // The test moves the current share itself. From row 0 the next key goes to row 1, share "2",
    // with no wrap involved.
    makeCurrent(shares.shares[2]);  // row 0
    controller->onHotKeyNextActiveRequested();
    EXPECT_EQ(switches().last(), "updateCurrentShareModel:2");
    // With no rows there is no next one: the key must do nothing, and the number of requests stays
    // at 2.
    shares.setShares({});
    controller->onHotKeyNextActiveRequested();
    EXPECT_EQ(switches().size(), 2);
}

TEST_F(CurrentSharingControllerTest, OnlyTheOwnPlayingMediaFileIsPaused) {
    // A row counts as the user's own only if it is a media file and shared by "me". With age 30 it
    // lies below the younger document, in row 1.
    const TShareModelSharedPointer mine = share("5", kShareContentMediaFile, "mine.mp4", 30, "me",
                                                TShareModel::kVideoPlayStatePlaying);
    const TShareModelSharedPointer doc = share("6", kShareContentFile, "doc.pdf", 20);
    shares.shares = {mine, doc};
    makeCurrent(doc);
    Controller* controller = loaded();
    KivoCurrentSharingModuleListModel* model = controller->currentSharingListModel();
    const int mineRow = model->rowOfSelfMediaFile();
    ASSERT_EQ(mineRow, 1);
    // The pause is the sharer's right too: without it the request is dropped and the file keeps
    // playing.
    me->setShareEnabled(false);
    emit model->mediaFilePauseTriggered(mineRow);
    EXPECT_EQ(mine->getVideoPlayState(), TShareModel::kVideoPlayStatePlaying) << "no right";
    me->setShareEnabled(true);
    // Row 0 is the document. A pause request for it must leave its play state at the initial
    // value.
    emit model->mediaFilePauseTriggered(0);
    EXPECT_EQ(doc->getVideoPlayState(), TShareModel::kVideoPlayStateInitial);
    openDropDown(controller);
    emit model->mediaFilePauseTriggered(mineRow);
    EXPECT_EQ(mine->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return !view(controller)->dropDown()->isVisible(); }))
        << "a pause closes the drop-down";
    // A second request does not toggle: a paused file stays paused and does not start again.
    emit model->mediaFilePauseTriggered(mineRow);
    EXPECT_EQ(mine->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);
    EXPECT_TRUE(switches().isEmpty());

    // In the drop-down itself, a click on the own row's pause icon pauses it.
    mine->setVideoPlayState(TShareModel::kVideoPlayStatePlaying);
    openDropDown(controller);
    KivoCurrentSharingModuleList* list = view(controller)->list();
    // Taken from the view, so the click hits the row wherever the list has laid it out.
    const QRect row = list->visualRect(model->index(mineRow, 0));
    // x is 18 + 172 + 34 + 10 = 234, the middle of the 20 px pause icon that starts at 224. This
    // goes through the list's own hit test, where the calls above emitted the model's signal
    // directly.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(18 + 172 + 34 + 10, row.center().y()));
    EXPECT_EQ(mine->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);
    EXPECT_TRUE(switches().isEmpty()) << "the pause icon switches nothing";
}

// The media sources of the room stand for its media-file rows.
TEST_F(CurrentSharingControllerTest, MediaSourcesReplaceTheMediaRows) {
    const TShareModelSharedPointer doc = share("6", kShareContentFile, "doc.pdf", 20);
    shares.shares = {doc, share("5", kShareContentMediaFile, "old.mp4", 30, "gone")};
    makeCurrent(doc);
    Controller* controller = loaded();
    KivoCurrentSharingModuleListModel* model = controller->currentSharingListModel();
    ASSERT_EQ(model->rowCount(), 2);
    // Added to the service's data without telling anyone, so the model still has its two rows. The
    // new share can come in only through the source change below.
    shares.shares << share("8", kShareContentMediaFile, "new.mp4", 5, "ana");
    QSharedPointer<KivoVideoSourceModel> ana(new KivoVideoSourceModel);
    ana->init(QStringLiteral("ana"), QStringLiteral("Ana"), QString());
    QSharedPointer<KivoVideoSourceModel> nobody(new KivoVideoSourceModel);
    nobody->init(QStringLiteral("nobody"), QStringLiteral("Nobody"), QString());
    // Only the first source owns a media share, "8". The null entry and the source without a share
    // add no row, and "5" goes because its sharer is not among the sources. The document stays, so
    // age 5 comes before age 20: "8", "6". The inner parentheses keep the macro from splitting at
    // the commas.
    QMetaObject::invokeMethod(
        controller, "onMediaVideoSourceChanged",
        Q_ARG(QVector<QSharedPointer<KivoVideoSourceModel>>,
              (QVector<QSharedPointer<KivoVideoSourceModel>>{ana, nullptr, nobody})));
    QStringList rows;
    for (const TShareModelSharedPointer& row : model->sortedList())
        rows << row->getID();
    EXPECT_EQ(rows, QStringList({"8", "6"}));
}

TEST_F(CurrentSharingControllerTest, AReloginBindsAgainWithoutDoubling) {
    shares.shares = {share("1", kShareContentFile, "a.pdf", 30)};
    makeCurrent(shares.shares[0]);
    Controller* controller = loaded();
    KivoCurrentSharingModuleListModel* model = controller->currentSharingListModel();
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    // A disconnect only disables the view. The rows are kept until the service delivers a new list
    // after the login.
    registry->onRoomDisconnect(5);
    EXPECT_FALSE(view(controller)->isEnabled());
    EXPECT_EQ(model->rowCount(), 1) << "the rows stay";
    registry->onRoomLoginSucceed();
    EXPECT_TRUE(view(controller)->isEnabled());
    // The update arrives through the connections made at the second login, so two rows prove that
    // the controller is bound again.
    shares.setShares({share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentFile, "b.pdf", 20)});
    EXPECT_EQ(model->rowCount(), 2);
    QSignalSpy refreshed(model, &KivoCurrentSharingModuleListModel::refreshRequest);
    // A connection left over from the first login would answer this one signal with two requests.
    emit model->activateTriggered(0);
    EXPECT_EQ(switches().size(), 1) << "one connection to the controller";
    // Taking the right away and giving it back must ask for no refresh. The count of 1 below then
    // belongs to the single list update alone; a doubled service connection would give 2.
    me->setShareEnabled(false);
    me->setShareEnabled(true);
    emit shares.shareModelListUpdated();
    EXPECT_EQ(refreshed.count(), 1) << "one connection to the service";
}

TEST_F(CurrentSharingControllerTest, TheHeaderNamesTheShareAndItsWaveFollowsThePlayState) {
    const TShareModelSharedPointer board = share("1", kShareContentWhiteboard, "Board", 30);
    const TShareModelSharedPointer mine = share("7", kShareContentMediaFile,
                                                "A holiday film with a rather long name.mp4", 20,
                                                "me", TShareModel::kVideoPlayStatePlaying);
    const TShareModelSharedPointer theirs = share("9", kShareContentMediaFile, "theirs.mp4", 25,
                                                  "other", TShareModel::kVideoPlayStatePlaying);
    shares.shares = {board, mine, theirs};
    makeCurrent(board);
    Controller* controller = loaded();
    View* header = view(controller);
    // Counts the timers that the thread's event dispatcher holds for the header object itself. A
    // timer leaked by a restart shows up here even if the header has forgotten its ID.
    const auto timers = [&] {
        return QAbstractEventDispatcher::instance()->registeredTimers(header).size();
    };
    QSignalSpy sizes(controller, &Controller::customSizeChanged);
    auto* title = header->findChild<QLabel*>("label_current_sharing_title");
    auto* spacer = header->findChild<QWidget*>("spacing_item_audio_wave_left");
    auto* wave = header->findChild<QWidget*>("container_audiowave_activated");
    EXPECT_EQ(title->text(), "Board");
    // The tool tip is built from the sharer's name, the "is sharing" wording and the full title.
    // For an own share, further down, the wording for "I" takes the place of the name.
    EXPECT_EQ(title->toolTip(), "Ana Other " + KivoWordings::m_is_sharing_module + " Board");
    // The spacer before the wave is 2 px wide while no wave is shown and 6 px with one; the width
    // sum below counts on the 6.
    EXPECT_EQ(spacer->width(), 2);
    EXPECT_TRUE(wave->isHidden());
    const int boardWidth = header->width();
    EXPECT_EQ(controller->mainView(false)->width(), boardWidth);

    makeCurrent(mine);
    // Changing the current share does not repaint the header by itself here; the model's refresh
    // makes it read the share again.
    controller->currentSharingListModel()->refresh();
    EXPECT_TRUE(title->toolTip().startsWith(KivoWordings::m_I + " ")) << title->toolTip().toStdString();
    // The shown text may take up to 144 px. A longer title is shortened in its middle and keeps
    // its last letters and the extension, here "me.mp4".
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), 144);
    EXPECT_TRUE(title->text().endsWith("me.mp4")) << title->text().toStdString();
    EXPECT_EQ(spacer->width(), 6);
    EXPECT_FALSE(wave->isHidden());
    // The header is exactly as wide as its parts: the title's real width, not the 144 px limit,
    // and the fixed widths beside it. Changing a margin or an icon size in the view means changing
    // this sum.
    EXPECT_EQ(header->width(), title->width() + 2 + 28 + 6 + 20 + 24 + 24);
    // The arrow follows the wave after a 12 px gap.
    auto* drop = header->findChild<QWidget*>("container_drop_list");
    // The gap is an item of the layout, not a margin, so the order has to be wave, spacer, arrow
    // at three neighbouring places.
    QLayout* row = drop->parentWidget()->layout();
    const int waveAt = row->indexOf(wave);
    ASSERT_GE(waveAt, 0);
    ASSERT_NE(row->itemAt(waveAt + 1)->spacerItem(), nullptr);
    EXPECT_EQ(row->itemAt(waveAt + 1)->spacerItem()->sizeHint().width(), 12);
    EXPECT_EQ(row->indexOf(drop), waveAt + 2);
    ASSERT_FALSE(sizes.isEmpty());
    // The signal carries whether the current share is a media file and the new width, so a host
    // can resize without asking back. Only the last one counts, as a refresh may send several.
    EXPECT_TRUE(sizes.last().at(0).toBool()) << "a media file";
    EXPECT_EQ(sizes.last().at(1).toInt(), header->width());
    // The bars at level 0, then none while paused, back when playing.
    auto* bars = wave->findChild<KivoToolButton*>();
    // The first bar starts at x 1 and the measuring at y 0 of the button's own picture. Each call
    // grabs anew, so it shows the play state of that moment.
    const auto heights = [&] { return waveBarHeights(bars->grab().toImage(), 1, 0); };
    EXPECT_EQ(heights(), QVector<int>({11, 6, 12, 5}));
    // Set on the share alone, with no refresh: the header must be listening to the share itself.
    mine->setVideoPlayState(TShareModel::kVideoPlayStatePaused);
    EXPECT_EQ(heights(), QVector<int>({0, 0, 0, 0}));
    mine->setVideoPlayState(TShareModel::kVideoPlayStatePlaying);
    EXPECT_NE(heights(), QVector<int>({0, 0, 0, 0}));
    // The animation steps the level up, and the list's bars with it.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return header->waves().value(7).level >= 2; }));
    // Every playing media share animates on a timer of its own, and a
    // refresh starts them anew rather than beside the old ones.
    EXPECT_GT(header->waves().value(9).timerId, 0);
    // One timer for "7" and one for "9"; the whiteboard has none. Were the refresh to start new
    // ones without stopping the old, the next count would be 4.
    EXPECT_EQ(timers(), 2);
    controller->currentSharingListModel()->refresh();
    EXPECT_EQ(timers(), 2);
    // Pausing a share that is not the current one still stops its timer, since its bars in the
    // list stand still as well.
    theirs->setVideoPlayState(TShareModel::kVideoPlayStatePaused);
    EXPECT_EQ(timers(), 1);

    // No current share: the header and the running wave stay.
    makeCurrent(nullptr);
    const QString shown = title->text();
    controller->currentSharingListModel()->refresh();
    EXPECT_EQ(title->text(), shown);
    EXPECT_GT(header->waves().value(7).timerId, 0);
}

TEST_F(CurrentSharingControllerTest, RevokingTheRightClosesTheDropDownAndHidesTheArrow) {
    shares.shares = {share("1", kShareContentFile, "a.pdf", 30), share("2", kShareContentFile, "b.pdf", 20)};
    makeCurrent(shares.shares[0]);
    Controller* controller = loaded();
    View* header = view(controller);
    // Measured before the right is revoked, as the base for the width check below.
    const int writable = header->width();
    openDropDown(controller);
    me->setShareEnabled(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !header->dropDown()->isVisible(); }));
    EXPECT_FALSE(arrow(controller)->property("list_visible").toBool());
    // isHidden() tells whether the part itself was hidden, whatever its parents do; isVisible()
    // would also be false under a parent that is not shown. The property has to agree with it.
    for (const char* name : {"btn_drop_list", "activated_icon", "activated_icon_spacing"}) {
        QWidget* part = header->findChild<QWidget*>(name);
        EXPECT_TRUE(part->isHidden()) << name;
        EXPECT_FALSE(part->property("custom_visible").toBool()) << name;
    }
    // The arrow and the icon with its spacing give back 28 and 24 px, so the header shrinks and
    // leaves no empty space.
    EXPECT_EQ(header->width(), writable - 28 - 24);
    // A click on the read-only header opens nothing.
    QTest::mouseClick(header->header(), Qt::LeftButton);
    EXPECT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(header->dropDown()->isVisible());
}

// The top tool bar's sharing tool page asks the library's neighbours, as in
// the room, and shows the real header of the open shares.
TEST_F(CurrentSharingControllerTest, TheSharingToolPageShowsTheRealList) {
    shares.shares = {share("1", kShareContentWhiteboard, "Board", 30), share("2", kShareContentFile, "b.pdf", 20)};
    makeCurrent(shares.shares[0]);
    // loaded() is not called here: the page itself has to ask for the controller and its view. The
    // query below passes false and so can only find what the page had made.
    auto page = std::make_unique<sorvel::inroom::ui::TRoomSharingToolPage>();
    page->resize(600, 32);
    page->init();
    page->show();
    auto* controller = KivoRoomControllerManager::current()->query<Controller>(false);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(view(controller), nullptr);
    EXPECT_TRUE(view(controller)->isVisible());
    // The view must sit inside the page's widget tree and not float as a window of its own.
    EXPECT_TRUE(page->isAncestorOf(view(controller)));
    EXPECT_EQ(controller->currentSharingListModel()->rowCount(), 2);
    EXPECT_EQ(view(controller)->findChild<QLabel*>("label_current_sharing_title")->text(), "Board");
    // The container is as wide as the header plus the label, which counts only while it is
    // visible.
    EXPECT_EQ(page->titleContainer()->width(),
              view(controller)->width() +
                  (page->sharingLabel()->isVisible() ? page->sharingLabel()->width() : 0));
    // The page goes while the room service still runs; the fixture ends the service only
    // afterwards.
    page.reset();
}

// The header on the top bar's dark colour and the open drop-down, painted:
// title, the current media file's bars, the own row's pause icon. KIVO_SHOT_DIR
// keeps the pictures (English and Chinese) for a look.
TEST_F(CurrentSharingControllerTest, TheHeaderAndTheDropDownArePainted) {
    // Empty when the variable is not set, and then no picture is written; the pixel checks run
    // either way.
    const QString shots = qEnvironmentVariable("KIVO_SHOT_DIR");
    const TShareModelSharedPointer film = share("7", kShareContentMediaFile,
                                                QStringLiteral("期末复习 — holiday film.mp4"), 20,
                                                "me", TShareModel::kVideoPlayStatePlaying);
    shares.shares = {share("1", kShareContentWhiteboard, "Board", 30), film,
                     share("3", kShareContentFile, "Quarterly report of the east region.pptx", 10)};
    makeCurrent(film);
    Controller* controller = loaded();
    QWidget bar;
    // The selector with the object name colours the bar alone. A plain rule would be inherited by
    // the header inside it and change what is being checked.
    bar.setStyleSheet("QWidget#bar { background: #1f2022; }");
    bar.setObjectName("bar");
    auto* row = new QHBoxLayout(&bar);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(controller->mainView(false));
    controller->mainView(false)->show();
    bar.resize(400, 32);
    bar.show();
    for (const char* language : {"en", "zh_CN"}) {
        // The wordings change for one round of the loop. The refresh comes after them, so that the
        // header builds its texts in the new language.
        const LanguageWordings texts(language);
        ASSERT_TRUE(texts.loaded());
        controller->currentSharingListModel()->refresh();
        openDropDown(controller);
        kivo_testing::drainEvents();
        const QImage header = bar.grab().toImage();
        const QImage dropDown = view(controller)->dropDown()->grab().toImage();
        QLabel* title = view(controller)->findChild<QLabel*>("label_current_sharing_title");
        const QPoint titleAt = title->mapTo(&bar, QPoint(0, 0));
        // Counts light pixels within the title's area only, at y 6 to 25, so the wave and the
        // arrow cannot make up for a missing title.
        int light = 0;
        for (int x = titleAt.x(); x < titleAt.x() + title->width(); ++x)
            for (int y = 6; y < 26; ++y)
                light += qGray(header.pixel(x, y)) > 150;
        EXPECT_GT(light, 20) << "the title on the bar";
        QWidget* list = view(controller)->list()->viewport();
        const QPoint listAt = list->mapTo(view(controller)->dropDown(), QPoint(0, 0));
        // Ages 10, 20 and 30 put the film in row 1, so the icon is looked for at y 44 to 63 of the
        // list and x 224 to 243, shifted by the list's place within the drop-down.
        const int own = controller->currentSharingListModel()->rowOfSelfMediaFile();
        int pause = 0;
        for (int x = 224; x < 244; ++x)
            for (int y = own * 36 + 8; y < own * 36 + 28; ++y)
                pause += qGray(dropDown.pixel(listAt + QPoint(x, y))) > 150;
        EXPECT_GT(pause, 10) << "the pause icon";
        if (!shots.isEmpty()) {
            header.save(shots + QStringLiteral("/open_shares_header_%1.png").arg(language));
            dropDown.save(shots + QStringLiteral("/open_shares_drop_down_%1.png").arg(language));
        }
        // The arrow toggles: left open, the drop-down would be closed by the click in the next
        // round instead of opened.
        arrow(controller)->click();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return !view(controller)->dropDown()->isVisible(); }));
    }
    // The layout made the local bar the parent of the controller's view. Without handing it back,
    // the bar's destructor would delete the view while the controller still refers to it.
    row->removeWidget(controller->mainView(false));
    controller->mainView(false)->setParent(nullptr);
}

}  // namespace
