// What the screen-share picker reaches in a room: the room's services with
// the screen-capture service over the capture library, and a main-window
// manager whose windows are the application's own (`ownWindows`), known for
// as long as the object lives.
#pragma once

#include "common/context/context_engine.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "support/in_room_fixture.h"
#include "support/service_doubles.h"

namespace sorvel_test {

struct SharePickerWorld {
    explicit SharePickerWorld(const QVector<qint64>& ownWindows = {}) {
        KivoCoreService::instance()->initRoomService();
        world.addService("Sorvel.ITScreenCaptureService", &capture);
        world.finishServices();
        InRoomFixture::postRoomEvent(&capture, TInRoomEvent::kEnterRoomResult);
        mainWindows.winIds = ownWindows;
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITMainWindowUIMgr", &mainWindows);
    }
    ~SharePickerWorld() {
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->removeInterface("Sorvel.ITMainWindowUIMgr");
    }
    SharePickerWorld(const SharePickerWorld&) = delete;
    SharePickerWorld& operator=(const SharePickerWorld&) = delete;

    InRoomFixture world;
    sorvel::services::TScreenCaptureService capture;
    FakeMainWindowUIMgr mainWindows;
};

}  // namespace sorvel_test
