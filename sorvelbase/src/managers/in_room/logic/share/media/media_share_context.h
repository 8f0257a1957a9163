// What the media share's parts read of the room: the services they call and
// the tooltip they show. Each answers null when the room is not there.
// Main thread.
#pragma once

#include <QString>

#include "common/models/member_model.h"

class ITShareService;
class ITStreamService;

namespace sorvel {
namespace inroom {
namespace mgr {
namespace media_share {

ITShareService* shareService();
ITStreamService* streamService();
TMemberModelSharedPointer currentMember();
// Empty without a current member.
QString currentUserId();
// On every main window, not kept.
void showTip(const QString& text);
// "%1:%2" with the text and the code.
QString withCode(const QString& text, int code);

}  // namespace media_share
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
