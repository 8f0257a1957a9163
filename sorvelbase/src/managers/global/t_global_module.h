// TGlobalModule: the top module of the global context (type 3). It creates
// the five global managers once, registers them in its context and posts a
// copy of every room event to each of them; they live as long as the module.
//
// Managers have no Qt parent; on destruction they and the context are
// scheduled for deletion and context 3 is withdrawn at once. Main thread.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "common/context/application_context.h"
#include "common/ioc/single_instance_ioc_container.h"
#include "entry/room_event_targets.h"
#include "interfaces/module/it_module.h"

namespace sorvel {
namespace global {
namespace mgr {

class TGlobalModule : public QObject, public ITModule {
    Q_OBJECT

  public:
    explicit TGlobalModule(QObject* parent = nullptr);
    ~TGlobalModule() override;

    void roomEvent(const TInRoomEvent& event) override;
    // One posted copy per live manager, whatever the event's type.
    void postModulesEvent(const TInRoomEvent& event);
    // Appends unless null or already listed.
    void addMgr(QObject* mgr);

    QList<QPointer<QObject>> managers() const { return m_managers.objects(); }
    TApplicationContext* context() const { return m_context; }

    // Interface ID to class name of the five managers.
    static QHash<QString, QString> catalogue();

  private:
    TRoomEventTargets m_managers;
    TSingleInstanceIocContainer m_catalogue;
    QPointer<TApplicationContext> m_context;
};

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
