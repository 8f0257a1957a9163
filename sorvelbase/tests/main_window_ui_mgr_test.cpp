// The main-window manager over the in-room UI managers' doubles and screens
// described through ScreenInfo: windows on entering a room, their title and
// login states, closing and kick-out, retry, full screen and the two-screen
// reactions.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStackedLayout>

#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_room_content_frame_ui_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/managers/it_waiting_view_ui_mgr.h"
#include "managers/global/ui/main_window/t_main_window_ui_mgr.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr.h"
#include "old_controllers/login_mask/kivo_login_mask_page.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/recording_doubles.h"
#include "support/settings_fixture.h"
#include "testing/qt_wait.h"
#include "ui/global/t_main_window.h"

using namespace sorvel_test;
using kivo_testing::drainEvents;
using kivo_testing::waitUntil;
using sorvel::global::mgr::TMainWindowUIMgr;
using sorvel::global::ui::TMainWindow;

namespace {

// Stands in for the dialog manager in the global context. It keeps what the tests ask about, the
// windows registered and the dialogs requested, and ignores the other calls, so no real dialog
// ever opens.
class DialogsDouble : public QObject, public ITDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITDialogUIMgr)
  public:
    // The name is kept as a plain int beside the raw widget pointer, so a test can compare the
    // pair directly, as with qMakePair(4, sharing()). The pointer does not follow the window's
    // deletion: compare it, don't dereference it later.
    void addWindow(QPointer<QWidget> window, WindowName name) override {
        added << qMakePair(int(name), window.data());
    }
    void removeWindow(WindowName) override {}
    // Parameter and callback are appended together, so the same index in both lists belongs to one
    // dialog.
    void showDialog(const DialogParam& param, const DialogCallback& callback) override {
        shown << param;
        callbacks << callback;
    }
    void closeDialog(const QString&) override {}
    void showOkDialog(const QString&,
                      const QString&,
                      const std::function<void()>&,
                      WindowName) override {}
    void showSimpleConfirmDialog(const QString&,
                                 const QString&,
                                 const std::function<void(bool)>&) override {}
    void showSimpleConfirmDialog(const QString&,
                                 const QString&,
                                 const QString&,
                                 const std::function<void(bool)>&) override {}
    void showSimpleConfirmDialog(const DialogParam&, const std::function<void(bool)>&) override {}
    void clearDialogParams(WindowName) override {}
    void press(int id) {
        DialogButton button;
        button.id = id;
        button.text = id == 1 ? KivoWordings::m_retry : KivoWordings::m_cancel;
        callbacks.last()(button, DialogSingleSelectOption());
    }
    QVector<QPair<int, QWidget*>> added;
    QVector<DialogParam> shown;
    QVector<DialogCallback> callbacks;
};

// Counterpart of DialogsDouble for tooltips. Calls are appended and not merged, so a repeated call
// shows up as a repeated entry.
class TooltipsDouble : public QObject, public ITTooltipUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTooltipUIMgr)
  public:
    void addWindow(QPointer<QWidget>, WindowName name) override { added << name; }
    void removeWindow(WindowName name) override { removed << name; }
    void showTooltip(const TooltipParam&) override {}
    void showNormalTooltip(const QString& text, WindowName name) override {
        // The enum goes in as its number: window 1 with the text "x" becomes "1 x". A test that
        // looks for an entry must build its string in the same way.
        normal << QStringLiteral("%1 %2").arg(name).arg(text);
    }
    void showErrorTooltip(const QString&, WindowName) override {}
    void showToolTipForAllMainWindow(const QString& text, bool) override { texts << text; }
    void clearTooltipParams(WindowName) override {}
    QVector<int> added;
    QVector<int> removed;
    QStringList texts;
    QStringList normal;  // "<window> <text>"
};

// The in-room UI managers that fill the windows: each view made once.
class FrameDouble : public QObject,
                    public ITRoomContentFrameUIMgr,
                    public ITTopToolbarUIMgr,
                    public ITBottomToolbarUIMgr,
                    public ITWaitingViewUIMgr,
                    public ITRoomDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomContentFrameUIMgr ITTopToolbarUIMgr ITBottomToolbarUIMgr ITWaitingViewUIMgr
                     ITRoomDialogUIMgr)
  public:
    // The view is made on the first request and the same widget is returned afterwards. The type
    // goes into the key as a number, so type 0 is found in views as "content0" and type 1 as
    // "content1".
    QWidget* getView(RoomContentFrameType type) override {
        return view(QStringLiteral("content%1").arg(type));
    }
    QWidget* createToolbar(TopToolbarType type) override {
        return view(QStringLiteral("top%1").arg(type));
    }
    // Looks up without creating: a toolbar that was not made yet gives null, unlike createToolbar.
    QWidget* getToolbar(TopToolbarType type) const override {
        return views.value(QStringLiteral("top%1").arg(type));
    }
    void setFullScreen(TopToolbarType type, bool on) override {
        calls << QStringLiteral("topFullScreen %1 %2").arg(type).arg(on);
    }
    // This overload differs from the top toolbar's by the enum type alone. The "bottom" prefix
    // keeps type 0 of one toolbar apart from type 0 of the other in the shared hash.
    QWidget* createToolbar(BottomToolbarType type) override {
        return view(QStringLiteral("bottom%1").arg(type));
    }
    QWidget* getToolbar(BottomToolbarType type) const override {
        return views.value(QStringLiteral("bottom%1").arg(type));
    }
    void setButtonChecked(BottomToolbarType, ITBottomToolbarUIMgr::ButtonType, bool) override {}
    void setButtonVisible(BottomToolbarType, ITBottomToolbarUIMgr::ButtonType, bool) override {}
    QToolButton* getBottomButton(BottomToolbarType, const QString&) const override {
        return nullptr;
    }
    void setChatViewInBottomType(BottomToolbarType type) override {
        calls << QStringLiteral("chatIn %1").arg(type);
    }
    QWidget* createView(WaitViewType type) override {
        return view(QStringLiteral("waiting%1").arg(type));
    }
    QWidget* getView(WaitViewType type) const override {
        return views.value(QStringLiteral("waiting%1").arg(type));
    }
    // Records which window asked and drops the callback, so no button is ever answered and the
    // room is not left through this dialog.
    void showLeaveRoomDialog(ITDialogUIMgr::WindowName window,
                             const std::function<void(ITRoomDialogUIMgr::ButtonType)>&) override {
        calls << QStringLiteral("leaveDialog %1").arg(window);
    }
    void showKickOutUserDialog(ITDialogUIMgr::WindowName,
                               QString,
                               bool,
                               const std::function<void(bool, bool)>&) override {}
    void closeLeaveRoomDialog() override {}
    QWidget* view(const QString& name) {
        // The value is null both for a name never asked for and for a view deleted since, because
        // the hash holds QPointers. In either case a new widget is made, so a room entered after
        // its windows were destroyed gets live views again.
        if (!views.value(name))
            views.insert(name, new QWidget);
        return views.value(name);
    }
    // QPointer matters here: a view placed in a window is deleted along with that window, and the
    // entry then turns null instead of dangling.
    QHash<QString, QPointer<QWidget>> views;
    QStringList calls;
  signals:
    // The two signals share a name, and the enum type of the first argument picks the overload, so
    // an emit must pass a toolbar type of the right interface.
    void toggleFullScreenRequest(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen);
    void toggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType type, bool fullScreen);
    void closeMainWindowRequest();
};

// The available geometry equals the full one, with no strip taken off for a task bar, so the
// positions expected in the tests can be worked out from the screen size alone.
ScreenDescription screen(const QString& name, const QRect& geometry, bool primary) {
    ScreenDescription description;
    description.name = name;
    description.geometry = geometry;
    description.availableGeometry = geometry;
    description.primary = primary;
    return description;
}

// Sets up one video room on one 1920x1080 screen without the multi-screen right. Tests change the
// room, the rights or the screens first and then call enterRoom(), which is when the manager makes
// its windows.
class MainWindowMgrTest : public SettingsFixture {
  protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // Fixed patterns make the titles predictable. The ID goes into the caption pattern, and
        // the result becomes %2 of the title pattern, with the subject as %1.
        KivoWordings::m_conference_id_placeholder_p = QStringLiteral("Meeting ID: %1");
        KivoWordings::m_live_id_p = QStringLiteral("Live ID: %1");
        KivoWordings::m_room_title_with_id_p = QStringLiteral("%1 (%2)");
        KivoWordings::m_join_conference_failed = QStringLiteral("Joining failed, code ");
        auto backend = std::make_unique<TestScreenBackend>(
            QList<ScreenDescription>{screen("left", QRect(0, 0, 1920, 1080), true)});
        // The raw pointer is taken before ownership moves to ScreenInfo. It stays usable until
        // TearDown replaces the backend, and the tests change the screens through it.
        screens = backend.get();
        ScreenInfo::setBackend(std::move(backend));
        room = std::make_unique<InRoomFixture>();
        room->setRoom(1, QStringLiteral("123456789"));
        room->entrance->config.subject = QStringLiteral("Design review");
        // Starts with no rights. A test that needs two screens grants the multi-screen right
        // itself.
        room->grant({});
        TApplicationContext* global = TContextEngine::context(TContextEngine::kContextTypeGlobal);
        global->addInterface(QStringLiteral("Sorvel.ITDialogUIMgr"), &dialogs);
        global->addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &tooltips);
        TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        // One object is registered under five interface names. Its Q_INTERFACES list is what lets
        // a qobject_cast from QObject reach each of those interfaces.
        for (const char* id : {"Sorvel.ITRoomContentFrameUIMgr", "Sorvel.ITTopToolbarUIMgr",
                               "Sorvel.ITBottomToolbarUIMgr", "Sorvel.ITWaitingViewUIMgr",
                               "Sorvel.ITRoomDialogUIMgr"})
            inMeeting->addInterface(QString::fromLatin1(id), &frame);
        inMeeting->addInterface(QStringLiteral("Sorvel.ITNormalSharingUIMgr"), &normalSharing);
        settings = makeModel();
        // Created last, when the doubles are registered and the settings model exists.
        manager = std::make_unique<TMainWindowUIMgr>();
        manager->setSettingsModel(settings.get());
        // Replaces the manager's default pause between hiding and showing the windows in a swap. A
        // manager built anew in a test does not have this value.
        manager->setSwapPause(20);
    }
    void TearDown() override {
        // The manager goes first, while the doubles, the room and the screen backend it works with
        // still exist.
        manager.reset();
        // Views that were deleted with their window are null by now, and deleting null does
        // nothing. The others are freed here, because the hash does not own them.
        for (const QPointer<QWidget>& view : frame.views)
            delete view.data();
        KivoCoreService::instance()->uninitRoomService();
        KivoCoreService::instance()->uninitAppMiscService();
        room.reset();
        // Drops the test backend, so the screens pointer must not be used after this.
        ScreenInfo::setBackend(nullptr);
    }

    // Hands the result event straight to the manager. Code 0 is a successful entry and another
    // code a failed one. Calling it again in the same test means entering the room again.
    void enterRoom(int code = 0) {
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, code);
    }
    // Null when the manager has no window, as before entry, after a failed entry or after a
    // kick-out.
    TMainWindow* primary() const {
        return qobject_cast<TMainWindow*>(
            manager->getMainWindow(ITMainWindowUIMgr::kMainWindowPrimary));
    }
    // With one window the manager returns that window for the sharing role too, so comparing
    // sharing() with primary() tells one-window from two-window mode.
    TMainWindow* sharing() const {
        return qobject_cast<TMainWindow*>(
            manager->getMainWindow(ITMainWindowUIMgr::kMainWindowSharing));
    }
    // Two windows need three things together: the right, a second screen and two screens chosen in
    // the settings. Call this before enterRoom(). The chosen names match neither "left" nor
    // "right", yet the two-screen tests still get two windows from them.
    void useTwoScreens() {
        room->grant({ITAuthorityMgr::kAuthoritySupportMultiScreen});
        screens->setScreens({screen("left", QRect(0, 0, 1920, 1080), true),
                             screen("right", QRect(1920, 0, 1920, 1080), false)});
        settings->setScreenNames({QStringLiteral("one"), QStringLiteral("two")});
    }

    TestScreenBackend* screens = nullptr;
    std::unique_ptr<InRoomFixture> room;
    DialogsDouble dialogs;
    TooltipsDouble tooltips;
    FrameDouble frame;
    FakeNormalSharingUIMgr normalSharing;
    // Declared before the manager, which is given a raw pointer to it, so that the model outlives
    // the manager on destruction as well.
    std::unique_ptr<KivoSettingsModel> settings;
    std::unique_ptr<TMainWindowUIMgr> manager;
};

TEST_F(MainWindowMgrTest, EnteringARoomShowsOneTitledWindow) {
    QSignalSpy multi(manager.get(), &TMainWindowUIMgr::multiScreenChanged);
    enterRoom();
    ASSERT_NE(primary(), nullptr);
    EXPECT_EQ(sharing(), primary());
    EXPECT_FALSE(manager->isMultiScreen());
    EXPECT_TRUE(primary()->isVisible());
    // Traced from the patterns: "Meeting ID: %1" with 123456789 gives the caption, and "%1 (%2)"
    // puts it in brackets after the subject.
    EXPECT_EQ(primary()->titleBar()->title(), "Design review (Meeting ID: 123456789)");
    EXPECT_EQ(primary()->currentMainContentView(), frame.views.value("content0"));
    EXPECT_EQ(frame.views.value("top0")->parentWidget(), primary()->topContainer());
    EXPECT_EQ(frame.views.value("bottom0")->parentWidget(), primary()->bottomContainer());
    EXPECT_EQ(frame.views.value("waiting0")->parentWidget(), primary());
    EXPECT_TRUE(frame.calls.contains("chatIn 0"));
    // Opening with one window is no change of mode, so nothing is signalled.
    EXPECT_EQ(multi.count(), 0);
    EXPECT_EQ(tooltips.added, QVector<int>({1, 3, 4}));
    EXPECT_EQ(manager->getWinIds().size(), 1);

    // The own login state reaches the mask: it fades out.
    ASSERT_TRUE(waitUntil([&] { return primary()->joinMask()->isHidden(); }));

    // Without the multi-screen right no screen change is followed.
    screens->setScreens({screen("left", QRect(0, 0, 1920, 1080), true),
                         screen("right", QRect(1920, 0, 1920, 1080), false)});
    // Lets any queued reaction to the screen change run first. Without this the next check would
    // pass before the manager had a chance to react.
    drainEvents();
    EXPECT_EQ(sharing(), primary());
}

// A new room window opens centred on the primary screen, at its own size
// where the screen has room, else fitted to it first; entered again, it
// keeps the place the user gave it (below).
TEST_F(MainWindowMgrTest, ANewWindowOpensCentredOnThePrimaryScreen) {
    enterRoom();
    TMainWindow* window = primary();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    // The default size is 1280x840, so the margins are (1920 - 1280) / 2 = 320 and (1080 - 840) /
    // 2 = 120.
    EXPECT_EQ(window->geometry(), QRect(320, 120, 1280, 840));
}

TEST_F(MainWindowMgrTest, ANewWindowOpensFittedAndCentredOnASmallScreen) {
    // Smaller than the default 1280x840 in both directions, so centring is not enough and the
    // window has to shrink.
    const QRect small(0, 0, 1024, 768);
    const QRect large(0, 0, 1920, 1080);
    // The primary screen starts at x 0, 1920 and -1024 in turn. A placement worked out from the
    // origin instead of from the primary screen would fail the last two.
    const struct {
        const char* what;
        QList<ScreenDescription> screens;
        QRect primary;
    } cases[] = {
        {"alone", {screen("left", small, true)}, small},
        {"right of a larger one",
         {screen("left", large, false), screen("right", small.translated(1920, 0), true)},
         small.translated(1920, 0)},
        {"left of a larger one",
         {screen("left", small.translated(-1024, 0), true), screen("right", large, false)},
         small.translated(-1024, 0)},
    };
    for (const auto& c : cases) {
        screens->setScreens(c.screens);
        manager = std::make_unique<TMainWindowUIMgr>();  // a window of its own each
        // The model is set per manager, so each new one needs it again before the room is entered.
        manager->setSettingsModel(settings.get());
        enterRoom();
        TMainWindow* window = primary();
        ASSERT_NE(window, nullptr) << c.what;
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); })) << c.what;
        const QRect placed = window->geometry();
        // The whole window must lie on the primary screen, not just its corner or centre.
        EXPECT_TRUE(c.primary.contains(placed))
            << c.what << ": " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
            << placed.height();
        // An odd difference between screen and window size can't be halved in whole pixels, so one
        // pixel off centre is accepted.
        EXPECT_LE((placed.center() - c.primary.center()).manhattanLength(), 1) << c.what;
    }
}

TEST_F(MainWindowMgrTest, FailedEntryMakesNoWindow) {
    // A code other than 0 means that the entry failed. There must then be no window and no window
    // ID either.
    enterRoom(5);
    EXPECT_EQ(primary(), nullptr);
    EXPECT_TRUE(manager->getWinIds().isEmpty());
}

TEST_F(MainWindowMgrTest, LargeClassTitleUsesTheLiveId) {
    // Set before the entry, so that the title is built for this type. Type 5 takes the live
    // caption where the fixture's room takes the meeting one.
    room->entrance->config.conferenceType = 5;
    enterRoom();
    EXPECT_EQ(primary()->titleBar()->title(), "Design review (Live ID: 123456789)");
}

struct Title {
    const char* language;
    int conferenceType;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Title.
// It makes a failure name the case, such as "zh_CN type 5", in place of the struct's raw bytes.
void PrintTo(const Title& title, std::ostream* out) {
    *out << title.language << " type " << title.conferenceType;
}

class MainWindowTitleTest : public MainWindowMgrTest,
                            public ::testing::WithParamInterface<Title> {};

// The shipped texts: the ID's caption as the room's kind names it, in the
// bracket its language sets (a blank before it in English, full width in
// Chinese).
TEST_P(MainWindowTitleTest, TheTitleBracketsTheIdAsItsLanguageDoes) {
    // Loads the texts of the language under test, which take the place of the patterns set in
    // SetUp. It has to come before enterRoom(), where the title is put together.
    LanguageWordings words(GetParam().language);
    ASSERT_TRUE(words.loaded());
    room->entrance->config.conferenceType = GetParam().conferenceType;
    enterRoom();
    ASSERT_NE(primary(), nullptr);
    EXPECT_EQ(primary()->titleBar()->title(), QString::fromUtf8(GetParam().shown));
}

// Two languages by two room types, so both the caption and the form of the bracket are checked in
// each language.
INSTANTIATE_TEST_SUITE_P(
    Languages,
    MainWindowTitleTest,
    ::testing::Values(Title{"en", 1, "Design review (Meeting ID: 123456789)"},
                      Title{"en", 5, "Design review (Live ID: 123456789)"},
                      Title{"zh_CN", 1, "Design review（会议号：123456789）"},
                      Title{"zh_CN", 5, "Design review（直播号：123456789）"}));

TEST_F(MainWindowMgrTest, ShareModeFillsWithTheSharingViews) {
    // The mode is already set when the room is entered, which tests the first fill. The
    // setRoomMode() call further down tests the change while the window is open.
    room->roomStatus->mode = ITRoomStatusService::kRoomModeShare;
    enterRoom();
    EXPECT_EQ(primary()->currentMainContentView(), frame.views.value("content1"));
    EXPECT_EQ(frame.views.value("top1")->parentWidget(), primary()->topContainer());
    room->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_EQ(primary()->currentMainContentView(), frame.views.value("content0"));
    // The sharing toolbar is hidden and not destroyed, since the lookup still finds the widget.
    EXPECT_TRUE(frame.views.value("top1")->isHidden());
}

TEST_F(MainWindowMgrTest, LoginStatesOfTheRoomEvents) {
    enterRoom();
    TMainWindow* window = primary();
    KivoLoginMaskView* mask = window->joinMask();
    // The mask follows the events: a temporary break shows the loading page and a final one the
    // failure page. A reconnect with code 8 leaves the failure page up, and code 0 starts the
    // fade-out.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 3,
                                 TInRoomEvent::kParamTemporaryDisconnect, true);
    EXPECT_EQ(mask->stack()->currentWidget(), static_cast<QWidget*>(mask->loadingPage()));
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 3,
                                 TInRoomEvent::kParamTemporaryDisconnect, false);
    EXPECT_EQ(mask->stack()->currentWidget(), static_cast<QWidget*>(mask->failurePage()));
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected, 8);
    EXPECT_EQ(mask->stack()->currentWidget(), static_cast<QWidget*>(mask->failurePage()));
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected, 0);
    // The fade takes time, so the mask may still be fading or already be hidden. Both mean that
    // the login state has ended.
    EXPECT_TRUE(mask->isFading() || mask->isHidden());

    // Leaving keeps the window and lets the tooltip windows go.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    EXPECT_EQ(primary(), window);
    // Counts calls, repeats included, and not distinct windows.
    EXPECT_EQ(tooltips.removed.size(), 9);
}

// The room's link broke (a short break) or the room was lost; the way it
// ends: back, entered again, left, or back while the user shares its screen.
TEST_F(MainWindowMgrTest, ARoomBackAfterItsLinkWentDownSaysSoOnce) {
    sorvel_test::FakeShareScreenMgr screen;
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("Sorvel.ITShareScreenMgr"), &screen);
    // Built in the format of TooltipsDouble::showNormalTooltip, window number first. Entries are
    // compared as whole strings, so other tooltips don't disturb the count.
    const QString back = QStringLiteral("%1 %2")
                             .arg(ITTooltipUIMgr::kWindowPrimaryMain)
                             .arg(KivoWordings::m_network_reconnect_succeeded);
    // One round of the loop: the link goes down, temporarily or for good, then the end event
    // arrives with its code. The field told is the number of notices right after that.
    struct Case {
        const char* what;
        bool temporary;
        TInRoomEvent::EventType end;
        int code;
        bool sharing;
        int told;
        // After the next return and entry: a link still down is back then.
        int toldInAll;
    };
    // In the second case code 8 says nothing yet, and the later return with code 0 brings the one
    // notice: 0, then 1. Leaving drops the pending notice, and a return during the user's own
    // share uses it up silently, so both stay at 0.
    const Case cases[] = {
        {"a break and back", true, TInRoomEvent::kTemporaryReconnected, 0, false, 1, 1},
        {"a break not yet back", true, TInRoomEvent::kTemporaryReconnected, 8, false, 0, 1},
        {"a lost room entered again", false, TInRoomEvent::kEnterRoomResult, 0, false, 1, 1},
        {"a lost room left", false, TInRoomEvent::kLeaveRoom, 0, false, 0, 0},
        {"back while sharing the screen", true, TInRoomEvent::kTemporaryReconnected, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterRoom();
        // Cleared after the entry, so that only the tooltips of this case are counted.
        tooltips.normal.clear();
        screen.sharing = screen.own = c.sharing;
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 3,
                                     TInRoomEvent::kParamTemporaryDisconnect, c.temporary);
        InRoomFixture::postRoomEvent(manager.get(), c.end, c.code);
        EXPECT_EQ(tooltips.normal.count(back), c.told);
        // Said once: not again at the next return nor the next entry.
        screen.sharing = screen.own = false;
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected, 0);
        enterRoom();
        EXPECT_EQ(tooltips.normal.count(back), c.toldInAll);
        // Leaves the room, so that the next case starts without a pending notice from this one.
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    }
    // The share double is a local object, so it must be taken out of the context before it goes
    // out of scope.
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->removeInterface(QStringLiteral("Sorvel.ITShareScreenMgr"));
}

TEST_F(MainWindowMgrTest, KickOutAndCloseRequestCloseTheWindows) {
    KivoCoreService* core = KivoCoreService::instance();
    // The service must exist beforehand, otherwise finding it null after the kick-out would prove
    // nothing.
    core->initRoomService();
    ASSERT_NE(core->roomService(), nullptr);
    enterRoom();
    QPointer<TMainWindow> window = primary();
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kKickedOut, 0,
                                 TInRoomEvent::kParamKickOutReason, 201);
    // Checked right after the event, without running the event loop, so the window must be deleted
    // at once and not through deleteLater.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(primary(), nullptr);
    EXPECT_EQ(sharing(), nullptr);
    EXPECT_TRUE(manager->getWinIds().isEmpty());
    EXPECT_EQ(core->roomService(), nullptr) << "a kick-out releases the room service";

    // The kick-out released the service. It is created again so that the close request has
    // something to release too.
    core->initRoomService();
    enterRoom();
    window = primary();
    ASSERT_FALSE(window.isNull());
    emit frame.closeMainWindowRequest();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(core->roomService(), nullptr);
}

TEST_F(MainWindowMgrTest, TitleActions) {
    enterRoom();
    // The flag decides about copying: a click with false must leave no tooltip, and one with true
    // copies the bare room number, without subject or caption.
    emit primary()->titleBarClicked(false);
    EXPECT_TRUE(tooltips.texts.isEmpty());
    emit primary()->titleBarClicked(true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "123456789");
    EXPECT_EQ(tooltips.texts, QStringList({KivoWordings::m_copy_succeeded}));
    // The close button only asks: the leave dialog is requested for window 1.
    emit primary()->closeButtonClicked();
    EXPECT_TRUE(frame.calls.contains("leaveDialog 1"));
}

TEST_F(MainWindowMgrTest, AFailedRetryClosesTheWindowsAndAsksNothing) {
    enterRoom();
    // A retry attends the room again through the entrance service, and the manager then waits for
    // a single answer. Success keeps the window and failure closes it.
    emit primary()->retryRequested();
    EXPECT_TRUE(room->journal.calls().contains("reAttend"));
    emit room->entrance->reAttendResult(0, QVariant());
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_NE(primary(), nullptr);
    // The answer's connection was dropped: a later failure is not this
    // retry's.
    emit room->entrance->reAttendResult(-7, QVariant());
    ASSERT_NE(primary(), nullptr);

    // A new retry listens for an answer again, so this time the failure counts and the window is
    // destroyed without a dialog.
    emit primary()->retryRequested();
    QPointer<TMainWindow> window = primary();
    emit room->entrance->reAttendResult(-102, QVariant());
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(MainWindowMgrTest, ALostRoomEnteredAgainKeepsTheWindowWhereAndAsTheUserLeftIt) {
    enterRoom();
    TMainWindow* window = primary();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    // Differs from the default 320,120 1280x840 in place and size, so a window centred or resized
    // again would be noticed.
    const QRect placed(150, 90, 1000, 640);
    window->setGeometry(placed);
    // Window systems may apply a geometry late, so the test goes on only once the window reports
    // it.
    ASSERT_TRUE(waitUntil([&] { return window->geometry() == placed; }));
    // The room is lost; the user retries and the room is entered again.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 3,
                                 TInRoomEvent::kParamTemporaryDisconnect, false);
    emit window->retryRequested();
    emit room->entrance->reAttendResult(0, QVariant());
    enterRoom();
    drainEvents();
    EXPECT_EQ(primary(), window);
    EXPECT_EQ(window->geometry(), placed);
    // Full screen and back: the user's size again, not the default one.
    window->updateDisplayMode(true, TMainWindow::kAnimalFloatingBars);
    // Full screen has to cover the whole described screen. Waiting for it makes sure that the way
    // back really starts from the large size.
    ASSERT_TRUE(waitUntil([&] { return window->size() == QSize(1920, 1080); }));
    window->updateDisplayMode(false, TMainWindow::kAnimalNone);
    EXPECT_TRUE(waitUntil([&] { return window->size() == placed.size(); }))
        << window->size().width() << "x" << window->size().height();
}

// A screen share hides the room window and shows it again: back where the
// user left it, though something moved it meanwhile.
TEST_F(MainWindowMgrTest, AWindowAShareHidesComesBackWhereTheUserLeftIt) {
    enterRoom();
    TMainWindow* window = primary();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    const QRect placed(320, 160, 1000, 640);
    window->setGeometry(placed);
    ASSERT_TRUE(waitUntil([&] { return window->geometry() == placed; }));
    manager->onMainWindowVisibleRequest(false);
    EXPECT_TRUE(window->isHidden());
    // Moves the hidden window from y 160 to 0. Showing it again must restore the remembered place
    // and not accept this one.
    window->move(320, 0);
    manager->onMainWindowVisibleRequest(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(waitUntil([&] { return window->geometry() == placed; }))
        << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
}

TEST_F(MainWindowMgrTest, ToolbarFullScreenRequests) {
    enterRoom();
    // The request comes from the bottom toolbar, yet the top one must be told as well:
    // "topFullScreen 0 1" is toolbar type 0 with full screen on.
    emit frame.toggleFullScreenRequest(ITBottomToolbarUIMgr::kBottomToolbarVideo, true);
    EXPECT_EQ(primary()->displayMode(), 2);
    EXPECT_TRUE(frame.calls.contains("topFullScreen 0 1"));
    // Ends, from the top toolbar, the full screen that the bottom one started: the state belongs
    // to the window and not to a toolbar.
    emit frame.toggleFullScreenRequest(ITTopToolbarUIMgr::kTopToolbarVideo, false);
    EXPECT_EQ(primary()->displayMode(), 0);
    EXPECT_FALSE(primary()->windowState() & Qt::WindowFullScreen);
}

TEST_F(MainWindowMgrTest, TwoScreensAndUnplugging) {
    useTwoScreens();
    QSignalSpy multi(manager.get(), &TMainWindowUIMgr::multiScreenChanged);
    enterRoom();
    ASSERT_TRUE(manager->isMultiScreen());
    ASSERT_NE(sharing(), nullptr);
    EXPECT_NE(sharing(), primary());
    // Going to two windows on entry is signalled once, and the sharing manager is told once too.
    EXPECT_EQ(multi.count(), 1);
    EXPECT_EQ(normalSharing.multiScreenModes, QList<bool>({true}));
    // The left screen covers x 0 to 1919, so 1920 is the first column of the right one and
    // separates the two windows.
    EXPECT_GE(sharing()->x(), 1920);
    EXPECT_LT(primary()->x(), 1920);
    EXPECT_EQ(dialogs.added.last(), qMakePair(4, static_cast<QWidget*>(sharing())));
    EXPECT_EQ(manager->getWinIds().size(), 2);
    EXPECT_EQ(primary()->currentMainContentView(), frame.views.value("content0"));
    EXPECT_EQ(frame.views.value("bottom0")->parentWidget(), primary()->bottomContainer());
    EXPECT_EQ(sharing()->currentMainContentView(), frame.views.value("content1"));
    EXPECT_EQ(frame.views.value("top1")->parentWidget(), sharing()->topContainer());
    // Held as a QPointer because the window is about to be destroyed, and its turning null is what
    // the test waits for.
    QPointer<TMainWindow> second = sharing();

    screens->setScreens({screen("left", QRect(0, 0, 1920, 1080), true)});
    ASSERT_TRUE(waitUntil([&] { return second.isNull(); }));
    EXPECT_FALSE(manager->isMultiScreen());
    EXPECT_EQ(sharing(), primary());
    EXPECT_EQ(multi.count(), 2);
    // Second emission, first argument: the mode is now a single window.
    EXPECT_FALSE(multi.at(1).at(0).toBool());
    EXPECT_EQ(normalSharing.multiScreenModes, QList<bool>({true, false}));
}

// The large class's member list, opened over the second window, outlives it.
TEST_F(MainWindowMgrTest, LeavingTwoScreensMovesTheLargeMemberListToThePrimaryWindow) {
    room->setRoom(5, QStringLiteral("r5"));
    useTwoScreens();
    enterRoom();
    ASSERT_NE(sharing(), primary());
    sorvel::inroom::mgr::TLargeMemberListUIMgr list;
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("Sorvel.ITLargeMemberListUIMgr"), &list);
    // The list manager needs the entry event itself, since enterRoom() reaches only the
    // main-window manager. Its window exists after this.
    InRoomFixture::postRoomEvent(&list, TInRoomEvent::kEnterRoomResult);
    QPointer<QWidget> window = list.window();
    ASSERT_FALSE(window.isNull());
    // Qt deletes child widgets with their parent. The list therefore has to be moved to the
    // primary window before the second one is destroyed, or it would go with it.
    list.setWindowParent(sharing());
    QPointer<TMainWindow> second = sharing();
    screens->setScreens({screen("left", QRect(0, 0, 1920, 1080), true)});
    ASSERT_TRUE(waitUntil([&] { return second.isNull(); }));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->parentWidget(), primary());
}

TEST_F(MainWindowMgrTest, ASecondScreenNotChosenChangesNothing) {
    // The right and, later, the second screen are there, but no screens are chosen in the
    // settings, so the third condition is missing.
    room->grant({ITAuthorityMgr::kAuthoritySupportMultiScreen});
    enterRoom();
    screens->setScreens({screen("left", QRect(0, 0, 1920, 1080), true),
                         screen("right", QRect(1920, 0, 1920, 1080), false)});
    drainEvents();
    EXPECT_FALSE(manager->isMultiScreen());
    EXPECT_EQ(sharing(), primary());
}

// Two screens and two chosen in the settings, but a room without the right
// to them: one window.
TEST_F(MainWindowMgrTest, TwoScreensWithoutTheRightShowOneWindow) {
    useTwoScreens();
    // Replaces the rights that useTwoScreens() gave, so the screens and the settings are in place
    // and the right alone is missing.
    room->grant({});
    enterRoom();
    ASSERT_NE(primary(), nullptr);
    EXPECT_FALSE(manager->isMultiScreen());
    EXPECT_EQ(sharing(), primary());
}

TEST_F(MainWindowMgrTest, SettingsAskForTwoScreensOnOneScreen) {
    room->grant({ITAuthorityMgr::kAuthoritySupportMultiScreen});
    enterRoom();
    // The settings signal two screens while one is connected, and the manager has to stay with one
    // window.
    emit settings->screenModeSelChanged(1);
    drainEvents();
    EXPECT_FALSE(manager->isMultiScreen());
}

TEST_F(MainWindowMgrTest, SwappingTwiceReturnsTheWindowsWithoutQuitting) {
    useTwoScreens();
    enterRoom();
    const QPoint first = primary()->pos();
    const QPoint second = sharing()->pos();
    // Switched on so that the test can see the swap turn it off. Both windows are hidden during
    // the pause, and the application must not take that for its last window closing.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    frame.calls.clear();
    manager->switchPositionOfMultiScreenWindow();
    // A swap takes both windows' top toolbars out of full screen: type 0 for the video window and
    // type 1 for the sharing one, each with 0 for off.
    EXPECT_TRUE(frame.calls.contains("topFullScreen 0 0"));
    EXPECT_TRUE(frame.calls.contains("topFullScreen 1 0"));
    // Right after the queued swap, before its pause ends.
    bool quitDuringPause = true;
    bool hiddenDuringPause = false;
    ASSERT_TRUE(kivo_testing::checkQueued([&] {
        quitDuringPause = QGuiApplication::quitOnLastWindowClosed();
        hiddenDuringPause = primary()->isHidden() && sharing()->isHidden();
    }));
    EXPECT_FALSE(quitDuringPause);
    EXPECT_TRUE(hiddenDuringPause);
    ASSERT_TRUE(waitUntil([&] { return primary()->isVisible() && sharing()->isVisible(); }));
    EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_GE(primary()->x(), 1920);
    EXPECT_LT(sharing()->x(), 1920);
    manager->switchPositionOfMultiScreenWindow();
    ASSERT_TRUE(kivo_testing::drainQueued());  // the swap ran: both hidden or back
    ASSERT_TRUE(waitUntil([&] { return primary()->isVisible() && sharing()->isVisible(); }));
    EXPECT_EQ(primary()->pos(), first);
    EXPECT_EQ(sharing()->pos(), second);
    // The flag is application-wide and would otherwise stay on for the tests that follow.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

// The window system may report a window's earlier placement while it is
// hidden for the swap (a geometry change queued before the hide): it still
// shows at its target.
TEST_F(MainWindowMgrTest, AWindowMovedBackWhileHiddenStillShowsAtItsTarget) {
    useTwoScreens();
    enterRoom();
    const QPoint first = primary()->pos();
    manager->switchPositionOfMultiScreenWindow();
    ASSERT_TRUE(kivo_testing::checkQueued([&] {
        // An ASSERT inside a lambda returns from the lambda only. A failure here skips the move,
        // while the test body goes on.
        ASSERT_TRUE(primary()->isHidden());
        // Puts the hidden window back on the left screen although the swap is taking it to the
        // right one. The window must end at the target all the same.
        primary()->move(first);
    }));
    ASSERT_TRUE(waitUntil([&] { return primary()->isVisible() && sharing()->isVisible(); }));
    EXPECT_GE(primary()->x(), 1920);
    EXPECT_LT(sharing()->x(), 1920);
}

TEST_F(MainWindowMgrTest, SwappingFitsEachWindowAndItsPartsToItsNewScreen) {
    room->grant({ITAuthorityMgr::kAuthoritySupportMultiScreen});
    // The right screen, 1024x700, can't hold the default 1280x840, so the two windows get
    // different sizes and a swap has to exchange them.
    screens->setScreens({screen("left", QRect(0, 0, 1920, 1080), true),
                         screen("right", QRect(1920, 0, 1024, 700), false)});
    settings->setScreenNames({QStringLiteral("one"), QStringLiteral("two")});
    enterRoom();
    const QSize onBig = primary()->size();
    const QSize onSmall = sharing()->size();
    // With equal sizes the comparisons after the swap would hold even if nothing was resized.
    ASSERT_NE(onBig, onSmall);
    manager->switchPositionOfMultiScreenWindow();
    ASSERT_TRUE(waitUntil([&] {
        // The windows are still visible when the wait begins, because the swap is queued. The
        // position is what shows that it has happened.
        return primary()->isVisible() && sharing()->isVisible() && primary()->x() >= 1920;
    }));
    EXPECT_EQ(primary()->size(), onSmall);
    EXPECT_EQ(sharing()->size(), onBig);
    // The content area has to follow the window's new width, and not keep the one it had on the
    // other screen.
    for (TMainWindow* window : {primary(), sharing()})
        EXPECT_EQ(window->contentContainer()->width(), window->width());
}

TEST_F(MainWindowMgrTest, SwappingAtTheDefaultPauseReturnsTheWindows) {
    useTwoScreens();
    manager = std::make_unique<TMainWindowUIMgr>();  // no injected pause
    manager->setSettingsModel(settings.get());
    enterRoom();
    const QPoint first = primary()->pos();
    const QPoint second = sharing()->pos();
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // Shown again on the other screen (moved while hidden), then back.
    for (bool primaryOnRight : {true, false}) {
        manager->switchPositionOfMultiScreenWindow();
        ASSERT_TRUE(waitUntil([&] {
            return primary()->isVisible() && sharing()->isVisible() &&
                   (primary()->x() >= 1920) == primaryOnRight;
        }));
        // Each finished swap must have restored the flag, not just the last one.
        EXPECT_TRUE(QGuiApplication::quitOnLastWindowClosed());
    }
    EXPECT_EQ(primary()->pos(), first);
    EXPECT_EQ(sharing()->pos(), second);
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

}  // namespace

#include "main_window_ui_mgr_test.moc"
