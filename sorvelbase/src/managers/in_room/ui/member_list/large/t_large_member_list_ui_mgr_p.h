// Private part of TLargeMemberListUIMgr: the window, its panel, the member
// menu and the handler. Main thread.
#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include "common/models/member_model.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_handler.h"

class KivoLargeMemberListWidget;
class KivoMenu;
class KivoWindow;
class QTimer;

namespace sorvel {
namespace inroom {
namespace mgr {

class TLargeMemberListUIMgr;

class TLargeMemberListUIMgrPrivate : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMenuWidth = 116;

    explicit TLargeMemberListUIMgrPrivate(TLargeMemberListUIMgr* manager);
    // Stops the repaint timer and deletes the window later.
    ~TLargeMemberListUIMgrPrivate() override;

    void buildView();
    void connectChatControl();
    void updateViewTitle();
    void updateView();
    void hideMenu();
    // Takes the list's local user (the list usually loads after the room is
    // entered, and again after a reconnect): the panel's hover rules, the
    // title and the user's own change notices follow it.
    void followLocalUser();
    // A normal tooltip on every main window.
    static void tipOnAllMainWindows(const QString& text);

    // The member menu (t_large_member_list_menu.cpp).
    void addMenuControlCamera(const TMemberModelSharedPointer& target);
    void addMenuLeaveStage(const TMemberModelSharedPointer& target, bool hostOrAdmin);
    void addMenuDraw(const TMemberModelSharedPointer& target, bool hostOrAdmin);
    void addMenuInviteOnStage(const TMemberModelSharedPointer& target, bool hostOrAdmin);
    void addMenuChat(const TMemberModelSharedPointer& target, bool managing);
    void addMenuRemoveMember(const TMemberModelSharedPointer& target, bool managing);
    void kickOutUser(const TMemberModelSharedPointer& target);
    void inviteOnStage(const TMemberModelSharedPointer& target);
    void leaveStage(const TMemberModelSharedPointer& target);

    QPointer<KivoLargeMemberListWidget> listWidget;
    QPointer<KivoMenu> memberMenu;
    QPointer<KivoWindow> window;
    QTimer* repaintTimer = nullptr;
    TLargeMemberListHandler handler;
    TLargeMemberListUIMgr* q_ptr;
    TMemberModelSharedPointer followedUser;

  public slots:
    void onMenuRequest();
    void onHoverViewMouseLeave();
    void onViewShow();
    void onViewHidden();
    void onSearchFinished(bool hasResult);
    void onCurrentMemberRoleChanged(TMemberModelSharedPointer user, TMemberRole role);
    void onDataChanged();
    void onCountChanged(unsigned int count);
    void onServiceInitFinished(bool succeed, bool isFromReconnect);
    void onChatAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
    void onListViewVisibleStateChanged(bool visible);
    void onSearchRequest(const QString& keyword);
    void onSearchClear();
    void onCurrentMemberShareEnabledChanged(TMemberModelSharedPointer user, bool shareEnabled);
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool changedByRemote);
    void onCurrentMemberMicrophoneEnabledChanged(TMemberModelSharedPointer user,
                                                 bool value,
                                                 QMap<QString, QVariant> extraParams);

  private:
    void hideHoverBar();
    // Runs `action`, then hides a visible hover bar.
    QAction* addMenuAction(const QString& text, std::function<void()> action);
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
