// The bottom toolbar manager over the library's toolbar configuration and
// central page: pages per toolbar type, the lists of the room type, the
// conditions, the trigger dispatch and the host application's buttons.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/models/share_model.h"
#include "common/widgets/room_bars.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "managers/in_room/logic/share/t_share_mgr.h"
#include "managers/in_room/ui/chat_frame/t_chat_bottom_ui_mgr.h"
#include "managers/in_room/ui/invite/t_invite_ui_mgr.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "support/bottom_toolbar_world.h"
#include "support/desktop_view_doubles.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/log_capture.h"
#include "support/service_doubles.h"
#include "support/sharing_list_doubles.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/global/t_main_window.h"
#include "ui/in_room/bottom_toolbar/chat_send_box_face.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace {

using sorvel::inroom::mgr::TBottomToolbarUIMgr;
using sorvel::inroom::mgr::TInviteUIMgr;
using sorvel::inroom::ui::TRoomBottomCentralPage;

class BottomToolbarUIMgrTest : public sorvel_test::BottomToolbarWorld {
  protected:
    static constexpr int kChatLeast = 160;

    void SetUp() override {
        KivoWordings::translate();
        BottomToolbarWorld::SetUp();
    }
    // The room window resized, its open panels placed again as they are
    // once the window is laid out.
    void resizeRoom(const QSize& size) {
        mainWindow.resize(size);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    // A bar of `type` 1280 wide with the chat box in it, laid out.
    std::unique_ptr<QWidget> barWithChatBox(ITBottomToolbarUIMgr::BottomToolbarType type) {
        std::unique_ptr<QWidget> container(manager->createToolbar(type));
        container->setStyleSheet(
            QStringLiteral("KivoToolButton { font-size: 12px; padding: 0px 4px; border: none; }"));
        exported.setMessageBoxVisible(true);
        // As the chat box: 240 wide where there is room, down to 160.
        chat.view->setFixedHeight(34);
        chat.view->setMinimumWidth(kChatLeast);
        chat.view->setMaximumWidth(240);
        chat.view->resize(240, 34);
        manager->setChatViewInBottomType(type);
        container->setAttribute(Qt::WA_DontShowOnScreen);
        container->resize(1280, 66);
        container->show();
        kivo_testing::drainEvents();
        return container;
    }
};

TEST_F(BottomToolbarUIMgrTest, OnePagePerTypeUntilItsContainerGoes) {
    QPointer<QWidget> first = manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "toolbar_container");
    EXPECT_EQ(manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo), first.data());
    EXPECT_EQ(first->findChildren<TRoomBottomCentralPage*>().size(), 1);
    EXPECT_EQ(manager->getToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing), nullptr);
    ASSERT_NE(centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo), nullptr);
    EXPECT_EQ(centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo)->listName(),
              "conference_central_tool");

    delete first.data();
    EXPECT_EQ(manager->getToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo), nullptr);
    QPointer<QWidget> second = manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->getToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo), second.data());

    manager.reset();
    kivo_testing::drainEvents();
    EXPECT_TRUE(second.isNull()) << "the living containers go with the manager";
    EXPECT_FALSE(chat.view.isNull()) << "the chat box is not the manager's";
}

TEST_F(BottomToolbarUIMgrTest, AnotherRoomTypeShowsTheChatBoxOnly) {
    world.setRoom(3, "r3");
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    EXPECT_TRUE(centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo)->elements().isEmpty());
    for (KivoToolElementList* list : container->findChildren<KivoToolElementList*>())
        EXPECT_TRUE(list->elements().isEmpty()) << list->listName().toStdString();

    exported.setMessageBoxVisible(true);
    manager->setChatViewInBottomType(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    EXPECT_EQ(chat.view->parentWidget(), container.get());
    EXPECT_FALSE(chat.view->isHidden());
    EXPECT_EQ(chat.view->x(), 16);
    chat.view->setParent(nullptr);
}

TEST_F(BottomToolbarUIMgrTest, RecordFollowsTheRoomsRecordingSwitch) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    EXPECT_TRUE(list->isToolVisible("record"));
    EXPECT_TRUE(list->isToolVisible("member"));
    world.entrance->config.recordToolEnabled = false;
    relayout(container.get());
    EXPECT_FALSE(list->isToolVisible("record"));
    EXPECT_TRUE(list->isToolVisible("member"));

    // Two screens hide share and record on the video toolbar by condition.
    world.entrance->config.recordToolEnabled = true;
    windows.multiScreen = true;
    relayout(container.get());
    EXPECT_FALSE(list->isToolVisible("record"));
    EXPECT_FALSE(list->isToolVisible("room_share"));
}

TEST_F(BottomToolbarUIMgrTest, ShareIsRefusedWhileAnotherMemberSharesTheScreen) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    QSignalSpy triggered(list, &KivoToolElementList::triggered);
    shares.share.reset(new TShareModel);
    shares.share->setCreatorName("Bob");
    shares.share->setContentType(kShareContentScreen);
    list->action("room_share")->trigger();
    EXPECT_EQ(
        tooltips.shown,
        QStringList({"error(1):Bob" + KivoWordings::m_sb_sharing_screen_now_you_can_not_sharing}));
    EXPECT_EQ(triggered.size(), 0);

    tooltips.shown.clear();
    shares.share->setContentType(kShareContentAuxiliaryCamera);
    list->action("room_share")->trigger();
    EXPECT_EQ(
        tooltips.shown,
        QStringList({"error(1):" +
                     KivoWordings::m_share_virtual_camera_other_share_not_allow_p.arg("Bob")}));

    tooltips.shown.clear();
    shares.share->setContentType(kShareContentWhiteboard);
    list->action("room_share")->trigger();
    EXPECT_TRUE(tooltips.shown.isEmpty());
    EXPECT_EQ(triggered.size(), 1);
}

// The open member window follows the room window's size, whole inside it:
// its close button and its buttons stay in reach.
TEST_F(BottomToolbarUIMgrTest, TheOpenMemberWindowStaysInsideTheRoomWindowAsItShrinks) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo)->action("member")->trigger();
    QWidget* members = memberList.list;
    ASSERT_FALSE(members->isHidden());
    // The smallest room window, one on a screen of 800 x 600, and back.
    const QSize sizes[] = {{880, 540}, {790, 518}, {1280, 720}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(size.width());
        resizeRoom(size);
        EXPECT_EQ(members->pos(), QPoint(size.width() - 1 - 300 - 10, (size.height() - 400) / 2));
        EXPECT_TRUE(mainWindow.rect().contains(members->geometry()));
    }
    // Closed, it is left where it is.
    members->hide();
    resizeRoom(QSize(880, 540));
    EXPECT_EQ(members->pos(), QPoint(969, 160));
}

// Between the room window's bars: no lower than its top bar, no further
// down than its bottom bar, as high as they leave it (and its own height
// again where they leave more).
TEST_F(BottomToolbarUIMgrTest, TheOpenMemberWindowLiesBetweenTheRoomWindowsBars) {
    // Another window's bar is its own.
    QWidget other;
    QWidget otherBar(&other);
    otherBar.setGeometry(0, 300, 1280, 200);
    room_bars::mark(&otherBar);
    other.resize(1280, 720);
    other.show();
    QWidget top(&mainWindow);
    QWidget bottom(&mainWindow);
    room_bars::mark(&top);
    room_bars::mark(&bottom);
    top.show();
    bottom.show();
    {
        // A bar gone since it was marked counts no more.
        QWidget gone(&mainWindow);
        room_bars::mark(&gone);
    }
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    struct Case {
        QSize window;
        QRect expected;
    };
    // Bars of 56 above and 64 below, as the room window's.
    const Case cases[] = {
        {{880, 540}, QRect(880 - 1 - 300 - 10, 56 + 10, 300, 540 - 56 - 64 - 20)},
        {{1280, 720}, QRect(1280 - 1 - 300 - 10, 56 + (720 - 56 - 64 - 400) / 2, 300, 400)},
        {{880, 400}, QRect(880 - 1 - 300 - 10, 56 + 10, 300, 400 - 56 - 64 - 20)},
    };
    centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo)->action("member")->trigger();
    QWidget* members = memberList.list;
    ASSERT_FALSE(members->isHidden());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width() * 10000 + c.window.height());
        top.setGeometry(0, 0, c.window.width(), 56);
        bottom.setGeometry(0, c.window.height() - 64, c.window.width(), 64);
        resizeRoom(c.window);
        EXPECT_EQ(members->geometry(), c.expected);
    }
    // A bar that is not shown leaves its place.
    bottom.hide();
    resizeRoom(QSize(880, 541));
    EXPECT_EQ(members->geometry(), QRect(880 - 1 - 300 - 10, 56 + (541 - 56 - 400) / 2, 300, 400));
}

// Open before the room window shrinks, it goes where the window's layout
// puts the bars then, not where they were.
TEST_F(BottomToolbarUIMgrTest, TheOpenMemberWindowFollowsTheBarsTheWindowsLayoutMoves) {
    QWidget top;
    QWidget bottom;
    top.setFixedHeight(56);
    bottom.setFixedHeight(64);
    room_bars::mark(&top);
    room_bars::mark(&bottom);
    auto* column = new QVBoxLayout(&mainWindow);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(&top);
    column->addStretch();
    column->addWidget(&bottom);
    top.show();
    bottom.show();
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    resizeRoom(QSize(1280, 720));
    centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo)->action("member")->trigger();
    QWidget* members = memberList.list;
    ASSERT_FALSE(members->isHidden());
    resizeRoom(QSize(880, 500));
    EXPECT_EQ(members->geometry(), QRect(880 - 1 - 300 - 10, 56 + 10, 300, 500 - 56 - 64 - 20));
    resizeRoom(QSize(1280, 720));
    EXPECT_EQ(members->geometry(),
              QRect(1280 - 1 - 300 - 10, 56 + (720 - 56 - 64 - 400) / 2, 300, 400));
    delete column;
}

TEST_F(BottomToolbarUIMgrTest, TheMemberToolTogglesTheMemberWindowAtTheRightEdge) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    QSignalSpy requests(manager.get(), &TBottomToolbarUIMgr::showSubWindowRequest);
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    list->action("member")->trigger();
    ASSERT_EQ(memberList.list->parentWidget(), &mainWindow);
    EXPECT_FALSE(memberList.list->isHidden());
    EXPECT_EQ(memberList.list->pos(), QPoint(969, 160));
    list->action("member")->trigger();
    EXPECT_TRUE(memberList.list->isHidden());
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).at(1).toInt(), 3);
    EXPECT_EQ(requests.at(0).at(2).toBool(), true);
    EXPECT_EQ(requests.at(1).at(2).toBool(), false);

    // The window's close button unchecks the tool.
    list->action("member")->trigger();
    EXPECT_FALSE(memberList.list->isHidden());
    emit memberList.closeButtonClicked();
    EXPECT_FALSE(list->action("member")->isChecked());
    memberList.list->hide();

    // A one-to-one class and any other room type open no window; the
    // request still goes out.
    for (const auto& room : {std::make_pair(3, "r3"), std::make_pair(2, "r2")}) {
        world.setRoom(room.first, room.second);
        const int before = requests.size();
        list->action("member")->trigger();
        EXPECT_TRUE(memberList.list->isHidden()) << room.first;
        EXPECT_EQ(requests.size(), before + 1) << room.first;
    }
}

// The member tool says what a click offers: the list to an attendee, its
// management to everyone else.
TEST_F(BottomToolbarUIMgrTest, TheMemberToolTipFollowsTheUsersRole) {
    ASSERT_NE(KivoWordings::m_attendee, KivoWordings::m_manage_attendee);
    const struct {
        TMemberRole role;
        const QString& tip;
    } cases[] = {
        {kMemberRoleAttendee, KivoWordings::m_attendee},
        {static_cast<TMemberRole>(1), KivoWordings::m_manage_attendee},
        {static_cast<TMemberRole>(3), KivoWordings::m_manage_attendee},
    };
    for (const auto& c : cases) {
        self->setRole(c.role);
        std::unique_ptr<QWidget> container(
            manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
        KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->action("member"), nullptr);
        EXPECT_EQ(list->action("member")->toolTip(), c.tip) << int(c.role);
    }
}

// The member badge counts the room's members; a break the room comes back
// from keeps the list and so the count, and a lost room takes it back to one
// until the list is read again.
TEST_F(BottomToolbarUIMgrTest, TheMemberBadgeKeepsItsCountThroughABreakNotALostRoom) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    TRoomBottomCentralPage* page = central(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_NE(page, nullptr);
    QToolButton* member = page->toCentralToolButton("member");
    ASSERT_NE(member, nullptr);
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    kivo_testing::drainEvents();
    page->showMemberRedPoint(false);
    const QImage one = member->grab().toImage();
    for (const char* id : {"8", "9", "10", "11"})
        world.members->addMember(id, false, false);
    world.members->announceMemberCount();
    kivo_testing::drainEvents();
    const QImage five = member->grab().toImage();
    EXPECT_NE(five, one);
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                              TInRoomEvent::kParamTemporaryDisconnect, true);
    kivo_testing::drainEvents();
    EXPECT_EQ(member->grab().toImage(), five);
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected);
    kivo_testing::drainEvents();
    EXPECT_EQ(member->grab().toImage(), one);
}

// The member button follows the list, which a break the room comes back
// from leaves open and a lost room closes.
TEST_F(BottomToolbarUIMgrTest, TheMemberButtonOutlivesABreakNotALostRoom) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_NE(list, nullptr);
    QAction* member = list->action("member");
    ASSERT_NE(member, nullptr);
    {
        const QSignalBlocker quiet(member);
        member->setChecked(true);
    }
    ASSERT_TRUE(member->isChecked());
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                              TInRoomEvent::kParamTemporaryDisconnect, true);
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kTemporaryReconnected);
    kivo_testing::drainEvents();
    EXPECT_TRUE(member->isChecked());
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected);
    kivo_testing::drainEvents();
    EXPECT_FALSE(member->isChecked());
}

TEST_F(BottomToolbarUIMgrTest, InALargeClassTheMemberToolTogglesTheRealMemberListWindow) {
    world.setRoom(5, "r5");
    KivoCoreService::instance()->initRoomService();
    sorvel::inroom::mgr::TLargeMemberListUIMgr list;
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface("Sorvel.ITLargeMemberListUIMgr", &list);
    sorvel_test::InRoomFixture::postRoomEvent(&list, TInRoomEvent::kEnterRoomResult);
    QWidget* window = list.window();
    ASSERT_NE(window, nullptr);
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* tools = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    tools->action("member")->trigger();
    EXPECT_EQ(window->parentWidget(), &mainWindow);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), QPoint(889, 126));
    tools->action("member")->trigger();
    EXPECT_FALSE(window->isVisible());

    // The window's own close button unchecks the tool.
    tools->action("member")->trigger();
    ASSERT_TRUE(tools->action("member")->isChecked());
    window->findChild<KivoToolButton*>("close_button")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(tools->action("member")->isChecked());
    KivoCoreService::instance()->uninitRoomService();
}

TEST_F(BottomToolbarUIMgrTest, InMeetingRoomsTheMemberToolTogglesTheRealMeetingMemberList) {
    KivoCoreService::instance()->initRoomService();
    TApplicationContext* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    meeting->removeInterface("Sorvel.ITMeetingMemberListUIMgr");
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* tools = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    // A one-to-one class has no member window, though the manager exists.
    for (const auto& room : {std::make_pair(1, true), std::make_pair(3, false)}) {
        const int type = room.first;
        SCOPED_TRACE(type);
        world.setRoom(type, "r");
        sorvel::inroom::mgr::TMeetingMemberListUIMgr list;
        meeting->addInterface("Sorvel.ITMeetingMemberListUIMgr", &list);
        sorvel_test::InRoomFixture::postRoomEvent(&list, TInRoomEvent::kEnterRoomResult);
        QWidget* window = list.window();
        ASSERT_NE(window, nullptr);
        tools->action("member")->trigger();
        if (!room.second) {
            EXPECT_FALSE(window->isVisible());
            EXPECT_NE(window->parentWidget(), &mainWindow);
            meeting->removeInterface("Sorvel.ITMeetingMemberListUIMgr");
            continue;
        }
        EXPECT_EQ(window->parentWidget(), &mainWindow);
        EXPECT_TRUE(window->isVisible());
        tools->action("member")->trigger();
        EXPECT_FALSE(window->isVisible());

        // The window's own close button unchecks the tool.
        tools->action("member")->trigger();
        ASSERT_TRUE(tools->action("member")->isChecked());
        window->findChild<KivoToolButton*>("close_button")->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(tools->action("member")->isChecked());
        meeting->removeInterface("Sorvel.ITMeetingMemberListUIMgr");
    }
    container.reset();
    KivoCoreService::instance()->uninitRoomService();
}

TEST_F(BottomToolbarUIMgrTest, ALargeClassHostMayOnlyChangeSomeButtons) {
    world.setRoom(5, "r5");
    self->setRole(kMemberRoleHost);
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_TRUE(list->isToolVisible("invite"));
    sorvel_test::LogCapture log;
    using Button = ITExportCustomizedBottomToolbarController::BottomToolbarButton;
    exported.setButtonVisible(Button(2), false);
    EXPECT_EQ(
        log.count(sorvel_test::LogChannel::kNotice, "cannot set this button visible, reject  2"),
        1);
    for (int accepted : {0, 1, 3})
        exported.setButtonVisible(Button(accepted), false);
    exported.setButtonVisible(Button(11), false);
    relayout(container.get());
    EXPECT_TRUE(list->isToolVisible("invite"));
    EXPECT_FALSE(list->isToolVisible("live_room_more"));
    EXPECT_FALSE(list->isToolVisible("record"));
    EXPECT_FALSE(list->isToolVisible("member"));
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "reject"), 2) << "11 is refused too";

    // Shown again, record keeps the two-screen condition.
    windows.multiScreen = true;
    exported.setButtonVisible(Button(1), true);
    exported.setButtonVisible(Button(3), true);
    relayout(container.get());
    EXPECT_TRUE(list->isToolVisible("member"));
    EXPECT_FALSE(list->isToolVisible("record"));
}

// A large class's student is offered leaving the stage only while on it,
// and the button follows his stage as it changes.
TEST_F(BottomToolbarUIMgrTest, ALargeClassStudentFindsLeaveStageOnlyOnStage) {
    world.setRoom(5, "r5");
    self->setRole(kMemberRoleAttendee);
    self->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOff);
    sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isToolVisible("member"));
    EXPECT_FALSE(list->isToolVisible("leave_stage"));
    for (bool onStage : {true, false}) {
        self->largeAttributesForWrite().setOnStageStatus(onStage ? kOnStageStatusOn
                                                                 : kOnStageStatusOff);
        emit world.members->memberAttributeUpdated(ITMemberListService::kAttributeOnStageStatus,
                                                   self);
        EXPECT_EQ(list->isToolVisible("leave_stage"), onStage) << onStage;
    }
    // Nobody else's stage moves the button.
    auto other = world.members->addMember("8", false, false);
    other->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    emit world.members->memberAttributeUpdated(ITMemberListService::kAttributeOnStageStatus, other);
    EXPECT_FALSE(list->isToolVisible("leave_stage"));
    // A teacher on stage has his own ways off it.
    self->setRole(kMemberRoleHost);
    self->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    relayout(container.get());
    EXPECT_FALSE(list->isToolVisible("leave_stage"));
}

TEST_F(BottomToolbarUIMgrTest, AMeetingRoomTakesEveryButton) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    manager->onSetBottomToolbarButtonVisible(2, false);
    manager->onSetBottomToolbarButtonVisible(0, false);
    relayout(container.get());
    EXPECT_FALSE(list->isToolVisible("invite"));
    EXPECT_FALSE(list->isToolVisible("conference_room_more"));
    EXPECT_TRUE(list->isToolVisible("member"));

    // Share shown again keeps the two-screen condition.
    manager->onSetBottomToolbarButtonVisible(4, true);
    windows.multiScreen = true;
    relayout(container.get());
    EXPECT_FALSE(list->isToolVisible("room_share"));
    windows.multiScreen = false;
    relayout(container.get());
    EXPECT_TRUE(list->isToolVisible("room_share"));

    // Checked by the host: no trigger travels back.
    QSignalSpy triggered(list, &KivoToolElementList::triggered);
    manager->setButtonChecked(ITBottomToolbarUIMgr::kBottomToolbarVideo,
                              ITBottomToolbarUIMgr::kButtonMembers, true);
    EXPECT_TRUE(list->action("member")->isChecked());
    EXPECT_EQ(triggered.size(), 0);
    manager->setButtonChecked(ITBottomToolbarUIMgr::kBottomToolbarSharing,
                              ITBottomToolbarUIMgr::kButtonMembers, false);
    EXPECT_TRUE(list->action("member")->isChecked()) << "no page of that type";
}

// The open shares of the controller the sharing tool page made; the manager
// never makes one itself.
TEST_F(BottomToolbarUIMgrTest, OpenSharesMenuShowsTheControllersListSizedByCount) {
    sorvel_test::SharingListNeighbours neighbours;
    {
        std::unique_ptr<QWidget> container(
            manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
        EXPECT_EQ(neighbours.lookups, QStringList({"find"}));
        EXPECT_EQ(neighbours.controller, nullptr);
    }
    sorvel_test::RecordingSharingController* controller =
        static_cast<sorvel_test::RecordingSharingController*>(
            neighbours.currentSharingModuleController(true));
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    TRoomBottomCentralPage* page = central(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->sharingListView(), nullptr);
    EXPECT_EQ(page->sharingListView()->model(), &controller->shares);
    auto* menu = page->findChild<QWidget*>("container_sharings_list");
    ASSERT_NE(menu, nullptr);
    const int cases[][2] = {{0, 48}, {1, 48}, {8, 300}, {9, 300}};
    for (const auto& c : cases) {
        controller->shares.setRowCount(c[0]);
        emit controller->shares.refreshRequest();
        EXPECT_EQ(menu->height(), c[1]) << c[0] << " shares";
    }
}

TEST_F(BottomToolbarUIMgrTest, AResizeLaysThePageOut) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing));
    exported.setMessageBoxVisible(true);
    chat.view->resize(200, 40);
    manager->setChatViewInBottomType(ITBottomToolbarUIMgr::kBottomToolbarSharing);
    container->setAttribute(Qt::WA_DontShowOnScreen);
    container->resize(1281, 66);
    container->show();
    container->resize(1001, 66);
    kivo_testing::drainEvents();
    TRoomBottomCentralPage* page = central(ITBottomToolbarUIMgr::kBottomToolbarSharing);
    const auto right = container->findChildren<KivoToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    KivoToolBar* bar = nullptr;
    for (KivoToolBar* candidate : right) {
        if (candidate != page)
            bar = candidate;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->x(), 1001 - bar->width() - 12);
    EXPECT_EQ(bar->y(), (66 - bar->height()) / 2);
    EXPECT_EQ(page->x(), (1001 - page->width()) / 2);
    EXPECT_EQ(chat.view->pos(), QPoint(16, 13));
    // A box without width limits keeps its width: it never stretches, and
    // where it has no room it gives way rather than shrink.
    EXPECT_EQ(chat.view->size(), QSize(200, 40));
    EXPECT_FALSE(chat.view->isHidden());
    for (int width : {800, 700}) {
        SCOPED_TRACE(width);
        container->resize(width, 66);
        kivo_testing::drainEvents();
        EXPECT_EQ(chat.view->width(), 200);
    }
    EXPECT_TRUE(chat.view->isHidden());
    chat.view->setParent(nullptr);
}

// The chat box is raised over the central tools: in a narrower window they
// move off centre, clear of it and of the right bar; where they cannot, the
// chat box narrows down to its least width, and narrower still it gives way
// until the window is wide enough again. Shown again by its owner
// meanwhile, it gives way again.
TEST_F(BottomToolbarUIMgrTest, TheCentralToolsKeepClearOfTheChatBoxAndTheRightBar) {
    std::unique_ptr<QWidget> container = barWithChatBox(ITBottomToolbarUIMgr::kBottomToolbarSharing);
    TRoomBottomCentralPage* page = central(ITBottomToolbarUIMgr::kBottomToolbarSharing);
    KivoToolBar* bar = nullptr;
    for (KivoToolBar* candidate :
         container->findChildren<KivoToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (candidate != page)
            bar = candidate;
    }
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->width(), 0) << "the sharing bar's right tools";
    const auto clear = [&] {
        const bool ofChat = chat.view->isHidden() || page->x() > chat.view->geometry().right();
        return ofChat && page->geometry().right() < bar->x();
    };
    EXPECT_EQ(page->x(), (1280 - page->width()) / 2);
    EXPECT_TRUE(clear());

    // Just room beside the chat box: off centre, the chat box stays.
    const int beside = 16 + 240 + 8 + page->width() + 8 + bar->width() + 12;
    container->resize(beside, 66);
    kivo_testing::drainEvents();
    EXPECT_FALSE(chat.view->isHidden());
    EXPECT_GT(page->x(), (beside - page->width()) / 2);
    EXPECT_TRUE(clear());

    EXPECT_EQ(chat.view->width(), 240);
    const int captions = page->width();
    const struct {
        int width;
        int chat;  // 0: gives way
    } narrower[] = {{beside - 1, 239},
                    {beside - 40, 200},
                    {beside - (240 - kChatLeast), kChatLeast},
                    {beside - (240 - kChatLeast) - 1, 0}};
    for (const auto& n : narrower) {
        SCOPED_TRACE(testing::Message() << beside - n.width << " less");
        container->resize(n.width, 66);
        kivo_testing::drainEvents();
        EXPECT_EQ(chat.view->isHidden() ? 0 : chat.view->width(), n.chat);
        EXPECT_EQ(page->width(), captions) << "the captions stay whole";
        EXPECT_TRUE(clear());
    }
    chat.view->show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return chat.view->isHidden(); }));
    EXPECT_TRUE(clear());

    container->resize(1280, 66);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !chat.view->isHidden(); }));
    EXPECT_EQ(page->x(), (1280 - page->width()) / 2);

    // Back, it is the owner's again: hidden by it, it leaves its room free.
    container->resize(beside, 66);
    kivo_testing::drainEvents();
    ASSERT_GT(page->x(), (beside - page->width()) / 2);
    chat.view->hide();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return page->x() == (beside - page->width()) / 2; }))
        << page->x();
    chat.view->show();
    container->resize(1280, 66);
    kivo_testing::drainEvents();

    // Hidden by the host application while it had given way, it stays hidden.
    container->resize(700, 66);
    kivo_testing::drainEvents();
    ASSERT_TRUE(chat.view->isHidden());
    exported.setMessageBoxVisible(false);
    container->resize(1280, 66);
    kivo_testing::drainEvents();
    EXPECT_TRUE(chat.view->isHidden());
    chat.view->setParent(nullptr);
}

// Where the chat box gives way, the room more menu leads to the chat: its
// entry opens the pop-up chat; with room again the entry goes.
TEST_F(BottomToolbarUIMgrTest, WhereTheChatBoxGivesWayTheMoreMenuOpensTheChat) {
    QStringList opened;
    sorvel_test::ChatPopupDouble chatPopup(opened);
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface("Sorvel.ITChatPopupUIMgr", &chatPopup);
    std::unique_ptr<QWidget> container = barWithChatBox(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    TRoomBottomCentralPage* page = central(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    ASSERT_NE(page, nullptr);
    auto* entry = page->findChild<QToolButton*>("menu_btn_chat");
    auto* menu = page->findChild<QWidget*>("room_more_menu_container");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(menu, nullptr);
    const QSize roomy = menu->size();
    const auto offered = [&] { return entry->isVisibleTo(menu); };
    ASSERT_FALSE(chat.view->isHidden());
    EXPECT_FALSE(offered());

    // The room window at its smallest width keeps the chat box, narrowed;
    // a screen of 800 x 600 leaves no room even for its least width.
    container->resize(880, 66);
    kivo_testing::drainEvents();
    EXPECT_FALSE(chat.view->isHidden());
    EXPECT_LT(chat.view->width(), 240);
    EXPECT_FALSE(offered());
    for (int width : {790, 700}) {
        SCOPED_TRACE(width);
        container->resize(width, 66);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return chat.view->isHidden(); }));
        EXPECT_TRUE(offered());
        EXPECT_EQ(entry->text(), KivoWordings::m_chat);
        EXPECT_EQ(menu->size(), roomy + QSize(0, 40)) << "the menu holds the entry whole";
    }
    sorvel_test::keepShot(menu->grab().toImage(), QStringLiteral("room_more_menu_chat.png"));
    entry->click();
    EXPECT_EQ(opened, QStringList{"chat:show"});

    container->resize(1280, 66);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !chat.view->isHidden(); }));
    EXPECT_FALSE(offered());
    EXPECT_EQ(menu->size(), roomy);
    chat.view->setParent(nullptr);
}

// A caption that grows (a recording that stops, another language) widens
// the central page, which stays centred: no button is squeezed.
TEST_F(BottomToolbarUIMgrTest, ALongerCaptionWidensTheCentralPageInTheMiddle) {
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    // Captions in the size the room's sheet gives them (under 34-pixel icons
    // in a 54-pixel bar).
    container->setStyleSheet(
        QStringLiteral("KivoToolButton { font-size: 12px; padding: 0px 4px; border: none; }"));
    container->setAttribute(Qt::WA_DontShowOnScreen);
    container->resize(1280, 66);
    container->show();
    kivo_testing::drainEvents();
    TRoomBottomCentralPage* page = central(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    const int before = page->width();
    centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo)
        ->action("record")
        ->setText(QStringLiteral("Stop the recording of this meeting"));
    kivo_testing::drainEvents();
    EXPECT_GT(page->width(), before);
    EXPECT_EQ(page->x(), (1280 - page->width()) / 2);
    const QStringList faults = text_fit::faults(page, "longer record caption");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(BottomToolbarUIMgrTest, TheInviteToolShowsAndHidesTheInvitationWindow) {
    TInviteUIMgr invite;
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface("Sorvel.ITInviteUIMgr", &invite);
    std::unique_ptr<QWidget> container(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    QSignalSpy requests(manager.get(), &TBottomToolbarUIMgr::showSubWindowRequest);
    KivoToolElementList* list = centralList(ITBottomToolbarUIMgr::kBottomToolbarVideo);
    list->action("invite")->trigger();
    ASSERT_NE(invite.getView(), nullptr);
    EXPECT_TRUE(invite.getView()->isVisible());
    list->action("invite")->trigger();
    EXPECT_FALSE(invite.getView()->isVisible());
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).at(1).toInt(), int(ITBottomToolbarUIMgr::kSubWindowInvitation));
}

// The right-hand list of a toolbar page: the one inside its tool bar.
KivoToolElementList* rightList(QWidget* container) {
    for (KivoToolElementList* list : container->findChildren<KivoToolElementList*>()) {
        if (qobject_cast<KivoToolBar*>(list->parent()) != nullptr)
            return list;
    }
    return nullptr;
}

// The mode buttons act through the real share manager: with nothing shared
// the room changes its mode at once, without a question.
TEST_F(BottomToolbarUIMgrTest, TheModeButtonsSwitchTheRoomThroughTheShareManager) {
    auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    meeting->removeInterface("Sorvel.ITShareMgr");
    sorvel::inroom::mgr::TShareMgr shareMgr;
    meeting->addInterface("Sorvel.ITShareMgr", &shareMgr);
    std::unique_ptr<QWidget> sharing(
        manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing));
    std::unique_ptr<QWidget> video(manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarVideo));
    ASSERT_NE(rightList(sharing.get()), nullptr);
    ASSERT_NE(rightList(video.get()), nullptr);
    rightList(sharing.get())->action("back_to_purevideo")->trigger();
    EXPECT_EQ(world.roomStatus->statusUpdates, (QVector<QPair<int, int>>{{3, 1}}));
    rightList(video.get())->action("continue_to_sharing")->trigger();
    EXPECT_EQ(world.roomStatus->statusUpdates, (QVector<QPair<int, int>>{{3, 1}, {3, 2}}));
}

}  // namespace

// A large class's teacher sharing, in the room window (its sheet, the chat
// box beside the tools): every tool shows its caption in each language. The
// captions are whole where the window holds them without the chat box,
// which gives way first; narrower, the longest are shortened with the whole
// text as tool tip, and no tool runs into another.
TEST_F(BottomToolbarUIMgrTest, ALargeClassSharingBarShowsEveryCaptionInEachLanguage) {
    ScreenDescription screen;
    screen.name = QStringLiteral("test");
    screen.geometry = QRect(0, 0, 1920, 1080);
    screen.availableGeometry = screen.geometry;
    screen.primary = true;
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{screen}));
    world.setRoom(5, "r5");
    self->setRole(kMemberRoleHost);
    exported.setMessageBoxVisible(true);
    chat.view->setFixedSize(sorvel::inroom::mgr::TChatBottomUIMgr::kWidth,
                            sorvel::inroom::mgr::TChatBottomUIMgr::kHeight);
    const struct {
        int width;
        bool whole;
    } widths[] = {{1280, true}, {1090, true}, {800, false}};
    QStringList faults;
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        manager = std::make_unique<TBottomToolbarUIMgr>();
        sorvel::global::ui::TMainWindow window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        // As narrow as a screen of 800 x 600 makes it.
        window.setMinimumSize(800, 540);
        window.show();
        window.setBottomToolbar(manager->createToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing));
        manager->setChatViewInBottomType(ITBottomToolbarUIMgr::kBottomToolbarSharing);
        QWidget* container = manager->getToolbar(ITBottomToolbarUIMgr::kBottomToolbarSharing);
        TRoomBottomCentralPage* page = central(ITBottomToolbarUIMgr::kBottomToolbarSharing);
        KivoToolBar* right = nullptr;
        for (KivoToolBar* bar :
             container->findChildren<KivoToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (bar != page)
                right = bar;
        }
        ASSERT_NE(right, nullptr);
        for (const auto& w : widths) {
            window.resize(w.width, 840);
            kivo_testing::drainEvents();
            const QString state = QStringLiteral("%1 at %2").arg(language).arg(w.width);
            ASSERT_EQ(container->width(), w.width) << state.toStdString();
            faults << text_fit::faults(container, state);
            for (KivoToolBar* bar : {static_cast<KivoToolBar*>(page), right}) {
                for (const QString& name : bar->currentToolElements()->topLevelNames()) {
                    KivoToolButton* button = bar->toToolButton(name);
                    QAction* action = bar->currentToolElements()->action(name);
                    if (button == nullptr || action == nullptr || button->isHidden() ||
                        action->text().isEmpty())
                        continue;
                    if (button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
                        faults << state + ": " + name + " shows no caption";
                    else if (w.whole && button->text() != action->text())
                        faults << state + ": " + name + " shows '" + button->text() + "'";
                }
            }
            if (page->geometry().right() >= right->x())
                faults << state + ": the tools run into the right bar";
            if (!chat.view->isHidden() && page->x() <= chat.view->geometry().right())
                faults << state + ": the tools run under the chat box";
            if (w.width == 1280 && chat.view->isHidden())
                faults << state + ": the chat box gave way";
            if (QStringList({"en", "ja", "zh_CN"}).contains(language))
                sorvel_test::keepShot(
                    window.grab().toImage(),
                    QStringLiteral("large_class_sharing_bar_%1_%2.png").arg(language).arg(w.width));
        }
        chat.view->setParent(nullptr);
    }
    ScreenInfo::setBackend(nullptr);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// Where the central tools may reach: the right bar less its gap, else the
// bar's edge.
int toolsRight(QWidget* container, KivoToolBar* page) {
    for (KivoToolBar* bar :
         container->findChildren<KivoToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (bar != page && !bar->isHidden() && bar->width() > 0)
            return bar->x() - 8;
    }
    return container->width();
}

// The room window at its smallest width (880), a small and a large class,
// teacher and student, over the tiles and over a share, in each language:
// the chat box narrows to what the tools with every caption whole leave
// beside them, and gives way only where that is less than its hint needs (a
// small class in Chinese keeps it); at 1280 it has its whole width.
TEST_F(BottomToolbarUIMgrTest, AtTheSmallestWidthTheChatBoxNarrowsBesideWholeCaptions) {
    exported.setMessageBoxVisible(true);
    const int kWholeChat = sorvel::inroom::mgr::TChatBottomUIMgr::kWidth;
    const struct {
        int room;
        TMemberRole role;
        const char* who;
    } classes[] = {{1, kMemberRoleHost, "small class teacher"},
                   {1, kMemberRoleAttendee, "small class student"},
                   {5, kMemberRoleHost, "large class teacher"},
                   {5, kMemberRoleAttendee, "large class student"}};
    QStringList faults;
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        // As the chat box sizes itself.
        auto* face = new ChatSendBoxFace(chat.view);
        const int least = face->leastWidthShowing(KivoWordings::m_send_message_placeholder);
        chat.view->setFixedHeight(sorvel::inroom::mgr::TChatBottomUIMgr::kHeight);
        chat.view->setMaximumWidth(sorvel::inroom::mgr::TChatBottomUIMgr::kWidth);
        chat.view->setMinimumWidth(least);
        if (least >= sorvel::inroom::mgr::TChatBottomUIMgr::kWidth - 40)
            faults << QStringLiteral("%1: the hint leaves the box no room to narrow (%2)")
                          .arg(language)
                          .arg(least);
        for (const auto& c : classes) {
            world.setRoom(c.room, QStringLiteral("r%1").arg(c.room));
            self->setRole(c.role);
            for (auto type : {ITBottomToolbarUIMgr::kBottomToolbarVideo,
                              ITBottomToolbarUIMgr::kBottomToolbarSharing}) {
                manager = std::make_unique<TBottomToolbarUIMgr>();
                sorvel::global::ui::TMainWindow window;
                window.setAttribute(Qt::WA_DontShowOnScreen);
                window.setMinimumSize(880, 540);
                window.show();
                window.setBottomToolbar(manager->createToolbar(type));
                manager->setChatViewInBottomType(type);
                QWidget* container = manager->getToolbar(type);
                TRoomBottomCentralPage* page = central(type);
                for (int width : {1280, 880}) {
                    window.resize(width, 540);
                    kivo_testing::drainEvents();
                    const QString state =
                        QStringLiteral("%1 %2 %3 at %4")
                            .arg(language, c.who,
                                 type == ITBottomToolbarUIMgr::kBottomToolbarVideo ? "tiles"
                                                                                   : "share")
                            .arg(width);
                    if (container->width() != width) {
                        faults << state + ": the bar is " + QString::number(container->width());
                        continue;
                    }
                    faults << text_fit::faults(container, state);
                    for (const QString& name : page->currentToolElements()->topLevelNames()) {
                        KivoToolButton* button = page->toToolButton(name);
                        QAction* action = page->currentToolElements()->action(name);
                        if (button != nullptr && action != nullptr && !button->isHidden() &&
                            button->text() != action->text())
                            faults << state + ": " + name + " shows '" + button->text() + "'";
                    }
                    // The widest box the whole captions leave, up to its whole width.
                    const int room = qMin(kWholeChat, toolsRight(container, page) -
                                                          page->wholeCaptionsWidth() - 8 - 16);
                    const int expected = room >= least ? room : 0;
                    const int shown = chat.view->isHidden() ? 0 : chat.view->width();
                    if (shown != expected)
                        faults << state + QStringLiteral(": the chat box is %1 wide, not %2")
                                              .arg(shown)
                                              .arg(expected);
                    else if (shown > 0 && page->x() <= chat.view->geometry().right())
                        faults << state + ": the tools run under the chat box";
                    // Where the box just missed its room by a few pixels.
                    if (c.room == 1 && QString(language) == "zh_CN" && shown == 0)
                        faults << state + ": the chat box gave way";
                    if (width == 1280 && shown != kWholeChat)
                        faults << state + ": the chat box lacks its whole width";
                    if (width == 880 && QStringList({"en", "zh_CN"}).contains(language))
                        sorvel_test::keepShot(window.grab().toImage(),
                                              QStringLiteral("smallest_bar_%1_%2_%3.png")
                                                  .arg(language, QString(c.who).replace(' ', '_'))
                                                  .arg(int(type)));
                }
                chat.view->setParent(nullptr);
            }
        }
        delete face;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}
