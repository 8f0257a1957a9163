// Another member's auxiliary camera shown to the room as a share of kind 5
// (in-meeting context, interface ID "Sorvel.ITAuxiliaryCameraMgr"): the
// share manager hands it the current such share, and the user may end it.
// Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "common/models/share_model.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

class ITAuxiliaryCameraMgr {
  public:
    virtual ~ITAuxiliaryCameraMgr() = default;

    // The source of the last other member's share shown; it outlives that
    // share. Null until one was shown.
    virtual QSharedPointer<KivoVideoSourceModel> videoSource() = 0;
    // Asks the user to confirm ending the share: true when the question was
    // shown, false when refused (no share shown, not a camera share, or the
    // local member may not share).
    virtual bool closeSharingModel(TShareModelSharedPointer shareModel) = 0;
    // Follows the room's current camera share; a null share stops following
    // (true), anything else answers false.
    virtual bool update(TShareModelSharedPointer shareModel) = 0;
};

Q_DECLARE_INTERFACE(ITAuxiliaryCameraMgr, "Sorvel.ITAuxiliaryCameraMgr")
