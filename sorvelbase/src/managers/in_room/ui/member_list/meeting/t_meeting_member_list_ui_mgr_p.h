// The private part of the meeting member list manager: window, panel,
// member menu, repaint timer and list handler, and every reaction to the
// panel, the services and the room lock. Request callbacks are guarded by
// this object (their caller), so none acts once the manager is gone.
// Main thread.
#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVariantMap>

#include "common/models/member_types.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/service_callbacks.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_handler.h"

class KivoMemberListWidget;
class KivoMenu;
class KivoWindow;
class QCheckBox;
class QLabel;
class QTimer;
class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TMeetingMemberListUIMgr;

class TMeetingMemberListUIMgrPrivate : public QObject {
    Q_OBJECT

  public:
    static constexpr int kWindowWidth = 380;
    static constexpr int kWindowHeight = 450;
    static constexpr int kMenuWidth = 140;

    explicit TMeetingMemberListUIMgrPrivate(TMeetingMemberListUIMgr* q);
    ~TMeetingMemberListUIMgrPrivate() override;

    void onEnterRoom(TInRoomEvent* event);
    // The share right the user had before the connection broke; a
    // reconnect tells it only when it changed meanwhile.
    void rememberShareRight();
    void onRoomReconnect();
    void initView();
    void updateView();
    // The title for the local user's role (now, or `role`).
    QString titleText() const;
    QString titleText(TMemberRole role) const;
    void setTitle(const QString& text);

    // Room-wide controls.
    void connectUI();
    void connectCloseMicrphone();
    void connectOpenMicrphone();
    void connectCloseCamera();
    void connectAllowMicrphone();
    void connectAllowCamera();
    void connectAllowChat();
    void connectRoomLock();
    // The caption from the lock manager; with `checkToo` the check state too.
    void refreshLockButton(bool checkToo);

    // Member menu.
    void addMenuControlCamera(const TMemberModelSharedPointer& member);
    void addMenuControlSpeakerMute(const TMemberModelSharedPointer& member);
    void addMenuControlWaiting(const TMemberModelSharedPointer& member);
    void addMenuControlAssistHost(const TMemberModelSharedPointer& member);
    void addMenuKickOut(const TMemberModelSharedPointer& member);
    void kickOutUser(TMemberModelSharedPointer member);
    void hideMenu() const;
    void hideHoverView() const;

    std::optional<bool> shareRightBeforeBreak;
    QPointer<KivoMemberListWidget> listWidget;
    QPointer<KivoMenu> menu;
    QPointer<KivoWindow> window;
    QTimer* repaintTimer = nullptr;
    TMeetingMemberListHandler handler;
    TMeetingMemberListUIMgr* const q_ptr;

  signals:
    void windowShowRequest(QPoint targetPos);

  public slots:
    void onWindowShowRequest(QPoint targetPos);
    void onDataChanged();
    void updateHoverView();
    void onMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                      TMemberModelSharedPointer member);
    void onMemberMeetingAttributeUpdated(ITMemberListService::MeetingMemberAttribute attribute,
                                         TMemberModelSharedPointer member);
    void onCountChanged(unsigned int count);
    void onRoleChanged(QSharedPointer<TMemberModel> member, TMemberRole role);
    void onCurrentMemberMicrophoneEnabledChanged(QSharedPointer<TMemberModel> member,
                                                 bool value,
                                                 QVariantMap extraParams);
    void onCameraStatusChanged(bool isOpened,
                               bool isChangedByRemote,
                               QString operatorID,
                               bool updateAttribute);
    void onSelfNeedEntryWaitStateNotify(QSharedPointer<TMemberModel> member, bool isWait);
    void onListViewVisibleStateChanged(bool visible);
    void onHoverViewMouseLeave();
    void onMenuRequest();
    void onRoomLockStatusReseted(bool locked);
    void onRoomLockStatusChanged(bool locked);
    void onCloseAllMicrphoneClicked();
    void onOpenAllMicrphoneClicked();
    void onCloseAllCameraClicked();

  private:
    // Sends a box's new state (ticked, caller, failure answer).
    using AllowRequest = std::function<void(bool, const QPointer<QObject>&, const FailCallBack&)>;
    // One connection per box; a refusal puts back the room's `rule`.
    void connectAllowBox(QCheckBox* box,
                         const AllowRequest& ask,
                         const std::function<bool()>& rule);
    void onMemberAttributeUpdated(const TMemberModelSharedPointer& member);
    void setLockButton(bool locked);
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
