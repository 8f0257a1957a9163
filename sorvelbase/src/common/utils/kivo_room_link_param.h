// One meeting described for a room link or an invitation, written as compact
// JSON (keys in sorted order; the duration and the begin time as decimal
// texts, the meeting type as a number). The password never reaches the log.
#pragma once

#include <QDateTime>
#include <QString>

class KivoRoomLinkParam {
  public:
    KivoRoomLinkParam();
    virtual ~KivoRoomLinkParam();

    QString toJson() const;

    int duration = 0;
    QDateTime beginTime;
    QString subject;
    QString conferenceId;
    QString password;
    QString host;
    int meetingType = 0;
};
