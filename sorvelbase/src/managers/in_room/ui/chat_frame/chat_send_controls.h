// What the docked send box and the pop-up chat share: whether the local
// user may send and the text of the input box, the two status scripts, the
// chat options menu and the switch of the room's chat. Main thread.
#pragma once

#include <functional>

#include <QPoint>
#include <QString>
#include <QStringList>

class KivoMenu;
class QObject;
class QWidget;

namespace sorvel {
namespace inroom {
namespace mgr {
namespace chat_send_controls {

// noRight: the local user lacks the room's chat right; banned: the user's
// own chat permission is off. "/EnableSendIM" first, "/SetSendIMMask"
// second (an empty placeholder without `maskShown`).
QStringList statusScripts(bool noRight, bool banned, bool maskShown = true);
// The input's placeholder for those rights (the "/SetSendIMMask" text).
QString statusMask(bool noRight, bool banned);
// The local user's rights now (a missing manager or member counts as no
// right, respectively as not banned).
void currentRights(bool* noRight, bool* banned);
// Recomputes the status from the rights now and hands it to `update`
// (noRight, banned).
void refreshStatus(const std::function<void(bool, bool)>& update);
// The local member's own permission changed to `enable` (others' changes
// are no concern of the box).
void ownPermissionChanged(bool enable, bool isSelf, const std::function<void(bool, bool)>& update);
// Connects the panel's status slots (onChatEnabledChanged,
// onUpdateAllowControlChat, onMemberServiceInitFinished) to the chat
// authority, the room status and the member list, each once.
void connectStatusSources(QObject* panel);
// Whether chat is switched off for every member (no status service: it is).
bool roomChatForbidden();

// The property that marks the options menu (true).
constexpr char kOptionsMenuProperty[] = "chat_options_menu";

// The options menu, deleted when closed: the allow/forbid item for a host
// or an administrator (calls `receiver`'s slot onChatControl()), then
// `secondText` (calls `secondSlot`). Popped up with its bottom edge at
// `anchor` of `view`; not shown without a view. The menu, or null.
KivoMenu* popUpOptionsMenu(QObject* receiver,
                           const QString& secondText,
                           const char* secondSlot,
                           QWidget* view,
                           const QPoint& anchor);

// Forbids chat for all while it is allowed, allows it otherwise; the result
// comes as the status service's change signal.
void switchRoomChat();

}  // namespace chat_send_controls
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
