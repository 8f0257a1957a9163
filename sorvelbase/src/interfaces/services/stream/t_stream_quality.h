// TStreamQuality: the latest quality figures of one published or played
// stream, kept by the stream service per stream ID. Fields an update does not
// set keep their value; a new record is all zero.
#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>

struct TStreamQuality {
    int qualityLevel = 0;
    int rtt = 0;
    int delay = 0;           // played streams; 0 for published ones
    int peerToPeerDelay = 0;  // played streams
    int packetLostRate = 0;   // the engine's rate, truncated toward zero
    int peerToPeerPacketLostRate = 0;
    double videoFps = 0;  // sent (published) or received (played)
    double audioFps = 0;
    double videoKbps = 0;
    double audioKbps = 0;
    int width = 0;
    int height = 0;
};

typedef QHash<QString, TStreamQuality> TStreamQualityHash;

Q_DECLARE_METATYPE(TStreamQuality)
