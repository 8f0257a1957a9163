/*
 * Creates service objects from catalogues of ID and class name, and passes room events on to them.
 * Each object goes through three holders: m_container creates it, m_context publishes it under its
 * ID and m_services lists it for event delivery, so adding and removing must touch all three. The
 * constructor brings in the permanent set, a successful attend the common and room-type sets. A
 * leave or kick-out queues the removal of those last two, which looks them up by m_conferenceType
 * and so must run before that field changes.
 */
#include "services/t_services_module.h"

#include <QCoreApplication>

#include "common/context/context_engine.h"
#include "common/log/log_stream.h"
#include "entry/attend_response_reader.h"
#include "entry/in_room_event.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "services/device/t_device_service.h"
#include "services/record/t_record_service.h"
#include "services/services_catalogues.h"
#include "services/stream/t_mix_stream_service.h"
#include "services/stream/t_stream_service.h"
#include "services/stream/t_stream_settings_service.h"

namespace sorvel {
namespace services {

namespace {

// The catalogues create their classes by name.
void registerServiceTypes() {
    qRegisterMetaType<TStreamService*>();
    qRegisterMetaType<TStreamSettingsService*>();
    qRegisterMetaType<TMixStreamService*>();
    qRegisterMetaType<TDeviceService*>();
    // Server recording.
    qRegisterMetaType<TRecordService*>();
}

}  // namespace

// Runs when the QCoreApplication is constructed, so the names are known to a module created after
// it.
Q_COREAPP_STARTUP_FUNCTION(registerServiceTypes)

TServicesModule::TServicesModule(QObject* parent) : QObject(parent) {
    const QHash<QString, QString>& permanent = services_catalogues::permanent();
    m_container.setHashConfig(permanent);
    m_context = new TApplicationContext(this);
    TContextEngine::addContext(TContextEngine::kContextTypeServices, m_context);
    for (auto entry = permanent.constBegin(); entry != permanent.constEnd(); ++entry) {
        // The result may be null or an object already listed under another ID; addService copes
        // with both.
        QObject* service = m_container.getBean(entry.key(), nullptr);
        m_context->addInterface(entry.key(), service);
        addService(service);
    }
    m_context->markModuleAddInterfacesFinished();
    // Queued, because the leave itself reaches the services as a posted event: a direct call would
    // remove them before they had handled it.
    connect(this, &TServicesModule::requestClearRoomServiceInstances, this,
            &TServicesModule::onClearRoomServiceInstances, Qt::QueuedConnection);
}

TServicesModule::~TServicesModule() {
    HALLA_INFO << "ENTRY";
    m_services.deleteAllLater();
    TContextEngine::removeContext(TContextEngine::kContextTypeServices, m_context.data());
    HALLA_INFO << "EXIT";
}

void TServicesModule::roomEvent(const TInRoomEvent& event) {
    switch (static_cast<int>(event.type())) {
        case TInRoomEvent::kAttendResult:
            if (event.errorCode() == 0) {
                // A leave's clean-up still queued belongs to the old room.
                onClearRoomServiceInstances();
                // Overwritten after the clean-up above, which still needs the old room's type to
                // find what to remove.
                m_conferenceType = attend_response::conferenceType(event);
                KivoGatewayManager::instance()->setConferenceType(
                    static_cast<KivoGateway::ConferenceType>(m_conferenceType));
                // Registered before the post below, so the new room services receive the attend
                // result too.
                registerRoomServiceInstances(m_conferenceType);
            }
            postEventToServices(event);
            break;
        case TInRoomEvent::kLeaveRoom:
        case TInRoomEvent::kKickedOut:
            postEventToServices(event);
            m_clearPending = true;
            emit requestClearRoomServiceInstances();
            break;
        default:
            postEventToServices(event);
            break;
    }
}

void TServicesModule::onClearRoomServiceInstances() {
    // When an attend overtakes a queued clean-up, it runs this slot directly and resets the flag.
    // The queued call then arrives, finds false and leaves the new room's services alone.
    if (!m_clearPending)
        return;
    HALLA_INFO << "ENTRY";
    m_clearPending = false;
    unregisterRoomServiceInstances(m_conferenceType);
}

void TServicesModule::registerRoomServiceInstances(int conferenceType) {
    HALLA_INFO << "type:" << conferenceType;
    for (const auto* catalogue :
         {&services_catalogues::common(), &services_catalogues::ofRoomType(conferenceType)}) {
        for (auto entry = catalogue->constBegin(); entry != catalogue->constEnd(); ++entry)
            insertInterface(entry.key(), entry.value());
    }
    m_context->markModuleAddInterfacesFinished();
}

void TServicesModule::unregisterRoomServiceInstances(int conferenceType) {
    HALLA_INFO << "type:" << conferenceType;
    for (const auto* catalogue :
         {&services_catalogues::common(), &services_catalogues::ofRoomType(conferenceType)}) {
        for (auto entry = catalogue->constBegin(); entry != catalogue->constEnd(); ++entry)
            removeInterface(entry.key());
    }
    // The removed objects live until the event loop deletes them; the next
    // room must get new ones.
    m_container.forgetInstances();
}

void TServicesModule::insertInterface(const QString& id, const QString& className) {
    HALLA_INFO << "id:" << id << ", class name:" << className;
    m_container.insertInterface(id, className);
    QObject* service = m_container.getBean(id, nullptr);
    m_context->addInterface(id, service);
    addService(service);
}

void TServicesModule::removeInterface(const QString& id) {
    HALLA_INFO << "id:" << id;
    const QPointer<QObject> service = m_context->interfaceObject(id);
    // An object registered under two IDs is taken off the list with the first one; for the second,
    // remove finds nothing and no further deletion is scheduled.
    if (m_services.remove(service.data()))
        service->deleteLater();
    m_container.removeInterface(id);
    m_context->removeInterface(id);
}

void TServicesModule::addService(QObject* service) {
    if (service == nullptr) {
        HALLA_INFO << "service is not object";
        return;
    }
    if (m_services.add(service))
        HALLA_INFO << "service object name:" << service->objectName();
}

void TServicesModule::postEventToServices(const TInRoomEvent& event) {
    m_services.post(event);
}

}  // namespace services
}  // namespace sorvel
