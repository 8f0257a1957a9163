// The world of the room-service integration programs: the real gateway and
// data-centre libraries led to the fake room service and the fake push
// service on loopback, a services context with the real base service, and
// the manager's init. A program derives its World with its own data folder
// and hands it to programWorld(). Only for the programs that link the
// libraries' static code (tests/gateway).
#pragma once

#include <QList>
#include <QObject>

#include <memory>
#include <string>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/tests/room_fake_support.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/tests/gateway_test_support.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/kivo_gateway_settings.h"
#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/base/t_base_service.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

struct RoomServicesWorld {
    std::unique_ptr<room_test::RoomFake> room;
    std::unique_ptr<kivo::testing::FakeService> push;
    KivoGateway::GatewayInitConfig config;
    TApplicationContext* services = nullptr;
    sorvel::services::TBaseService* base = nullptr;
    bool initSent = false;
    QList<bool> initResults;  // the base service's

    bool start(const std::string& dataFolderName) {
        room = std::make_unique<room_test::RoomFake>();
        push = std::make_unique<kivo::testing::FakeService>("push_fake");
        if (!room->running() || !push->running())
            return false;
        config = sdk_engine_test::GatewayEnvironment::ConfigFor(room->port(), dataFolderName);
        KIVO::PushSettings settings;
        settings.port = static_cast<unsigned>(push->port());
        KIVO::KivoHallaDCImpl::Instance().SetPushSettings(settings);

        services = new TApplicationContext();
        TContextEngine::addContext(TContextEngine::kContextTypeServices, services);
        base = new sorvel::services::TBaseService();
        services->addInterface("Sorvel.ITBaseService", base);
        QObject::connect(base, &sorvel::services::TBaseService::initFinished,
                         [this](bool ok) { initResults << ok; });
        initSent = KivoGatewayManager::instance()->init(config);
        return initSent &&
               kivo_testing::waitUntil([this] { return !initResults.isEmpty(); });
    }
    // Before a test: the fake forgotten, no room joined in the gateway, the
    // engine stand-in reset with `wrapperOwner` as its registered wrapper, a
    // meeting room and the default request time-out. False when the fake
    // did not reset.
    bool resetForTest(void* wrapperOwner) {
        if (!room->Reset())
            return false;
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        kivo_strata_fake_reset();
        kivo_strata_fake_register_as(wrapperOwner);
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeMeeting);
        KivoGatewayManager::instance()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
        return true;
    }
    // Logins the push fake has seen.
    int pushLogins() {
        const std::string state = push->Call("{\"cmd\":\"state\"}");
        KIVO::UTILS::KivoJsonParser json(state.c_str());
        return static_cast<int>(json["state"]["logins"].GetSize());
    }
    void stop() {
        gateway_test::RunOnMain([] { KIVO::SVGatewayImpl::Get()->roomImpl().UnInit(); });
        kivo_strata_fake_reset();
        KivoGatewayManager::instance()->uninit();
        kivo_testing::waitUntil([] { return !KIVO::KivoHallaDCImpl::Instance().IsInited(); });
        TContextEngine::removeContext(TContextEngine::kContextTypeServices);
        delete base;
        delete services;
        room.reset();
        push.reset();
    }
};

}  // namespace sorvel_test
