// Stand-in for the room dialog manager ("Sorvel.ITRoomDialogUIMgr",
// in-meeting context): notes the windows the leave dialog was asked over and
// how often it was closed, and keeps the leave dialog's last callback for
// the test to answer; shows nothing and calls no callback itself.
#pragma once

#include <functional>

#include <QList>
#include <QObject>

#include "interfaces/managers/it_room_dialog_ui_mgr.h"

namespace sorvel_test {

class RoomDialogsDouble : public QObject, public ITRoomDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomDialogUIMgr)

  public:
    void showLeaveRoomDialog(ITDialogUIMgr::WindowName window,
                             const std::function<void(ITRoomDialogUIMgr::ButtonType)>& answer) override {
        windows << int(window);
        callback = answer;
    }
    void showKickOutUserDialog(ITDialogUIMgr::WindowName,
                               QString,
                               bool,
                               const std::function<void(bool, bool)>&) override {}
    void closeLeaveRoomDialog() override { ++closes; }

    QList<int> windows;
    int closes = 0;
    std::function<void(ITRoomDialogUIMgr::ButtonType)> callback;
};

}  // namespace sorvel_test
