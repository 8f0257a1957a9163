// Members coming into and leaving the room, as numeric user IDs (in-meeting
// context, interface ID "Sorvel.ITUsersMgr"). The implementation's signals,
// reached by signature: userOnline(long long memberID) and
// userOffline(long long memberID). Members whose ID is not a decimal number
// (screen-share companions) are not reported. Main thread.
#pragma once

#include <QObject>

class ITUsersMgr {
  protected:
    ~ITUsersMgr() = default;
};

Q_DECLARE_INTERFACE(ITUsersMgr, "Sorvel.ITUsersMgr")
