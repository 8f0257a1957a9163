// The sharing area's manager over the real sharing page, offscreen, with
// doubles of the neighbouring managers by interface ID: which page, close
// button and canvas tool bar each share kind gives, the seat strip by
// layout and two-screen mode, the watermark, the rights tooltips, the
// canvas bounding rectangle; kinds outside 0 to 5, a null share and a room
// without member list change nothing or simply skip. The catalogue's nine
// sharing-area managers exist as real classes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMetaType>
#include <QSharedPointer>
#include <QTest>

#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_canvas_tool_bar_ui_mgr.h"
#include "interfaces/managers/it_large_wait_ui_mgr.h"
#include "interfaces/managers/it_pip_page_ui_mgr.h"
#include "interfaces/managers/it_share_courseware_ui_mgr.h"
#include "interfaces/managers/it_share_media_ui_mgr.h"
#include "interfaces/managers/it_sharing_guide_page_ui_mgr.h"
#include "interfaces/managers/it_sharing_screen_ui_mgr.h"
#include "interfaces/managers/it_top_toolbar_sharing_ui_mgr.h"
#include "managers/in_room/in_room_catalogue.h"
#include "managers/in_room/ui/normal_sharing/guide_page/t_sharing_guide_page_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_pip_page_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_normal_sharing_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/chat_doubles.h"
#include "support/courseware_doubles.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/qt_print.h"
#include "support/scoped_wordings.h"
#include "support/share_authority_double.h"
#include "support/tooltips_double.h"
#include "support/video_tile_doubles.h"
#include "ui/in_room/normal_sharing/t_normal_sharing_page.h"

using namespace sorvel_test;
using sorvel::inroom::mgr::TNormalSharingUIMgr;
using sorvel::inroom::ui::TNormalSharingPage;

namespace {

// One double for the five content pages and the picture-in-picture window:
// a fresh widget per createView, the watermarks and updates it was given.
class PagesDouble : public QObject,
                    public ITShareCoursewareUIMgr,
                    public ITShareMediaUIMgr,
                    public ITSharingScreenUIMgr,
                    public ITAuxiliaryCameraUIMgr,
                    public ITSharingGuidePageUIMgr,
                    public ITPiPPageUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareCoursewareUIMgr ITShareMediaUIMgr ITSharingScreenUIMgr
                     ITAuxiliaryCameraUIMgr ITSharingGuidePageUIMgr ITPiPPageUIMgr)

  public:
    // A fresh parentless widget goes to the caller, and the double keeps no pointer to it. That is
    // why getView just below can only answer null.
    QWidget* createView() override { return new QWidget; }
    QWidget* getView() const override { return nullptr; }
    TWhiteboardViewModel* getWhiteboardViewModel() override { return nullptr; }
    // One object stands for several pages, so a watermark the manager hands to all of them appears
    // here once per page. The watermark test expects four equal entries from one round.
    void setWatermark(const QString& text) override { watermarks << text; }
    void enableOperate(bool) override {}
    void update() override { calls << QStringLiteral("update"); }
    void syncVideoPlayState(TShareModel::VideoPlayState) override {}
    // Stored as text so that different calls fit one ordered list: a duration of 95 becomes "max
    // 95".
    void setProgressMaxValue(quint64 seconds) override {
        calls << QStringLiteral("max %1").arg(seconds);
    }
    void setProgressSliderValue(quint64) override {}
    void setScaleFactor(double) override {}
    double scaleFactor() const override { return 1; }
    void enableVideoRender(bool) override {}
    void updateMode() override {}

    QStringList watermarks;
    // No test clears this list, so entries pile up for the whole test; check it with contains and
    // not for equality.
    QStringList calls;
};

// Unlike the pages above, this double keeps its widget, because the tests ask whether the bar is
// hidden and which rectangle it was given.
class CanvasDouble : public QObject, public ITCanvasToolBarUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITCanvasToolBarUIMgr)

  public:
    QWidget* createView() override {
        // The QPointer falls back to null once the bar is destroyed, for example together with a
        // parent that took it. A page built after that then gets a new bar and not a dangling
        // pointer.
        if (bar.isNull()) {
            bar = new QWidget;
            bar->resize(60, 300);
        }
        return bar;
    }
    QWidget* getView() const override { return bar; }
    // Only tools being switched on are kept; switching the others off leaves no trace. An expected
    // list of {3} therefore means that tool 3 was chosen once and no other.
    void setToolChecked(ToolIndex index, bool on) override {
        if (on)
            checked << int(index);
    }
    void resetToDefaultStatus() override {}
    void setCanvasToolBoundingRect(const QRect& rect) override { bounds = rect; }
    // Answers at once, before returning, and no test changes show from true. Whether the bar
    // appears is then decided by the manager's own rules on share kind and draw right.
    void getCanvasNeedShow(bool, bool, std::function<void(bool)> callback) const override {
        callback(show);
    }

    QPointer<QWidget> bar;
    QVector<int> checked;
    QRect bounds;
    bool show = true;

  signals:
    void canvasToolBarHidden();
};

class TopToolBarDouble : public QObject, public ITTopToolBarSharingUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTopToolBarSharingUIMgr)

  public:
    // Each request is appended, so the last entry is the current state and the number of entries
    // tells how often the manager reported.
    void setCanvasToolVisible(bool visible, bool) override { canvasTool << visible; }
    // False before the first request. Clearing the list in a test also sets this answer back to
    // false.
    bool isCanvasToolVisible() const override { return !canvasTool.isEmpty() && canvasTool.last(); }
    void setCurrentPageText(const QString&) override {}
    void flipNext() override { flips << QStringLiteral("next"); }
    void flipPrevious() override { flips << QStringLiteral("previous"); }
    void flipFirst() override { flips << QStringLiteral("first"); }
    void flipLast() override { flips << QStringLiteral("last"); }
    void skipPage(int) override {}
    void switchExcelSheet(const QString&) override {}

    QVector<bool> canvasTool;
    QStringList flips;

  signals:
    // Stands for the user's click on the canvas switch of the top tool bar. Only the room entry
    // test emits it; others call the manager's slot directly.
    void canvasToolVisibleRequested(bool visible);
};

class LargeWaitDouble : public QObject, public ITLargeWaitUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITLargeWaitUIMgr)

  public:
    QWidget* createView() override {
        // Counts the views made, so a test can tell a waiting view that is kept and shown again
        // from one that is rebuilt on each status change.
        ++made;
        return new QWidget;
    }
    QWidget* getView() const override { return nullptr; }
    int made = 0;
};

// Each share carries both file and video data, whatever its kind. The kind is cast without a range
// check, which lets a test build kinds such as -1 or 9.
TShareModelSharedPointer shareOf(int kind, int fileType = 0) {
    TShareModelSharedPointer share = makeShare(ShareContentType(kind));
    TFileMetaData file;
    file.fileType = fileType;
    share->setFileMetaData(file);
    TVideoMetaData video;
    video.duration = 95;
    share->setVideoMetaData(video);
    return share;
}

// Builds the manager among its doubles. The members are constructed before the constructor body
// registers the interfaces, so the manager under test has to look its neighbours up after its own
// construction.
class NormalSharingUIMgrTest : public ::testing::Test, public InRoomFixture {
  protected:
    NormalSharingUIMgrTest() {
        setRoom(1, QStringLiteral("r1"));
        // The strip has to exist before a page is built, since the page takes it from the seats
        // double at that moment.
        seats.page = new QWidget;
        // All six IDs lead to the same object, so its lists mix the calls of all pages in the
        // order they came.
        for (const char* id : {"Sorvel.ITShareCoursewareUIMgr", "Sorvel.ITShareMediaUIMgr",
                               "Sorvel.ITSharingScreenUIMgr", "Sorvel.ITAuxiliaryCameraUIMgr",
                               "Sorvel.ITSharingGuidePageUIMgr", "Sorvel.ITPiPPageUIMgr"})
            meeting()->addInterface(QString::fromLatin1(id), &pages);
        meeting()->addInterface(QStringLiteral("Sorvel.ITCanvasToolBarUIMgr"), &canvas);
        meeting()->addInterface(QStringLiteral("Sorvel.ITTopToolBarSharingUIMgr"), &top);
        meeting()->addInterface(QStringLiteral("Sorvel.ITShareAuthorityMgr"), &rights);
        meeting()->addInterface(QStringLiteral("Sorvel.ITShareMgr"), &shares);
        meeting()->addInterface(QStringLiteral("Sorvel.ITChatAuthorityMgr"), &chat);
        meeting()->addInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"), &courseware);
        meeting()->addInterface(QStringLiteral("Sorvel.ITVideoSeatUIMgr"), &seats);
        meeting()->addInterface(QStringLiteral("sorvl.ITRoomLayoutMgr"), &layout);
        // Tooltips are registered in the global context, unlike the doubles above, which live in
        // the meeting context.
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &tooltips);
    }
    // The page has no parent to delete it, so the fixture does, while manager and doubles are
    // still alive. Tests may delete the view themselves first: this relies on getView answering
    // null afterwards, as deleting null does nothing.
    ~NormalSharingUIMgrTest() override { delete manager.getView(); }

    static TApplicationContext* meeting() {
        return TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    }
    // Returns the one page, building and showing it on first use; createView hands back the
    // existing page on later calls. Tests also call it just for that effect, so where it stands in
    // a test decides what the page finds when it is built.
    TNormalSharingPage* page() {
        auto* shown = static_cast<TNormalSharingPage*>(manager.createView());
        if (!shown->isVisible()) {
            // Must be set before show. The page then counts as visible and is laid out, yet no
            // window appears on the screen.
            shown->setAttribute(Qt::WA_DontShowOnScreen);
            // The pixel numbers in the tests below follow from this size.
            shown->resize(1000, 720);
            shown->show();
        }
        return shown;
    }
    void enter() { postRoomEvent(&manager, TInRoomEvent::kEnterRoomResult); }
    // isHidden looks at the bar's own flag, not at its ancestors, so the answer does not depend on
    // the page being on view. A bar that was never created counts as not shown.
    bool canvasShown() { return canvas.bar && !canvas.bar->isHidden(); }
    bool closeShown() { return !page()->closeButtonContainer()->isHidden(); }
    // Reading empties the list, so each check sees only the tooltips since the previous one. Some
    // tests call it merely to drop what came before.
    QStringList shownTexts() {
        QStringList texts;
        for (const auto& param : tooltips.shown)
            texts << param.text;
        tooltips.shown.clear();
        return texts;
    }

    // Declared first, so the wordings are in place while the other members are built and go away
    // after them.
    EnglishWordings english;
    PagesDouble pages;
    CanvasDouble canvas;
    TopToolBarDouble top;
    FakeShareAuthorityMgr rights;
    FakeShareMgr shares;
    FakeChatAuthorityMgr chat;
    FakeShareCoursewareMgr courseware;
    FakeVideoSeatUIMgr seats;
    FakeRoomLayoutMgr layout;
    TooltipsDouble tooltips;
    // Keep it last: members are destroyed in reverse order, so the manager goes while the doubles
    // it may still call exist.
    TNormalSharingUIMgr manager;
};

// Each row gets its own page, built under the row's rights, then receives the share as an update.
// Page index, background, close button and canvas are read from the widgets, the chosen tool from
// the double.
TEST_F(NormalSharingUIMgrTest, EachShareKindPicksItsPageBackgroundCloseButtonAndCanvas) {
    struct Row {
        const char* name;
        int room;
        int kind;
        int fileType;
        bool share, draw;
        // The page index is not the kind: kind 0 gives 3, kinds 1 and 2 both give 0, kind 3 gives
        // 1, kind 4 gives 2 and kind 5 gives 4.
        int index;
        const char* background;
        bool close, canvas;
        QVector<int> checked;
    };
    // Each row differs from a neighbour in the point it proves. File type 512 picks tool 0 where
    // other files pick 3. Without the draw right tool 3 is still chosen, but the bar stays hidden.
    // In room type 5 a whiteboard loses its close button while a file keeps it.
    const Row rows[] = {
        {"no share, may draw", 1, 0, 0, true, true, 3, "normal", false, false, {}},
        {"whiteboard", 1, 1, 0, true, true, 0, "whiteboard_sharing", true, true, {3}},
        {"dynamic slides", 1, 2, 512, true, true, 0, "file_sharing", true, true, {0}},
        {"file, no draw right", 1, 2, 0, false, false, 0, "file_sharing", false, false, {3}},
        {"media", 1, 3, 0, true, true, 1, "media_player", true, false, {}},
        {"screen", 1, 4, 0, true, true, 2, "screen_sharing", true, false, {}},
        {"auxiliary camera", 1, 5, 0, false, true, 4, "screen_sharing", false, false, {}},
        {"large-class whiteboard", 5, 1, 0, true, true, 0, "whiteboard_sharing", false, true, {3}},
        {"large-class file", 5, 2, 0, true, true, 0, "file_sharing", true, true, {3}},
    };
    // The host, who may close any share: the close follows the kind alone.
    TMemberModelSharedPointer me = members->addMember(QStringLiteral("me"), false, false, true);
    me->setRole(kMemberRoleHost);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setRoom(row.room, QStringLiteral("r1"));
        // A page left from the previous row would carry over its index and hidden flags, and a row
        // could pass without the manager doing anything.
        delete manager.getView();
        rights.share = row.share;
        rights.draw = row.draw;
        // Cleared before the page is built, so the tool expected below must be checked exactly
        // once over the build and the update together.
        canvas.checked.clear();
        top.canvasTool.clear();
        // Kind 0 stands for no share at all: the manager gets a null pointer, not a model of kind
        // 0.
        shares.current = row.kind ? shareOf(row.kind, row.fileType) : nullptr;
        page();
        manager.onCurrentShareModelUpdated(shares.current);
        EXPECT_EQ(page()->currentViewIndex(), row.index);
        EXPECT_EQ(page()->property("source_type").toString(), QLatin1String(row.background));
        EXPECT_EQ(closeShown(), row.close);
        EXPECT_EQ(canvasShown(), row.canvas);
        EXPECT_EQ(courseware.canvasEnabled, row.canvas) << "drawing follows the tool bar";
        EXPECT_EQ(canvas.checked, row.checked);
        // Stops the test here when nothing was reported, since last() on an empty vector is not
        // allowed.
        ASSERT_FALSE(top.canvasTool.isEmpty());
        EXPECT_EQ(top.canvasTool.last(), row.canvas);
    }
    // A member with the share right who neither manages the room nor made
    // the share is offered no close of it: the close ends it for everyone.
    setRoom(1, QStringLiteral("r1"));
    rights.share = rights.draw = true;
    // Only the role changes from the rows above. The new share that follows makes the manager
    // decide about the button again.
    me->setRole(kMemberRoleAttendee);
    shares.current = shareOf(1);
    manager.onCurrentShareModelUpdated(shares.current);
    EXPECT_FALSE(closeShown());
    // The media page gets the duration, in seconds.
    EXPECT_TRUE(pages.calls.contains(QStringLiteral("max 95")));
}

// Three ways to end with a hidden bar: the right is gone when the bar is asked for, the shared
// kind has no canvas, or nothing is shared.
TEST_F(NormalSharingUIMgrTest, ARequestToShowTheCanvasWithoutTheDrawRightHidesIt) {
    rights.share = false;
    rights.draw = true;
    shares.current = shareOf(1);
    // The first update arrives while no page exists and must do no harm; the same share is sent
    // again once there is a page to change.
    manager.onCurrentShareModelUpdated(shares.current);
    page();
    manager.onCurrentShareModelUpdated(shares.current);
    ASSERT_TRUE(canvasShown());
    rights.draw = false;
    top.canvasTool.clear();
    manager.onCanvasToolVisibleRequested(true);
    EXPECT_FALSE(canvasShown());
    // Exactly one entry: the refused request is reported back as false, so the switch in the top
    // tool bar does not stay on.
    EXPECT_EQ(top.canvasTool, QVector<bool>{false});
    EXPECT_FALSE(courseware.canvasEnabled);
    // A draw right granted during a media share leaves the bar hidden.
    manager.onCurrentShareModelUpdated(shares.current = shareOf(3));
    rights.draw = true;
    // The last argument says that the right is the local member's own; the tooltip test passes
    // false for somebody else's.
    manager.onDrawEnabledChanged(QStringLiteral("me"), true, true);
    EXPECT_FALSE(canvasShown());
    // On the guide page it stays hidden even with the right.
    rights.draw = true;
    manager.onCurrentShareModelUpdated(nullptr);
    manager.onCanvasToolVisibleRequested(true);
    EXPECT_FALSE(canvasShown());
}

TEST_F(NormalSharingUIMgrTest, KindsOutsideZeroToFiveAndNullsChangeNoPage) {
    rights.share = true;
    page();
    // Starts from the screen page, index 2, so that an unwanted fall back to the guide page, index
    // 3, or to index 0 would show.
    manager.onCurrentShareModelUpdated(shareOf(4));
    ASSERT_EQ(page()->currentViewIndex(), 2);
    // The neighbours of the valid range on both sides, and one value further out.
    for (int kind : {-1, 6, 9}) {
        SCOPED_TRACE(kind);
        manager.onCurrentShareModelUpdated(shareOf(kind));
        EXPECT_EQ(page()->currentViewIndex(), 2);
        EXPECT_EQ(page()->property("source_type").toString(), QStringLiteral("screen_sharing"));
    }
    // No member list service, no page: nothing to do, no crash.
    TContextEngine::context(TContextEngine::kContextTypeServices)
        ->removeInterface(QStringLiteral("Sorvel.ITMemberListService"));
    // From here on the service that knows the members is gone, so each call has to cope with
    // finding no list, and here with a null member too.
    manager.onMemberLargeMeetingAttributeUpdated(ITMemberListService::kAttributeOnStageStatus,
                                                 nullptr);
    manager.onDrawEnabledChanged(QString(), true, true);
    manager.onAllowControlChat(true, true);
    // The default watermark is the member's name, so without the list it is empty.
    EXPECT_EQ(manager.getWatermark(), QString());
    // This manager never builds a page. The calls must pass without one, and getView must answer
    // null and not create it.
    TNormalSharingUIMgr bare;
    bare.onCurrentShareModelUpdated(shareOf(1));
    bare.setMultiScreenMode(true);
    bare.onLargeRoomStatusChanged(ITRoomStatusService::kRoomStatusInProgress, false);
    bare.addPluginView(nullptr);
    EXPECT_EQ(bare.getView(), nullptr);
    EXPECT_EQ(bare.getValidViewGeometry(), QRect());
}

// Modes 4 and 5 hide the strip, the others show it. The content container moves with it: it starts
// at y 81 below the strip and at 0 without it.
TEST_F(NormalSharingUIMgrTest, TheStripFollowsTheLayoutAndLeavesInTwoScreenMode) {
    page();
    ASSERT_EQ(page()->getVideoSeatsView(), seats.page.data());
    struct Row {
        int mode;
        bool shown;
    };
    // Each hiding mode is followed by a showing one, so the strip really has to come back and not
    // just stay.
    for (const Row& row : {Row{4, false}, Row{1, true}, Row{5, false}, Row{2, true},
                           Row{6, true}, Row{3, true}}) {
        SCOPED_TRACE(row.mode);
        // Emptied for each row, so only a re-attachment caused by this very mode is counted.
        seats.pageModes.clear();
        manager.onLayoutModeChanged(KivoGateway::Room::LayoutMode(row.mode));
        EXPECT_EQ(!page()->getVideoSeatsView()->isHidden(), row.shown);
        EXPECT_EQ(page()->container()->y(), row.shown ? 81 : 0);
        EXPECT_EQ(seats.pageModes, row.mode == 3 ? QVector<int>{3} : QVector<int>{})
            << "mode 3 re-attaches the seat page";
    }
    manager.setMultiScreenMode(true);
    EXPECT_EQ(page()->getVideoSeatsView(), nullptr);
    // The strip is released, not just hidden: with no parent it can be placed in another window,
    // and deleting this page no longer deletes it.
    EXPECT_EQ(seats.page->parentWidget(), nullptr);
    // Mode 3 is the strictest choice here, as it is the one that re-attaches the seat page in the
    // loop above.
    manager.onLayoutModeChanged(KivoGateway::Room::LayoutMode(3));
    EXPECT_EQ(page()->getVideoSeatsView(), nullptr) << "layouts change nothing then";
    // The same strip widget returns, and the container goes back down to 81 although no layout
    // change is sent.
    manager.setMultiScreenMode(false);
    EXPECT_EQ(page()->getVideoSeatsView(), seats.page.data());
    EXPECT_EQ(page()->container()->y(), 81);
}

TEST_F(NormalSharingUIMgrTest, TheWatermarkIsTheNameUntilOneIsSetAndTheCanvasStays10PxInside) {
    TMemberModelSharedPointer me = members->addMember(QStringLiteral("me"), false, false, true);
    // The name has to be there before the page is built, because the build already hands the
    // watermark to the pages.
    me->setName(QStringLiteral("Ada"));
    page();
    EXPECT_EQ(pages.watermarks, (QStringList{"Ada", "Ada", "Ada", "Ada"}));
    EXPECT_EQ(manager.getWatermark(), QStringLiteral("Ada"));
    manager.setCustomWatermark(QString());
    // Skipping the four entries from the build leaves exactly one more round. A null string counts
    // as a watermark that was set, so the name does not come back.
    EXPECT_EQ(pages.watermarks.mid(4), (QStringList{"", "", "", ""})) << "even an empty one";

    // The height is what the strip leaves of the page: 720 - 81 = 639. Ten pixels off each side
    // give the canvas 980 × 619 at (10, 10).
    manager.onEffectiverRectChanged(QSize(1000, 720), QRect(0, 0, 1000, 639));
    EXPECT_EQ(canvas.bounds, QRect(10, 10, 980, 619));
    // The 16:9 area in 1000 × 639: the full width needs 562.5, rounded to 563, and the 76 rows
    // left over are split, so it starts at y 38.
    EXPECT_EQ(manager.getValidViewGeometry(), QRect(0, 38, 1000, 563));

    shares.current = shareOf(2);
    page()->closeButton()->click();
    // Comparing the whole list also proves that one click closes the share once.
    EXPECT_EQ(shares.calls, QStringList{QStringLiteral("close")});
}

// A granted draw right is announced to a guest even with the share right, to an attendee only
// without it, and never to the host in the row below.
TEST_F(NormalSharingUIMgrTest, RightsTooltipsGoToTheirRoles) {
    TMemberModelSharedPointer me = members->addMember(QStringLiteral("me"), false, false, true);
    page();
    struct Row {
        TMemberRole role;
        bool canShare;
        QStringList drawOn;
    };
    const QString open = KivoWordings::m_pen_authorization_open_by_host;
    const Row rows[] = {{kMemberRoleGuest, true, {open}},
                        {kMemberRoleAttendee, false, {open}},
                        {kMemberRoleAttendee, true, {}},
                        {kMemberRoleHost, false, {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.role));
        me->setRole(row.role);
        rights.share = row.canShare;
        // Drops tooltips left from building the page or from the previous row.
        shownTexts();
        manager.onDrawEnabledChanged(QStringLiteral("me"), true, true);
        EXPECT_EQ(shownTexts(), row.drawOn);
        manager.onDrawEnabledChanged(QStringLiteral("me"), true, false);
        EXPECT_EQ(shownTexts(), QStringList()) << "another member's right";
    }
    // The last row left the member as host, who would not get the notices checked next.
    me->setRole(kMemberRoleAttendee);
    manager.onShareEnabledChanged(QStringLiteral("me"), false, true);
    manager.onChatEnabledChanged(QStringLiteral("me"), false, true);
    // One tooltip per call, in the order of the calls.
    EXPECT_EQ(shownTexts(), (QStringList{KivoWordings::m_authorization_cancelled,
                                          KivoWordings::m_member_has_been_banned_by_you}));
    manager.onAllowControlChat(false, true);
    manager.onAllowControlChat(true, false);
    EXPECT_EQ(shownTexts(), (QStringList{KivoWordings::m_chat_disabled_by_host_tips,
                                          KivoWordings::m_control_allow_on_chat_enable_tips}));
    chat.banned << QStringLiteral("me");
    manager.onAllowControlChat(true, true);
    EXPECT_EQ(shownTexts(), QStringList()) << "nothing for a member who may not chat";
}

// What the list finds while it reads the room (at entry, again after a
// reconnect) nobody changed: no "the host gave or took" notice; a change
// after that is told.
TEST_F(NormalSharingUIMgrTest, RightsFoundWhileTheListReadsTheRoomAreNotAnnounced) {
    TMemberModelSharedPointer me = members->addMember(QStringLiteral("me"), false, false, true);
    me->setRole(kMemberRoleAttendee);
    page();
    enter();
    EXPECT_EQ(shownTexts(), QStringList()) << "the draw right read at entry";

    // Untold, the right found still takes effect: the canvas over a whiteboard.
    shares.current = shareOf(1);
    // The share was only set in the double, with no update sent, so the manager has to ask for the
    // current share when the right changes.
    rights.draw = true;
    // Stands for a list that is still reading the room. The same slots that announce a change
    // further down must now stay silent.
    members->listInitFinished = false;
    chat.set(QStringLiteral("me"), true, true);
    manager.onShareEnabledChanged(QStringLiteral("me"), true, true);
    manager.onDrawEnabledChanged(QStringLiteral("me"), true, true);
    EXPECT_EQ(shownTexts(), QStringList());
    EXPECT_TRUE(canvasShown());

    // From here on a change is a real one, and each of the four calls below has to give one
    // tooltip.
    members->listInitFinished = true;
    chat.set(QStringLiteral("me"), false, true);
    chat.set(QStringLiteral("me"), true, true);
    manager.onDrawEnabledChanged(QStringLiteral("me"), false, true);
    manager.onShareEnabledChanged(QStringLiteral("me"), false, true);
    QVector<int> types;
    // The types must be collected before shownTexts is called, because that empties the list.
    for (const auto& param : tooltips.shown)
        types << int(param.type);
    const int normal = ITTooltipUIMgr::kTooltipNormal;
    // Losing the chat is the one notice shown as an error; getting it back and losing the draw or
    // share right are normal ones.
    EXPECT_EQ(types, (QVector<int>{ITTooltipUIMgr::kTooltipError, normal, normal, normal}));
    EXPECT_EQ(shownTexts(), (QStringList{KivoWordings::m_member_has_been_banned_by_you,
                                          KivoWordings::m_member_has_been_remove_banned_by_you,
                                          KivoWordings::m_pen_authorization_recycle_by_host,
                                          KivoWordings::m_authorization_cancelled}));
    // The rights double still says that drawing is allowed, so the bar is hidden on what the slots
    // were told, not on a fresh question.
    EXPECT_FALSE(canvasShown());

    me->setRole(kMemberRoleHost);
    chat.set(QStringLiteral("me"), false, true);
    EXPECT_EQ(shownTexts(), QStringList()) << "the host is told nothing of the own chat";
}

// Draw right, layout and share are set before entry and must be picked up by it. After that the
// doubles emit their own signals, which proves that the manager is connected to them.
TEST_F(NormalSharingUIMgrTest, EnteringTheRoomFollowsTheShareServiceAndTheTopToolBar) {
    rights.draw = true;
    // Sets the mode without telling anybody; switchMode at the end of the test is the way that
    // reaches the manager.
    layout.mode = KivoGateway::Room::LayoutMode(4);
    shares.current = shareOf(1);
    page();
    ASSERT_FALSE(canvasShown()) << "the page starts with the bar hidden";
    enter();
    EXPECT_TRUE(canvasShown()) << "the draw right read at entry";
    EXPECT_TRUE(page()->getVideoSeatsView()->isHidden()) << "the layout read at entry";
    shares.current = shareOf(1);
    manager.onShareServiceInitFinished(true);
    EXPECT_EQ(page()->currentViewIndex(), 0);
    emit top.canvasToolVisibleRequested(false);
    EXPECT_FALSE(canvasShown());
    emit top.canvasToolVisibleRequested(true);
    EXPECT_TRUE(canvasShown());
    // A bar that hides itself has to be reported to the top tool bar, or its switch would still
    // show it as open.
    emit canvas.canvasToolBarHidden();
    EXPECT_EQ(top.canvasTool.last(), false);
    layout.switchMode(KivoGateway::Room::LayoutMode(1));
    EXPECT_FALSE(page()->getVideoSeatsView()->isHidden());
}

TEST_F(NormalSharingUIMgrTest, TheSharingAreaIsPaintedInBothLanguages) {
    // The real guide page in place of the double, a strip of one colour.
    sorvel::inroom::mgr::TSharingGuidePageUIMgr guide;
    // The double is taken out first, so that the ID leads to the real guide page alone.
    meeting()->removeInterface(QStringLiteral("Sorvel.ITSharingGuidePageUIMgr"));
    meeting()->addInterface(QStringLiteral("Sorvel.ITSharingGuidePageUIMgr"), &guide);
    TMemberModelSharedPointer me = members->addMember(QStringLiteral("me"), false, false, true);
    me->setShareEnabled(true);
    me->setRole(kMemberRoleHost);  // offered the close of any share
    rights.share = true;
    // When the variable is empty no pictures are written, but the pixel checks run all the same.
    const QString shots = qEnvironmentVariable("KIVO_SHOT_DIR");
    for (const char* language : {"en", "zh_CN"}) {
        SCOPED_TRACE(language);
        ScopedWordings wordings(language);
        ASSERT_TRUE(wordings.loaded());
        // The page is deleted after the wordings of this language are loaded, so the next one is
        // built with them.
        delete manager.getView();
        // Deleting the page also deletes a strip that is its child, so the second language needs a
        // new one.
        if (seats.page.isNull())
            seats.page = new QWidget;
        seats.page->setStyleSheet(QStringLiteral("background-color: #3c7a5a;"));
        seats.page->setAttribute(Qt::WA_StyledBackground);
        for (int kind : {0, 1}) {
            shares.current = kind ? shareOf(kind) : nullptr;
            manager.onCurrentShareModelUpdated(shares.current);
            const QImage picture = page()->grab().toImage();
            // Row 40 lies inside the strip, which takes the first 81 rows of the page.
            EXPECT_EQ(QColor(picture.pixel(500, 40)), QColor("#3c7a5a")) << "the strip";
            // Above the 16:9 content the page's own background shows.
            EXPECT_EQ(QColor(picture.pixel(500, 100)), QColor(kind ? "#2b2d33" : "#1f2022"));
            // The close button's light cross at its centre only while shared.
            const QColor centre(picture.pixel(948 + 16, 104 + 16));
            // Lightness runs from 0 to 255, so the limit of 200 tells the light cross from the
            // dark page without tying the test to one exact colour.
            EXPECT_EQ(centre.lightness() > 200, kind != 0) << centre.name().toStdString();
            if (!shots.isEmpty())
                picture.save(shots + QStringLiteral("/normal_sharing_%1_%2.png")
                                         .arg(kind ? "whiteboard" : "guide", language));
        }
    }
    // The local guide manager is destroyed before the fixture, so the page goes now, while the
    // manager it was built with still exists.
    delete manager.getView();
}

// The real picture-in-picture page, attached while the sharing page is
// still parentless at its default 640 × 480: its first place is the corner
// of the content the page shows, not of a size it never had.
TEST_F(NormalSharingUIMgrTest, ThePictureInPictureWindowStartsAtTheCornerOfTheShownContent) {
    sorvel::inroom::mgr::TPiPPageUIMgr pip;
    meeting()->removeInterface(QStringLiteral("Sorvel.ITPiPPageUIMgr"));
    meeting()->addInterface(QStringLiteral("Sorvel.ITPiPPageUIMgr"), &pip);
    // createView is called directly, because the helper page() would give the page its size and
    // show it at once.
    auto* built = static_cast<TNormalSharingPage*>(manager.createView());
    ASSERT_EQ(built->size(), QSize(640, 480)) << "laid out before it has a size";
    QWidget* window = built->getEmbedVideoView();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window, pip.getView());
    // Being a child of the container, the window has its position counted from there and not from
    // the top of the page, so the strip's 81 rows do not enter the numbers below.
    EXPECT_EQ(window->parentWidget(), built->container());

    // The same page is now sized and shown, which is when the window gets its first place.
    ASSERT_EQ(page(), built);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(built->getValidSharingGeometry(), QRect(0, 38, 1000, 563));
    // The content's bottom-right corner (999, 600) less the window's
    // 314 × 181 and the 16 and 14 px margins.
    EXPECT_EQ(window->size(), QSize(314, 181));
    // Across: 999 - 314 - 16 = 669. Down: 600 - 181 - 14 = 405.
    EXPECT_EQ(window->pos(), QPoint(669, 405));
    const QString shots = qEnvironmentVariable("KIVO_SHOT_DIR");
    if (!shots.isEmpty())
        built->grab().save(shots + QStringLiteral("/normal_sharing_pip.png"));
    // The ratio was taken from that place: a resize keeps it in proportion.
    built->resize(2000, 1440);
    // The numbers fit a strip that doubles with the page to 162: 1440 - 162 = 1278 rows remain,
    // 16:9 at width 2000 takes 1125, and half of the other 153 is 76.
    EXPECT_EQ(built->getValidSharingGeometry(), QRect(0, 76, 2000, 1125));
    // The proportion is taken within the content, not the container. Across, 669 doubles to 1338.
    // Down, the window stood 405 - 38 = 367 of 563 rows below the content's top; 367 / 563 × 1125
    // is about 733, and 76 more give 809. Doubling 405 would give 810.
    EXPECT_EQ(window->pos(), QPoint(1338, 809));
    delete manager.getView();
    // The local manager ends with this test, so the context must not keep a pointer to it.
    meeting()->removeInterface(QStringLiteral("Sorvel.ITPiPPageUIMgr"));
}

// Two waiting views are followed through four evaluations: the one over the content goes when the
// class starts, the one over the seats needs a start and somebody to see.
TEST_F(NormalSharingUIMgrTest, ALargeClassWaitsForItsHostAndItsStart) {
    setRoom(5, QStringLiteral("r1"));
    grant({ITAuthorityMgr::kAuthorityWaitInLarge});
    LargeWaitDouble wait;
    // Registered before the page is built, so the manager can find it whenever it needs the view.
    meeting()->addInterface(QStringLiteral("Sorvel.ITLargeWaitUIMgr"), &wait);
    page();
    EXPECT_EQ(page()->getEmbedVideoView(), nullptr) << "no picture-in-picture window";
    // The view is looked up on each call, since it may change between steps. A missing label gives
    // an empty text, not a crash.
    const auto seatsText = [&] {
        auto* label = page()->getSeatsWaitingView()->findChild<QLabel*>("desc_info");
        return label ? label->text() : QString();
    };
    // A view that was never made counts as not shown, so the same check serves before and after it
    // is first needed.
    const auto shown = [](QWidget* view) { return view != nullptr && !view->isHidden(); };

    manager.onLargeRoomStatusChanged(ITRoomStatusService::kRoomStatusNotStarted, false);
    ASSERT_NE(page()->getSeatsWaitingView(), nullptr);
    EXPECT_TRUE(shown(page()->getSharingWaitingView()));
    EXPECT_TRUE(shown(page()->getSeatsWaitingView()));
    // Kept for comparison: the test needs the text to change once a host is there, whatever the
    // wording is.
    const QString noHost = seatsText();
    // Started without host and nobody on stage: the seats still wait.
    manager.onLargeRoomStatusChanged(ITRoomStatusService::kRoomStatusInProgress, true);
    EXPECT_FALSE(shown(page()->getSharingWaitingView()));
    EXPECT_TRUE(shown(page()->getSeatsWaitingView()));
    EXPECT_EQ(shownTexts(), QStringList{KivoWordings::m_large_room_tips_room_is_start});

    // A host arrives: the count change re-evaluates with the room's status.
    members->addMember(QStringLiteral("host"), false, false)->setRole(kMemberRoleHost);
    // The member count call carries no status, so the manager has to read it from this service.
    // Not started plus a present host changes the text, not the visibility.
    largeRoomStatus->status = ITRoomStatusService::kRoomStatusNotStarted;
    manager.onMemberCountChanged(2);
    EXPECT_TRUE(shown(page()->getSeatsWaitingView()));
    EXPECT_NE(seatsText(), noHost) << "the host has not started the class";
    largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
    // Any change of the on-stage attribute leads to a new evaluation, even with a null member. A
    // host and a running class together end the wait.
    manager.onMemberLargeMeetingAttributeUpdated(ITMemberListService::kAttributeOnStageStatus,
                                                 nullptr);
    EXPECT_FALSE(shown(page()->getSeatsWaitingView()));
    // The view is hidden and kept through all evaluations. The count also shows that the seats'
    // waiting view does not come from this manager.
    EXPECT_EQ(wait.made, 1) << "one sharing waiting view";
    EXPECT_EQ(shownTexts(), QStringList()) << "re-evaluations do not notify";
}

// Runs without the room fixture, so each class must also be constructible outside a room.
TEST(NormalSharingCatalogue, TheNineSharingAreaManagersAreRealClasses) {
    const char* ids[] = {"Sorvel.ITScreenShareToolbarMgr", "Sorvel.ITCanvasToolBarUIMgr",
                         "Sorvel.ITPiPPageUIMgr",          "Sorvel.ITSharingGuidePageUIMgr",
                         "Sorvel.ITShareCoursewareUIMgr",  "Sorvel.ITShareMediaUIMgr",
                         "Sorvel.ITSharingScreenUIMgr",    "Sorvel.ITNormalSharingUIMgr",
                         "Sorvel.ITAuxiliaryCameraUIMgr"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const QString className =
            sorvel::inroom::mgr::in_room_catalogue::classes().value(QString::fromLatin1(id));
        // The classes are registered as pointer types, hence the star. An ID the catalogue does
        // not know gives an empty name, which resolves to no type and fails at the next check.
        const int type = QMetaType::type((className + QLatin1Char('*')).toLatin1());
        ASSERT_NE(type, QMetaType::UnknownType);
        const QMetaObject* meta = QMetaType::metaObjectForType(type);
        ASSERT_NE(meta, nullptr);
        // Works only for a constructor that the meta-object system can invoke with a QObject
        // parent; otherwise the result is null.
        QObject* made = meta->newInstance(Q_ARG(QObject*, nullptr));
        ASSERT_NE(made, nullptr);
        // Succeeds only if the class declares the interface with this very ID, so a right name on
        // a class without the interface still fails.
        EXPECT_NE(made->qt_metacast(id), nullptr);
        delete made;
    }
}

}  // namespace

#include "normal_sharing_ui_mgr_test.moc"

// While a document is shared, the keys the shortcut guide lists for its
// pages turn them, in the window that shows it.
TEST_F(NormalSharingUIMgrTest, TheGuidesPageKeysTurnTheSharedDocumentsPages) {
    struct Case {
        Qt::Key key;
        const char* flip;
    };
    const Case cases[] = {
        {Qt::Key_Left, "previous"}, {Qt::Key_PageUp, "previous"}, {Qt::Key_Right, "next"},
        {Qt::Key_PageDown, "next"}, {Qt::Key_Home, "first"},      {Qt::Key_End, "last"},
    };
    // The helper page() is avoided on purpose: it keeps the window off the screen, and this test
    // needs one that can become active and hold the focus.
    auto* shown = static_cast<TNormalSharingPage*>(manager.createView());
    shown->resize(1000, 720);
    shown->show();
    shown->activateWindow();
    // Activation is asynchronous, and before it there may be no focus widget to receive the keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flip << " key " << c.key);
        top.flips.clear();
        // The key goes where a real one would, to the widget with the focus, and to the page
        // itself when none has it.
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : shown, c.key);
        // Exactly one entry: a key handled both by a child and by the page would turn two pages.
        EXPECT_EQ(top.flips, QStringList{QString::fromLatin1(c.flip)});
    }
}
