// TInRoomModule: the top module of the in-meeting context (type 0). A
// successful enter-room event (4002) creates the in-room managers of the room
// type, each once, registers them in a new in-meeting context and announces
// it; a later one (the room lost and attended again) keeps them and is posted
// to them; a successful leave (4003) or kick-out (4006) is posted to them and then
// tears them down. Every other event but 4000 is posted to the managers.
//
// Managers have no Qt parent and are deleted by the event loop after the
// events posted before their deletion was scheduled. The in-meeting context
// is withdrawn from the context engine at once on teardown, so the next room
// can install its own while the old managers are still being deleted; the old
// context's later destruction never removes the new one. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include "common/context/application_context.h"
#include "common/ioc/single_instance_ioc_container.h"
#include "entry/room_event_targets.h"
#include "interfaces/module/it_module.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TInRoomModule : public QObject, public ITModule {
    Q_OBJECT

  public:
    explicit TInRoomModule(QObject* parent = nullptr);
    // Tears down the managers of a room still open.
    ~TInRoomModule() override;

    void roomEvent(const TInRoomEvent& event) override;

    // Creates and registers the managers of the stored room type; refused
    // (critical line) while they exist.
    void initialize();
    void unInitialize();
    // One posted copy per live manager, in creation order.
    void postModulesEvent(const TInRoomEvent& event);
    // Appends unless null or already listed.
    void addModules(QObject* object);

    bool isInitialized() const { return m_initialized; }
    int roomType() const { return m_roomType; }
    QList<QPointer<QObject>> managers() const { return m_managers.objects(); }
    TApplicationContext* context() const { return m_context; }

  private:
    TRoomEventTargets m_managers;
    bool m_initialized = false;
    int m_roomType = 0;
    TSingleInstanceIocContainer m_catalogue;
    QPointer<TApplicationContext> m_context;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
