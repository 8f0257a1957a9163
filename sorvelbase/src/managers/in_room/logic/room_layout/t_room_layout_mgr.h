// TRoomLayoutMgr: the layout mode this client shows. The user's pick holds
// until the room synchronises a layout; then the room's layout is shown,
// mapped for a second screen ({1,3,5} show as 1, {2,4} as 2) and, on later
// recomputes, kept only while it fits the room mode (a share layout in share
// mode, a video layout in video mode). A user allowed to synchronise (right
// 17) pushes the layout and the local speaker to the room through the room
// layout service; a push is never made while the own screen is shared or
// the windows span two screens. Connects on a successful enter (4002 with
// result 0); the leave event resets the layouts. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "common/models/member_types.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/status/layout_mode_info.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TRoomLayoutMgr : public QObject, public ITRoomLayoutMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomLayoutMgr)

  public:
    Q_INVOKABLE explicit TRoomLayoutMgr(QObject* parent = nullptr);
    ~TRoomLayoutMgr() override;

    KivoGateway::Room::LayoutMode currentLayoutMode() const override;
    void setMultiScreenMode(bool multiScreen) override;
    void setLayoutModeByUser(const KivoGateway::Room::LayoutMode& mode) override;
    void setSyncingStateToRemote(bool syncing) override;
    void setSeeHimOnlyId(const QString& id) override;
    QString seeHimOnlyId() const override { return m_seeHimOnlyId; }
    void setLocalSpeakerId(const QString& id) override;
    QString localSpeakerId() const override { return m_localSpeakerId; }

    // The mode shown for `mode` on two screens; 0 for a mode without one.
    static int multiScreenLayout(int mode);

  signals:
    void layoutModeChanged(const KivoGateway::Room::LayoutMode& mode);
    void remoteSyncingStateChanged(bool syncing);
    void seeHimOnlyUserIdChanged(const QString& userId);
    void localSpeakerIdChanged(const QString& speakerId);

  public slots:
    void onSyncingLayoutStateChangedByRemote(const LayoutModeInfo& layoutMode,
                                             bool isChangedByRemote);
    void onRoomModeChanged(ITRoomStatusService::RoomMode roomMode, bool isChangeByRemote);
    void onCurrentUserRoleChanged(TMemberModelSharedPointer user, TMemberRole role);
    void onScreenSharingStateChanged(bool isScreenSharing, bool isSelfScreenSharing);
    void onSyncLocalSpeakerToRemote(const QString& id);

  private:
    void enter();
    void leave();
    void initLayout();
    void applySyncedLayout(const LayoutModeInfo& info);
    void updateCurrentLayoutModeByStateChanged();
    void emitLayout(int mode);
    int shownOnThisScreen(int mode) const;
    bool syncLayoutStateToRemote(const std::function<void(int)>& callback);

    TInRoomEventCapture* m_capture;
    bool m_ownScreenSharing = false;
    bool m_shareMode = false;
    bool m_multiScreen = false;
    qint64 m_lastChanger = 0;
    bool m_remoteSyncing = false;
    bool m_ownSyncing = false;
    QString m_localSpeakerId;
    QString m_seeHimOnlyId;
    int m_current = 0;
    int m_remote = 0;
    int m_lastVideo = KivoGateway::Room::kLayoutGallery;
    int m_lastShare = KivoGateway::Room::kLayoutSideBySide;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
