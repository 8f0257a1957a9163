// The local user's screen share (in-meeting context, interface ID
// "Sorvel.ITShareScreenMgr"). Signals of the implementation, reached by
// signature:
//   playParamChanged(): the screen share's video configuration changed;
//   stopScreenShare(): the local screen share ended;
//   mainWindowVisibleRequest(bool visible): hide the room windows while the
//     screen is shared, show them again afterwards.
// Main thread.
#pragma once

#include <QObject>

#include "engine/kivo_strata_define.h"

class ITShareScreenMgr {
  public:
    virtual ~ITShareScreenMgr() = default;

    virtual bool isSharingScreen() const = 0;
    // Starts sharing the local screen.
    virtual void startScreenShare() = 0;
    // The share's current video configuration; the engine's preset 2 when
    // no local screen share exists.
    virtual KIVO::STRATA::KivoVideoConfig getPlayParam() const = 0;
};

Q_DECLARE_INTERFACE(ITShareScreenMgr, "Sorvel.ITShareScreenMgr")
