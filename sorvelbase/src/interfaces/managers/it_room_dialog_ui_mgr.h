// The dialogs that confirm leaving or ending the room, an in-meeting manager
// ("Sorvel.ITRoomDialogUIMgr"). Signal of the implementation, reached by
// signature: closeMainWindowRequest(), asking to close the room windows.
// Main thread.
#pragma once

#include <functional>

#include <QObject>

#include "interfaces/managers/it_dialog_ui_mgr.h"

class ITRoomDialogUIMgr {
  public:
    enum ButtonType : int { kButtonCancel = 0, kButtonLeave = 1, kButtonEnd = 2 };

    virtual ~ITRoomDialogUIMgr() = default;
    virtual void showLeaveRoomDialog(
        ITDialogUIMgr::WindowName window,
        const std::function<void(ITRoomDialogUIMgr::ButtonType)>& callback) = 0;
};

Q_DECLARE_INTERFACE(ITRoomDialogUIMgr, "Sorvel.ITRoomDialogUIMgr")
