// The room's sharing as the in-room UI asks for it (in-meeting context,
// interface ID "Sorvel.ITShareMgr"). Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

class TShareModel;

class ITShareMgr {
  public:
    // The share service's current share; null when nothing is shared.
    virtual QSharedPointer<TShareModel> currentShareModel() const = 0;
    virtual void switchToVideoMode() = 0;
    virtual void switchToShareMode() = 0;

  protected:
    ~ITShareMgr() = default;
};

Q_DECLARE_INTERFACE(ITShareMgr, "Sorvel.ITShareMgr")
