// The dialog manager over real windows and message dialogs: queue order,
// closing by ID, dialogs that go away without a click, placement, the
// confirmation helpers and the room events that clear it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "common/widgets/t_label.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "support/recording_doubles.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::global::mgr::TDialogUIMgr;
using Param = ITDialogUIMgr::DialogParam;

// The tests put requests to a TDialogUIMgr and watch which real message dialog is on screen.
// request() builds a one-button request with no window named, which the manager puts on the
// primary window registered in SetUp; a test names another window by setting windowName. Answers
// are given by clicking the dialog's buttons, which runs the request's callback and lets the next
// queued request show. Dialogs are deleted through the event loop, so tests hold them in a
// QPointer and wait for it to become null. Room events are posted to the manager and take effect
// once the loop runs.
Param request(const QString& message, int level = 0, const QString& id = QString()) {
    Param param;
    param.message = message;
    param.level = level;
    param.id = id;
    ITDialogUIMgr::DialogButton ok;
    // The ID comes back in the callback; the order test expects it in answers such as "first:7".
    ok.id = 7;
    ok.text = "OK";
    param.buttons << ok;
    return param;
}

// The context and the windows live in the fixture, and the manager under test only gets pointers
// to them.
class DialogUIMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fake is added before the context is made known, so it is there from the start.
        global.addInterface("Sorvel.ITMainWindowUIMgr", &mainWindows);
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global));
        // The placement test builds on these numbers: the window's top is at 100 and its bottom
        // edge at 100 + 800 = 900.
        primary.setGeometry(100, 100, 600, 800);
        primary.show();
        manager.addWindow(&primary, ITDialogUIMgr::kWindowPrimaryMain);
    }
    void TearDown() override {
        // The registered context is a fixture member, so the pointer has to be withdrawn before
        // that member is destroyed.
        TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
        // The interval is static, so one test's short count-down would carry over into the next.
        MessageButton::setTickInterval(0);
    }

    // The message of the dialog on screen, empty when none.
    QString shownMessage() const {
        TMessageDialog* dialog = manager.shownDialog();
        // A dialog that exists but is hidden counts as none, so callers see only what a user would
        // see.
        if (dialog == nullptr || !dialog->isVisible())
            return QString();
        return dialog->findChild<TLabel*>("message_label")->text();
    }
    // A dialog must be on screen, as the manager's pointer is used without a check.
    QList<MessageButton*> shownButtons() const {
        return manager.shownDialog()->findChildren<MessageButton*>();
    }
    // Clicks the first button of the dialog on screen.
    void click() {
        QList<MessageButton*> buttons = shownButtons();
        ASSERT_FALSE(buttons.isEmpty());
        buttons.first()->click();
    }
    // The messages shown, one per click, until no dialog is left.
    QStringList clickThrough() {
        // The limit of 10 ends the loop if a click fails to move the queue on. A dialog with an
        // empty message would end it as well.
        QStringList shown;
        while (!shownMessage().isEmpty() && shown.size() < 10) {
            shown << shownMessage();
            click();
        }
        return shown;
    }

    TApplicationContext global;
    sorvel_test::FakeMainWindowUIMgr mainWindows;
    QWidget primary;
    // Declared last and so destroyed first, while the primary window and the context still exist.
    TDialogUIMgr manager;
};

TEST_F(DialogUIMgrTest, OneDialogAtATimeInPriorityOrder) {
    QStringList answered;
    // Builds a callback for each request. The tag is copied, since the callback runs long after
    // this lambda has returned, while the answers are collected by reference.
    const auto record = [&answered](const QString& tag) {
        return [&answered, tag](const ITDialogUIMgr::DialogButton& button,
                                const ITDialogUIMgr::DialogSingleSelectOption&) {
            answered << QStringLiteral("%1:%2").arg(tag).arg(button.id);
        };
    };
    // Shown at once because nothing else is on screen; the three after it have to queue.
    manager.showDialog(request("first"), record("first"));
    EXPECT_EQ(shownMessage(), "first");
    manager.showDialog(request("low", 2), record("low"));
    manager.showDialog(request("normal", 0), record("normal"));
    manager.showDialog(request("urgent", 1), record("urgent"));
    EXPECT_EQ(shownMessage(), "first") << "only one dialog at a time";

    // Level 1 comes first, then 0, then 2, whatever the order of asking. "first" leads only
    // because it was already on screen.
    EXPECT_EQ(clickThrough(), QStringList({"first", "urgent", "normal", "low"}));
    EXPECT_EQ(answered, QStringList({"first:7", "urgent:7", "normal:7", "low:7"}));

    Param unregistered = request("nowhere");
    // No window is registered under this name, so nothing appears, and the request must not leave
    // the manager thinking that a dialog is open.
    unregistered.windowName = ITDialogUIMgr::kWindowCloudDisk;
    manager.showDialog(unregistered, nullptr);
    EXPECT_EQ(shownMessage(), QString());
    manager.showDialog(request("again"), nullptr);
    EXPECT_EQ(shownMessage(), "again") << "idle again after the last click";
}

TEST_F(DialogUIMgrTest, NextWindowIsTheFirstWithRequestsAndALiveWindow) {
    QWidget video;
    video.show();
    // A plain pointer, because the test deletes this window itself while a request for it is
    // waiting.
    auto* gone = new QWidget;
    manager.addWindow(&video, ITDialogUIMgr::kWindowVideoMain);
    manager.addWindow(gone, ITDialogUIMgr::kWindowSharingMain);
    manager.showDialog(request("on primary"), nullptr);
    Param onVideo = request("on video");
    onVideo.windowName = ITDialogUIMgr::kWindowVideoMain;
    Param onGone = request("on a closed window");
    onGone.windowName = ITDialogUIMgr::kWindowSharingMain;
    // Asked for before the video request, so the manager has to pass over the dead window rather
    // than stop at it.
    manager.showDialog(onGone, nullptr);
    manager.showDialog(onVideo, nullptr);
    // Deleted without telling the manager, which has to notice by itself that the window is gone.
    delete gone;
    EXPECT_EQ(clickThrough(), QStringList({"on primary", "on video"}));
}

TEST_F(DialogUIMgrTest, CloseDialogByIdShownQueuedOrUnknown) {
    manager.showDialog(request("shown", 0, "a"), nullptr);
    manager.showDialog(request("queued", 0, "b"), nullptr);
    manager.showDialog(request("last", 0, "c"), nullptr);

    // An unknown ID leaves the dialog on screen alone.
    manager.closeDialog("nothing");
    EXPECT_EQ(shownMessage(), "shown");

    // Kept to see when the closed dialog is really deleted, since the manager moves on to the next
    // one before that.
    QPointer<TMessageDialog> first = manager.shownDialog();
    manager.closeDialog("b");
    EXPECT_EQ(shownMessage(), "shown") << "withdrawing a queued request leaves the shown one";
    // The next request shows within this call, without a turn of the event loop, and it is "c"
    // because "b" was withdrawn.
    manager.closeDialog("a");
    EXPECT_EQ(shownMessage(), "last") << "the withdrawn request is never shown";
    EXPECT_TRUE(kivo_testing::waitUntil([&first] { return first.isNull(); }));
    // The old dialog's end has now been handled; a second advance would have replaced "last" by
    // this point.
    kivo_testing::drainEvents();
    EXPECT_EQ(shownMessage(), "last") << "the closed dialog's end must not advance twice";
    EXPECT_EQ(clickThrough(), QStringList({"last"}));
}

TEST_F(DialogUIMgrTest, DialogGoneWithoutAClickLetsTheNextShow) {
    // A short tick and a count-down of 1 let the first dialog run out within the wait.
    MessageButton::setTickInterval(10);
    bool called = false;
    Param counting = request("counting down");
    counting.buttons[0].countdown = 1;
    manager.showDialog(counting, [&called](const ITDialogUIMgr::DialogButton&,
                                           const ITDialogUIMgr::DialogSingleSelectOption&) {
        called = true;
    });
    manager.showDialog(request("deleted"), nullptr);
    manager.showDialog(request("after"), nullptr);

    EXPECT_TRUE(kivo_testing::waitUntil([this] { return shownMessage() == "deleted"; }));
    EXPECT_FALSE(called) << "a count-down is no click";
    // Deleting the dialog directly stands for one that vanishes without being closed or clicked;
    // the manager still has to show the next.
    delete manager.shownDialog();
    EXPECT_TRUE(kivo_testing::waitUntil([this] { return shownMessage() == "after"; }));
    kivo_testing::drainEvents();
    // "after" is the only one left, so neither of the two endings skipped or repeated a request.
    EXPECT_EQ(clickThrough(), QStringList({"after"}));
}

TEST_F(DialogUIMgrTest, PlacementOverTheWindow) {
    struct Case {
        // 0 is centred, 1 is near the top and 2 is near the bottom of the window.
        int position;
        int topLevel;
        int expectedTop;  // -1: centred vertically
    };
    // For position 2 the dialog's top lies 30 above the bottom edge: 900 - 30 = 870 on the screen,
    // but 800 - 30 = 770 for a child, whose coordinates start at the window's own corner.
    const Case cases[] = {
        {2, 1, 870},  // bottom edge 900 minus 30
        {1, 1, 130},  // 30 below the window's top
        {0, 1, -1},
        {2, 0, 770},  // a child: in the window's own coordinates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " topLevel " << c.topLevel);
        Param param = request("placed");
        param.position = c.position;
        param.topLevel = c.topLevel;
        manager.showDialog(param, nullptr);
        TMessageDialog* dialog = manager.shownDialog();
        ASSERT_NE(dialog, nullptr);
        // Detached, it is a window of its own held by the window; else a child.
        EXPECT_EQ(dialog->parentWidget(), &primary);
        EXPECT_EQ(dialog->isWindow(), c.topLevel != 0);
        EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
        // geometry() is in screen coordinates and rect() starts at 0,0, matching how the dialog's
        // own position is measured in each case.
        const QRect window = c.topLevel ? primary.geometry() : primary.rect();
        // One pixel of difference is allowed because centres are rounded to whole pixels.
        EXPECT_LE(std::abs(dialog->geometry().center().x() - window.center().x()), 1);
        if (c.expectedTop >= 0)
            EXPECT_EQ(dialog->y(), c.expectedTop);
        else
            EXPECT_LE(std::abs(dialog->geometry().center().y() - window.center().y()), 1);
        // Closes this dialog, or the next case's request would only be queued.
        click();
    }
}

TEST_F(DialogUIMgrTest, ConfirmationHelpersAndTheWindowUnderTheCursor) {
    QWidget secondary;
    // This window covers x from 1000 to 1399 and the primary one x from 100 to 699, so they do not
    // overlap and each cursor position below lies in exactly one of them.
    secondary.setGeometry(1000, 0, 400, 300);
    secondary.show();
    manager.addWindow(&secondary, ITDialogUIMgr::kWindowSecondaryMain);
    // The fake hands this out as the window on the other screen.
    mainWindows.sharing = &secondary;

    struct Case {
        bool multiScreen;
        QPoint cursor;
        int clicked;  // index from the left
        QWidget* expectedWindow;
        bool expectedAnswer;
    };
    // The first two rows have the cursor over the secondary window but no second screen in use, so
    // the dialog still belongs on the primary one. The last two show that the cursor decides once
    // there are two screens.
    const Case cases[] = {
        {false, QPoint(1100, 100), 0, &primary, false},
        {false, QPoint(1100, 100), 1, &primary, true},
        {true, QPoint(1100, 100), 1, &secondary, true},
        {true, QPoint(300, 300), 0, &primary, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "multi " << c.multiScreen << " clicked " << c.clicked);
        mainWindows.multiScreen = c.multiScreen;
        QCursor::setPos(c.cursor);
        // Every answer is collected, so a callback that ran twice would fail the comparison as
        // well as a wrong answer.
        std::vector<bool> answers;
        manager.showSimpleConfirmDialog("title", "sure?", [&answers](bool yes) {
            answers.push_back(yes);
        });
        TMessageDialog* dialog = manager.shownDialog();
        ASSERT_NE(dialog, nullptr);
        const QRect window = c.expectedWindow->geometry();
        EXPECT_LE(std::abs(dialog->geometry().center().x() - window.center().x()), 1);
        QList<MessageButton*> buttons = shownButtons();
        ASSERT_EQ(buttons.size(), 2);
        // The order of findChildren need not be the order on screen, so the buttons are sorted
        // from left to right before being picked by index.
        std::sort(buttons.begin(), buttons.end(),
                  [](MessageButton* a, MessageButton* b) { return a->x() < b->x(); });
        EXPECT_EQ(buttons[0]->text(), KivoWordings::m_cancel);
        EXPECT_EQ(buttons[1]->text(), KivoWordings::m_confirm);
        buttons[c.clicked]->click();
        EXPECT_EQ(answers, std::vector<bool>({c.expectedAnswer}));
    }

    int oks = 0;
    manager.showOkDialog("t", "done", [&oks] { ++oks; }, ITDialogUIMgr::kWindowSecondaryMain);
    // Only one button, and it carries the confirm wording.
    ASSERT_EQ(shownButtons().size(), 1);
    EXPECT_EQ(shownButtons().first()->text(), KivoWordings::m_confirm);
    click();
    EXPECT_EQ(oks, 1);
}

TEST_F(DialogUIMgrTest, RegisteringAgainOrClearingDropsTheQueue) {
    manager.showDialog(request("shown"), nullptr);
    manager.showDialog(request("dropped by addWindow"), nullptr);
    // Registering the same window again empties its queue but leaves the dialog on screen open.
    manager.addWindow(&primary, ITDialogUIMgr::kWindowPrimaryMain);
    EXPECT_EQ(clickThrough(), QStringList({"shown"}));
    manager.showDialog(request("shown again"), nullptr);
    manager.showDialog(request("dropped by clear"), nullptr);
    // Only requests waiting at this moment are dropped; "kept", asked for afterwards, still shows.
    manager.clearDialogParams(ITDialogUIMgr::kWindowPrimaryMain);
    manager.showDialog(request("kept"), nullptr);
    EXPECT_EQ(clickThrough(), QStringList({"shown again", "kept"}));
}

TEST_F(DialogUIMgrTest, LeavingTheRoomClosesAndUnregistersUntilEntered) {
    // Leaving and being removed from the room must have the same effect.
    for (int type : {TInRoomEvent::kLeaveRoom, TInRoomEvent::kKickedOut}) {
        SCOPED_TRACE(type);
        // Needed in each round, since the event of the round before unregistered the window.
        manager.addWindow(&primary, ITDialogUIMgr::kWindowPrimaryMain);
        manager.showDialog(request("shown"), nullptr);
        manager.showDialog(request("queued"), nullptr);
        QPointer<TMessageDialog> shown = manager.shownDialog();
        // The event loop takes over the posted event and deletes it, so it has to be made with
        // new.
        QCoreApplication::postEvent(&manager, new TInRoomEvent(type));
        EXPECT_TRUE(kivo_testing::waitUntil([&shown] { return shown.isNull(); }));
        kivo_testing::drainEvents();
        EXPECT_EQ(manager.shownDialog(), nullptr) << "the queued request went with its window";
        // The window is no longer registered, so this request is not shown even though nothing
        // else is open.
        manager.showDialog(request("unregistered"), nullptr);
        EXPECT_EQ(manager.shownDialog(), nullptr);
    }

    // A dialog shown before entering does not hold back the room's dialogs.
    manager.addWindow(&primary, ITDialogUIMgr::kWindowPrimaryMain);
    manager.showDialog(request("before entering"), nullptr);
    QCoreApplication::postEvent(&manager, new TInRoomEvent(TInRoomEvent::kEnterRoomResult));
    kivo_testing::drainEvents();
    // After the event the manager still returns this dialog as the one shown, yet the next request
    // does not wait for it.
    QPointer<TMessageDialog> before = manager.shownDialog();
    manager.showDialog(request("in the room"), nullptr);
    EXPECT_EQ(shownMessage(), "in the room");
    // Both dialogs are on screen at once here, the one exception to one at a time.
    EXPECT_TRUE(before->isVisible());
    before->close();
}

// What the request asks for is what the dialog shows: its title, its
// modality, its options, the selected one handed back with the click.
TEST_F(DialogUIMgrTest, TheDialogShowsTheRequestsTitleModalityAndOptions) {
    Param param = request("pick one");
    param.title = "Choose";
    param.modality = Qt::ApplicationModal;
    for (int id : {3, 4}) {
        ITDialogUIMgr::DialogSingleSelectOption option;
        option.id = id;
        // Only option 4 starts selected. The test changes no selection, so the click has to hand
        // back 4.
        option.selected = id == 4;
        option.text = QStringLiteral("option %1").arg(id);
        param.options << option;
    }
    // No option has the ID -1, so a callback that never ran would show in the last check.
    int picked = -1;
    manager.showDialog(param, [&picked](const ITDialogUIMgr::DialogButton&,
                                        const ITDialogUIMgr::DialogSingleSelectOption& option) {
        picked = option.id;
    });
    TMessageDialog* dialog = manager.shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("title_label")->text(), "Choose");
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    click();
    EXPECT_EQ(picked, 4);
}

// The dialog on screen is a window of its own: it goes with the manager.
TEST_F(DialogUIMgrTest, TheDialogOnScreenGoesWithTheManager) {
    QPointer<TMessageDialog> shown;
    {
        // A manager of its own in an inner block, so that it is destroyed while the primary window
        // and the test's pointer to the dialog live on.
        TDialogUIMgr own;
        own.addWindow(&primary, ITDialogUIMgr::kWindowPrimaryMain);
        Param param = request("owned");
        // A top-level dialog is the case to check, as it would stay visible on its own.
        param.topLevel = 1;
        own.showDialog(param, nullptr);
        shown = own.shownDialog();
        ASSERT_FALSE(shown.isNull());
        ASSERT_TRUE(shown->isVisible());
    }
    // When the manager goes, the dialog may be deleted at once or only hidden; its deletion may
    // wait for the event loop.
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
    EXPECT_TRUE(kivo_testing::waitUntil([&shown] { return shown.isNull(); }));
}

// A question asked while the user shares their own screen (the stop of a
// recording from the floating bar) is left out of the shared picture; one
// asked during another's share, or none, is an ordinary window.
TEST_F(DialogUIMgrTest, AQuestionDuringTheUsersOwnScreenShareIsLeftOutOfTheSharedPicture) {
    // The share manager is looked up in the in-meeting context, which the fixture does not
    // provide.
    TApplicationContext meeting;
    sorvel_test::FakeShareScreenMgr share;
    meeting.addInterface("Sorvel.ITShareScreenMgr", &share);
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting));
    const struct {
        const char* name;
        bool sharing;
        bool own;
        bool leftOut;
    } cases[] = {
        {"no share", false, false, false},
        {"another member's screen", true, false, false},
        {"the user's own screen", true, true, true},
    };
    for (const auto& c : cases) {
        // Marks from the case before would otherwise still be listed.
        kivo_screencapture_fake_reset();
        // Set before the question is asked, since whether it is left out depends on the share at
        // that moment.
        share.sharing = c.sharing;
        share.own = c.own;
        // An empty request and no callback are accepted, and the click that follows works without
        // one.
        manager.showSimpleConfirmDialog(Param(), nullptr);
        TMessageDialog* dialog = manager.shownDialog();
        ASSERT_NE(dialog, nullptr) << c.name;
        ASSERT_TRUE(dialog->isVisible()) << c.name;
        // Room for eight window handles, then cut down to the number the fake says it filled in.
        std::vector<KivoWindowHandle> marked(8);
        marked.resize(kivo_screencapture_fake_private_windows(marked.data(), 8));
        const bool leftOut =
            std::find(marked.begin(), marked.end(), static_cast<KivoWindowHandle>(dialog->winId())) !=
            marked.end();
        EXPECT_EQ(leftOut, c.leftOut) << c.name;
        click();
    }
    // Withdrawn here because the context and the fake are local and end with this test.
    TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
}

// Leaving takes the room windows (1 to 5, the cloud disk the last) with
// their queues; the windows registered above them stay.
TEST_F(DialogUIMgrTest, LeavingRemovesTheRoomWindowsUpToTheCloudDisk) {
    // The test owns these windows and destroys them when it ends, before the fixture's manager
    // goes.
    std::vector<std::unique_ptr<QWidget>> windows;
    // Starts after the primary window, which SetUp has registered already.
    for (int name = ITDialogUIMgr::kWindowSecondaryMain;
         name <= ITDialogUIMgr::kWindowScreenShareToolbar; ++name) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->show();
        manager.addWindow(windows.back().get(), static_cast<ITDialogUIMgr::WindowName>(name));
    }
    // Takes the screen on the primary window, so each request in the next loop has to wait in its
    // own window's queue.
    manager.showDialog(request("shown"), nullptr);
    for (int name = ITDialogUIMgr::kWindowSecondaryMain; name <= ITDialogUIMgr::kWindowCloudDisk;
         ++name) {
        Param queued = request(QStringLiteral("queued on %1").arg(name));
        queued.windowName = static_cast<ITDialogUIMgr::WindowName>(name);
        manager.showDialog(queued, nullptr);
    }
    QPointer<TMessageDialog> shown = manager.shownDialog();
    QCoreApplication::postEvent(&manager, new TInRoomEvent(TInRoomEvent::kLeaveRoom));
    ASSERT_TRUE(kivo_testing::waitUntil([&shown] { return shown.isNull(); }));
    kivo_testing::drainEvents();
    // Leaving closed the shown dialog, which would normally bring up the next one; nothing appears
    // because the queues went with their windows.
    EXPECT_EQ(shownMessage(), QString()) << "no queued request outlives its window";

    for (int name = ITDialogUIMgr::kWindowPrimaryMain;
         name <= ITDialogUIMgr::kWindowScreenShareToolbar; ++name) {
        SCOPED_TRACE(name);
        Param param = request(QStringLiteral("after leaving on %1").arg(name));
        param.windowName = static_cast<ITDialogUIMgr::WindowName>(name);
        manager.showDialog(param, nullptr);
        // Names above the cloud disk are still registered, so their requests show at once; the
        // room windows' requests do not.
        const bool kept = name > ITDialogUIMgr::kWindowCloudDisk;
        EXPECT_EQ(shownMessage(), kept ? param.message : QString());
        // The dialog has to be closed before the next round, or that round's request would wait
        // behind it.
        if (kept)
            click();
    }
}

}  // namespace
