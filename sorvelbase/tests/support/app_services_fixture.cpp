/*
 * Surrounds a test with fake services: SetUp fills two contexts with the fixture's doubles and
 * registers them with TContextEngine under their type keys. Settings are pointed at a temporary
 * folder under a new application name. TearDown shuts down the process-wide core service before it
 * removes the contexts, and startAppService brings up one part of that core for the tests that
 * want it.
 */
#include "support/app_services_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "common/context/context_engine.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_room_service.h"

namespace sorvel_test {

void AppServicesFixture::SetUp() {
    ASSERT_TRUE(dataDir.isValid());
    static int counter = 0;
    // The counter lives as long as the process, so the first test runs as services_case_1 and the
    // next as services_case_2, and settings stored under the application name do not mix.
    QCoreApplication::setApplicationName(QStringLiteral("services_case_%1").arg(++counter));
    qApp->setProperty("UserAppDataPathPropertyName", dataDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dataDir.filePath(".settings"));
    services.addInterface("Sorvel.ITBaseService", &base);
    services.addInterface("Sorvel.ITRoomEntranceService", &entrance);
    services.addInterface("Sorvel.ITMemberListService", &members);
    services.addInterface("Sorvel.ITRoomStatusService", &status);
    services.addInterface("Sorvel.IITLargeRoomStatusService", &largeStatus);
    services.addInterface("Sorvel.ITShareService", &shares);
    services.addInterface("Sorvel.ITStreamService", &stream);
    global.addInterface("Sorvel.ITMainWindowUIMgr", &windows);
    global.addInterface("Sorvel.ITSettingsMgr", &settingsMgr);
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, &services));
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global));
}

void AppServicesFixture::TearDown() {
    KivoCoreService* core = KivoCoreService::instance();
    // The core service outlives the fixture but the doubles do not, so its parts are shut down
    // while the contexts still hold them.
    core->uninitRoomService();
    core->uninitClientReport();
    core->uninitAnalytics();
    core->uninitAppMiscService();
    core->subscribeSdkInitState({});
    KivoRoomService::setControllerManagerFactory({});
    TContextEngine::removeContext(TContextEngine::kContextTypeServices);
    TContextEngine::removeContext(TContextEngine::kContextTypeGlobal);
    qApp->setProperty("UserAppDataPathPropertyName", QVariant());
}

KivoAppMiscService* AppServicesFixture::startAppService() {
    KivoCoreService* core = KivoCoreService::instance();
    core->initAppMiscService();
    core->appMiscService()->initialize();
    return core->appMiscService();
}

}  // namespace sorvel_test
