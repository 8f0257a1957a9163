// The share tool's drop-down on the bottom toolbar built from the library's
// toolbar configuration, on real widgets offscreen: clicking "room_share"
// opens its sharing tools, which reach the share managers through the
// manager's dispatch; another member's screen share keeps the menu closed;
// permission and screen-sharing changes close it; the open shares show in
// it only with shares and the permission.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTableView>

#include "common/models/share_model.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_controller.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_menu_delegate.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_cloud_disk_ui_mgr.h"
#include "managers/in_room/ui/toolbar/t_bottom_toolbar_ui_mgr.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "services/room_service_texts.h"
#include "support/bottom_toolbar_world.h"
#include "support/courseware_doubles.h"
#include "support/mouse_clicks.h"
#include "support/recording_doubles.h"
#include "support/service_doubles.h"
#include "support/sharing_list_doubles.h"
#include "testing/qt_wait.h"
#include "ui/in_room/bottom_toolbar/t_room_bottom_central_page.h"

namespace {

using sorvel::inroom::ui::TRoomBottomCentralPage;
constexpr ITBottomToolbarUIMgr::BottomToolbarType kVideo =
    ITBottomToolbarUIMgr::kBottomToolbarVideo;

class BottomToolbarShareMenuTest : public sorvel_test::BottomToolbarWorld {
  protected:
    void SetUp() override {
        KivoWordings::translate();
        BottomToolbarWorld::SetUp();
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITShareScreenMgr", &screen);
        meeting->addInterface("Sorvel.ITShareCoursewareMgr", &courseware);
    }

    // The toolbar of the entered room, shown.
    void enter() {
        container.reset(manager->createToolbar(kVideo));
        sorvel_test::InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
        container->resize(1280, 66);
        container->show();
        ASSERT_TRUE(kivo_testing::waitUntil([this] { return container->isVisible(); }));
        page = central(kVideo);
        ASSERT_NE(page, nullptr);
    }
    KivoToolButton* tool(const char* name) { return page->toToolButton(QString::fromLatin1(name)); }
    bool menuOpen(const char* name = "room_share") {
        return page->isMenuVisible(QString::fromLatin1(name));
    }
    // A user's click on the share tool, and whether its menu came up.
    bool openShareMenu() {
        sorvel_test::leftClick(tool("room_share"));
        return kivo_testing::waitUntil([this] { return menuOpen(); });
    }
    static TApplicationContext* inMeeting() {
        return TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    }
    // The room entered by a member with the share right, `disk` the room's
    // real cloud-disk window manager.
    void enterWithCloudDisk(sorvel::inroom::mgr::TCloudDiskUIMgr* disk) {
        inMeeting()->addInterface("Sorvel.ITCloudDiskUIMgr", disk);
        self->setShareEnabled(true);
        ASSERT_NO_FATAL_FAILURE(enter());
    }
    // The share menu's cloud-disk tool, as a user opens the window.
    void openCloudDisk() {
        ASSERT_TRUE(openShareMenu());
        sorvel_test::leftClick(tool("room_share__coursewares_disk"));
    }
    void anotherMembersScreenShare() {
        shares.share.reset(new TShareModel);
        shares.share->setCreatorName("Bob");
        shares.share->setContentType(kShareContentScreen);
    }

    sorvel_test::FakeShareScreenMgr screen;
    sorvel_test::FakeShareCoursewareMgr courseware;
    std::unique_ptr<QWidget> container;
    TRoomBottomCentralPage* page = nullptr;
};

TEST_F(BottomToolbarShareMenuTest, TheShareToolOpensTheSharingToolsWhichReachTheirManagers) {
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_FALSE(menuOpen());
    ASSERT_TRUE(openShareMenu());
    for (const char* name : {"room_share__coursewares_disk", "room_share__canvas",
                             "room_share__screen_share", "room_share__media_share"}) {
        ASSERT_NE(tool(name), nullptr) << name;
        EXPECT_TRUE(tool(name)->isVisible()) << name;
    }
    EXPECT_FALSE(tool("room_share__sharings")->isVisible()) << "no open shares";
    EXPECT_FALSE(page->findChild<QWidget*>("share_separator")->isVisible());

    sorvel_test::leftClick(tool("room_share__canvas"));
    EXPECT_EQ(courseware.calls, QStringList({"shareWhiteboard"}));
    EXPECT_FALSE(menuOpen()) << "a chosen tool closes the menu";

    // The screen-share entry acts on a click and opens no menu of its own.
    QAction* screenAction = KivoToolButton::actionOf(tool("room_share__screen_share"));
    EXPECT_TRUE(screenAction->property("enable_menu_click").toBool());
    EXPECT_FALSE(tool("room_share__screen_share")->isMenuEnabled());
    ASSERT_TRUE(openShareMenu());
    sorvel_test::leftClick(tool("room_share__screen_share"));
    EXPECT_EQ(screen.starts, 1);
    EXPECT_FALSE(menuOpen());

    // Sharing from the cloud disk needs the permission: its refusal is the
    // handler's.
    tooltips.shown.clear();
    ASSERT_NO_FATAL_FAILURE(openCloudDisk());
    EXPECT_EQ(tooltips.shown, QStringList({KivoWordings::m_zizizuvAzer_no_permission_tips}));

    // A permission change or the own screen share closes the menu.
    ASSERT_TRUE(openShareMenu());
    self->setShareEnabled(true);
    EXPECT_FALSE(menuOpen());
    ASSERT_TRUE(openShareMenu());
    manager->onScreenSharingStateChanged(true);
    EXPECT_FALSE(menuOpen());
}

// A tool picked by its key acts as the menu's: while the share tool may
// open, and not while another member's screen share keeps it shut.
TEST_F(BottomToolbarShareMenuTest, AToolPickedByItsKeyActsOnlyWhereTheMenuWould) {
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_TRUE(manager->triggerTool(kVideo, "room_share__canvas"));
    EXPECT_EQ(courseware.calls, QStringList({"shareWhiteboard"}));
    EXPECT_FALSE(manager->triggerTool(kVideo, "no_such_tool"));
    EXPECT_FALSE(manager->triggerTool(ITBottomToolbarUIMgr::kBottomToolbarSharing, "room_share__canvas"))
        << "no such toolbar";
    anotherMembersScreenShare();
    tooltips.shown.clear();
    EXPECT_FALSE(manager->triggerTool(kVideo, "room_share__canvas"));
    EXPECT_EQ(courseware.calls.size(), 1);
    EXPECT_EQ(tooltips.shown.size(), 1) << "the share tool's refusal is told";
}

// The whiteboard tool through the real courseware manager: a member with
// the share right starts a whiteboard share below the room's limit.
TEST_F(BottomToolbarShareMenuTest, TheWhiteboardToolStartsAShareThroughTheRealCoursewareManager) {
    sorvel::inroom::mgr::TShareCoursewareMgr real;
    sorvel_test::FakeShareService service;
    world.addService("Sorvel.ITShareService", &service);
    world.entrance->config.maxWhiteboardCount = 1;
    auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    meeting->removeInterface("Sorvel.ITShareCoursewareMgr");
    meeting->addInterface("Sorvel.ITShareCoursewareMgr", &real);
    self->setShareEnabled(true);
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(openShareMenu());
    tooltips.shown.clear();
    sorvel_test::leftClick(tool("room_share__canvas"));
    EXPECT_EQ(service.calls, QStringList({"shareWhiteboard"}));
    EXPECT_EQ(tooltips.shown, QStringList({KivoWordings::m_starting_share}));
    meeting->removeInterface("Sorvel.ITShareCoursewareMgr");
}

// The share menu's cloud-disk tool opens the real cloud-disk window beside
// the main window's right edge, vertically centred.
TEST_F(BottomToolbarShareMenuTest, TheCloudDiskToolOpensTheCloudDiskWindowBesideTheMainWindow) {
    sorvel::inroom::mgr::TCloudDiskUIMgr disk;
    ASSERT_NO_FATAL_FAILURE(enterWithCloudDisk(&disk));
    ASSERT_NO_FATAL_FAILURE(openCloudDisk());
    QWidget* window = disk.getView();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "courseware_disk");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), &mainWindow);
    EXPECT_EQ(window->geometry(), QRect(1280 - 1 - 540 - 10, (720 - 490) / 2, 540, 490));
    EXPECT_FALSE(menuOpen());
    inMeeting()->removeInterface("Sorvel.ITCloudDiskUIMgr");
}

// Opened again while the member list shows, the cloud-disk window lies over
// it: a click on its header or rows reaches the window, not the list.
// The room's right edge holds one panel, the one opened last: the cloud disk
// takes the member list's place and the member tool's first click takes it
// back, each tool checked with its own panel only.
TEST_F(BottomToolbarShareMenuTest, TheCloudDiskAndTheMemberListTakeEachOthersPlace) {
    sorvel::inroom::mgr::TCloudDiskUIMgr disk;
    ASSERT_NO_FATAL_FAILURE(enterWithCloudDisk(&disk));
    sorvel_test::leftClick(tool("member"));
    ASSERT_TRUE(memberList.list->isVisible());
    ASSERT_TRUE(tool("member")->isChecked());
    ASSERT_NO_FATAL_FAILURE(openCloudDisk());
    QWidget* window = disk.getView();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(memberList.list->isVisible()) << "both panels at the right edge";
    EXPECT_FALSE(tool("member")->isChecked());

    sorvel_test::leftClick(tool("member"));
    EXPECT_TRUE(memberList.list->isVisible()) << "the first click on the member tool";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(tool("member")->isChecked());
    // The second click closes the list, and the edge stays empty.
    sorvel_test::leftClick(tool("member"));
    EXPECT_FALSE(memberList.list->isVisible());
    EXPECT_FALSE(window->isVisible());
    inMeeting()->removeInterface("Sorvel.ITCloudDiskUIMgr");
}

TEST_F(BottomToolbarShareMenuTest, AnotherMembersScreenShareKeepsTheMenuAndItsToolsShut) {
    ASSERT_NO_FATAL_FAILURE(enter());
    anotherMembersScreenShare();
    sorvel_test::leftClick(tool("room_share"));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(menuOpen());
    EXPECT_EQ(
        tooltips.shown,
        QStringList({"error(1):Bob" + KivoWordings::m_sb_sharing_screen_now_you_can_not_sharing}));

    // A share that starts while the menu is open refuses its tools too.
    shares.share.reset();
    ASSERT_TRUE(openShareMenu());
    anotherMembersScreenShare();
    tooltips.shown.clear();
    sorvel_test::leftClick(tool("room_share__canvas"));
    EXPECT_TRUE(courseware.calls.isEmpty());
    EXPECT_EQ(tooltips.shown.size(), 1);
}

TEST_F(BottomToolbarShareMenuTest, TheOpenSharesShowInTheMenuWithSharesAndThePermission) {
    sorvel_test::SharingListNeighbours neighbours;
    sorvel_test::RecordingSharingController* controller =
        static_cast<sorvel_test::RecordingSharingController*>(
            neighbours.currentSharingModuleController(true));
    ASSERT_NO_FATAL_FAILURE(enter());
    controller->shares.setRowCount(2);
    emit controller->shares.refreshRequest();
    ASSERT_TRUE(openShareMenu());
    EXPECT_FALSE(tool("room_share__sharings")->isVisible()) << "no permission yet";

    self->setShareEnabled(true);
    ASSERT_TRUE(openShareMenu());
    EXPECT_TRUE(tool("room_share__sharings")->isVisible());
    EXPECT_TRUE(page->findChild<QWidget*>("share_separator")->isVisible());
    sorvel_test::leftClick(tool("room_share__sharings"));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return menuOpen("room_share__sharings"); }));
    EXPECT_TRUE(menuOpen()) << "the open shares open beside the share menu";
    EXPECT_TRUE(page->sharingListView()->isVisible());
    EXPECT_EQ(page->sharingListView()->model(), &controller->shares);

    page->hideMenu(RoomService::kToolNameRoomShare);
    EXPECT_FALSE(menuOpen("room_share__sharings"));
    EXPECT_FALSE(menuOpen());
}

// The library's own controller, made by the sharing tool page in the room:
// its rows are painted in the menu and a click there switches the share.
TEST_F(BottomToolbarShareMenuTest, TheRealOpenSharesFillTheMenu) {
    struct RoomWithRegistry {
        RoomWithRegistry() {
            installed_neighbours::install(&library);
            KivoRoomControllerManager::installFactory();
            KivoCoreService::instance()->initRoomService();
        }
        ~RoomWithRegistry() {
            KivoCoreService::instance()->uninitRoomService();
            installed_neighbours::uninstall(&library);
        }
        KivoLibraryNeighbours library;
    } room;
    world.entrance->attended = true;
    KivoLibraryNeighbours& library = room.library;
    auto* controller = static_cast<KivoCurrentSharingModuleController*>(
        library.currentSharingModuleController(true)->asObject());
    sorvel_test::FakeShareService service;
    world.addService(QStringLiteral("Sorvel.ITShareService"), &service);
    // A file by its title, and a blank whiteboard, which is made without one.
    for (const char* id : {"1", "2"}) {
        const bool board = QByteArray(id) == "2";
        TShareModelSharedPointer share(new TShareModel);
        share->setID(QString::fromLatin1(id));
        share->setTitle(board ? QString() : QStringLiteral("Open share %1").arg(id));
        share->setContentType(board ? kShareContentWhiteboard : kShareContentFile);
        share->setCreateTime(QDateTime::fromSecsSinceEpoch(1800000000 + QByteArray(id).toInt()));
        service.shares << share;
    }
    self->setShareEnabled(true);
    ASSERT_NO_FATAL_FAILURE(enter());
    controller->mainView(true);  // as the sharing tool page does
    ASSERT_EQ(controller->currentSharingListModel()->rowCount(), 2);
    // The manager attached the model when it built the toolbar's models.
    page->attachCurrentSharingListForCentralToolbar(controller->currentSharingListModel());
    ASSERT_TRUE(openShareMenu());
    sorvel_test::leftClick(tool("room_share__sharings"));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return menuOpen("room_share__sharings"); }));
    QTableView* list = page->sharingListView();
    EXPECT_EQ(list->model(), controller->currentSharingListModel());
    EXPECT_NE(qobject_cast<KivoCurrentSharingModuleMenuDelegate*>(list->itemDelegate()), nullptr);
    kivo_testing::drainEvents();
    const QImage rows = list->viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
        int light = 0;
        for (int x = 18; x < 150; ++x)
            for (int y = row * 36 + 6; y < row * 36 + 30; ++y)
                light += qGray(rows.pixel(x, y)) > 120;
        EXPECT_GT(light, 20) << "row " << row << " shows its title";
    }
    // Newer first.
    const QStringList titles{KivoWordings::m_whiteboard, QStringLiteral("Open share 1")};
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(list->model()->index(row, 0).data(Qt::ToolTipRole).toString(), titles.at(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 36 + 18));
    EXPECT_EQ(service.calls, QStringList({"updateCurrentShareModel:1"}));
}

TEST_F(BottomToolbarShareMenuTest, ALargeClassHasTheSameMenuAndItsClassRule) {
    world.setRoom(5, "r5");
    self->setRole(kMemberRoleHost);
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_TRUE(openShareMenu());
    sorvel_test::leftClick(tool("room_share__screen_share"));
    EXPECT_EQ(tooltips.shown,
              QStringList({"error(1):" + KivoWordings::m_large_room_tips_share_failed}));
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress, true);
    ASSERT_TRUE(openShareMenu());
    sorvel_test::leftClick(tool("room_share__canvas"));
    EXPECT_EQ(courseware.calls, QStringList({"shareWhiteboard"}));
}

}  // namespace
