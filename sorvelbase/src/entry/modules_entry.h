// Creates the five top modules and turns the room-entrance service's results,
// and the push manager's kick-out, into room events handed to the modules.
//
// The modules are made by the factories the library entry passes (global,
// services, pre-room, export, in-room, in that order), each without a Qt
// parent; the entry owns them and deletes them in the order in-room, export,
// pre-room, services, global. An empty factory leaves its module out, except
// for the library's own pre-room and export modules. Events
// reach the modules synchronously on the main thread:
//   entering order (4000, 4002, 4005, 4001 when waiting ends):
//     global, services, pre-room, export, in-room;
//   leaving order (4001 when waiting begins, 4003, 4004, 4006):
//     in-room, services, pre-room, export, global.
#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include "entry/in_room_event.h"
#include "interfaces/gateway/room_kick_out_notify.h"
#include "interfaces/module/it_module.h"

class TModulesEntry : public QObject {
    Q_OBJECT

  public:
    struct InitConfig {
        qint32 appId = 0;
        QString appName;
        QString dataPath;
        QString logPath;
        QString serverDomain;
    };

    // Each returns a new QObject that implements ITModule.
    using ModuleFactory = std::function<QObject*()>;
    struct ModuleFactories {
        ModuleFactory global;
        ModuleFactory services;
        ModuleFactory preRoom;     // empty: the library's pre-room module
        ModuleFactory exportImpl;  // empty: the library's export module
        ModuleFactory inRoom;
    };

    // `pushManager`, when given, is the object whose
    // kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString)
    // becomes room event 4006.
    TModulesEntry(const InitConfig& config,
                  const ModuleFactories& factories,
                  QObject* pushManager = nullptr);
    ~TModulesEntry() override;

    // Calls roomEvent on each module in list order; null entries are skipped.
    void putRoomEventIntoModule(const TInRoomEvent& event, const QList<ITModule*>& modules);

  public slots:
    void onAttendResult(int code, const QVariant& response);
    void onWaitingChanged(bool waiting);
    void onEnterRoomResult(int code);
    void onLeaveResult(int code);
    void onRoomEnded(int code);
    void onTemporaryReconnectResult(int code);
    void onCompletelyReconnectResult(int code, const QVariant& response);
    void onDisconnected(int code, bool temporaryBroken);
    void onKickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message);

  private:
    struct Module {
        QObject* object = nullptr;
        ITModule* module = nullptr;
    };

    static Module createModule(const ModuleFactory& factory);
    void initializeServices(const InitConfig& config);
    void connectRoomEntrance();
    QList<ITModule*> enteringOrder() const;
    QList<ITModule*> leavingOrder() const;

    Module m_global;
    Module m_services;
    Module m_preRoom;
    Module m_exportImpl;
    Module m_inRoom;
};
