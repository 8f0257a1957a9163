// The room configuration of the last attend, as the room-entrance service
// keeps it: empty before the first attend.
#pragma once

#include <QSize>
#include <QString>

struct RoomConfig {
    int conferenceType = 0;  // 5: a large room
    QString roomId;
    QSize videoResolution;  // from the attend reply's resolution code
};
