// The local user's screen share and the view of another member's one
// (in-meeting context, interface ID "Sorvel.ITShareScreenMgr"). Signals of
// the implementation, reached by signature:
//   playParamChanged(): the screen share's video configuration changed;
//   stopScreenShare(): the local screen share ended;
//   mainWindowVisibleRequest(bool visible): hide the room windows while the
//     screen is shared, show them again afterwards.
// Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "common/models/share_model.h"
#include "engine/kivo_strata_define.h"

class KivoVideoSourceModel;

class ITShareScreenMgr {
  public:
    virtual ~ITShareScreenMgr() = default;

    // Starts sharing the local screen, unless the user may not share, a
    // screen share is current or the user's media share must end first (the
    // user is asked).
    virtual void startScreenShare() = 0;
    // Asks the user whether to end `share`; false (and no dialog) when no
    // screen share is current or the user may not share.
    virtual bool closeSharingModel(TShareModelSharedPointer share) = 0;
    // A screen share, anyone's, is the current share.
    virtual bool isSharingScreen() const = 0;
    // The current share is the user's own screen share.
    virtual bool isCurrentMemberSharingScreen() const = 0;
    // Null when none.
    virtual TShareModelSharedPointer getShareModel() const = 0;
    // Takes over the room's current screen share (null: none); true only for
    // a null share.
    virtual bool update(TShareModelSharedPointer share) = 0;
    // The source that shows another member's screen share; may be null.
    virtual QSharedPointer<KivoVideoSourceModel> videoSource() = 0;
    // The share's current video configuration; the engine's preset 2 when
    // no local screen share exists.
    virtual KIVO::STRATA::KivoVideoConfig getPlayParam() const = 0;
};

Q_DECLARE_INTERFACE(ITShareScreenMgr, "Sorvel.ITShareScreenMgr")
