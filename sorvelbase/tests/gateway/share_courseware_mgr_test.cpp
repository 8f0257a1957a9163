// The courseware share manager and its open-count handler. The manager
// binds the whiteboard library's real view widget (through the courseware
// page's adapter) to whiteboards of the engine stand-in's in-process room,
// spreadsheets loaded by the recording document library; the share service
// is a double that records commands; set-state requests and open reports
// travel through the gateway manager to scripted room modules on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <QGraphicsProxyWidget>
#include <QBrush>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QPen>
#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "manager/kivo_whiteboard_manager_p.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_open_sync_handler.h"
#include "service/docs/kivo_docs_service.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"
#include "settings/kivo_whiteboard_settings.h"
#include "support/english_wordings.h"
#include "support/gateway_fixture.h"
#include "support/courseware_doubles.h"
#include "support/in_room_fixture.h"
#include "support/kept_shots.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/recording_docs_api.h"
#include "support/service_doubles.h"
#include "support/shown_dialog.h"
#include "support/tooltip_recorder.h"
#include "support/whiteboard_room.h"
#include "support/whiteboard_view_adapter.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_pagination_model_p.h"
#include "view/kivo_whiteboard_view.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;
using sorvel::inroom::mgr::TShareCoursewareMgr;
using sorvel::inroom::mgr::TShareCoursewareOpenSyncHandler;
using sorvel_test::InRoomFixture;
using kivo_testing::waitUntil;

// The local user's ID as decimal text. The other members of Room are "1" to "3", so a share
// created by kMe is the own one and an ID such as "99" belongs to nobody in the room.
const char kMe[] = "7";
// The first path is a request the manager sends, answered by a scripted module; the second is a
// report the tests push in through notify().
const char kSetState[] = "/share/set_share_state";
const char kOpenReport[] = "/share/notify_open_share_success";

// The share service double with the signals the manager connects to.
class CoursewareShareService : public sorvel_test::FakeShareService {
    Q_OBJECT
  signals:
    // Nothing in this class emits these signals. The tests raise them by hand, and set
    // whiteboardReady, sharesRead or the list first, so that a slot reading the service's state
    // finds the new one.
    void initFinished(bool success);
    void whiteboardSDKInitFinished(bool success);
    void listItemUpdated(TShareModelSharedPointer shareModel, bool isAdded, quint64 operatorID);
};

// The title is derived from the ID, which is where texts such as "title of w1" in the closing test
// come from. Metadata and sheet index are left at their defaults for the test to fill in.
TShareModelSharedPointer makeShare(const QString& id, ShareContentType kind, const QString& creator) {
    TShareModelSharedPointer share(new TShareModel);
    share->setID(id);
    share->setTitle(QStringLiteral("title of ") + id);
    share->setContentType(kind);
    share->setCreatorID(creator);
    return share;
}

// The room's members: the local user (with the share right) and others.
struct Room {
    // Type 1 is the room with a member list to count; type 3 is used as the one-to-one class,
    // where nobody is expected. The default others give an expected count of 3, because the local
    // user is not counted.
    explicit Room(int conferenceType, const QStringList& others = {"1", "2", "3"}) {
        world.setRoom(conferenceType, QStringLiteral("r1"));
        // The two limits differ on purpose for the tests: 3 files against 2 whiteboards shows
        // which of them a check has read.
        world.entrance->config.maxFileShareCount = 3;
        world.entrance->config.maxWhiteboardCount = 2;
        me = world.members->addMember(kMe, false, false, true, true);
        // Starting a share needs this right, so it is given up front. Tests that want a refusal
        // take it away again with setShareEnabled(false).
        me->setShareEnabled(true);
        for (const QString& id : others)
            world.members->addMember(id, false, false, false, true);
        area.view = &areaView;
        areaView.resize(800, 600);
        // The open-count tip is placed from this rectangle: with its top at 40 and the margin of
        // 22 the tip lands at y 62, centred across the width of 800.
        area.validGeometry = QRect(0, 40, 800, 500);
        // The service and the area are registered by address while being members of this struct.
        // Whatever uses them has to go before the Room does, which is why the fixtures destroy the
        // handler or the manager first.
        world.addService(QStringLiteral("Sorvel.ITShareService"), &shares);
        meeting()->addInterface(QStringLiteral("Sorvel.ITNormalSharingUIMgr"), &area);
    }
    static TApplicationContext* meeting() {
        return TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    }

    // Members are built in this order and destroyed in reverse, so the wordings are there before
    // the world is set up and outlast all the rest.
    sorvel_test::EnglishWordings english;
    InRoomFixture world;
    TMemberModelSharedPointer me;
    CoursewareShareService shares;
    QWidget areaView;
    sorvel_test::FakeNormalSharingUIMgr area;
    sorvel_test::TooltipRecorder tooltips;
};

// "<opened>/<expected>" as the tip shows them, "hidden" while it is.
QString tipText(const QWidget* tip) {
    // isHidden() is asked rather than isVisible(), because areaView itself is not shown: a child
    // that was told to show is not hidden, yet it is not visible either while its parent is down.
    // A missing tip also reads as hidden.
    if (tip == nullptr || tip->isHidden())
        return QStringLiteral("hidden");
    return tip->findChild<QLabel*>(QStringLiteral("label_open_step"))->text() + "/" +
           tip->findChild<QLabel*>(QStringLiteral("label_open_total"))->text();
}

class CoursewareOpenSyncTest : public ::testing::Test {
  protected:
    // The room comes before init(), so that the members, the share service and the sharing area
    // can already be found when the handler starts.
    void start(int conferenceType = 1) {
        room = std::make_unique<Room>(conferenceType);
        handler.init();
    }
    QString tip() const { return tipText(handler.tip()); }

    // Declared before the handler and so destroyed after it: the tip may be a child of the room's
    // areaView, and the handler has to let go of it first.
    std::unique_ptr<Room> room;
    TShareCoursewareOpenSyncHandler handler;
};

TEST_F(CoursewareOpenSyncTest, ThreeOtherMembersOpenTheDocumentOneByOne) {
    start();
    const TShareModelSharedPointer share = makeShare("s1", kShareContentFile, kMe);
    EXPECT_TRUE(handler.updateShareModel(share));
    EXPECT_EQ(tip(), "0/3");
    QWidget* shown = handler.tip();
    EXPECT_EQ(shown->parentWidget(), &room->areaView);
    // With an area 800 wide and a valid top of 40, the tip is centred and sits at y 62. The valid
    // geometry's top counts here, not the widget's own top.
    EXPECT_EQ(shown->pos(), QPoint((800 - shown->width()) / 2, 40 + 22));

    handler.updateOpenSyncState("s1", "1");
    handler.updateOpenSyncState("s1", "1");
    EXPECT_EQ(tip(), "1/3") << "a second report of one member counts once";
    handler.updateOpenSyncState("s1", "2");
    EXPECT_EQ(tip(), "2/3");
    EXPECT_TRUE(room->tooltips.take().isEmpty());

    // Another share, then none, hide the tip; back, it counts on.
    EXPECT_FALSE(handler.updateShareModel(makeShare("w1", kShareContentWhiteboard, kMe)));
    EXPECT_EQ(tip(), "hidden");
    handler.updateShareModel(share);
    EXPECT_TRUE(handler.updateShareModel(TShareModelSharedPointer()));
    EXPECT_EQ(tip(), "hidden");
    handler.updateShareModel(share);
    EXPECT_EQ(tip(), "2/3");
    // The third distinct member completes 3 of 3. That hides the tip and raises the finish notice,
    // both within the call, so no waiting is needed.
    handler.updateOpenSyncState("s1", "3");
    EXPECT_EQ(tip(), "hidden");
    EXPECT_EQ(room->tooltips.take(), QStringList{KivoWordings::m_file_opened_finish_tips});

    // take() hands over the notices and empties the recorder, so the check below sees just what
    // this late report caused.
    handler.updateOpenSyncState("s1", "4");
    EXPECT_TRUE(room->tooltips.take().isEmpty()) << "all opened is final";
    EXPECT_FALSE(handler.updateShareModel(share)) << "its tip never shows again";
    EXPECT_EQ(tip(), "hidden");
}

// Closing by hand silences a share without ending its count: the labels freeze and no finish
// notice follows, but the reports are still noted.
TEST_F(CoursewareOpenSyncTest, AClosedTipKeepsCountingUnseen) {
    start();
    const TShareModelSharedPointer share = makeShare("s1", kShareContentFile, kMe);
    handler.updateShareModel(share);
    // The button is found by its object name and clicked, so the test goes through the tip's own
    // close path rather than calling hide().
    handler.tip()->findChild<QToolButton*>(QStringLiteral("button_open_sync_close"))->click();
    EXPECT_EQ(tip(), "hidden");
    for (const char* id : {"1", "2", "3"})
        handler.updateOpenSyncState("s1", id);
    EXPECT_EQ(tip(), "hidden");
    EXPECT_TRUE(room->tooltips.take().isEmpty());
    // The label still reads "0" after three reports, which shows that a closed tip is not
    // refreshed behind the scenes.
    EXPECT_EQ(handler.tip()->findChild<QLabel*>(QStringLiteral("label_open_step"))->text(), "0");

    // Going to another own document and back makes the handler look at s1 afresh. The refusal is
    // the only outward sign that the three unseen reports were counted.
    handler.updateShareModel(makeShare("s2", kShareContentFile, kMe));
    EXPECT_FALSE(handler.updateShareModel(share)) << "everyone had opened it";
}

// The trace is 1/4, 2/4, 0/2 and then done. Opened and expected are both worked out against the
// current member list, so either number can fall as well as rise.
TEST_F(CoursewareOpenSyncTest, WaitingAndUnknownMembersFollowTheMemberList) {
    start();
    handler.updateShareModel(makeShare("s1", kShareContentFile, kMe));
    handler.updateOpenSyncState("s1", "99");
    // Members 1, 2 and 3 are expected and 99 is none of them, so the expected number grows to 4
    // along with the opened one. Otherwise a stranger could complete the count in place of a real
    // member.
    EXPECT_EQ(tip(), "1/4") << "a stranger's report raises both numbers";
    handler.updateOpenSyncState("s1", "1");
    EXPECT_EQ(tip(), "2/4");

    room->world.members->getMemberWithUserID("1")->meetingAttributesForWrite().setIsWait(true);
    // Announced after the attribute is written, so the recount sees member 1 as waiting. Of the
    // opened 99 and 1 neither remains, and of the expected only 2 and 3 do, which gives 0/2.
    room->world.members->announceMemberCount();
    EXPECT_EQ(tip(), "0/2") << "the stranger and the waiting member leave both numbers";
    handler.updateOpenSyncState("s2", "2");
    EXPECT_EQ(tip(), "0/2") << "another share's report leaves this tip alone";
    handler.updateOpenSyncState("s1", "2");
    handler.updateOpenSyncState("s1", "3");
    EXPECT_EQ(tip(), "hidden");
    // The finish notice comes once, although reports from 99 and 1 arrived before the recount too.
    EXPECT_EQ(room->tooltips.take().size(), 1);
}

TEST_F(CoursewareOpenSyncTest, TheTipMovesIntoTheSharingAreaOrStaysInItsScene) {
    start();
    // Without a sharing area the tip has to exist as a parentless widget and wait. The next
    // geometry update finds the view and moves the tip in, and the tip must not lose its shown
    // state by being given a parent.
    room->area.view = nullptr;
    handler.updateShareModel(makeShare("s1", kShareContentFile, kMe));
    EXPECT_EQ(handler.tip()->parentWidget(), nullptr) << "no sharing area yet";
    room->area.view = &room->areaView;
    handler.updateViewGeometry(QRectF());
    EXPECT_EQ(handler.tip()->parentWidget(), &room->areaView);
    EXPECT_EQ(tip(), "0/3") << "still shown";

    QGraphicsScene scene;
    // The second call with the same scene has to be harmless: a widget can be embedded in one
    // proxy only, so a repeated embedding must be recognised and skipped.
    handler.updateScene(&scene);
    handler.updateScene(&scene);
    ASSERT_NE(handler.tip()->graphicsProxyWidget(), nullptr);
    EXPECT_EQ(scene.items().size(), 1) << "embedded once";
    EXPECT_EQ(tip(), "0/3") << "shown in the scene";
    // show() must not put the tip back under the area's view, since that would take it out of its
    // proxy and so out of the scene.
    handler.show();
    EXPECT_NE(handler.tip()->graphicsProxyWidget(), nullptr) << "a scene keeps it";
}

// The room window as a notice meets the open count: a top bar, then the
// sharing area's view showing a document page; the real tooltip manager
// puts its notices over the window.
struct NoticeCase {
    // Selects the wordings, hence the text of the notice the tip has to keep clear of, and also
    // names the kept picture.
    const char* language;
    bool inScene;  // the tip embedded in the view's scene, else a child of the view
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.language << (c.inScene ? " in the scene" : " over the view");
}

class NoticeOverSharedDocumentTest : public ::testing::TestWithParam<NoticeCase> {
  protected:
    void SetUp() override {
        // A single other member keeps the count at 0/1, so the tip stays up for the whole
        // measurement.
        room = std::make_unique<Room>(1, QStringList{"1"});
        // Loaded after the Room, which brings English wordings of its own, so that the case's
        // language is the one in force. A failed load ends SetUp and the test body is not run.
        language = std::make_unique<sorvel_test::LanguageWordings>(GetParam().language);
        ASSERT_TRUE(language->loaded());
        window.resize(1000, 700);
        bar.setParent(&window);
        bar.setGeometry(0, 0, 1000, 48);
        bar.setStyleSheet(QStringLiteral("background: #2b2f38;"));
        view.setParent(&window);
        view.setGeometry(0, 48, 1000, 652);
        // Without a frame the viewport covers the whole view, and the scene rectangle below has
        // the same 1000 by 652. There is nothing to scroll or centre, so scene and view
        // coordinates agree.
        view.setFrameShape(QFrame::NoFrame);
        scene.setSceneRect(0, 0, 1000, 652);
        scene.addRect(150, 10, 700, 620, QPen(Qt::gray), QBrush(Qt::white));
        scene.addText(QStringLiteral("Quarterly plan — page 1"))->setPos(180, 160);
        view.setScene(&scene);
        room->area.view = &view;
        // The top is 0 here, because the bar is a separate widget above the view. The tip's margin
        // of 22 therefore counts from the view's own top edge.
        room->area.validGeometry = QRect(0, 0, 1000, 652);
        // The room's own tooltip manager, over this window in place of its
        // hidden one.
        notices = dynamic_cast<sorvel::global::mgr::TTooltipUIMgr*>(
            context_helper::globalInstance<ITTooltipUIMgr>());
        // The cast gives null if the context holds some other implementation, and the window could
        // then not be registered. The assertion stops before that.
        ASSERT_NE(notices, nullptr);
        notices->addWindow(&window, ITTooltipUIMgr::kWindowPrimaryMain);
        window.show();
        handler.init();
    }

    // The widget's rectangle on screen, also when it lives in the scene.
    QRect onScreen(QWidget* widget) const {
        // An embedded widget has no useful global position of its own, so its place is taken from
        // the proxy instead. A plain child can be mapped directly.
        QGraphicsProxyWidget* proxy = widget->graphicsProxyWidget();
        if (proxy == nullptr)
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        // mapFromScene() returns a polygon in viewport coordinates. Its bounding rectangle is
        // therefore mapped to the screen by the viewport, not by the view.
        const QRect inView = view.mapFromScene(proxy->sceneBoundingRect()).boundingRect();
        return QRect(view.viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }

    std::unique_ptr<Room> room;
    std::unique_ptr<sorvel_test::LanguageWordings> language;
    // The bar and the view become children of this window without being allocated on the heap.
    // They must stay declared after it: destroyed first, they leave its child list, whereas a
    // window destroyed first would try to delete them.
    QWidget window;
    QWidget bar;
    QGraphicsView view;
    QGraphicsScene scene;
    sorvel::global::mgr::TTooltipUIMgr* notices = nullptr;
    // Declared last so that the handler goes first, while the scene or the view that holds its tip
    // is still there.
    TShareCoursewareOpenSyncHandler handler;
};

TEST_P(NoticeOverSharedDocumentTest, TheStartingShareNoticeLeavesTheOpenCountClear) {
    // The notice is up before the tip appears, so the tip has to find a place around something
    // already showing. In the scene case the embedding comes before the share as well.
    notices->showToolTipForAllMainWindow(KivoWordings::m_starting_share, false);
    if (GetParam().inScene)
        handler.updateScene(&scene);
    handler.updateShareModel(makeShare("s1", kShareContentFile, kMe));
    QWidget* tip = handler.tip();
    ASSERT_EQ(tipText(tip), "0/1");
    ASSERT_EQ(tip->graphicsProxyWidget() != nullptr, GetParam().inScene);
    KivoIndicator* notice = notices->shownNotice(ITTooltipUIMgr::kWindowPrimaryMain);
    ASSERT_NE(notice, nullptr);
    // Both rectangles are read only once both widgets are visible, since a position taken earlier
    // need not be the final one.
    ASSERT_TRUE(waitUntil([&] { return notice->isVisible() && tip->isVisible(); }, 10000));

    EXPECT_EQ(notice->text(), KivoWordings::m_starting_share);
    EXPECT_EQ(notice->y(), ITTooltipUIMgr::TooltipParam().offset) << "the notice keeps its place";
    const QRect noticeRect(notice->mapToGlobal(QPoint(0, 0)), notice->size());
    const QRect tipRect = onScreen(tip);
    EXPECT_FALSE(noticeRect.intersects(tipRect))
        << "notice y " << noticeRect.top() << ".." << noticeRect.bottom() << ", tip y "
        << tipRect.top() << ".." << tipRect.bottom();
    // The view begins 48 below the window's top, so this lower bound is 70 in window coordinates.
    // Together with the bound below it pins the tip between the area's margin and 20 past the
    // notice.
    EXPECT_GE(tipRect.top(), view.mapToGlobal(QPoint(0, 22)).y())
        << "the tip stays in the sharing area, its margin below the area's top";
    EXPECT_LE(tipRect.top(), noticeRect.bottom() + 20) << "and close under the notice";
    // The tolerance of 1 covers the rounding when an odd width is halved.
    EXPECT_NEAR(tipRect.center().x(), window.mapToGlobal(window.rect().center()).x(), 1);

    sorvel_test::keepShot(window.grab().toImage(),
                          QStringLiteral("notice_over_document_%1%2.png")
                              .arg(GetParam().language, GetParam().inScene ? "_scene" : ""));
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         NoticeOverSharedDocumentTest,
                         ::testing::Values(NoticeCase{"zh_CN", true},
                                           NoticeCase{"en", true},
                                           NoticeCase{"zh_CN", false}));

// Apart from the expected answer, each case must leave the tip hidden and raise no notice. The
// one-to-one class matters most: an expected count of zero must not be celebrated as everyone
// having opened the document.
TEST_F(CoursewareOpenSyncTest, OnlyTheOwnDocumentShowsATip) {
    const struct {
        const char* name;
        int roomType;
        TShareModelSharedPointer share;
        // What updateShareModel() returns. It does not say whether a tip is visible: nothing
        // shared and the one-to-one class both answer true with the tip hidden.
        bool answer;
    } cases[] = {
        {"another's document", 1, makeShare("s1", kShareContentFile, "1"), false},
        {"the own whiteboard", 1, makeShare("s1", kShareContentWhiteboard, kMe), false},
        {"nothing shared", 1, TShareModelSharedPointer(), true},
        // No member list to expect anybody from: closed at once, silently.
        {"a one-to-one class", 3, makeShare("s1", kShareContentFile, kMe), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old room is destroyed first on purpose. make_unique alone would build the new one
        // while the old still stood, and both register in the same application context.
        room.reset();
        room = std::make_unique<Room>(c.roomType);
        // A handler of its own for each case, destroyed at the end of the round and so before its
        // room is replaced. The fixture's handler stays idle, since start() is not called here.
        TShareCoursewareOpenSyncHandler own;
        own.init();
        EXPECT_EQ(own.updateShareModel(c.share), c.answer);
        EXPECT_EQ(tipText(own.tip()), "hidden");
        EXPECT_TRUE(room->tooltips.take().isEmpty());
    }
}

// Member 1 made the share, so the local user is on the receiving side: instead of counting, the
// handler tells the service that the document was opened here.
TEST_F(CoursewareOpenSyncTest, AClientReportsTheShareOnceAndOnlyAfterALoad) {
    start();
    const TShareModelSharedPointer share = makeShare("s1", kShareContentFile, "1");
    handler.updateShareModel(share);
    handler.onFileLoadFinished(5, kWhiteboardInitFailed);
    EXPECT_TRUE(room->shares.calls.isEmpty()) << "a failed load has not opened it";
    // The new-created mark survives a failed load, so a later successful one can still report. The
    // report goes together with clearing the mark.
    EXPECT_TRUE(share->isNewCreated());
    handler.onFileLoadFinished(5, kWhiteboardNoError);
    // The repeated success must add no second call, or the presenter would be told twice about the
    // same opening.
    handler.onFileLoadFinished(5, kWhiteboardNoError);
    EXPECT_EQ(room->shares.calls, QStringList{"updateCoursewareOpenCount:s1"});
    EXPECT_FALSE(share->isNewCreated());
}

// The manager in a meeting room whose sharing area shows the library's
// real view, bound to whiteboards of the engine stand-in's room.
class ShareCoursewareMgrTest : public sorvel_test::GatewayTest {
  protected:
    // The order carries the test: the whiteboard room runs first, the service says it is ready,
    // and the page has its view model before the manager gets the enter event, because that is
    // when it connects to the model.
    void SetUp() override {
        GatewayTest::SetUp();
        ASSERT_TRUE(whiteboards.start());
        room = std::make_unique<Room>(1);
        room->shares.whiteboardReady = true;
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITDialogUIMgr"), &dialogs);
        dialogs.addWindow(&mainWindow, ITDialogUIMgr::kWindowPrimaryMain);
        // Lets show() do its work, with layout and visible state, without a window turning up on
        // the desktop.
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(640, 360);
        view.show();
        page.model = &adapter;
        Room::meeting()->addInterface(QStringLiteral("Sorvel.ITShareCoursewareUIMgr"), &page);
        mgr = std::make_unique<TShareCoursewareMgr>();
        InRoomFixture::postRoomEvent(mgr.get(), TInRoomEvent::kEnterRoomResult);
        // Attached after the enter event, so the counts in the tests start from zero with the
        // first share.
        shown = std::make_unique<QSignalSpy>(mgr.get(), &TShareCoursewareMgr::currentShareModelChanged);
    }
    void TearDown() override {
        // Taken down from the user to the used: the spy before the manager it watches, the manager
        // before the room's services, the view unbound before the library is shut down, and the
        // engine's room last.
        shown.reset();
        mgr.reset();
        view.setWhiteboardId(0);
        room.reset();
        // The engine is a process-wide instance that outlives the fixture, so its manager is shut
        // down here to keep one test's whiteboards out of the next.
        KivoWhiteboardManagerPrivate::get(KivoWhiteboardViewEngine::instance()->whiteboardMananger())
            ->uninitialize();
        whiteboards.stop();
    }

    // Creates a whiteboard in the library; its library ID.
    static quint64 create(const KivoWhiteboardCreateConfig& config,
                          const std::function<void()>& answer = {}) {
        return kivo_whiteboard_testing::createWhiteboard(config, answer);
    }
    static quint64 createPlain() {
        KivoWhiteboardCreateConfig config(WhiteboardModeNormal);
        // The 5 is the page count. It comes back as the third argument of currentShareModelChanged
        // and as the "5" in the toolbar.
        config.setWhiteboardRawData({QStringLiteral("board"), 1280, 720, 5});
        return create(config);
    }
    // A spreadsheet of the sheets S1 and S2, loaded by `docs`.
    static quint64 createSpreadsheet(kivo_whiteboard_testing::RecordingDocsApi& docs) {
        // The document service must have been initialised before this is called, and `docs` has to
        // outlive the load, since the callback holds it by reference.
        KivoWhiteboardCreateConfig config(WhiteboardModeFile);
        config.setFileId(QStringLiteral("f-xls"));
        return create(config, [&docs] {
            using Sub = kivo_whiteboard_testing::RecordingDocsApi::SubFile;
            // One page in S1 and two in S2, all 1600 by 900. The order of the list is the order
            // the sheet indexes count in.
            const std::vector<Sub> sheets = {{"S1", {{1600, 900, {}}}},
                                             {"S2", {{1600, 900, {}}, {1600, 900, {}}}}};
            // lastSeq() stands for the load request that creating the whiteboard makes, so this
            // belongs in the callback and not before create(). The 4 is the file type the
            // spreadsheet test expects back.
            docs.fireLoad(docs.lastSeq(), 0, 4, docs.text("book.xlsx"), docs.subFiles(sheets), 2);
        });
    }
    // The sync IDs of a library whiteboard, as decimal text.
    static QStringList syncIdsOf(quint64 whiteboardId) {
        // The query answers later through a callback that writes to these locals by reference, so
        // the function must not return before the answer has come. A board with sheets yields one
        // ID for each, in sheet order.
        sorvel::services::TWhiteboardIDQueryHandler queries;
        QObject caller;
        QStringList ids;
        bool answered = false;
        EXPECT_TRUE(queries.querySyncIdFromSDKId(whiteboardId, QString(), &caller,
                                                 [&](const QVector<quint64>& syncIds) {
                                                     for (quint64 id : syncIds)
                                                         ids << QString::number(id);
                                                     answered = true;
                                                 }));
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        return ids;
    }
    // The share gets only the sync ID, as the room would know it. The manager has to look up the
    // library's own ID and write it back into the metadata, which the zoom test checks.
    static TShareModelSharedPointer whiteboardShare(const QString& id, quint64 whiteboardId) {
        TShareModelSharedPointer share = makeShare(id, kShareContentWhiteboard, kMe);
        TWhiteboardMetaData metaData;
        // value(0) gives an empty string when the query brought nothing, so a failed lookup shows
        // up as a failed expectation and not as an access past the end.
        metaData.whiteboardId = syncIdsOf(whiteboardId).value(0);
        share->setWhiteboardMetaData(metaData);
        return share;
    }
    // Makes the share current and waits for its whiteboard's load to be
    // handled.
    void bind(const TShareModelSharedPointer& share) {
        // The count is taken before the update, so a signal left from an earlier share cannot end
        // the wait. An assertion failing in here leaves only this helper; the calling test runs
        // on.
        const int before = shown->count();
        EXPECT_TRUE(mgr->update(share));
        ASSERT_TRUE(waitUntil([&] { return shown->count() > before; }));
    }
    kivo_whiteboard_testing::WhiteboardRoom whiteboards;
    std::unique_ptr<Room> room;
    QWidget mainWindow;
    sorvel::global::mgr::TDialogUIMgr dialogs;
    sorvel_test::ShownDialog dialog{dialogs};
    // The view stands before the adapter that keeps its address and before the manager that drives
    // it, so it outlasts both.
    KivoWhiteboardView view;
    sorvel_test::WhiteboardViewAdapter adapter{&view};
    sorvel_test::CoursewarePageAdapter page;
    std::unique_ptr<TShareCoursewareMgr> mgr;
    std::unique_ptr<QSignalSpy> shown;
};

TEST_F(ShareCoursewareMgrTest, StartingAShareChecksTheRightAndTheRoomsLimit) {
    struct Kind {
        ShareContentType type;
        // These repeat the Room's configured limits, 3 for files and 2 for whiteboards. The limit
        // texts are filled with the same numbers.
        int limit;
        // Three different ends: refused is shown when the service declines at once, failed when it
        // accepts and later answers with code 77, and atLimit when it is not asked at all.
        QString call, atLimit, refused, failed;
    };
    const Kind kinds[] = {
        {kShareContentFile, 3, "shareFile:d1",
         KivoWordings::m_file_opened_count_limit_warning_p.arg(3), KivoWordings::m_start_share_failed,
         KivoWordings::m_start_share_failed + ":77"},
        {kShareContentWhiteboard, 2, "shareWhiteboard",
         KivoWordings::m_file_opened_whiteboard_count_limit_warning_p.arg(2),
         KivoWordings::m_whiteboard_create_failed, KivoWordings::m_whiteboard_create_failed_pc + ":77"},
    };
    CoursewareShareService& shares = room->shares;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.call.toStdString());
        auto start = [&] {
            TFileInfo info;
            info.docsFileId = QStringLiteral("d1");
            return kind.type == kShareContentFile ? mgr->shareFile(info) : mgr->shareWhiteboard();
        };
        // The shares belong to member 1, not to the local user, so the limit is shown to count the
        // room's shares and not just the own ones.
        auto openShares = [&](int count) {
            shares.shares.clear();
            for (int i = 0; i < count; ++i)
                shares.shares << makeShare(QString::number(i), kind.type, "1");
        };
        // One below the limit, for example 2 files of 3, is the last count at which a start is
        // allowed.
        openShares(kind.limit - 1);
        shares.calls.clear();
        EXPECT_TRUE(start());
        EXPECT_EQ(shares.calls, QStringList{kind.call});
        EXPECT_EQ(room->tooltips.take(), QStringList{KivoWordings::m_starting_share});
        shares.failLast(77);
        EXPECT_EQ(room->tooltips.take(), QStringList{kind.failed});

        // At the limit the check comes before the command and before the starting notice, so the
        // warning stands alone.
        openShares(kind.limit);
        shares.calls.clear();
        EXPECT_FALSE(start());
        EXPECT_TRUE(shares.calls.isEmpty());
        EXPECT_EQ(room->tooltips.take(), QStringList{kind.atLimit});

        openShares(0);
        // Here the starting notice is already out when the service declines, hence two notices in
        // this order.
        shares.accepts = false;
        EXPECT_FALSE(start());
        EXPECT_EQ(room->tooltips.take(), (QStringList{KivoWordings::m_starting_share, kind.refused}));
        shares.accepts = true;

        // The list is still empty from the step before, so the limit cannot be what stops the
        // start.
        room->me->setShareEnabled(false);
        shares.calls.clear();
        EXPECT_FALSE(start());
        EXPECT_TRUE(shares.calls.isEmpty());
        EXPECT_EQ(room->tooltips.take(), QStringList{KivoWordings::m_zizizuvAzer_no_permission_tips});
        room->me->setShareEnabled(true);
    }
}

TEST_F(ShareCoursewareMgrTest, UpdateBindsTheViewOnceAndEachLoadRestoresTheSharesZoom) {
    // The lookup of a share's whiteboard leaves a line in the log. Counting that line is how the
    // test sees that a repeated update asks nothing again.
    sorvel_test::LogCapture log;
    const quint64 first = createPlain();
    const quint64 second = createPlain();
    const TShareModelSharedPointer one = whiteboardShare("w1", first);
    const TShareModelSharedPointer two = whiteboardShare("w2", second);
    mgr->enableCanvas(true);
    QSignalSpy pages(mgr.get(), &TShareCoursewareMgr::currentPageChanged);
    emit adapter.currentPageChanged(0, 3);
    ASSERT_EQ(pages.count(), 1) << "connected when the room was entered";
    EXPECT_EQ(pages.at(0).at(0).toInt(), 3);

    bind(one);
    // Only the last four calls are compared, because binding may touch the view earlier too. The
    // order is part of the check: the zoom is applied after the offsets.
    EXPECT_EQ(adapter.calls.mid(adapter.calls.size() - 4),
              (QStringList{"canvas 1", "x 0.5", "y 0.5", "scale 1"}));
    EXPECT_EQ(view.whiteboardId(), first);
    EXPECT_EQ(one->getWhiteboardMetaData().whiteboardLibraryId, first);
    EXPECT_EQ(shown->last().at(0).value<TShareModelSharedPointer>(), one);
    EXPECT_EQ(shown->last().at(2).toInt(), 5) << "the page count";
    EXPECT_TRUE(view.canvasEnabled());
    EXPECT_TRUE(mgr->isWhiteboardSharing());
    EXPECT_TRUE(mgr->update(one));
    // Waits for a full exchange, so that a second lookup started by the repeated update would have
    // had time to show before the count is read.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(log.countAnywhere("query sdk id result:"), 1) << "the same share is not asked again";

    QSignalSpy scale(mgr.get(), &TShareCoursewareMgr::scaleChanged);
    // The accepted range is 1 to 3 with both ends included. Values outside are dropped, not
    // clamped, and raise no signal, which is why only two changes are counted below.
    for (double refused : {0.99, 3.01})
        mgr->setScaleFactor(refused);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.0);
    mgr->setScaleFactor(3.0);
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 3.0);
    mgr->setScaleFactor(2.0);
    EXPECT_DOUBLE_EQ(mgr->scaleFactor(), 2.0);
    ASSERT_EQ(scale.count(), 2);
    EXPECT_DOUBLE_EQ(scale.last().at(0).toDouble(), 2.0);
    // Set on the view directly, as a user's drag would be. The manager has to pick it up and keep
    // it for w1, so that coming back restores 0.25 along with zoom 2.
    view.setScaleXOffset(0.25);

    // What each load re-applies, last: canvas, offsets, zoom.
    auto reapplied = [&] { return adapter.calls.mid(adapter.calls.size() - 4); };
    bind(two);
    EXPECT_EQ(reapplied(), (QStringList{"canvas 1", "x 0.5", "y 0.5", "scale 1"}))
        << "a share seen first loads unzoomed and centred";
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 1.0) << "not the zoom the view carried over";
    bind(one);
    const QStringList back = reapplied();
    EXPECT_EQ(back.first(), "canvas 1");
    // Compared by its beginning, so digits that follow 0.25 after a round trip through floating
    // point do not matter.
    EXPECT_TRUE(back.at(1).startsWith("x 0.25")) << back.at(1).toStdString();
    EXPECT_EQ(back.last(), "scale 2");
    EXPECT_DOUBLE_EQ(view.scaleFactor(), 2.0) << "back to its own zoom";

    EXPECT_TRUE(mgr->update(TShareModelSharedPointer()));
    EXPECT_EQ(view.whiteboardId(), 0u);
    EXPECT_FALSE(mgr->isWhiteboardSharing());
    EXPECT_DOUBLE_EQ(mgr->scaleFactor(), 1.0);
}

TEST_F(ShareCoursewareMgrTest, TheRoomsSheetIndexPicksTheSheetAndALocalChoiceGoesToTheRoom) {
    kivo_whiteboard_testing::RecordingDocsApi docs;
    InitParam param;
    param.logFolder = QStringLiteral("/tmp");
    // Initialised before the spreadsheet is created, because loading it goes through this service.
    ASSERT_TRUE(KivoDocsService::instance()->initialize(param));
    const quint64 book = createSpreadsheet(docs);
    const QStringList syncIds = syncIdsOf(book);
    ASSERT_EQ(syncIds.size(), 2);
    const TShareModelSharedPointer share = makeShare("f1", kShareContentFile, kMe);
    TFileMetaData metaData;
    metaData.whiteboardIdList = syncIds;
    share->setFileMetaData(metaData);
    // Sheet indexes count from 1, so 2 means S2. It is set before binding and thus plays the part
    // of a state that came from the room.
    share->setSheetIndex(2);

    bind(share);
    EXPECT_EQ(view.whiteboardId(), book);
    EXPECT_EQ(view.currentExcelSheet(), "S2");
    EXPECT_EQ(share->getFileMetaData().sheetNameList, (QStringList{"S1", "S2"}));
    EXPECT_EQ(mgr->getWhiteboardFileType(), 4);
    // An exchange with the modules first: a request sent by mistake would have arrived by then, so
    // the empty list means something.
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kSetState).empty()) << "the room's own sheet is not sent back";

    // The user picks the first sheet in the view.
    modules().script(kSetState, reply(0));
    view.switchExcelSheet(QStringLiteral("S1"));
    const std::string sent = onlyCall(kSetState);
    EXPECT_NE(sent.find("\"id\":\"f1\""), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"sheet_index\":1"), std::string::npos) << sent;
    EXPECT_EQ(share->getSheetIndex(), 1);

    // The signal is raised on the adapter directly, as the view would not switch to a sheet it
    // does not have. A name missing from the share's sheet list has no index to send.
    emit adapter.currentSheetChanged(book, QStringLiteral("S9"));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(modules().calls(kSetState).size(), 1u) << "a sheet the document lacks is not sent";

    // Watched only from here on, so the two changes counted are the early one to 2 and its undoing
    // back to 1.
    QSignalSpy indexes(share.data(), &TShareModel::sheetIndexChanged);
    // Any code but success must undo the choice in both places: the share's index goes back to 1
    // and the view back to S1.
    modules().script(kSetState, reply(50001));
    view.switchExcelSheet(QStringLiteral("S2"));
    ASSERT_TRUE(waitUntil([&] { return indexes.count() == 2; }));
    EXPECT_EQ(indexes.at(0).at(1).toInt(), 2) << "at once";
    EXPECT_EQ(indexes.at(1).at(1).toInt(), 1) << "restored after the failure";
    EXPECT_EQ(view.currentExcelSheet(), "S1");

    // The room sets the sheet: the view switches and the share's state is
    // applied again; indexes outside the sheets switch nothing.
    share->setSheetIndex(2);
    // No wait is needed: the view has switched by the time setSheetIndex() returns.
    EXPECT_EQ(view.currentExcelSheet(), "S2");
    // The canvas is 0 because this test did not enable it, unlike the zoom test. A sheet switch
    // re-applies the share's state just as a load does.
    EXPECT_EQ(adapter.calls.mid(adapter.calls.size() - 5),
              (QStringList{"sheet S2", "canvas 0", "x 0.5", "y 0.5", "scale 1"}));
    // With two sheets, 3 lies past the last and 0 before the first. The share takes the value, but
    // the view stays where it is.
    for (int outside : {3, 0}) {
        share->setSheetIndex(outside);
        EXPECT_EQ(view.currentExcelSheet(), "S2") << outside;
    }
    // The view lets go of the book and the service is shut down while `docs`, a local of this
    // test, still exists.
    view.setWhiteboardId(0);
    KivoDocsService::instance()->uninitialize();
}

TEST_F(ShareCoursewareMgrTest, TheRoomsOpenReportsCountForTheOwnDocument) {
    const TShareModelSharedPointer share = makeShare("f1", kShareContentFile, kMe);
    mgr->update(share);
    QWidget* tip = mgr->openSyncHandler()->tip();
    EXPECT_EQ(tipText(tip), "0/3");
    room->area.validGeometry = QRect(0, 100, 800, 400);
    // The argument is an empty rectangle, and the tip still moves: its place is read from the
    // sharing area, not from what is passed in.
    mgr->updateViewGeometry(QRectF());
    EXPECT_EQ(tip->y(), 100 + 22) << "placed under the sharing area's new top";
    mgr->hide();
    EXPECT_EQ(tipText(tip), "hidden");
    mgr->openSyncHandler()->show();
    // A body that cannot be parsed must be dropped quietly. The later "2/3" shows that it neither
    // counted nor stopped the reports after it.
    notify(kOpenReport, "not json");
    // The report carries the member as a number, while the member list keys on text, so 1 has to
    // be matched with "1".
    for (int member : {1, 2}) {
        notify(kOpenReport, "{\"data\":{\"share_id\":\"f1\",\"from_user_id\":" +
                                std::to_string(member) + "}}");
    }
    // The reports come in over the loopback connection and are handled later, so the count is
    // waited for and not read at once.
    ASSERT_TRUE(waitUntil([&] { return tipText(tip) == "2/3"; }));
    notify(kOpenReport, "{\"data\":{\"share_id\":\"f1\",\"from_user_id\":3}}");
    ASSERT_TRUE(waitUntil([&] { return tipText(tip) == "hidden"; }));
    EXPECT_EQ(room->tooltips.take(), QStringList{KivoWordings::m_file_opened_finish_tips});
}

TEST_F(ShareCoursewareMgrTest, ClosingAsksFirstAndClosesOnlyAShareStillOpen) {
    const TShareModelSharedPointer share = makeShare("w1", kShareContentWhiteboard, kMe);
    CoursewareShareService& shares = room->shares;
    shares.shares = {share};
    // True means that the question was put, not that the share is closed. Closing starts only with
    // the confirm button.
    EXPECT_TRUE(mgr->closeSharingModel(share));
    ASSERT_NE(dialog.get(), nullptr);
    // One question, and a board is not called a file.
    EXPECT_EQ(dialog.title(), KivoWordings::m_make_sure_to_end_sharing_current_module);
    EXPECT_EQ(dialog.get()->windowTitle(), KivoWordings::m_finish_share);
    EXPECT_EQ(dialog.message(), "title of w1");
    EXPECT_TRUE(mgr->closeSharingModel(share)) << "asking again replaces the question";
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    ASSERT_TRUE(waitUntil([&] { return dialog.get() == nullptr; }));
    // Queued work is run off before looking again, so that a second question left over from asking
    // twice would have appeared by now.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(dialog.get(), nullptr);
    EXPECT_TRUE(shares.calls.isEmpty());

    mgr->closeSharingModel(share);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_EQ(shares.calls, QStringList{"closeShare:w1"});
    shares.succeedLast();
    EXPECT_EQ(room->tooltips.take(),
              QStringList{KivoWordings::m_you_have_ended_sharing_module + "title of w1"});
    // The same command is answered a second time, now with error 9. That reaches the failure text
    // without another round through the dialog.
    shares.failLast(9);
    EXPECT_EQ(room->tooltips.take(),
              QStringList{KivoWordings::m_end_sharing_current_module_failure + ":9"});

    // Emptied before the question, but the question still comes: the list is looked at only on
    // confirming, because a share can vanish while the dialog is open.
    shares.shares.clear();
    shares.calls.clear();
    mgr->closeSharingModel(share);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_TRUE(shares.calls.isEmpty()) << "it had left the list";
    EXPECT_EQ(room->tooltips.take(), QStringList{KivoWordings::m_end_sharing_current_module_failure});

    // A blank whiteboard is made without a title: the texts name it.
    const TShareModelSharedPointer blank = makeShare("w2", kShareContentWhiteboard, kMe);
    // Without a title both the question and the closing notice would name nothing, so both fall
    // back to the word for a whiteboard.
    blank->setTitle(QString());
    shares.shares = {blank};
    shares.calls.clear();
    mgr->closeSharingModel(blank);
    ASSERT_NE(dialog.get(), nullptr);
    EXPECT_EQ(dialog.message(), KivoWordings::m_whiteboard);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    shares.succeedLast();
    EXPECT_EQ(room->tooltips.take(),
              QStringList{KivoWordings::m_you_have_ended_sharing_module + KivoWordings::m_whiteboard});
    shares.calls.clear();

    // A document is a file.
    const TShareModelSharedPointer file = makeShare("f9", kShareContentFile, kMe);
    // This document is not in the service's list, which does not matter here, as the question is
    // cancelled and the list is not consulted before that.
    mgr->closeSharingModel(file);
    ASSERT_NE(dialog.get(), nullptr);
    EXPECT_EQ(dialog.title(), KivoWordings::m_close_file_tip);
    EXPECT_EQ(dialog.get()->windowTitle(), KivoWordings::m_confirm_to_close_file_title);
    EXPECT_EQ(dialog.message(), "title of f9");
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    ASSERT_TRUE(waitUntil([&] { return dialog.get() == nullptr; }));

    // The share right goes while the dialog is open.
    shares.shares = {share};
    mgr->closeSharingModel(share);
    ASSERT_NE(dialog.get(), nullptr);
    // Losing the right has to take the open question away by itself. Otherwise a confirm could
    // still close the share without the right.
    room->me->setShareEnabled(false);
    ASSERT_TRUE(waitUntil([&] { return dialog.get() == nullptr; }));
    EXPECT_TRUE(shares.calls.isEmpty());
}

TEST_F(ShareCoursewareMgrTest, TheOneWhiteboardWaitsForTheLibraryAndIsSharedOnce) {
    CoursewareShareService& shares = room->shares;
    shares.whiteboardReady = false;
    // Asked twice while the library is not ready, the manager must remember one wish and not two.
    // The single command after both signals proves it.
    EXPECT_FALSE(mgr->shareUniqueWhiteboard());
    EXPECT_FALSE(mgr->shareUniqueWhiteboard());
    EXPECT_TRUE(shares.calls.isEmpty());
    shares.whiteboardReady = true;
    emit shares.whiteboardSDKInitFinished(true);
    emit shares.whiteboardSDKInitFinished(true);
    EXPECT_EQ(shares.calls, QStringList{"shareWhiteboard"});

    shares.calls.clear();
    shares.whiteboardReady = false;
    EXPECT_FALSE(mgr->shareUniqueWhiteboard());
    // Placed in the list before the signal, because the manager decides inside its slot whether
    // the room already has a whiteboard.
    shares.shares = {makeShare("w1", kShareContentWhiteboard, "1")};
    shares.whiteboardReady = true;
    emit shares.whiteboardSDKInitFinished(true);
    EXPECT_TRUE(shares.calls.isEmpty()) << "one was shared meanwhile";

    shares.shares.clear();
    shares.whiteboardReady = true;
    room->me->setShareEnabled(false);
    EXPECT_TRUE(mgr->shareUniqueWhiteboard()) << "no right is needed for the class's whiteboard";
    EXPECT_EQ(shares.calls, QStringList{"shareWhiteboard"});
}

// Back after the room's loss the list is empty until the room's shares are
// read again: the class's board is only decided once both are ready, in
// either order, and a board the read brings is not made again.
TEST_F(ShareCoursewareMgrTest, TheOneWhiteboardWaitsForTheRoomsSharesToBeRead) {
    CoursewareShareService& shares = room->shares;
    // Four runs: either part may become ready first, and the read may or may not bring a board.
    // The state is reset at the start of each run, as the fixture's manager serves all four.
    for (const bool libraryFirst : {true, false}) {
        SCOPED_TRACE(libraryFirst);
        for (const bool boardRead : {true, false}) {
            SCOPED_TRACE(boardRead);
            shares.calls.clear();
            shares.shares.clear();
            shares.sharesRead = false;
            shares.whiteboardReady = false;
            EXPECT_FALSE(mgr->shareUniqueWhiteboard());
            if (libraryFirst) {
                shares.whiteboardReady = true;
                emit shares.whiteboardSDKInitFinished(true);
            } else {
                shares.sharesRead = true;
                emit shares.initFinished(true);
            }
            EXPECT_TRUE(shares.calls.isEmpty()) << "one of the two is not ready";
            // The board must be in the list before the second signal is raised, since that signal
            // is what triggers the decision.
            if (boardRead)
                shares.shares = {makeShare("w1", kShareContentWhiteboard, "1")};
            if (libraryFirst) {
                shares.sharesRead = true;
                emit shares.initFinished(true);
            } else {
                shares.whiteboardReady = true;
                emit shares.whiteboardSDKInitFinished(true);
            }
            EXPECT_EQ(shares.calls, boardRead ? QStringList{} : QStringList{"shareWhiteboard"});
            // The double only records commands and adds no share, so without a board the list is
            // still empty here. A manager that decided again would therefore send a second
            // command.
            emit shares.initFinished(true);
            emit shares.whiteboardSDKInitFinished(true);
            EXPECT_EQ(shares.calls.size(), boardRead ? 0 : 1) << "decided once";
        }
    }
}

TEST_F(ShareCoursewareMgrTest, EachDrawingToolKeepsItsColourAndSize) {
    using Tool = KivoWhiteboardSettings;
    KivoWhiteboardSettings* settings = KivoWhiteboardSettings::global();
    // Choosing a tool writes its remembered values into the global settings. These are the
    // defaults for text: size 24 and the colour below.
    mgr->setCanvasToolType(Tool::kToolText);
    EXPECT_EQ(settings->toolType(), Tool::kToolText);
    EXPECT_EQ(settings->textSize(), 24u);
    EXPECT_EQ(mgr->canvasTextSize(), 24u);
    EXPECT_EQ(settings->brushColor(), QColor("#f54326"));

    // Changing a tool that is not in use must only be remembered. The pen's colour and size reach
    // the settings once the pen is chosen.
    mgr->setCanvasToolColor(Tool::kToolPen, QColor("#123456"));
    mgr->setCanvasToolSize(Tool::kToolPen, 9);
    EXPECT_EQ(settings->brushColor(), QColor("#f54326")) << "not the current tool";
    mgr->setCanvasToolSize(Tool::kToolText, 30);
    EXPECT_EQ(settings->textSize(), 30u) << "the current tool";
    mgr->setCanvasToolType(Tool::kToolPen);
    EXPECT_EQ(settings->brushColor(), QColor("#123456"));
    EXPECT_EQ(settings->penWidth(), 9u);
    // Going back brings 30, not the initial 24: the size set earlier belongs to the text tool and
    // the pen's 9 has not replaced it.
    mgr->setCanvasToolType(Tool::kToolText);
    EXPECT_EQ(settings->textSize(), 30u);
    EXPECT_EQ(mgr->canvasToolType(), Tool::kToolText);
    for (bool on : {true, false}) {
        mgr->setCanVasTextBold(on);
        mgr->setCanvasTextItalic(on);
        EXPECT_EQ(settings->textBold(), on);
        EXPECT_EQ(settings->textItalic(), on);
    }
}

TEST_F(ShareCoursewareMgrTest, ARemovalWaitingOrFinalDisconnectForgetsTheShareButNotTheView) {
    const quint64 board = createPlain();
    const struct {
        const char* name;
        std::function<void(TShareCoursewareMgr*, const TShareModelSharedPointer&)> act;
        // Whether currentShare() is null afterwards. The view's whiteboard is expected to stay in
        // both outcomes.
        bool forgotten;
    } cases[] = {
        {"another share removed",
         [this](TShareCoursewareMgr*, const TShareModelSharedPointer&) {
             emit room->shares.listItemUpdated(makeShare("x", kShareContentWhiteboard, "1"), false, 1);
         },
         false},
        {"the share removed",
         [this](TShareCoursewareMgr*, const TShareModelSharedPointer& share) {
             emit room->shares.listItemUpdated(share, false, 1);
         },
         true},
        {"waiting",
         [](TShareCoursewareMgr* m, const TShareModelSharedPointer&) {
             InRoomFixture::postRoomEvent(m, TInRoomEvent::kWaitingStateChanged, 0,
                                          TInRoomEvent::kParamWaiting, true);
         },
         true},
        {"a temporary break",
         [](TShareCoursewareMgr* m, const TShareModelSharedPointer&) {
             InRoomFixture::postRoomEvent(m, TInRoomEvent::kDisconnected, 0,
                                          TInRoomEvent::kParamTemporaryDisconnect, true);
         },
         false},
        {"a final break",
         [](TShareCoursewareMgr* m, const TShareModelSharedPointer&) {
             InRoomFixture::postRoomEvent(m, TInRoomEvent::kDisconnected, 0,
                                          TInRoomEvent::kParamTemporaryDisconnect, false);
         },
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round uses a new share ID on the same board, so nothing remembered for an earlier
        // share can play in.
        const TShareModelSharedPointer share = whiteboardShare(QString("w%1").arg(++n), board);
        bind(share);
        c.act(mgr.get(), share);
        EXPECT_EQ(mgr->currentShare().isNull(), c.forgotten);
        EXPECT_EQ(view.whiteboardId(), board) << "the view is left as it is";
        // Unbinds the view and drops a share that was kept, so that the next bind() has a real
        // load to wait for even though the board is the same.
        mgr->update(TShareModelSharedPointer());
    }
}

TEST_F(ShareCoursewareMgrTest, AShareFollowedBeforeTheLibraryIsReadyIsBoundOnceItIs) {
    room->shares.whiteboardReady = false;
    const quint64 board = createPlain();
    const TShareModelSharedPointer share = whiteboardShare("w1", board);
    // False because nothing can be bound yet, but the share is still remembered as the one to
    // bind.
    EXPECT_FALSE(mgr->update(share));
    // Runs off queued work, so that a binding started too early would be visible in the check that
    // follows.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(view.whiteboardId(), 0u);
    room->shares.whiteboardReady = true;
    emit room->shares.whiteboardSDKInitFinished(true);
    ASSERT_TRUE(waitUntil([&] { return shown->count() == 1; }));
    EXPECT_EQ(view.whiteboardId(), board);
    emit room->shares.whiteboardSDKInitFinished(true);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(shown->count(), 1) << "waited once";
}

// Entered with no view in the sharing area: the view model that appears
// later is connected when a share is followed.
TEST_F(ShareCoursewareMgrTest, AViewModelThatAppearsLaterIsConnectedOnce) {
    page.model = nullptr;
    // A second manager is needed, since the fixture's own was connected to the view model during
    // SetUp. The spy watches only this one.
    auto late = std::make_unique<TShareCoursewareMgr>();
    InRoomFixture::postRoomEvent(late.get(), TInRoomEvent::kEnterRoomResult);
    QSignalSpy loaded(late.get(), &TShareCoursewareMgr::currentShareModelChanged);
    const quint64 board = createPlain();
    const TShareModelSharedPointer share = whiteboardShare("w1", board);
    EXPECT_FALSE(late->update(share)) << "no view to bind";
    page.model = &adapter;
    // Following nothing in between makes the next update a change of share. The same happens below
    // to get a second load of the same board.
    late->update(TShareModelSharedPointer());
    EXPECT_TRUE(late->update(share));
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    late->update(TShareModelSharedPointer());
    late->update(share);
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 2; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Had the later updates connected the model again, the second load would have raised more than
    // one signal and the count would be above 2.
    EXPECT_EQ(loaded.count(), 2) << "one connection, one signal per load";
}

// The top toolbar's pagination, a landed caller, over the real manager: it
// follows the shown whiteboard's pages and turns them in the real view.
TEST_F(ShareCoursewareMgrTest, TheToolbarsPaginationFollowsAndTurnsTheRealView) {
    sorvel_test::FakeShareMgr shareMgr;
    sorvel_test::FakeShareAuthorityMgr rights;
    TApplicationContext* meeting = Room::meeting();
    // Everything the pagination looks up is registered before its init(). Only the courseware
    // manager is the real one; the share manager and the rights are doubles told to allow turning
    // pages.
    meeting->addInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"), mgr.get());
    meeting->addInterface(QStringLiteral("Sorvel.ITShareMgr"), &shareMgr);
    meeting->addInterface(QStringLiteral("Sorvel.ITShareAuthorityMgr"), &rights);
    rights.share = true;
    room->world.grant({ITAuthorityMgr::kAuthorityShare});
    const TShareModelSharedPointer share = whiteboardShare("w1", createPlain());
    // The current share is set in both the service and the share manager double, so the two agree
    // on which whiteboard is on show.
    room->shares.current = share;
    shareMgr.current = share;
    TCoursewarePaginationModel pagination;
    pagination.init();
    TCoursewarePaginationModelPrivate* state = pagination.d_func();

    bind(share);
    EXPECT_EQ(state->pageCountAction()->text(), "5");
    EXPECT_EQ(state->currentPageAction()->text(), "1");
    // Starting on page 1 of 5, the jump to the last gives 5 and one step back gives 4.
    pagination.flipLast();
    EXPECT_EQ(view.currentPage(), 5);
    pagination.flipPrevious();
    EXPECT_EQ(view.currentPage(), 4);
    // The view has already turned, but the label follows through the page-changed signal, so it is
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return state->currentPageAction()->text() == "4"; }));
    meeting->removeInterface(QStringLiteral("Sorvel.ITShareCoursewareMgr"));
}

}  // namespace

#include "share_courseware_mgr_test.moc"
