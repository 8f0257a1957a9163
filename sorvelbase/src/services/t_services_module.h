// TServicesModule: the top module of the services context (type 2). It
// creates the permanent services at construction, registers the room
// services of the room type on a successful attend (4000), and removes them
// in a queued clean-up after a leave (4003) or kick-out (4006); every room
// event is posted to every service it holds, the leave before the clean-up.
//
// Services have no Qt parent: removed ones are scheduled for deletion. An
// attend that comes while a clean-up is still queued runs that clean-up
// first, so the new room gets new services rather than the old room's
// objects. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "common/context/application_context.h"
#include "common/ioc/single_instance_ioc_container.h"
#include "entry/room_event_targets.h"
#include "interfaces/module/it_module.h"

namespace sorvel {
namespace services {

class TServicesModule : public QObject, public ITModule {
    Q_OBJECT

  public:
    explicit TServicesModule(QObject* parent = nullptr);
    ~TServicesModule() override;

    void roomEvent(const TInRoomEvent& event) override;

    void registerRoomServiceInstances(int conferenceType);
    void unregisterRoomServiceInstances(int conferenceType);
    // Catalogues the pair, then registers the class's object (new, or the
    // live one of that class) under the ID.
    void insertInterface(const QString& id, const QString& className);
    // Unregisters the ID; its object is scheduled for deletion unless that
    // happened under an earlier ID.
    void removeInterface(const QString& id);
    // Appends unless null or already listed.
    void addService(QObject* service);
    // One posted copy per live service, in list order.
    void postEventToServices(const TInRoomEvent& event);

    QList<QPointer<QObject>> services() const { return m_services.objects(); }
    TApplicationContext* context() const { return m_context; }
    int registeredConferenceType() const { return m_conferenceType; }

  signals:
    void requestClearRoomServiceInstances();

  private slots:
    void onClearRoomServiceInstances();

  private:
    TRoomEventTargets m_services;
    TSingleInstanceIocContainer m_container;
    int m_conferenceType = 0;
    bool m_clearPending = false;
    QPointer<TApplicationContext> m_context;
};

}  // namespace services
}  // namespace sorvel
