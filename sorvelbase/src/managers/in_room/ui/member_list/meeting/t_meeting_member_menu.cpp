// The member menu of the meeting member list: camera, this client's sound
// of the member, waiting room, assistant host and removal, by the roles of
// the local user and the hovered member.
#include <QAction>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/member_list/meeting/meeting_member_list_lookups.h"
#include "managers/in_room/ui/member_list/meeting/t_meeting_member_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using meeting_member_list::currentMember;
using meeting_member_list::showOnMainWindows;
using meeting_member_list::showOnMemberList;

namespace {

// Goes in front of the log lines of the removal path, the only place in this menu code that logs.
constexpr char kTag[] = "MemberList";
// The room's limit of assistant hosts is reached.
constexpr int kAssistantLimitReached = 20026;

// The service is looked up on every call and the result may be null. A callback that runs later
// must ask again and test the pointer, not keep one from the time the menu was built.
ITMeetingMemberListService* meetingMembers() {
    return context_helper::servicesInstance<ITMeetingMemberListService>();
}

// Without an entrance service this yields a default-constructed RoomConfig, so callers can read a
// field without a null test. The config is fetched anew on each call, so a check made at the click
// sees the value of that moment, not the one the menu was built with.
RoomConfig roomConfig() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr ? entrance->roomConfig() : RoomConfig();
}

// An assistant host does not count here. As the local user, an assistant host takes the later
// branches of onMenuRequest; as the hovered member, the branch that offers to take the assistant
// role away.
bool isHostOrAdmin(TMemberRole role) {
    return role == kMemberRoleHost || role == kMemberRoleAdmin;
}

// Each entry's text says what it does: an action, never a state with a
// check mark beside it.
QAction* addEntry(KivoMenu* menu, const QString& text) {
    return menu->addAction(text);
}

}  // namespace

// Builds a fresh menu for the member under the hover view and pops it up at the view's more
// button. It returns before touching the old menu when the list, the hover view, a valid index,
// the model or the member is missing. Which entries appear is settled in two steps: the branches
// below choose by role, then an add function may still decline, as the camera and waiting entries
// do.
void TMeetingMemberListUIMgrPrivate::onMenuRequest() {
    if (listWidget.isNull() || listWidget->hoverView() == nullptr)
        return;
    KivoMemberListHoverView* hover = listWidget->hoverView();
    const QModelIndex index = hover->currentIndex();
    const QPointer<KivoMemberListModel> model = handler.model();
    if (!index.isValid() || model.isNull())
        return;
    // The shared pointer, not the index, goes into the entries, so a list that changes while the
    // menu is open cannot make an action hit another row's member.
    const TMemberModelSharedPointer member = model->memberAt(index);
    if (!member)
        return;
    // The old menu deletes itself on close, possibly only later through the event loop. Clearing
    // the pointer at once keeps the rest of the class from using a menu that is on its way out.
    if (!menu.isNull()) {
        menu->close();
        menu = nullptr;
    }
    // The list's own: it closes with the list's window and goes with it.
    menu = new KivoMenu(listWidget.data());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // At least 140 px, wider for an entry that names a long name.
    menu->setMinimumWidth(kMenuWidth);

    const TMemberModelSharedPointer self = currentMember();
    const TMemberRole localRole = self ? self->role() : kMemberRoleNone;
    const TMemberRole role = member->role();
    const bool waiting = member->meetingAttributes().isWait();
    // The order of the branches matters: the local user's role is tested first, then the member's.
    // An attendee can change only what this client hears, so the sound entry is all there is.
    if (localRole == kMemberRoleAttendee) {
        addMenuControlSpeakerMute(member);
    } else if (isHostOrAdmin(localRole)) {
        // Between hosts and admins there is no waiting, assistant or removal entry, only camera
        // and sound.
        if (isHostOrAdmin(role)) {
            addMenuControlCamera(member);
            addMenuControlSpeakerMute(member);
        } else if (role == kMemberRoleAttendee && waiting) {
            addMenuControlWaiting(member);
            addMenuKickOut(member);
        } else if (role == kMemberRoleAttendee) {
            addMenuControlCamera(member);
            addMenuControlAssistHost(member);
            addMenuControlWaiting(member);
            addMenuControlSpeakerMute(member);
            addMenuKickOut(member);
        } else {
            // Reached for a member who is neither host, admin nor attendee, such as an assistant
            // host. There is no waiting entry for them, but the assistant entry can take that role
            // back.
            addMenuControlCamera(member);
            addMenuControlAssistHost(member);
            addMenuControlSpeakerMute(member);
            addMenuKickOut(member);
        }
    } else if (role == kMemberRoleAttendee && waiting) {
        addMenuControlWaiting(member);
        addMenuKickOut(member);
    } else if (role == kMemberRoleAttendee) {
        addMenuControlCamera(member);
        addMenuControlWaiting(member);
        addMenuControlSpeakerMute(member);
        addMenuKickOut(member);
    } else {
        addMenuControlCamera(member);
        addMenuControlSpeakerMute(member);
    }

    if (menu->actions().isEmpty()) {
        delete menu.data();
        return;
    }
    KivoToolButton* more = hover->moreBtn();
    menu->adjustSize();
    // The offset puts the menu 8 px left of the button's position and 22 px below it: a button at
    // (300, 10) gives (292, 32) before mapping to the screen. popup() returns at once, so the
    // entries act later through their triggered signals.
    menu->popup(hover->mapToGlobal(more->pos()) + QPoint(-8, 22));
}

// Closing a camera that is on is offered at any time, while opening one needs the room's
// allowOpenMemberCamera. With the camera off and that flag false there is no entry at all.
void TMeetingMemberListUIMgrPrivate::addMenuControlCamera(const TMemberModelSharedPointer& member) {
    if (menu.isNull() || !member)
        return;
    const bool on = member->cameraEnabled();
    if (!on && !roomConfig().allowOpenMemberCamera)
        return;
    QAction* action = addEntry(menu,
                               (on ? KivoWordings::m_member_list_close_camera_p
                                   : KivoWordings::m_member_list_open_camera_p)
                                   .arg(member->name()));
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    // With this object as context, Qt drops the connection when the manager goes, even if the menu
    // is still there.
    connect(action, &QAction::triggered, this, [self, member](bool) {
        if (self.isNull())
            return;
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        // Camera state and room permission are both read again, since either may have changed
        // while the menu was open. If opening has been forbidden meanwhile, the user gets a
        // message and no request is sent.
        if (member->cameraEnabled()) {
            // No caller is passed because there are no callbacks to guard; the outcome is not
            // reported from here.
            if (members != nullptr)
                members->updateAttribute(member->id(), ITMemberListService::kAttributeCameraEnabled,
                                         QVariant(false), nullptr, {}, {});
        } else if (roomConfig().allowOpenMemberCamera) {
            if (members != nullptr)
                members->updateAttribute(member->id(), ITMemberListService::kAttributeCameraEnabled,
                                         QVariant(true), nullptr, {}, {});
        } else {
            showOnMainWindows(KivoWordings::m_audience_forbidden);
        }
        self->hideHoverView();
    });
}

// The one entry offered to every local role. It has no condition of its own beyond a menu and a
// member.
void TMeetingMemberListUIMgrPrivate::addMenuControlSpeakerMute(
    const TMemberModelSharedPointer& member) {
    if (menu.isNull() || !member)
        return;
    const bool muted = member->isSpeakerMute();
    QAction* action = addEntry(menu,
                               (muted ? KivoWordings::m_member_list_speaker_enable_p
                                      : KivoWordings::m_member_list_speaker_disable_p)
                                   .arg(member->name()));
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    connect(action, &QAction::triggered, this, [self, member](bool) {
        if (self.isNull())
            return;
        // The handler receives the member alone, not the state the entry's text announced.
        self->handler.setSpeakerMute(member);
        self->hideHoverView();
    });
}

// Offered only when the authority manager exists and grants kAuthorityHandleWait, whatever the
// role branches chose. A missing manager counts as no permission.
void TMeetingMemberListUIMgrPrivate::addMenuControlWaiting(
    const TMemberModelSharedPointer& member) {
    if (menu.isNull() || !member)
        return;
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    if (authority == nullptr || !authority->can(ITAuthorityMgr::kAuthorityHandleWait))
        return;
    const bool waiting = member->meetingAttributes().isWait();
    QAction* action = addEntry(menu,
                               (waiting ? KivoWordings::m_member_list_unset_member_waiting_p
                                        : KivoWordings::m_member_list_set_member_waiting_p)
                                   .arg(member->name()));
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    // The target state is fixed when the menu is built, so the click does what the text said even
    // if the member's state changed since. For a member who is not waiting, wait is true.
    const bool wait = !waiting;
    connect(action, &QAction::triggered, this, [self, member, wait] {
        if (self.isNull())
            return;
        self->hideHoverView();
        ITMeetingMemberListService* members = meetingMembers();
        if (!member || members == nullptr)
            return;
        // The name is copied so that the reply can show it without holding the member. The reply
        // callbacks use only copied values and never this object.
        const QString name = member->name();
        members->setMemberWait(
            member->id(), wait, QPointer<QObject>(self.data()),
            [wait, name] {
                showOnMemberList(
                    wait ? KivoWordings::m_member_list_enable_conference_waiting_tips_placeholder_p
                               .arg(name)
                         : KivoWordings::m_member_list_disable_conference_waiting_tips_placeholder_p
                               .arg(name));
            },
            [](int) {
                showOnMemberList(KivoWordings::m_member_list_enable_conference_waiting_tips_failed);
            });
    });
}

// Like the waiting entry, this fixes its direction when the menu is built: for a member who is an
// assistant host the click sends enable = false.
void TMeetingMemberListUIMgrPrivate::addMenuControlAssistHost(
    const TMemberModelSharedPointer& member) {
    if (menu.isNull() || !member)
        return;
    const bool assistant = member->role() == kMemberRoleAssistantHost;
    QAction* action = addEntry(menu,
                               (assistant ? KivoWordings::m_member_list_unset_assis_host_p
                                          : KivoWordings::m_member_list_set_assis_host_p)
                                   .arg(member->name()));
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    connect(action, &QAction::triggered, this, [self, member, assistant](bool) {
        if (self.isNull())
            return;
        const bool enable = !assistant;
        const QString failed = enable ? KivoWordings::m_member_list_enable_assistant_tips_failed
                                      : KivoWordings::m_member_list_disable_assistant_tips_failed;
        ITMeetingMemberListService* members = meetingMembers();
        // setAssistant reports through its return value whether the request went out. A missing
        // service short-circuits to false, so both cases end in the same failure message below.
        // Success shows nothing here, as its callback is empty.
        const bool sent =
            members != nullptr &&
            members->setAssistant(
                member->id(), member->name(), enable, QPointer<QObject>(self.data()), {},
                [enable, failed](int code) {
                    // The limit only makes sense when appointing, so the same code on a withdrawal
                    // falls through to the general message. The number shown is read from the room
                    // config when the reply arrives.
                    if (enable && code == kAssistantLimitReached)
                        showOnMainWindows(
                            KivoWordings::m_set_assist_host_tips_reach_top_limit_p.arg(
                                roomConfig().maxAssistantCount));
                    else
                        showOnMainWindows(failed);
                });
        if (!sent)
            showOnMainWindows(failed);
        self->hideHoverView();
    });
}

// Called last in each branch that offers removal, so the separator sets this entry apart from the
// others. Its text does not name the member; the confirmation dialog does.
void TMeetingMemberListUIMgrPrivate::addMenuKickOut(const TMemberModelSharedPointer& member) {
    if (menu.isNull() || !member)
        return;
    menu->addSeparator();
    QAction* action = menu->addAction(KivoWordings::m_meeting_remove);
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    connect(action, &QAction::triggered, this, [self, member](bool) {
        if (self.isNull())
            return;
        self->kickOutUser(member);
        self->hideHoverView();
    });
}

// Asks for confirmation first and sends the removal only on a yes. The request takes the id copied
// here, so the open dialog does not keep the member object alive.
void TMeetingMemberListUIMgrPrivate::kickOutUser(TMemberModelSharedPointer member) {
    if (!member) {
        HALLA_LINE(kTag, "user is null");
        return;
    }
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr)
        return;
    // The dialog may outlive the manager: its answer then does nothing.
    QPointer<TMeetingMemberListUIMgrPrivate> self(this);
    const QString id = member->id();
    ITDialogUIMgr::DialogParam question;
    question.windowTitle = KivoWordings::m_meeting_remove;
    question.message = KivoWordings::m_meeting_remove_tips.arg(kivo_name_fit::keptTogether(member->name()));
    dialogs->showSimpleConfirmDialog(
        question, [self, id](bool confirmed) {
            // The answer can come long after the question. By then the manager or the room service
            // may be gone, and the removal is dropped without a message, just as when the user
            // declines.
            if (self.isNull() || !confirmed ||
                KivoCoreService::instance()->roomService() == nullptr)
                return;
            ITMeetingMemberListService* members = meetingMembers();
            // As with setAssistant, false means nothing was sent, so the message has to come from
            // here; a refusal by the server arrives in the callback instead.
            const bool sent =
                members != nullptr &&
                members->removeMember(id, QPointer<QObject>(self.data()), {}, [](int code) {
                    HALLA_LINE(kTag, "code:%d", code);
                    showOnMainWindows(KivoWordings::m_meeting_remove_failed);
                });
            if (!sent)
                showOnMainWindows(KivoWordings::m_meeting_remove_failed);
        });
}

// Hiding does not trigger WA_DeleteOnClose, so the menu object stays behind until the next
// onMenuRequest closes it or the list widget takes it along.
void TMeetingMemberListUIMgrPrivate::hideMenu() const {
    if (!menu.isNull() && menu->isVisible())
        menu->hide();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
