/*
 * Keeps the list of live room controllers and passes the room's events on to them. A login,
 * disconnect, kick-out or leave becomes a pass of three steps, framed by a pre and a post signal,
 * and each step reaches the controllers before the next step starts. KivoRoomService gets a
 * factory for this registry at application start. The registry is the controllers' Qt parent and
 * deletes those still listed when it goes. Hooks may remove controllers during a pass.
 */
#include "old_controllers/room_controller/kivo_room_controller_manager.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "core_service/kivo_room_service.h"
#include "entry/installed_neighbours.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "old_controllers/room_controller/kivo_room_controller_p.h"

namespace {

KivoRoomService* roomService() {
    return KivoCoreService::instance()->roomService();
}

void installAtStartup() {
    KivoRoomControllerManager::installFactory();
}

}  // namespace

// Qt calls this when the QCoreApplication is constructed, so no start-up code has to install the
// factory itself.
Q_COREAPP_STARTUP_FUNCTION(installAtStartup)

void KivoRoomControllerManager::installFactory() {
    KivoRoomService::setControllerManagerFactory([](QObject* parent) -> QObject* {
        auto* registry = new KivoRoomControllerManager(parent);
        const KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
        // Queued, so controllers hear of an update from the event loop, after the emitting code
        // has returned. Without a preference object the registry is still made, but gets no
        // updates.
        if (app != nullptr && app->preference() != nullptr)
            connect(app->preference(), &KivoPreference::updated, registry,
                    &KivoRoomControllerManager::onPreferenceUpdated, Qt::QueuedConnection);
        return registry;
    });
}

// Runs one step over a copy of the list, as hooks may change the list itself. A controller added
// by a hook waits for the next call.
template <typename Step>
void KivoRoomControllerManager::forEach(Step step) {
    // A hook may delete a controller: each is checked before its turn.
    const QList<KivoRoomController*> snapshot = m_controllers;
    for (KivoRoomController* controller : snapshot) {
        // Compares pointers only, so a controller deleted meanwhile is never dereferenced.
        if (m_controllers.contains(controller))
            step(controller);
    }
}

KivoRoomControllerManager::KivoRoomControllerManager(QObject* parent) : QObject(parent) {}

KivoRoomControllerManager::~KivoRoomControllerManager() {
    // From here on onControllerDestroyed leaves the list alone; the last loop empties it.
    m_destroying = true;
    // Steps 1 and 2 finish for the whole list before the first controller is deleted, so hooks in
    // them can still reach the others.
    for (KivoRoomController* controller : m_controllers)
        controller->d_func()->uninitialize(1);
    for (KivoRoomController* controller : m_controllers)
        controller->d_func()->uninitialize(2);
    while (!m_controllers.isEmpty()) {
        KivoRoomController* controller = m_controllers.takeFirst();
        // The hook needs the complete derived object, so it runs before the delete. Left to Qt's
        // child clean-up, the controller would go without it.
        controller->d_func()->uninitialize(3);
        disconnect(controller, nullptr, this, nullptr);
        delete controller;
    }
}

KivoRoomControllerManager* KivoRoomControllerManager::current() {
    const KivoRoomService* service = roomService();
    // Null without a room service or when its manager is of another type; a controller made then
    // stays unregistered.
    return service == nullptr
               ? nullptr
               : qobject_cast<KivoRoomControllerManager*>(service->controllerManager());
}

bool KivoRoomControllerManager::addController(KivoRoomController* controller) {
    if (controller == nullptr || m_controllers.contains(controller))
        return false;
    HALLA_INFO << "controler:" << static_cast<const void*>(controller);
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    // A controller added after the login has missed that pass. The request lets it catch up when
    // its window is built.
    if (roomService() != nullptr && entrance != nullptr && entrance->isAttend()) {
        HALLA_INFO << "already login, can load";
        controller->d_func()->requestLoad(RoomService::kLoadReasonRoomLogin);
    }
    // The check always agrees, so a replayed login is followed at once by the room-prepared load.
    controller->d_func()->setCheckIfPreparedFunc([] { return true; });
    m_controllers.append(controller);
    controller->setParent(this);
    // Keeps the list free of dead pointers when a controller is deleted from elsewhere.
    connect(controller, &QObject::destroyed, this,
            &KivoRoomControllerManager::onControllerDestroyed);
    return true;
}

void KivoRoomControllerManager::removeController(KivoRoomController* controller) {
    if (controller == nullptr || m_controllers.isEmpty())
        return;
    HALLA_INFO << "controler:" << static_cast<const void*>(controller);
    if (!m_controllers.contains(controller))
        return;
    // All three steps run in a row for this controller alone. It is not deleted and remains a
    // child of the registry, so it goes with the registry at the latest.
    for (int step = 1; step <= 3; ++step)
        controller->d_func()->uninitialize(step);
    m_controllers.removeAll(controller);
    disconnect(controller, nullptr, this, nullptr);
}

// The object is only a QObject by now: no hook may run.
void KivoRoomControllerManager::onControllerDestroyed(QObject* object) {
    if (m_destroying)
        return;
    // The pointer is only compared, never followed, so the cast is harmless on a half-destroyed
    // object.
    m_controllers.removeAll(static_cast<KivoRoomController*>(object));
}

void KivoRoomControllerManager::loadPass(int reason, int code) {
    // The step is the outer loop: controllers A and B run as A1 B1 A2 B2 A3 B3. In viewDidLoad, a
    // controller can count on the loadView turn of the others being over.
    for (int step = 1; step <= 3; ++step)
        forEach([=](KivoRoomController* controller) {
            controller->d_func()->load(reason, code, step);
        });
}

void KivoRoomControllerManager::unloadPass(int reason, int code) {
    for (int step = 1; step <= 3; ++step)
        forEach([=](KivoRoomController* controller) {
            controller->d_func()->unload(reason, code, step);
        });
}

void KivoRoomControllerManager::onRoomLoginResult(int errorCode) {
    if (errorCode == 0)
        onRoomLoginSucceed();
    else
        onRoomLoginFailed(errorCode);
}

void KivoRoomControllerManager::onRoomDisconnect(int errorCode, bool temporaryBroken) {
    // A temporary break keeps the views loaded and only informs them; a final one unloads them.
    if (temporaryBroken)
        onRoomNetworkBroken(errorCode);
    else
        onRoomDisconnect(errorCode);
}

void KivoRoomControllerManager::onRoomLoginSucceed() {
    if (roomService() == nullptr)
        return;
    HALLA_INFO << "load for enter";
    emit preLoad(RoomService::kLoadReasonRoomLogin, 0);
    loadPass(RoomService::kLoadReasonRoomLogin, 0);
    emit postLoad(RoomService::kLoadReasonRoomLogin, 0);
    // Counted after the pass. Counting before it would make the very first login look like a
    // repeated one.
    forEach([&](KivoRoomController* controller) { controller->d_func()->addEnterCount(); });
    emit neededRegisterVideoParams();
}

void KivoRoomControllerManager::onRoomLoginFailed(int errorCode) {
    HALLA_CRITICAL.nospace() << "error code: " << errorCode << ", load for enter failed";
    emit preLoad(RoomService::kLoadReasonRoomLogin, errorCode);
    // The hooks get the error code, but the login is neither noted for replay nor marked as
    // loaded.
    loadPass(RoomService::kLoadReasonRoomLogin, errorCode);
    emit postLoad(RoomService::kLoadReasonRoomLogin, errorCode);
}

void KivoRoomControllerManager::onRoomWillLogout() {
    HALLA_INFO << "ENTRY";
    emit preUnload(RoomService::kUnloadReasonLeaving, 0);
    // Leaving is no error, so the hooks get code 0 and tell it apart by the reason.
    unloadPass(RoomService::kUnloadReasonLeaving, 0);
    emit postUnload(RoomService::kUnloadReasonLeaving, 0);
}

void KivoRoomControllerManager::onRoomNetworkBroken(int errorCode) {
    forEach([&](KivoRoomController* controller) {
        controller->d_func()->roomNetworkStateChanged(true, errorCode);
    });
    // Called once per break, after the controllers have been told.
    installed_neighbours::current()->closeSettingsView();
}

void KivoRoomControllerManager::onRoomReconnect(int errorCode) {
    HALLA_INFO << "ENTRY";
    forEach([&](KivoRoomController* controller) {
        controller->d_func()->roomNetworkStateChanged(false, errorCode);
    });
}

void KivoRoomControllerManager::onWaitingChanged(bool isWait) {
    HALLA_INFO << "ENTRY";
    forEach([&](KivoRoomController* controller) { controller->onWaitingChanged(isWait); });
}

void KivoRoomControllerManager::onRoomDisconnect(int errorCode) {
    emit preUnload(RoomService::kUnloadReasonDisconnected, errorCode);
    unloadPass(RoomService::kUnloadReasonDisconnected, errorCode);
    emit postUnload(RoomService::kUnloadReasonDisconnected, errorCode);
}

void KivoRoomControllerManager::onRoomKickout(KivoGateway::RoomKickOutNotify::KickOutReason reason,
                                              QString) {
    // The reason's number serves as the code, so a kick-out with reason 301 reaches the hooks as
    // 301.
    const int code = static_cast<int>(reason);
    emit preUnload(RoomService::kUnloadReasonKickedOut, code);
    // If onRoomWillLogout follows, its pass finds the login already unloaded and calls no unload
    // hook, though the pre and post signals go out again.
    unloadPass(RoomService::kUnloadReasonKickedOut, code);
    emit postUnload(RoomService::kUnloadReasonKickedOut, code);
}

void KivoRoomControllerManager::onRoomConferenceEnd(const QString& info) {
    forEach([&](KivoRoomController* controller) { controller->handleConferenceEnd(info); });
}

void KivoRoomControllerManager::onPreferenceUpdated(bool) {
    forEach([&](KivoRoomController* controller) { controller->handlePreferenceUpdated(); });
}
