// The large class's member menu: the items the local user may use on the
// member under the hover bar, each acting on that member whatever the list
// does afterwards.
#include <QAction>

#include "common/context/context_helper.h"
#include "common/models/stage_offers.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_chat_authority_mgr.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_room_dialog_ui_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/member_list/large/t_large_member_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_widget.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Both offsets count from the hover bar's "more" button: the menu's right edge ends 8 px beyond
// the button's right edge, and its top lies 22 px below the button's top.
constexpr int kMenuRightOverhang = 8;
constexpr int kMenuDrop = 22;

using stage_offers::isOnStage;

// Without an entrance service the answer is no. It is asked for when the menu is built and once
// more at the click; closing a camera does not depend on it.
bool cameraOpeningAllowed() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr && entrance->roomConfig().allowOpenMemberCamera;
}

void setCamera(const TMemberModel& target, bool on) {
    if (auto* members = context_helper::servicesInstance<ITMemberListService>())
        members->updateAttribute(target.id(), ITMemberListService::kAttributeCameraEnabled, on,
                                 nullptr, {}, {});
}

}  // namespace

// Builds a fresh menu for each request, because the items depend on the viewer's role and the
// target's state at this moment. Each addMenu method decides for itself whether its item is
// offered and adds nothing otherwise; the order of the calls is the order of the items. Without a
// list widget, a valid hover index or a member in that row, no menu opens.
void TLargeMemberListUIMgrPrivate::onMenuRequest() {
    if (listWidget.isNull() || listWidget->hoverView() == nullptr)
        return;
    const QModelIndex index = listWidget->hoverView()->currentIndex();
    const QPointer<KivoLargeMemberListModel> model = handler.model();
    if (!index.isValid() || model.isNull())
        return;
    // The items capture this shared pointer by value. It keeps the member object alive through a
    // model reset, and the items do not look the row up again, so they cannot slip to another
    // member.
    const TMemberModelSharedPointer target = model->memberAt(index);
    if (target.isNull())
        return;
    // A menu that hideMenu only hid is still alive here. Closing it lets WA_DeleteOnClose remove
    // it; without this, hidden menus would pile up as children of the list widget.
    if (!memberMenu.isNull())
        memberMenu->close();
    // The list's own: it closes with the list's window and goes with it.
    memberMenu = new KivoMenu(listWidget.data());
    memberMenu->setAttribute(Qt::WA_DeleteOnClose);
    // At least 116 px, wider for a camera item that names a long name.
    memberMenu->setMinimumWidth(kMenuWidth);

    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer viewer =
        members != nullptr ? members->currentMember() : TMemberModelSharedPointer();
    const TMemberRole role = viewer.isNull() ? kMemberRoleNone : viewer->role();
    // Two levels are handed on: hostOrAdmin for the stage and drawing items, and managing, which
    // also takes in the assistant host, for chat and removal. An assistant host thus gets neither
    // the drawing item nor the invitation.
    const bool hostOrAdmin = stage_offers::isHostOrAdmin(role);
    const bool managing = hostOrAdmin || role == kMemberRoleAssistantHost;
    if (role != kMemberRoleAttendee)
        addMenuControlCamera(target);
    addMenuLeaveStage(target, hostOrAdmin);
    addMenuDraw(target, hostOrAdmin);
    addMenuInviteOnStage(target, hostOrAdmin);
    addMenuChat(target, managing);
    addMenuRemoveMember(target, managing);

    // For an attendee only addMenuLeaveStage can add an item, so an empty menu is a normal
    // outcome. It was not shown, so no close will set off WA_DeleteOnClose; it is deleted directly
    // and the QPointer turns null by itself.
    if (memberMenu->actions().isEmpty()) {
        delete memberMenu.data();
        return;
    }
    QWidget* more = listWidget->hoverView()->moreBtn();
    const QPoint at = listWidget->hoverView()->mapToGlobal(more->pos());
    // The size must be settled first, as x is worked out from the menu's width. With the button at
    // x 1000 and 20 wide and a menu 116 wide, x is 1000 + 20 - 116 + 8 = 912, so the right edge
    // lies at 1028, 8 past the button's 1020. A wider menu grows to the left.
    memberMenu->adjustSize();
    memberMenu->popup(
        QPoint(at.x() + more->width() - memberMenu->width() + kMenuRightOverhang, at.y() + kMenuDrop));
}

// Wraps the action so that the hover bar goes away after it. Should the manager be destroyed while
// the action runs, the QPointer is null afterwards and the bar is left alone.
QAction* TLargeMemberListUIMgrPrivate::addMenuAction(const QString& text,
                                                     std::function<void()> action) {
    QAction* item = memberMenu->addAction(text);
    QPointer<TLargeMemberListUIMgrPrivate> self(this);
    connect(item, &QAction::triggered, this, [self, action] {
        action();
        if (!self.isNull())
            self->hideHoverBar();
    });
    return item;
}

void TLargeMemberListUIMgrPrivate::addMenuControlCamera(const TMemberModelSharedPointer& target) {
    // A waiting attendee gets no camera item even when on stage. For the others on stage, turning
    // a camera on also needs the room's permission, while turning it off does not.
    const bool waitingAttendee =
        target->role() == kMemberRoleAttendee && target->meetingAttributes().isWait();
    if (waitingAttendee || !isOnStage(*target))
        return;
    const bool on = target->cameraEnabled();
    if (!on && !cameraOpeningAllowed())
        return;
    addMenuAction(
        (on ? KivoWordings::m_member_list_close_camera_p : KivoWordings::m_member_list_open_camera_p)
            .arg(target->name()),
        [target] {
            // The state is read again because it may have changed while the menu was open. If the
            // item said open and the camera came on meanwhile, the click turns it off; if opening
            // has been forbidden since, the user gets a tip instead.
            if (target->cameraEnabled())
                setCamera(*target, false);
            else if (cameraOpeningAllowed())
                setCamera(*target, true);
            else
                TLargeMemberListUIMgrPrivate::tipOnAllMainWindows(KivoWordings::m_audience_forbidden);
        });
}

void TLargeMemberListUIMgrPrivate::addMenuLeaveStage(const TMemberModelSharedPointer& target,
                                                     bool hostOrAdmin) {
    if (!stage_offers::leaveStageOffered(hostOrAdmin, *target))
        return;
    QPointer<TLargeMemberListUIMgrPrivate> self(this);
    addMenuAction(KivoWordings::m_invite_to_stage_leave, [self, target] {
        if (!self.isNull())
            self->leaveStage(target);
    });
}

void TLargeMemberListUIMgrPrivate::addMenuDraw(const TMemberModelSharedPointer& target,
                                               bool hostOrAdmin) {
    if (!isOnStage(*target) || !hostOrAdmin || target->isCurrentMember())
        return;
    auto* share = context_helper::inMeetingInstance<ITShareAuthorityMgr>();
    const bool canDraw = share != nullptr && share->canDraw(target->id());
    QPointer<TLargeMemberListUIMgrPrivate> self(this);
    addMenuAction(canDraw ? KivoWordings::m_member_list_not_allow_draw
                          : KivoWordings::m_member_list_allow_draw,
                  [self, target] {
                      if (self.isNull())
                          return;
                      // Turns over the right as it stands at the click, not as the caption showed
                      // it: if drawing was granted while the menu was open, an item offering to
                      // allow it takes the right away again.
                      if (auto* rights = context_helper::inMeetingInstance<ITShareAuthorityMgr>())
                          rights->setEnabledDraw(target->id(), !rights->canDraw(target->id()));
                  });
}

void TLargeMemberListUIMgrPrivate::addMenuInviteOnStage(const TMemberModelSharedPointer& target,
                                                        bool hostOrAdmin) {
    // Wants a member off stage where addMenuDraw wants one on stage, so the two items exclude each
    // other. A stage with room for one member or fewer gets no invitation item.
    if (isOnStage(*target) || !hostOrAdmin || target->isCurrentMember())
        return;
    auto* stage = context_helper::inMeetingInstance<ITMemberOnStageMgr>();
    if (stage == nullptr || stage->maxOnStageCount() <= 1 ||
        stage->onStageUserCount() > stage->maxOnStageCount())
        return;
    QPointer<TLargeMemberListUIMgrPrivate> self(this);
    addMenuAction(KivoWordings::m_invite_to_stage, [self, target] {
        if (!self.isNull())
            self->inviteOnStage(target);
    });
}

void TLargeMemberListUIMgrPrivate::addMenuChat(const TMemberModelSharedPointer& target,
                                               bool managing) {
    auto* roomStatus = context_helper::servicesInstance<ITRoomStatusService>();
    if (!managing || target->isCurrentMember() || target->role() == kMemberRoleAssistantHost ||
        roomStatus == nullptr)
        return;
    const bool roomAllowsChat = roomStatus->isAllowChat();
    // Added directly instead of through addMenuAction, which would hide the hover bar after a
    // refused click too. The banning caption needs both the room and the member to allow chat. The
    // click uses the room's setting from when the menu was built, but reads the member's own right
    // afresh.
    QAction* item = memberMenu->addAction(roomAllowsChat && target->chatEnabled()
                                              ? KivoWordings::m_member_banned
                                              : KivoWordings::m_member_remove_banned);
    QPointer<TLargeMemberListUIMgrPrivate> self(this);
    connect(item, &QAction::triggered, this, [self, target, roomAllowsChat] {
        if (self.isNull())
            return;
        if (!roomAllowsChat) {
            // Refused: the bar stays for another choice.
            if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
                tooltips->showErrorTooltip(KivoWordings::m_member_banned_tips,
                                           ITTooltipUIMgr::kWindowPrimaryMain);
            return;
        }
        if (auto* chat = context_helper::inMeetingInstance<ITChatAuthorityMgr>())
            chat->setEnabledChat(target->id(), !chat->canChat(target->id()));
        self->hideHoverBar();
    });
}

void TLargeMemberListUIMgrPrivate::addMenuRemoveMember(const TMemberModelSharedPointer& target,
                                                       bool managing) {
    // Neither the local user nor an assistant host can be removed from this menu, not even by a
    // host.
    if (!managing || target->isCurrentMember() || target->role() == kMemberRoleAssistantHost)
        return;
    QPointer<TLargeMemberListUIMgrPrivate> self(this);
    addMenuAction(KivoWordings::m_large_member_remove, [self, target] {
        if (!self.isNull())
            self->kickOutUser(target);
    });
}

void TLargeMemberListUIMgrPrivate::kickOutUser(const TMemberModelSharedPointer& target) {
    if (target.isNull())
        return;
    auto* dialogs = context_helper::inMeetingInstance<ITRoomDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    const QString text = KivoWordings::m_meeting_remove_tips.arg(kivo_name_fit::keptTogether(target->name()));
    // The dialog can outlive the room: its answer then finds no manager.
    QPointer<TLargeMemberListUIMgrPrivate> self(this);
    // The question shows the name, but the removal goes by the id. The id is copied, so the
    // dialog's answer does not depend on the member object, however late it comes.
    const QString id = target->id();
    dialogs->showKickOutUserDialog(
        ITDialogUIMgr::kWindowPrimaryMain, text, false, [self, id](bool confirmed, bool) {
            if (!confirmed || self.isNull())
                return;
            auto* large = context_helper::servicesInstance<ITLargeMemberListService>();
            // Both ways to fail end in this one tip: a request that is not taken up (no service,
            // or removeMember answering false) and an error reported later. The lambda captures
            // nothing, so showing the tip does not need the manager.
            const auto failed = [] { TLargeMemberListUIMgrPrivate::tipOnAllMainWindows(KivoWordings::m_meeting_remove_failed); };
            if (large == nullptr ||
                !large->removeMember(id, self.data(), {}, [failed](int) { failed(); }))
                failed();
        });
}

void TLargeMemberListUIMgrPrivate::inviteOnStage(const TMemberModelSharedPointer& target) {
    if (auto* stage = context_helper::inMeetingInstance<ITMemberOnStageMgr>())
        stage->inviteOnStage(target->id());
}

void TLargeMemberListUIMgrPrivate::leaveStage(const TMemberModelSharedPointer& target) {
    if (auto* stage = context_helper::inMeetingInstance<ITMemberOnStageMgr>())
        stage->askLeaveStage(target->id(), target->name());
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
