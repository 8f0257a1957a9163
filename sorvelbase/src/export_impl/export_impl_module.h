// The export module: fills the export context (type 1) with the nine objects
// through which the public SDK facade drives the library, and posts each room
// event to them.
//
// The objects are made once, without Qt parent, and live until the module is
// destroyed (across rooms); the module then schedules them and its context for
// deletion and removes context type 1. Main thread.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include "common/context/application_context.h"
#include "common/ioc/ioc_container.h"
#include "interfaces/module/it_module.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportImplModule : public QObject, public ITModule {
    Q_OBJECT

  public:
    explicit TExportImplModule(QObject* parent = nullptr);
    ~TExportImplModule() override;

    // Posts a copy of the event to every live manager; they see it in a later
    // turn of the event loop.
    void roomEvent(const TInRoomEvent& event) override;
    // Appends unless null or already listed.
    void addMgr(QObject* mgr);

    TApplicationContext* context() const { return m_context; }
    QList<QPointer<QObject>> managers() const { return m_managers; }

    // Interface ID to class name of the nine objects; built once per process.
    static const QHash<QString, QString>& exportCatalogue();

  private:
    QList<QPointer<QObject>> m_managers;
    TIocContainer m_container;
    QPointer<TApplicationContext> m_context;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
