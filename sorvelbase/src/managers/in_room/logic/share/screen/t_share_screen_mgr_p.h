// The state of TShareScreenMgr and the slots its neighbours' signals reach
// by signature. Owned by the manager; no Qt parent. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSharedPointer>
#include <QString>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "engine/kivo_strata_define.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/stream/t_custom_frames.h"
#include "interfaces/services/stream/t_stream_info.h"

class QGraphicsScene;
class QScreen;
class IKivoSharingScreenManager;
class KivoVideoSourceModel;
class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareScreenMgr;

// Being a QObject of its own, it has its connections cut by Qt when it is destroyed, so no signal
// reaches it after that.
class TShareScreenMgrPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TShareScreenMgrPrivate(TShareScreenMgr* owner);
    ~TShareScreenMgrPrivate() override;

    // Null once the state machine is gone.
    IKivoSharingScreenManager* machine() const;
    bool isOwn(const TShareModelSharedPointer& share) const;
    TMemberModelSharedPointer currentMember() const;
    bool currentMemberMayShare() const;
    // The user's own media share, else null.
    TShareModelSharedPointer currentMemberSharingMediaModel() const;

    void onEnterRoomEvent(TInRoomEvent* event);
    void onLeaveRoomEvent(TInRoomEvent* event);
    void onWaitingStateChangedEvent(TInRoomEvent* event);
    void onRoomDisconnect(TInRoomEvent* event);
    void onRoomReconnect(TInRoomEvent* event);
    void onRoomKickoutEvent(TInRoomEvent* event);

    // update() calls this last, once currentShare and the playing of its stream have been settled.
    void updateStreamPublishStatus();
    // Plays (or stops) the current share's stream when it is another's.
    void playCurrent(bool play);
    QSharedPointer<KivoVideoSourceModel> querySource(const TShareModelSharedPointer& share) const;
    void showMediaSharingWarnDialog(const TShareModelSharedPointer& media);
    QScreen* currentScreenForSharing() const;

  public slots:
    // A connection made with SIGNAL and SLOT text is matched at run time: a renamed slot or
    // changed parameter type still compiles but is then never called.
    void onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool isChangedByRemote);
    void onCurrentMemberWaitStateChanged(QSharedPointer<TMemberModel> member, bool isWait);
    void oCurrentMemberShareEnabledChanged(QSharedPointer<TMemberModel> member, bool enabled);
    void onLocalVideoFrameReady(TCustomVideoFrameSharedPtr frame);
    void onStreamAdded(const TStreamInfo& info);
    void onPublishStateUpdated(QString streamID,
                               KIVO::STRATA::KivoPublishChannel channel,
                               KIVO::STRATA::KivoPublisherState state);
    void onShareModelListItemUpdated(TShareModelSharedPointer share, bool added, quint64 operatorID);
    void showSharingTipDialog(const QString& text);
    void onPlayParamChanaged();

  public:
    TShareScreenMgr* q;
    // A plain pointer does not turn null when its object dies, so go through machine() rather than
    // read this directly.
    IKivoSharingScreenManager* stateMachine = nullptr;
    // Turns null by itself when the state machine object is destroyed.
    QPointer<QObject> stateMachineObject;
    QString watermark;
    // Set by TShareScreenMgr::update() and reset when that gets a null share. Its ID decides
    // whether an update brings a new share or repeats the one already handled.
    TShareModelSharedPointer currentShare;
    bool canPublish = false;
    // Guarded, not owned: check it before use, as the scene may be deleted elsewhere.
    QPointer<QGraphicsScene> scene;
    // update() asks querySource() for it when another member's share becomes current. The result
    // may be null, so it is tested before it is started.
    QSharedPointer<KivoVideoSourceModel> source;
    QRectF viewGeometry;

  private:
    void checkIfStreamCanPublish();
    void dropStateMachine();
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
