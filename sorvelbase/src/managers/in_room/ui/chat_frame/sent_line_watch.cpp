/*
 * Strikes off one waiting line for each own line that comes back, so equal texts are answered
 * singly.
 */
#include "managers/in_room/ui/chat_frame/sent_line_watch.h"

namespace sorvel {
namespace inroom {
namespace mgr {

void SentLineWatch::taken(const QVector<TChatMessageModel>& lines) {
    for (const TChatMessageModel& line : lines) {
        if (line.isSelfMessage)
            m_sent.removeOne(line.context);
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
