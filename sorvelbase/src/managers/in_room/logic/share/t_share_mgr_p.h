// The share manager's private part: the receiver of every connection the
// manager makes (by interface ID and signature, so the slots keep the
// signatures the services emit). Main thread.
#pragma once

#include <QMap>
#include <QObject>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "interfaces/services/status/it_room_status_service.h"

class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareMgr;

class TShareMgrPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TShareMgrPrivate(TShareMgr* owner);

    void onEnterRoomEvent(TInRoomEvent* event);
    void onWaitingStateChangedEvent(TInRoomEvent* event);

    // Hands the share to the manager of its kind and, for the local user's
    // own share, follows it in the mixed stream.
    void dispatch(const TShareModelSharedPointer& share);
    // True when the user may still act on an answered confirmation.
    bool mayGoAhead() const;

  public slots:
    void onListItemUpdated(TShareModelSharedPointer shareModel, bool isAdded, quint64 operatorID);
    void onShareServiceInitFinished(bool success);
    void onMemberServiceInitFinished(bool successd, bool isFromReconnect);
    void onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel);
    void oCurrentMemberShareEnabledChanged(TMemberModelSharedPointer user, bool isShareEnabled);
    void onRoomModeChanged(ITRoomStatusService::RoomMode roomMode, bool isChangedByRemote);

  private:
    // Tells of `id`'s start unless its close came meanwhile.
    void tellStartedUnlessClosed(const QString& id);

    TShareMgr* q;
    // Starts heard of and not told yet: a client back from a stall of its
    // own hears a share's start and its end in separate passes, and the
    // user is never to be told of a share that already ended.
    QMap<QString, TShareModelSharedPointer> m_startsToTell;
    // The share the user was last told another member shares; a read of the
    // room's shares on the way back that finds it still current is no news.
    QString m_toldShareId;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
