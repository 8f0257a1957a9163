// Member state that only meeting rooms use. Owned by value by its TMemberModel;
// main thread only. Change it through the setters so the member relays signals.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class MeetingAttributes : public QObject {
    Q_OBJECT
  public:
    MeetingAttributes();

    bool isWait() const { return m_isWait; }
    const QDateTime& joinRoomTime() const { return m_joinRoomTime; }

    // Emits isWaitChanged on a change only.
    void setIsWait(bool value);
    // Stores without a signal.
    void setJoinRoomTime(const QDateTime& time);

    QString toString() const;

  signals:
    void isWaitChanged(bool value);

  private:
    bool m_isWait = false;
    QDateTime m_joinRoomTime;
};
