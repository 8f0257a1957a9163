// What the docked send box and the pop-up chat share: whether the local
// user may send and the text of the input box, the two status scripts, the
// chat options menu and the switch of the room's chat. Main thread.
#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class KivoMenu;
class QObject;

namespace sorvel {
namespace inroom {
namespace mgr {
namespace chat_send_controls {

// noRight: the local user lacks the room's chat right; banned: the user's
// own chat permission is off. "/EnableSendIM" first, "/SetSendIMMask"
// second.
QStringList statusScripts(bool noRight, bool banned);
// The local user's rights now (a missing manager or member counts as no
// right, respectively as not banned).
void currentRights(bool* noRight, bool* banned);
// Whether chat is switched off for every member (no status service: it is).
bool roomChatForbidden();

// The property that marks the options menu (true).
constexpr char kOptionsMenuProperty[] = "chat_options_menu";

// A menu deleted when closed: the allow/forbid item for a host or an
// administrator (calls `receiver`'s `controlSlot`), then `secondText`
// (calls `secondSlot`). Not shown.
KivoMenu* optionsMenu(QObject* receiver,
                      const char* controlSlot,
                      const QString& secondText,
                      const char* secondSlot);
// Pops the menu up with its bottom edge at `anchor`.
void popUpAbove(KivoMenu* menu, const QPoint& anchor);

// Forbids chat for all while it is allowed, allows it otherwise; the result
// comes as the status service's change signal.
void switchRoomChat();

}  // namespace chat_send_controls
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
