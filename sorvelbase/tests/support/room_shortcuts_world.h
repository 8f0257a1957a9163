// The settings controller of a started application service, with the
// in-room managers that the room shortcuts reach: the own camera and
// microphone, the screen share (whose signals a test emits) and a bottom
// toolbar with a member button that notes its clicks in `journal`.
#pragma once

#include <QApplication>
#include <QSharedPointer>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "support/app_services_fixture.h"
#include "support/desktop_view_doubles.h"
#include "support/recording_doubles.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

// The screen share with the signals the room windows follow.
class SignallingShareScreenMgr : public FakeShareScreenMgr {
    Q_OBJECT
  signals:
    void mainWindowVisibleRequest(bool visible);
    void stopScreenShare();
};

class RoomShortcutsWorld : public AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        services.addInterface("Sorvel.ITDeviceService", &devices);
        meeting.addInterface("Sorvel.ITSelfAVMgr", &av);
        meeting.addInterface("Sorvel.ITShareScreenMgr", &share);
        meeting.addInterface("Sorvel.ITBottomToolbarUIMgr", &bottom);
        bottom.addButton("member");
        ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meeting));
        auto self = QSharedPointer<TMemberModel>::create();
        self->setId("u7");
        members.member = self;
        controller = startAppService()->settings();
        controller->initialize();
    }
    void TearDown() override {
        controller->onRoomLogout();
        controller->uninitialize();
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        AppServicesFixture::TearDown();
        // The offscreen platform leaves a window active once hidden (no
        // window manager takes the focus away), and the toolkit makes it
        // the active window again at the next change: a window of our own
        // takes the focus and goes, so that the next test starts with none
        // active, as its own program would.
        QWidget taker;
        activate(&taker);
    }

    // Shows `window` as the application's active window.
    void activate(QWidget* window) {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(kivo_testing::waitUntil([window] { return window->isActiveWindow(); }));
    }

    FakeDeviceService devices;
    TApplicationContext meeting;
    FakeSelfAVMgr av;
    SignallingShareScreenMgr share;
    QStringList journal;
    BottomButtonsDouble bottom{journal};
    KivoSettingsController* controller = nullptr;
};

}  // namespace sorvel_test
