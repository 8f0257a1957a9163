// Stand-in for the room dialog manager ("Sorvel.ITRoomDialogUIMgr",
// in-meeting context): notes the windows the leave dialog was asked over and
// how often it was closed; shows nothing and calls no callback.
#pragma once

#include <QList>
#include <QObject>

#include "interfaces/managers/it_room_dialog_ui_mgr.h"

namespace sorvel_test {

class RoomDialogsDouble : public QObject, public ITRoomDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomDialogUIMgr)

  public:
    void showLeaveRoomDialog(ITDialogUIMgr::WindowName window,
                             const std::function<void(ITRoomDialogUIMgr::ButtonType)>&) override {
        windows << int(window);
    }
    void showKickOutUserDialog(ITDialogUIMgr::WindowName,
                               QString,
                               bool,
                               const std::function<void(bool, bool)>&) override {}
    void closeLeaveRoomDialog() override { ++closes; }

    QList<int> windows;
    int closes = 0;
};

}  // namespace sorvel_test
