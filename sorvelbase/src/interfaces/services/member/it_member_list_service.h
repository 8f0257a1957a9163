// The member list of the room (meeting room or large room), as far as the
// application services read it.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "common/models/member_model.h"

class ITMemberListService {
  public:
    // The local user's member; null while the list has not got it.
    virtual QSharedPointer<TMemberModel> currentMember() const = 0;

  protected:
    ~ITMemberListService() = default;
};

Q_DECLARE_INTERFACE(ITMemberListService, "Sorvel.ITMemberListService")
