// The one registry of the older room controllers of the process, owned by
// the room service. It receives the room-entrance events and runs every
// registered controller through the hooks in three passes (will on all, then
// do on all, then did on all), and finds controllers by type, creating them
// on demand. It is the Qt parent of the registered controllers and deletes
// them last; a controller deleted by someone else is dropped without hooks.
// Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "interfaces/gateway/room_kick_out_notify.h"
#include "old_controllers/room_controller/kivo_room_controller.h"

class KivoRoomControllerManager : public QObject {
    Q_OBJECT
  public:
    explicit KivoRoomControllerManager(QObject* parent = nullptr);
    ~KivoRoomControllerManager() override;

    // Makes the room service create a registry when it initialises (done at
    // start-up; tests that replaced the factory call it again).
    static void installFactory();
    // The registry of the core service's room service, or null.
    static KivoRoomControllerManager* current();

    // False for null and for a listed controller.
    bool addController(KivoRoomController* controller);
    // Runs its uninit steps and forgets it; neither deletes nor re-parents it.
    void removeController(KivoRoomController* controller);
    QList<KivoRoomController*> controllers() const { return m_controllers; }

    // The first listed T; with `create` a new one (registered) when none.
    template <typename T>
    T* query(bool create) {
        for (KivoRoomController* controller : m_controllers) {
            if (T* found = dynamic_cast<T*>(controller))
                return found;
        }
        if (!create)
            return nullptr;
        T* made = new T(nullptr);
        addController(made);
        return made;
    }

  signals:
    void neededRegisterVideoParams();
    void prepareProcessing(int percent);
    void preLoad(int reason, int errorCode);
    void postLoad(int reason, int errorCode);
    void preUnload(int reason, int errorCode);
    void postUnload(int reason, int errorCode);

  public slots:
    void onRoomLoginResult(int errorCode);
    void onRoomDisconnect(int errorCode, bool temporaryBroken);
    void onRoomLoginSucceed();
    void onRoomLoginFailed(int errorCode);
    void onRoomWillLogout();
    void onRoomNetworkBroken(int errorCode);
    void onRoomReconnect(int errorCode);
    void onWaitingChanged(bool isWait);
    void onRoomDisconnect(int errorCode);
    void onRoomKickout(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message);
    void onRoomConferenceEnd(const QString& info);
    void onPreferenceUpdated(bool success);

  private:
    void loadPass(int reason, int code);
    void unloadPass(int reason, int code);
    void onControllerDestroyed(QObject* object);
    template <typename Step>
    void forEach(Step step);

    QList<KivoRoomController*> m_controllers;
    bool m_destroying = false;
};
