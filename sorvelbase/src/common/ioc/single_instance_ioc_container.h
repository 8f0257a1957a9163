// An IoC container that keeps one object per class name, so that interface
// IDs served by one class share one object. It holds guarded pointers: a
// deleted object is made again on the next request. Main thread.
#pragma once

#include <QHash>
#include <QPointer>

#include "common/ioc/ioc_container.h"

class TSingleInstanceIocContainer : public TIocContainer {
  public:
    using TIocContainer::TIocContainer;
    ~TSingleInstanceIocContainer() override;

    // The live object of the catalogued class (the parent is then ignored),
    // else a new one.
    QObject* getBean(const QString& id, QObject* parent) override;
    // Empties catalogue and instance table; the objects stay alive.
    void clear() override;
    // Drops the instance table, keeping the catalogue: the next request makes
    // a new object even while an old one (already scheduled for deletion)
    // still lives.
    void forgetInstances();

  private:
    QHash<QString, QPointer<QObject>> m_instances;
};
