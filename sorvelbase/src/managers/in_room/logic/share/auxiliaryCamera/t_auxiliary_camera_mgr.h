// TAuxiliaryCameraMgr: follows the room's auxiliary-camera shares (kind 5),
// which other clients create. The current one's creator stream is played
// and shown through one video source; every other member's camera stream
// is played only while the room is in share mode and the local member is
// not waiting.
//
// Lives in the in-meeting context from a successful enter-room event until
// the room is left; services are looked up on every call, and a missing one
// is skipped. The shown share follows `update`, its removal from the share
// list, being put into waiting and a final disconnect; the video source is
// only replaced by the next other member's share. Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "interfaces/managers/it_auxiliary_camera_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/stream/t_stream_info.h"

class TInRoomEventCapture;
class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TAuxiliaryCameraMgr : public QObject, public ITAuxiliaryCameraMgr {
    Q_OBJECT
    Q_INTERFACES(ITAuxiliaryCameraMgr)

  public:
    Q_INVOKABLE explicit TAuxiliaryCameraMgr(QObject* parent = nullptr);
    ~TAuxiliaryCameraMgr() override;

    QSharedPointer<KivoVideoSourceModel> videoSource() override { return m_videoSource; }
    bool closeSharingModel(TShareModelSharedPointer shareModel) override;
    bool update(TShareModelSharedPointer shareModel) override;

    // The share followed now; null when none.
    TShareModelSharedPointer shownShare() const { return m_shownShare; }
    bool isPlayAllowed() const { return m_playAllowed; }

  public slots:
    void onRoomModeChanged(ITRoomStatusService::RoomMode roomMode, bool isChangedByRemote);
    void onCurrentMemberWaitStateChanged(TMemberModelSharedPointer member, bool isWait);
    void onShareModelListItemUpdated(TShareModelSharedPointer shareModel,
                                     bool isAdded,
                                     quint64 operatorID);
    void onStreamAdded(const TStreamInfo& info);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void onWaitingStateChangedEvent(TInRoomEvent* event);
    void onRoomDisconnect(TInRoomEvent* event);

    void checkIfStreamCanPublish();
    void updateStreamPublishStatus();
    // Plays or stops the shown share's creator stream; never the local
    // member's own, and whatever the play-allowed flag says.
    void switchCreatorStream(bool play);
    // Binds the source to the shown share's creator stream, as it is now.
    void bindSourceToCreatorStream(const QSharedPointer<KivoVideoSourceModel>& source);
    QSharedPointer<KivoVideoSourceModel> querySource(const TShareModelSharedPointer& share);
    bool isCreatedLocally(const TShareModelSharedPointer& share) const;

    TInRoomEventCapture* m_capture;
    TShareModelSharedPointer m_shownShare;
    QSharedPointer<KivoVideoSourceModel> m_videoSource;
    bool m_playAllowed = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
