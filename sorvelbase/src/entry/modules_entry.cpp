/*
 * Builds the top modules, then wires the room entrance service and an optional push manager to
 * slots that translate each result into a TInRoomEvent. Each slot fills the event with its code
 * and parameters, picks a module order and passes both to putRoomEventIntoModule, which calls the
 * modules directly. Modules that were left out stay in the orders as null entries and are skipped
 * during delivery. The modules live as long as the entry, which deletes them itself.
 */
#include "entry/modules_entry.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "core_service/t_pre_room_module.h"
#include "export_impl/export_impl_module.h"
#include "interfaces/services/base/it_base_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"

namespace {

const QString kRoomEntranceServiceId = QStringLiteral("Sorvel.ITRoomEntranceService");

}  // namespace

// The order of steps matters: modules first, so that services they register while being
// constructed can be found by initializeServices, and signal connections last.
TModulesEntry::TModulesEntry(const InitConfig& config,
                             const ModuleFactories& factories,
                             QObject* pushManager) {
    // A connection by signature that crosses threads queues its arguments, and Qt then needs the
    // enum registered under exactly the name used in SIGNAL and SLOT.
    qRegisterMetaType<KivoGateway::RoomKickOutNotify::KickOutReason>(
        "KivoGateway::RoomKickOutNotify::KickOutReason");

    m_global = createModule(factories.global);
    m_services = createModule(factories.services);
    // The built-in module is made with a null parent, since a Qt parent would delete it a second
    // time besides the destructor.
    m_preRoom = createModule(factories.preRoom ? factories.preRoom : [] {
        return static_cast<QObject*>(new sorvel::preroom::mgr::TPreRoomModule(nullptr));
    });
    m_exportImpl = createModule(factories.exportImpl ? factories.exportImpl : [] {
        return static_cast<QObject*>(new sorvel::export_impl::mgr::TExportImplModule(nullptr));
    });
    m_inRoom = createModule(factories.inRoom);

    initializeServices(config);
    connectRoomEntrance();
    // The room entrance's own kick-out signal leads to the same slot, so either source ends in the
    // same event.
    if (pushManager != nullptr) {
        QObject::connect(
            pushManager,
            SIGNAL(kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString)), this,
            SLOT(onKickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString)));
    }
}

TModulesEntry::~TModulesEntry() {
    for (Module* module : {&m_inRoom, &m_exportImpl, &m_preRoom, &m_services, &m_global}) {
        // The entry is cleared right after its deletion, so an event arriving while the remaining
        // modules go down skips it instead of calling a dangling pointer.
        delete module->object;
        *module = Module();
    }
}

// Keeps two views of one object: `object` for deletion and `module` for events. They are either
// both set or both null, which is why the other methods test just one of them.
TModulesEntry::Module TModulesEntry::createModule(const ModuleFactory& factory) {
    Module made;
    if (!factory) {
        return made;
    }
    made.object = factory();
    made.module = dynamic_cast<ITModule*>(made.object);
    // An object of the wrong type is deleted at once and treated like an empty factory, so
    // construction goes on without that module.
    if (made.object != nullptr && made.module == nullptr) {
        HALLA_CRITICAL << "module does not implement ITModule:" << made.object;
        delete made.object;
        made.object = nullptr;
    }
    return made;
}

// A service that cannot be found is passed over. Of the configuration just the appId is handed on
// here.
void TModulesEntry::initializeServices(const InitConfig& config) {
    if (auto* base = context_helper::servicesInstance<ITBaseService>()) {
        ITBaseService::AppInitConfig appConfig;
        appConfig.appId = static_cast<unsigned>(config.appId);
        base->setAppInitConfig(appConfig);
    }
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>()) {
        entrance->setInitConfig(static_cast<long>(config.appId));
    }
}

void TModulesEntry::connectRoomEntrance() {
    struct Link {
        const char* signal;
        const char* slot;
    };
    // Signatures are matched as text at run time, so a renamed slot or changed parameter still
    // compiles but no longer connects. reAttendResult is the complete reconnect, reconnected the
    // temporary one.
    static const Link links[] = {
        {SIGNAL(attendResult(int, const QVariant&)), SLOT(onAttendResult(int, const QVariant&))},
        {SIGNAL(reAttendResult(int, const QVariant&)),
         SLOT(onCompletelyReconnectResult(int, const QVariant&))},
        {SIGNAL(waitingStateChanged(bool)), SLOT(onWaitingChanged(bool))},
        {SIGNAL(enterRoomResult(int)), SLOT(onEnterRoomResult(int))},
        {SIGNAL(leaveResult(int)), SLOT(onLeaveResult(int))},
        {SIGNAL(endResult(int)), SLOT(onRoomEnded(int))},
        {SIGNAL(disconnected(int, bool)), SLOT(onDisconnected(int, bool))},
        {SIGNAL(reconnected(int)), SLOT(onTemporaryReconnectResult(int))},
        {SIGNAL(kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString)),
         SLOT(onKickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString))},
    };
    for (const Link& link : links) {
        context_helper::tconnect(TContextEngine::kContextTypeServices, kRoomEntranceServiceId,
                                 link.signal, this, link.slot, Qt::AutoConnection);
    }
}

QList<ITModule*> TModulesEntry::enteringOrder() const {
    return {m_global.module, m_services.module, m_preRoom.module, m_exportImpl.module,
            m_inRoom.module};
}

// Not the reverse of the entering order: services comes second here, ahead of pre-room and export.
// The destructor uses yet another order.
QList<ITModule*> TModulesEntry::leavingOrder() const {
    return {m_inRoom.module, m_services.module, m_preRoom.module, m_exportImpl.module,
            m_global.module};
}

// Delivery is a plain call, so a module has finished with the event before the next one sees it,
// and `event` need not outlive this call.
void TModulesEntry::putRoomEventIntoModule(const TInRoomEvent& event,
                                           const QList<ITModule*>& modules) {
    for (ITModule* module : modules) {
        if (module != nullptr) {
            module->roomEvent(event);
        }
    }
}

void TModulesEntry::onAttendResult(int code, const QVariant& response) {
    TInRoomEvent event(TInRoomEvent::kAttendResult);
    event.setErrorCode(code);
    event.setParam(TInRoomEvent::kParamAttendResponse, response);
    putRoomEventIntoModule(event, enteringOrder());
}

// Modules receive the same kAttendResult event as after a first attend and cannot tell the two
// apart by its type.
void TModulesEntry::onCompletelyReconnectResult(int code, const QVariant& response) {
    HALLA_INFO << "errorCode:" << code << ", response:" << response;
    onAttendResult(code, response);
}

void TModulesEntry::onWaitingChanged(bool waiting) {
    HALLA_INFO << "is waiting:" << waiting;
    TInRoomEvent event(TInRoomEvent::kWaitingStateChanged);
    event.setParam(TInRoomEvent::kParamWaiting, waiting);
    // Beginning to wait takes the room down from in-room outwards; the end of waiting builds it up
    // again from global.
    putRoomEventIntoModule(event, waiting ? leavingOrder() : enteringOrder());
}

void TModulesEntry::onEnterRoomResult(int code) {
    HALLA_INFO << "errorCode:" << code;
    TInRoomEvent event(TInRoomEvent::kEnterRoomResult);
    event.setErrorCode(code);
    putRoomEventIntoModule(event, enteringOrder());
}

void TModulesEntry::onLeaveResult(int code) {
    HALLA_INFO << "errorCode:" << code;
    TInRoomEvent event(TInRoomEvent::kLeaveRoom);
    event.setErrorCode(code);
    putRoomEventIntoModule(event, leavingOrder());
}

// Shares the kLeaveRoom type with onLeaveResult; kParamRoomEnded is what tells an ended room from
// one merely left. With code 0 the five modules are addressed, with code 5, say, the export module
// alone.
void TModulesEntry::onRoomEnded(int code) {
    HALLA_INFO << "errorCode:" << code;
    TInRoomEvent event(TInRoomEvent::kLeaveRoom);
    event.setErrorCode(code);
    event.setParam(TInRoomEvent::kParamRoomEnded, true);
    // A refused end leaves the room going: only the facade hears of it,
    // nothing of the room is torn down.
    putRoomEventIntoModule(event, code == 0 ? leavingOrder()
                                            : QList<ITModule*>{m_exportImpl.module});
}

void TModulesEntry::onTemporaryReconnectResult(int code) {
    TInRoomEvent event(TInRoomEvent::kTemporaryReconnected);
    event.setErrorCode(code);
    putRoomEventIntoModule(event, enteringOrder());
}

void TModulesEntry::onDisconnected(int code, bool temporaryBroken) {
    HALLA_INFO << "errorCode:" << code << ", temporaryBroken:" << temporaryBroken;
    TInRoomEvent event(TInRoomEvent::kDisconnected);
    event.setErrorCode(code);
    // A temporary break takes the leaving order too, so a module that should keep its state has to
    // read this flag.
    event.setParam(TInRoomEvent::kParamTemporaryDisconnect, temporaryBroken);
    putRoomEventIntoModule(event, leavingOrder());
}

void TModulesEntry::onKickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason reason,
                                      QString message) {
    HALLA_INFO << "reason:" << static_cast<int>(reason) << ", message:" << message;
    TInRoomEvent event(TInRoomEvent::kKickedOut);
    // The enum travels inside a QVariant, so a receiver has to read it back as the same type.
    event.setParam(TInRoomEvent::kParamKickOutReason, QVariant::fromValue(reason));
    event.setParam(TInRoomEvent::kParamKickOutText, message);
    putRoomEventIntoModule(event, leavingOrder());
}
