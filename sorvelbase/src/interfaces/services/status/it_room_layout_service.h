// The room's synchronised layout (services context,
// "Sorvel.ITRoomLayoutService"). Signal, reached by signature through the
// context:
//   layoutModeStateChanged(const LayoutModeInfo&, bool isChangedByRemote).
// Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/services/service_callbacks.h"
#include "interfaces/services/status/layout_mode_info.h"

class ITRoomLayoutService {
  public:
    // Asks the room to take `mode`; the stored state changes once it accepted.
    virtual void updateLayoutMode(LayoutModeInfo mode,
                                  const QPointer<QObject>& caller,
                                  const SuccessCallBack& ok,
                                  const FailCallBack& fail) = 0;
    virtual const LayoutModeInfo& layoutModeState() const = 0;

  protected:
    ~ITRoomLayoutService() = default;
};

Q_DECLARE_INTERFACE(ITRoomLayoutService, "Sorvel.ITRoomLayoutService")
