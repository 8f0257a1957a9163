// The top module for the time before a room is entered: it owns no
// components and ignores every room event. Main thread.
#pragma once

#include <QObject>

#include "interfaces/module/it_module.h"

namespace sorvel {
namespace preroom {
namespace mgr {

class TPreRoomModule : public QObject, public ITModule {
    Q_OBJECT
  public:
    explicit TPreRoomModule(QObject* parent);
    void roomEvent(const TInRoomEvent&) override {}
};

}  // namespace mgr
}  // namespace preroom
}  // namespace sorvel
