// The room's sharing as the in-room UI asks for it (in-meeting context,
// interface ID "Sorvel.ITShareMgr"): the current share and the open shares
// as the share service keeps them, the room's switch between video and
// share mode, and the end of the current share. Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QVector>

class TShareModel;

class ITShareMgr {
  public:
    // Asks the room for share mode; the room-status service reports it.
    virtual void switchToShareMode() = 0;
    // Asks the room for video mode, after the user's confirmation while a
    // share is open.
    virtual void switchToVideoMode() = 0;
    // Hands the current share to its content manager to close (that manager
    // asks the user first); nothing without a current share.
    virtual void closeSharingModel() = 0;
    // The share service's current share; null when nothing is shared.
    virtual QSharedPointer<TShareModel> currentShareModel() const = 0;
    // The share service's open shares, in its order.
    virtual QVector<QSharedPointer<TShareModel>> shareModelList() const = 0;

  protected:
    ~ITShareMgr() = default;
};

Q_DECLARE_INTERFACE(ITShareMgr, "Sorvel.ITShareMgr")
