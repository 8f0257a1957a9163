/*
 * Runs a single-shot timer whose timeout is passed on as due(), and derives each pause from the
 * number of pauses armed since the last reset.
 */
#include "services/room_entrance/room_rejoin_pause.h"

#include <algorithm>

RoomRejoinPause::RoomRejoinPause(int firstMs, int longestMs, QObject* parent)
    : QObject(parent), m_firstMs(firstMs), m_longestMs(longestMs) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RoomRejoinPause::due);
}

void RoomRejoinPause::arm(bool atOnce) {
    if (atOnce) {
        m_timer.start(0);
        return;
    }
    m_timer.start(nextPauseMs());
    ++m_paused;
}

void RoomRejoinPause::reset() {
    m_timer.stop();
    m_paused = 0;
}

// With 2000 and 30000 the pauses are 2000, 4000, 8000, 16000, then 30000, as 32000 is cut to the
// longest. The loop stops there, so a large count can't overflow.
int RoomRejoinPause::nextPauseMs() const {
    qint64 pause = m_firstMs;
    for (int i = 0; i < m_paused && pause < m_longestMs; ++i)
        pause *= 2;
    return static_cast<int>(std::min<qint64>(pause, m_longestMs));
}

void RoomRejoinPause::setPauses(int firstMs, int longestMs) {
    m_firstMs = firstMs;
    m_longestMs = longestMs;
}
