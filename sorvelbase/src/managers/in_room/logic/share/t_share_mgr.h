// TShareMgr: the in-room managers' one authority on the room's current
// share. It hands each new current share to the content manager of its kind
// (whichever of them are registered), rearranges the local user's streams in
// a large room's mixed stream while the user's own share is current, switches
// the room between video and share mode (asking the user while a share is
// open), and tells the user when another member starts or ends a share (a
// start once the notices already queued are handled, and not at all when the
// share ended meanwhile). The share list and the current share stay in the
// share service, the room's mode in the room-status service: the manager
// keeps only the starts it has yet to tell.
// Created by the in-room module at each successful enter-room event and
// destroyed with the in-meeting context. Main thread.
#pragma once

#include <QObject>
#include <QScopedPointer>

#include "common/models/share_model.h"
#include "interfaces/managers/it_share_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareMgrPrivate;

class TShareMgr : public QObject, public ITShareMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareMgr)

  public:
    // The confirmation of leaving share mode, closed by this ID.
    static const char* const kSwitchToVideoModeDialogID;

    Q_INVOKABLE explicit TShareMgr(QObject* parent = nullptr);
    ~TShareMgr() override;

    void switchToShareMode() override;
    void switchToVideoMode() override;
    void closeSharingModel() override;
    TShareModelSharedPointer currentShareModel() const override;
    QVector<TShareModelSharedPointer> shareModelList() const override;

  private:
    QScopedPointer<TShareMgrPrivate> d;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
