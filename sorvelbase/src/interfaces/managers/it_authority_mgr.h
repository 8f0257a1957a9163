// The rights of the current user, an in-meeting manager.
#pragma once

#include <QObject>

class ITAuthorityMgr {
  public:
    enum AuthorityCategory : int {
        kAuthorityEndRoomForAll = 7,
        kAuthorityUpdateMixedStream = 27,
    };

    virtual bool can(ITAuthorityMgr::AuthorityCategory category) = 0;

  protected:
    ~ITAuthorityMgr() = default;
};

Q_DECLARE_INTERFACE(ITAuthorityMgr, "Sorvel.ITAuthorityMgr")
