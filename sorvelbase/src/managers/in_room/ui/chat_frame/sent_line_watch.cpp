#include "managers/in_room/ui/chat_frame/sent_line_watch.h"

namespace sorvel {
namespace inroom {
namespace mgr {

QString SentLineWatch::takenBy(const QVector<TChatMessageModel>& lines) {
    if (m_sent.isEmpty())
        return QString();
    for (const TChatMessageModel& line : lines) {
        if (line.isSelfMessage && line.context == m_sent) {
            QString taken;
            taken.swap(m_sent);
            return taken;
        }
    }
    return QString();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
