// A meeting room's status service as the in-room managers read it: its
// rules on members opening their devices and the room-wide switches off,
// with the signals of a rule change that a test emits. Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/status/it_zizizuv_azer_status_service.h"

namespace sorvel_test {

class FakeMeetingRoomStatusService : public QObject, public ITZizizuvAzerStatusService {
    Q_OBJECT
    Q_INTERFACES(ITZizizuvAzerStatusService)

  public:
    void updateMic(bool,
                   bool,
                   const QPointer<QObject>&,
                   const SuccessCallBack&,
                   const FailCallBack&) override {}
    void updateTurnOnMicrophone(bool,
                                const QPointer<QObject>&,
                                const SuccessCallBack&,
                                const FailCallBack&) override {}
    void updateCamera(bool,
                      bool,
                      const QPointer<QObject>&,
                      const SuccessCallBack&,
                      const FailCallBack&) override {}
    void updateTurnOnCamera(bool,
                            const QPointer<QObject>&,
                            const SuccessCallBack&,
                            const FailCallBack&) override {}
    bool isLocked() const override { return false; }
    bool isCloseAllCamera() const override { return closeAllCamera; }
    bool isAllowControlCamera() const override { return allowCamera; }
    bool isCloseAllMicrphone() const override { return closeAllMicrophone; }
    bool isAllowControlMicrophone() const override { return allowMicrophone; }

    bool closeAllCamera = false;
    bool allowCamera = true;
    bool closeAllMicrophone = false;
    bool allowMicrophone = true;

  signals:
    void micrphoneAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
    void cameraAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
};

}  // namespace sorvel_test
