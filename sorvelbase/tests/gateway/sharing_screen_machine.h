// The local screen share's state machine in a room of the real libraries,
// for the programs under tests/gateway: the real screen share manager makes
// and drives it, the create and close requests go through the gateway
// manager to the real gateway and data-centre libraries ("/share"
// scripted), the real share service keeps the room's list, the real capture
// service runs over the capture stand-in (its generated screen unless the
// fixture says otherwise before SetUp), the real tooltip and dialog
// managers answer. The picker's and count-down's answers come from the
// desktop view manager's own signals; the states entered are noted. Main
// thread.
#pragma once

#include <QAction>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QWindow>

#include <functional>
#include <memory>
#include <string>

#include "common/context/context_engine.h"
#include "core_service/kivo_core_service.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/kivo_desktop_view_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_selector.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "services/share/t_share_service.h"
#include "support/english_wordings.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/media_share_world.h"
#include "support/room_dialogs_double.h"
#include "support/share_authority_double.h"
#include "support/sharing_states.h"
#include "support/shown_dialog.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"
#include "ui/in_room/t_count_down_window.h"

namespace sorvel_test {

const char kGetList[] = "/share/get_share_list";
const char kGetCurrent[] = "/share/get_current_share";
const char kCreate[] = "/share/create_share";
const char kClose[] = "/share/close_share";
const char kListNotify[] = "/share/notify_share_list";

inline QJsonObject objectOf(const std::string& json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// The room's list change: the screen share `id` of `creator` created
// (reason 1) or closed (reason 2) by `operatorId`.
inline std::string listChange(const char* id, int reason, int creator = 7, int operatorId = 7) {
    return std::string(R"({"data":{"reason":)") + std::to_string(reason) +
           R"(,"delta":1,"operator_uid":)" + std::to_string(operatorId) +
           R"(,"change_list":[{"id":")" + id + R"(","title":"Ann's Screen","type":4,"creator_id":)" +
           std::to_string(creator) + ","
           
           R"("meta_data":"{\"streamId\":\"7_media_1\",\"width\":640,\"height\":360}"}]}})";
}

// How many windows of that kind are on the desktop now.
template <typename Window>
int shown() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Window*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
    return count;
}

// Shown on the screen and drawn there.
inline bool exposed(QWidget* window) {
    return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
           window->windowHandle()->isExposed();
}

// The start action of the region overlay.
inline QAction* regionStartAction(KivoSharingScreenManager* machine) {
    for (QAction* action : machine->desktopViewManager()->parent()->findChildren<QAction*>(
             QString(), Qt::FindDirectChildrenOnly))
        if (action != machine->sharingScreenAction())
            return action;
    return nullptr;
}

// The entry's neighbours as the library gives them (each room gets a new
// state machine), with the settings window's visibility and the stop
// wait's limit as the test sets them.
class MachineNeighbours : public KivoLibraryNeighbours {
  public:
    MachineNeighbours() { installed_neighbours::install(this); }
    ~MachineNeighbours() override { installed_neighbours::uninstall(this); }

    IKivoSharingScreenManager* createSharingScreenManager() override {
        auto* made = qobject_cast<KivoSharingScreenManager*>(
            KivoLibraryNeighbours::createSharingScreenManager()->asObject());
        made->setStopWaitLimit(stopWaitLimitMs);
        machine = made;
        return made;
    }
    bool isSettingsViewVisible() override { return settingsVisible; }

    QPointer<KivoSharingScreenManager> machine;
    int stopWaitLimitMs = 60000;
    bool settingsVisible = false;
};

class SharingScreenMachineTest : public GatewayTest {
  protected:
    void SetUp() override {
        GatewayTest::SetUp();
        ASSERT_TRUE(english.loaded());
        kivo_screencapture_fake_use_pattern(onGeneratedScreen);
        kivo_screencapture_fake_reset();
        capture = std::make_unique<sorvel::services::TScreenCaptureService>();
        world.addService("Sorvel.ITShareService", &shares);
        world.addService("Sorvel.ITStreamService", &streams);
        world.addService("Sorvel.ITScreenCaptureService", capture.get());
        world.finishServices();
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITRoomDialogUIMgr", &leave);
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITShareAuthorityMgr", &rights);
        window.resize(800, 600);
        window.show();
        dialogs.addWindow(&window, ITDialogUIMgr::kWindowPrimaryMain);
        self = world.members->addMember("7", false, false, true);
        self->setName("Ann");
        self->setShareEnabled(true);
        world.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
        // The room's controllers, the window and screen picker among them.
        KivoRoomControllerManager::installFactory();
        KivoCoreService::instance()->initRoomService();
    }
    void TearDown() override {
        owner.reset();
        kivo_testing::drainEvents();
        KivoCoreService::instance()->uninitRoomService();
        capture.reset();
        kivo_screencapture_fake_reset();
        GatewayTest::TearDown();
    }

    // The room entered with no share open: the share manager makes the
    // state machine, whose states are noted from then on.
    void enterRoom() {
        modules().script(kGetList, reply(0, "{\"share_list\":[]}"));
        modules().script(kGetCurrent, reply(0, "{\"id\":\"\"}"));
        QSignalSpy init(&shares, &sorvel::services::TShareService::initFinished);
        world.postRoomEvent(&shares, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return init.count() == 1; }));
        owner = std::make_unique<sorvel::inroom::mgr::TShareScreenMgr>();
        world.postRoomEvent(owner.get(), TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(neighbours.machine);
        // The count-down ends when the test says so.
        views()->setCountDownTickInterval(3600 * 1000);
        // The machine runs once the event loop has started it.
        ASSERT_TRUE(kivo_testing::drainQueued());
        noteStates(machine());
        tooltips.take();
    }
    KivoSharingScreenManager* machine() const { return neighbours.machine.data(); }
    KivoDesktopViewManager* views() const { return machine()->desktopViewManager(); }

    void noteStates(KivoSharingScreenManager* m) {
        noteSharingStates(m, &states);
        QObject::connect(m, &KivoSharingScreenManager::stopScreenShare, m, [this] { ++stops; });
        QObject::connect(m, &KivoSharingScreenManager::roomWindowVisibleRequested, m,
                         [this](bool visible) { visibility << visible; });
        QObject::connect(m, &KivoSharingScreenManager::showTipDialog, m,
                         [this](const QString& tip) { tipDialogs << tip; });
    }
    QString lastState() const { return states.isEmpty() ? QString() : states.last(); }
    bool reaches(const char* state) {
        return kivo_testing::waitUntil([&] { return lastState() == state; });
    }
    // Everything sent so far answered and delivered.
    bool settle() { return roundTrip() && kivo_testing::drainQueued(); }

    // Start, then the picker's choice of the first screen.
    void chooseScreen() {
        machine()->onTryStartScreenSharing();
        ASSERT_EQ(lastState(), "SelectTarget");
        emit views()->thumbnailSelectFinished(
            RoomService::kScreenSharingTypeScreen,
            QVariantMap{{"screenName", 1}, {"screenIndex", 0}, {"id", 5}});
    }
    // The common road to Sharing for the target `choose` picks (from
    // NotShared), the room's list holding the share `id`; `whileCounting`
    // runs while the count-down is shown.
    void shareTarget(const std::function<void()>& choose, const char* id = "s1",
                     const std::function<void()>& whileCounting = {}) {
        modules().script(kCreate, reply(0, std::string("{\"id\":\"") + id + "\"}"));
        ASSERT_NO_FATAL_FAILURE(choose());
        ASSERT_EQ(lastState(), "ReadyShare");
        EXPECT_EQ(shown<sorvel::inroom::ui::TCountDownWindow>(), 1);
        ASSERT_TRUE(waitForCalls(kCreate, ++creates));
        ASSERT_TRUE(settle());
        notify(kListNotify, listChange(id, 1));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.queryShareModel(id) != nullptr; }));
        if (whileCounting) {
            ASSERT_NO_FATAL_FAILURE(whileCounting());
        }
        emit views()->countDownFinish();
        ASSERT_EQ(lastState(), "Sharing");
    }
    void shareScreen(const char* id = "s1") {
        shareTarget([this] { chooseScreen(); }, id);
    }
    // The region `area` chosen on the overlay as the user does: the
    // selection placed, then the mouse released over it.
    void selectRegion(const QRect& area) {
        QPointer<KivoScreenshotView> overlay = views()->regionOverlay();
        ASSERT_TRUE(overlay);
        KivoScreenshotSelector* selector = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            selector = overlay ? overlay->selectorWidget() : nullptr;
            return selector != nullptr && exposed(overlay.data()) && selector->isVisible();
        }, 60000));
        const QPoint origin = overlay->mapToGlobal(QPoint(0, 0));
        selector->handMove(area.translated(-origin).adjusted(-1, -1, 1, 1));
        QMouseEvent release(QEvent::MouseButtonRelease, selector->rect().center(),
                            selector->mapToGlobal(selector->rect().center()), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(selector, &release);
    }
    void closeInTheRoom(const char* id) { notify(kListNotify, listChange(id, 2)); }
    // The picker's choice of a window.
    void chooseWindow(quint64 handle, const char* title) {
        emit views()->thumbnailSelectFinished(
            RoomService::kScreenSharingTypeWindow,
            QVariantMap{{"handle", handle}, {"window_title", title}, {"id", 9}});
    }
    // The shown border's place, or an empty rectangle.
    static QRect border() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<KivoScreenshotBorderView*>(widget) != nullptr && widget->isVisible())
                return widget->geometry();
        return {};
    }
    void postToOwner(int type, TInRoomEvent::ParamKey key, const QVariant& value) {
        world.postRoomEvent(owner.get(), type, 0, key, value);
    }

    EnglishWordings english;
    InRoomFixture world;
    MachineNeighbours neighbours;
    sorvel::services::TShareService shares;
    MediaStreamService streams;
    std::unique_ptr<sorvel::services::TScreenCaptureService> capture;
    sorvel::global::mgr::TDialogUIMgr dialogs;
    ShownDialog dialog{dialogs};
    RoomDialogsDouble leave;
    NotifyingShareAuthorityMgr rights;
    QWidget window;
    TooltipRecorder tooltips;
    TMemberModelSharedPointer self;
    std::unique_ptr<sorvel::inroom::mgr::TShareScreenMgr> owner;
    QStringList states;
    QStringList tipDialogs;
    QList<bool> visibility;
    int stops = 0;
    size_t creates = 0;
    // False before SetUp: the capture reads the test's X display.
    bool onGeneratedScreen = true;
};

}  // namespace sorvel_test
