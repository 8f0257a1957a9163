// The local user's camera and microphone inside a room (in-meeting context,
// "Sorvel.ITSelfAVMgr"). Signal, reached by signature through the context:
//   avStatusInited(): the room's initial camera and microphone state is set.
// Each operation answers true when the request went out or nothing had to
// change; false tells the caller to undo what it showed. Main thread.
#pragma once

#include <QObject>

class ITSelfAVMgr {
  public:
    virtual ~ITSelfAVMgr() = default;

    virtual bool openCamera() = 0;
    virtual bool closeCamera() = 0;
    virtual bool enableCamera(bool on) = 0;
    virtual bool openMicrophone() = 0;
    virtual bool closeMicrophone() = 0;
    virtual bool enableMicrophone(bool on) = 0;
};

Q_DECLARE_INTERFACE(ITSelfAVMgr, "Sorvel.ITSelfAVMgr")
