// The room's media-file sharing logic, as the room frame uses it (in-meeting
// context, "Sorvel.ITShareMediaMgr"). Main thread.
#pragma once

#include <QObject>

class ITShareMediaMgr {
  public:
    virtual ~ITShareMediaMgr() = default;

    // Pauses the media file this client plays to the room, if any.
    virtual void pauseLocalMedia() = 0;
    // Lets the user choose a local media file and shares it.
    virtual void openLocalMedia() = 0;
};

Q_DECLARE_INTERFACE(ITShareMediaMgr, "Sorvel.ITShareMediaMgr")
