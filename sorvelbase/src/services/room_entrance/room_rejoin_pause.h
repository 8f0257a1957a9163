// RoomRejoinPause: when the next automatic attend of a lost room is due. The
// first comes at once when asked (the services answered and had dropped the
// user); each one after a failed attend waits longer, from the first pause,
// doubling, up to the longest. Main thread.
#pragma once

#include <QObject>
#include <QTimer>

class RoomRejoinPause : public QObject {
    Q_OBJECT

  public:
    RoomRejoinPause(int firstMs, int longestMs, QObject* parent = nullptr);

    // Arms the next attend: at once, or after the next pause.
    void arm(bool atOnce);
    // Drops the attend that is due; the pauses go on growing.
    void cancel() { m_timer.stop(); }
    // Drops it and starts the pauses again from the first.
    void reset();
    bool isArmed() const { return m_timer.isActive(); }
    // The pause the next arm(false) waits.
    int nextPauseMs() const;
    void setPauses(int firstMs, int longestMs);

  signals:
    void due();

  private:
    QTimer m_timer;
    int m_firstMs;
    int m_longestMs;
    int m_paused = 0;  // pauses waited since the last reset
};
