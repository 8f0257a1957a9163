/*
 * Keeps a waiting flag that signals real changes and a join time that is stored silently; the text
 * form contains the time alone.
 */
#include "common/models/meeting_attributes.h"

MeetingAttributes::MeetingAttributes() : QObject(nullptr) {}

void MeetingAttributes::setIsWait(bool value) {
    if (m_isWait == value) {
        return;
    }
    m_isWait = value;
    emit isWaitChanged(value);
}

void MeetingAttributes::setJoinRoomTime(const QDateTime& time) {
    m_joinRoomTime = time;
}

QString MeetingAttributes::toString() const {
    return QString("join room time:%1").arg(m_joinRoomTime.toString());
}
