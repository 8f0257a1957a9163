// TRoomDialogUIMgr: the leave dialog (leave, or end for a user who may end
// the room), carried out through the room entrance, and the confirmation of
// removing a member, both through the global dialog manager. Leaving closes
// the room windows at once; ending only once the end succeeded, and a
// failed end is reported with an error tooltip. Main thread.
#pragma once

#include <QObject>

#include "interfaces/managers/it_room_dialog_ui_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TRoomDialogUIMgr : public QObject, public ITRoomDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomDialogUIMgr)

  public:
    static const QString kLeaveRoomDialogName;

    Q_INVOKABLE explicit TRoomDialogUIMgr(QObject* parent = nullptr);
    ~TRoomDialogUIMgr() override;

    void showLeaveRoomDialog(
        ITDialogUIMgr::WindowName window,
        const std::function<void(ITRoomDialogUIMgr::ButtonType)>& callback) override;
    void showKickOutUserDialog(ITDialogUIMgr::WindowName window,
                               QString text,
                               bool option,
                               const std::function<void(bool, bool)>& callback) override;
    void closeLeaveRoomDialog() override;
    bool isLeaveDialogOpen() const { return m_leaveDialogOpen; }

  signals:
    void closeMainWindowRequest();

  public slots:
    void onRoomEnd(int code);

  private:
    void onLeaveAnswer(int buttonId,
                       const std::function<void(ITRoomDialogUIMgr::ButtonType)>& callback);

    TInRoomEventCapture* m_capture = nullptr;
    bool m_leaveDialogOpen = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
