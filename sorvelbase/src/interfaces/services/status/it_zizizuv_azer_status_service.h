// The meeting room's camera and microphone rules and room lock (services
// context, "Sorvel.ITZizizuvAzerStatusService"). Signals, reached by
// signature through the context:
//   micrphoneStatusChanged(bool isOpened, bool isChangedByRemote, QString operatorID,
//                          bool updateAttribute),
//   micrphoneAllowedStatusChanged(bool isAllowed, bool isChangedByRemote),
//   cameraAllowedStatusChanged(bool isAllowed, bool isChangedByRemote),
//   cameraStatusChanged(bool isOpened, bool isChangedByRemote, QString operatorID,
//                       bool updateAttribute),
//   roomLockStatusChanged(bool isLocked, bool isChangedByRemote).
// updateAttribute is true for a room-wide switch by the server: every
// member's flag follows it. Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/services/service_callbacks.h"

class ITZizizuvAzerStatusService {
  public:
    // Room-wide switches: the stored state follows the server's notification,
    // not the reply.
    virtual void updateMic(bool isOpened,
                           bool allowEnable,
                           const QPointer<QObject>& caller,
                           const SuccessCallBack& ok,
                           const FailCallBack& fail) = 0;
    virtual void updateTurnOnMicrophone(bool isAllow,
                                        const QPointer<QObject>& caller,
                                        const SuccessCallBack& ok,
                                        const FailCallBack& fail) = 0;
    virtual void updateCamera(bool isOpened,
                              bool allowEnable,
                              const QPointer<QObject>& caller,
                              const SuccessCallBack& ok,
                              const FailCallBack& fail) = 0;
    virtual void updateTurnOnCamera(bool isAllow,
                                    const QPointer<QObject>& caller,
                                    const SuccessCallBack& ok,
                                    const FailCallBack& fail) = 0;

    virtual bool isLocked() const = 0;
    virtual bool isCloseAllCamera() const = 0;
    virtual bool isAllowControlCamera() const = 0;
    virtual bool isCloseAllMicrphone() const = 0;
    virtual bool isAllowControlMicrophone() const = 0;

  protected:
    ~ITZizizuvAzerStatusService() = default;
};

Q_DECLARE_INTERFACE(ITZizizuvAzerStatusService, "Sorvel.ITZizizuvAzerStatusService")
