/*
 * Works out whether the local user may send, builds the scripts that show this in the input box,
 * and runs the options menu. Two flags carry the status: currentRights() reads them from the
 * managers, refreshStatus() hands them to the caller's function, and statusScripts() turns them
 * into scripts. Nothing is cached here: managers and services are looked up at each use and tested
 * for null, and each function has its own answer for a missing one.
 */
#include "managers/in_room/ui/chat_frame/chat_send_controls.h"

#include <QAction>
#include <QVariantMap>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/input/pointer_after_popup.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_chat_authority_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "platform/widget_toolkit/kivo_menu.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace chat_send_controls {

// The order matters when both flags are set: the user's own ban is named before the room's missing
// right.
QString statusMask(bool noRight, bool banned) {
    if (banned)
        return KivoWordings::m_member_has_been_banned_by_you;
    if (noRight)
        return KivoWordings::m_chat_disabled_by_host_tips;
    return KivoWordings::m_send_message_placeholder;
}

// Either flag alone disables sending, and maskShown changes only the placeholder. With noRight
// true and banned false, the page gets the string {"enable":false} and then the host's notice as
// mask. Callers may rely on the order of the two scripts.
QStringList statusScripts(bool noRight, bool banned, bool maskShown) {
    const QString mask = maskShown ? statusMask(noRight, banned) : QString();
    QVariantMap enable;
    enable.insert(QStringLiteral("enable"), !(noRight || banned));
    QVariantMap maskPayload;
    maskPayload.insert(QStringLiteral("mask"), mask);
    return {plugin_bridge::textScript(QStringLiteral("/EnableSendIM"),
                                      QString::fromUtf8(plugin_bridge::compactJson(enable))),
            plugin_bridge::textScript(QStringLiteral("/SetSendIMMask"),
                                      QString::fromUtf8(plugin_bridge::compactJson(maskPayload)))};
}

// The defaults differ: without an authority manager the user has no right, but without a chat
// authority manager the user is not banned.
void currentRights(bool* noRight, bool* banned) {
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    *noRight = authority == nullptr || !authority->can(ITAuthorityMgr::kAuthorityChat);
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    auto* chat = context_helper::inMeetingInstance<ITChatAuthorityMgr>();
    const TMemberModelSharedPointer self = members ? members->currentMember() : nullptr;
    *banned = chat != nullptr && !chat->canChat(self ? self->id() : QString());
}

void refreshStatus(const std::function<void(bool, bool)>& update) {
    // currentRights() overwrites both values, so these starting values never reach update.
    bool noRight = true;
    bool banned = false;
    currentRights(&noRight, &banned);
    update(noRight, banned);
}

void ownPermissionChanged(bool enable, bool isSelf, const std::function<void(bool, bool)>& update) {
    if (!isSelf)
        return;
    // Only the room's right is read again. The ban comes from the signal's own value, so the
    // result does not depend on whether the chat authority manager already reports the change:
    // enable false gives banned true.
    refreshStatus([&](bool noRight, bool) { update(noRight, !enable); });
}

void connectStatusSources(QObject* panel) {
    using context_helper::tconnect;
    tconnect(TContextEngine::kContextTypeInMeeting, QStringLiteral("Sorvel.ITChatAuthorityMgr"),
             SIGNAL(chatEnabledChanged(QString, bool, bool)), panel,
             SLOT(onChatEnabledChanged(QString, bool, bool)), Qt::UniqueConnection);
    // The slot takes none of the signal's two arguments, which Qt allows; the panel has to read
    // the current state itself.
    tconnect(TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITRoomStatusService"),
             SIGNAL(chatAllowedStatusChanged(bool, bool)), panel, SLOT(onUpdateAllowControlChat()),
             Qt::UniqueConnection);
    tconnect(TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITMemberListService"),
             SIGNAL(initFinished(bool, bool)), panel, SLOT(onMemberServiceInitFinished(bool, bool)),
             Qt::UniqueConnection);
}

bool roomChatForbidden() {
    auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    return status == nullptr || !status->isAllowChat();
}

// secondSlot must be a string made with SLOT(), since it goes straight to the text form of
// connect(). The menu is a child of view and deletes itself on closing, so the returned pointer
// holds only while the menu is open.
KivoMenu* popUpOptionsMenu(QObject* receiver,
                           const QString& secondText,
                           const char* secondSlot,
                           QWidget* view,
                           const QPoint& anchor) {
    if (view == nullptr)
        return nullptr;
    // The type size is the theme's menu sheet's, as in every room menu.
    auto* menu = new KivoMenu(view);
    menu->setProperty(kOptionsMenuProperty, true);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer self = members ? members->currentMember() : nullptr;
    // The role is read once, when the menu opens; a change of role while it is open does not add
    // or remove the item.
    if (self && (self->role() == kMemberRoleHost || self->role() == kMemberRoleAdmin)) {
        // The check shows the state its text names: a text that reads as a
        // state ("chat is turned off") beside the other state's check misleads.
        QAction* control = menu->addAction(KivoWordings::m_live_member_list_allow_audience_chat);
        control->setCheckable(true);
        control->setChecked(!roomChatForbidden());
        QObject::connect(control, SIGNAL(triggered()), receiver, SLOT(onChatControl()),
                         Qt::UniqueConnection);
    }
    QAction* second = menu->addAction(secondText);
    QObject::connect(second, SIGNAL(triggered()), receiver, secondSlot, Qt::UniqueConnection);
    // The height is used below to place the menu, so the size has to be settled before it is
    // shown. With the anchor at (300, 500) on the screen and a height of 80, the menu opens at
    // (300, 420) and ends at the anchor.
    menu->adjustSize();
    pointer_after_popup::settleWhenHidden(menu, view);
    // popup() returns at once, unlike exec(), so the caller gets the menu while it is still open.
    menu->popup(view->mapToGlobal(anchor) - QPoint(0, menu->height()));
    return menu;
}

// Asks for the opposite of the state the service reports now and changes nothing locally. Two
// calls made before that state changes therefore ask for the same value. Without the service
// nothing happens, although roomChatForbidden() then says forbidden.
void switchRoomChat() {
    auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    if (status == nullptr)
        return;
    const auto value = status->isAllowChat() ? ITRoomStatusService::kChatNotAllowed
                                             : ITRoomStatusService::kChatAllowed;
    status->updateRoomStatus(ITRoomStatusService::kStatusAllowChat, value, nullptr, {}, {});
}

}  // namespace chat_send_controls
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
