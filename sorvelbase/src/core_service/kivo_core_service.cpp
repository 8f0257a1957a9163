/*
 * Creates and tears down the library's services on request, behind one lazily created instance.
 * Each init does nothing when its service already exists, and each uninit deletes the service and
 * clears the pointer, so the pair can be repeated. The room service depends on the application
 * service, which is therefore created before it and destroyed after it.
 */
#include "core_service/kivo_core_service.h"

#include <mutex>

#include "common/log/preformatted_line.h"
#include "core_service/kivo_analytics.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_client_report.h"
#include "core_service/kivo_preference.h"
#include "core_service/kivo_room_service.h"

namespace {

constexpr char kTag[] = "CoreService";

}  // namespace

KivoCoreService* KivoCoreService::coreService = nullptr;

KivoCoreService* KivoCoreService::instance() {
    static std::once_flag once;
    // Concurrent first callers wait here until the one creation is done, so they all get the same
    // object.
    std::call_once(once, [] { createInstance(); });
    return coreService;
}

KivoCoreService* KivoCoreService::createInstance() {
    coreService = new KivoCoreService;
    return coreService;
}

KivoCoreService::~KivoCoreService() {
    uninitRoomService();
    uninitAppMiscService();
}

void KivoCoreService::subscribeSdkInitState(
    const std::function<void(const sorvel_base::SdkInitStatus&)>& callback) {
    // Kept as well as forwarded: a service created later, or again after an uninit, is subscribed
    // from this copy.
    m_initCallback = callback;
    if (m_appMiscService != nullptr && callback)
        m_appMiscService->subscribeSdkInitState(m_initCallback);
}

void KivoCoreService::initAppMiscService() {
    if (m_appMiscService != nullptr)
        return;
    HALLA_LINE(kTag, "entry");
    m_appMiscService = new KivoAppMiscService;
    if (m_initCallback)
        m_appMiscService->subscribeSdkInitState(m_initCallback);
}

void KivoCoreService::uninitAppMiscService() {
    if (m_appMiscService == nullptr)
        return;
    HALLA_LINE(kTag, "entry");
    delete m_appMiscService;
    m_appMiscService = nullptr;
}

void KivoCoreService::initRoomService() {
    // Must come first, since the preference is fetched below through m_appMiscService without a
    // null check.
    initAppMiscService();
    HALLA_LINE(kTag, "entry");
    if (m_roomService != nullptr)
        return;
    m_roomService = new KivoRoomService;
    HALLA_LINE(kTag, "new room service instance");
    m_roomService->initialize(0, QByteArray(), 0);
    KivoPreference* preference = m_appMiscService->preference();
    QObject* controllers = m_roomService->controllerManager();
    if (preference != nullptr && controllers != nullptr) {
        // Signal and slot are matched by name at run time, because the controllers are known here
        // only as a QObject; renaming either one still compiles but loses the connection.
        connect(preference, SIGNAL(updated(bool)), controllers, SLOT(onPreferenceUpdated(bool)),
                Qt::QueuedConnection);
    }
    // Emitted last, so directly connected listeners find the room service initialised; a repeated
    // init returns earlier and does not announce it again.
    emit roomServiceAvailableChanged(true);
}

void KivoCoreService::uninitRoomService() {
    if (m_roomService == nullptr)
        return;
    HALLA_LINE(kTag, "entry");
    // Announced while the service still exists, so directly connected listeners can let go of it
    // before it is deleted.
    emit roomServiceAvailableChanged(false);
    m_roomService->uninitialize();
    delete m_roomService;
    m_roomService = nullptr;
    HALLA_LINE(kTag, "room service uninit function finish");
}

void KivoCoreService::initClientReport() {
    HALLA_LINE(kTag, "entry");
    if (m_clientReport != nullptr)
        return;
    m_clientReport = new KivoClientReport;
    m_clientReport->initialize();
    // Operations started under this key take this name as their "operate" value.
    m_clientReport->registerReportFunction(KivoClientReport::kRoomEnterWithToken,
                                           QStringLiteral("kivo_room_enter_with_token"));
}

void KivoCoreService::uninitClientReport() {
    HALLA_LINE(kTag, "entry");
    if (m_clientReport == nullptr)
        return;
    m_clientReport->uninitialize();
    delete m_clientReport;
    m_clientReport = nullptr;
}

void KivoCoreService::initAnalytics() {
    HALLA_LINE(kTag, "entry");
    if (m_analytics != nullptr)
        return;
    m_analytics = new KivoAnalytics;
    m_analytics->initialize();
}

void KivoCoreService::uninitAnalytics() {
    HALLA_LINE(kTag, "entry");
    if (m_analytics == nullptr)
        return;
    m_analytics->uninitialize();
    delete m_analytics;
    m_analytics = nullptr;
}
