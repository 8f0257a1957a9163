// TStreamInfo: what the room says about one stream. A plain value record,
// registered as the meta type "TStreamInfo". True exactly when it names a
// stream (its stream ID is not empty).
#pragma once

#include <QMetaType>
#include <QString>

struct TStreamInfo {
    enum StreamType : int { kStreamTypeMain = 0, kStreamTypeAux = 1, kStreamTypeRecord = 2 };

    QString userID;
    QString userName;
    QString streamID;
    QString extraInfo;  // the engine's, unchanged; empty for the local stream
    int streamType = kStreamTypeMain;

    explicit operator bool() const { return !streamID.isEmpty(); }
};

Q_DECLARE_METATYPE(TStreamInfo)
