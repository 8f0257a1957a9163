// The room-level confirmation dialogs (in-meeting context,
// "Sorvel.ITRoomDialogUIMgr"): leaving or ending the room, and removing a
// member. Signal of the implementation, reached by signature:
// closeMainWindowRequest(). Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "interfaces/managers/it_dialog_ui_mgr.h"

class ITRoomDialogUIMgr {
  public:
    // The answer of the leave dialog.
    enum ButtonType : int { kButtonEnd = 0, kButtonLeave = 1, kButtonCancel = 2 };

    virtual ~ITRoomDialogUIMgr() = default;

    // Nothing while a leave dialog is open (the callback is then not called).
    virtual void showLeaveRoomDialog(
        ITDialogUIMgr::WindowName window,
        const std::function<void(ITRoomDialogUIMgr::ButtonType)>& callback) = 0;
    // `text` is shown as given; `option` adds the "allow on microphone"
    // choice. The callback runs for the confirm button only: (true, choice).
    virtual void showKickOutUserDialog(ITDialogUIMgr::WindowName window,
                                       QString text,
                                       bool option,
                                       const std::function<void(bool, bool)>& callback) = 0;
    virtual void closeLeaveRoomDialog() = 0;
};

Q_DECLARE_INTERFACE(ITRoomDialogUIMgr, "Sorvel.ITRoomDialogUIMgr")
