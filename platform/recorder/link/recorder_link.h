// The recorder's side of its link with the application: the twelve
// arguments it is started with, and the 12-byte control message
// {int32 type, int32 value, uint32 value2}, little-endian, one binary
// WebSocket message each way. Audio frames (type 1) carry a 24-byte header
// {int32 1, uint32 seq, uint32 seq, uint32 format1, uint32 format2,
// uint32 len} and len sample bytes. Any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace recorder_link {

enum MessageType : qint32 {
    kStop = 0,         // application to recorder
    kAudioFrame = 1,   // application to recorder
    kRecordState = 2,  // recorder to application: value 1 recording, else not
    kRecordError = 3,  // recorder to application: value is the error
};

constexpr int kControlSize = 12;
constexpr int kAudioHeaderSize = 24;

// Exit codes for a start that cannot go on.
constexpr int kExitBadArguments = 64;
constexpr int kExitLinkUnreachable = 65;

struct Arguments {
    QString savePath;
    int mode = 0;  // 0 the whole screen, else the window
    quint32 windowHandle = 0;
    quint32 screenId = 0;
    quint16 port = 0;
    QString appVersion;
    QString deviceId;
    QString tokenId;
};

// The twelve arguments in their order and spelling ("--ipc=" empty,
// "--thredshold=" as spelled). False with `error` set for anything else:
// another count or order, a port outside 1..65535, a value that is no
// number where one is due, an empty save path.
bool parseArguments(const QStringList& arguments, Arguments* parsed, QString* error);

QByteArray controlMessage(qint32 type, qint32 value, quint32 value2 = 0);

struct Control {
    qint32 type = 0;
    qint32 value = 0;
    quint32 value2 = 0;
};
// False for a message shorter than its type's size (12 bytes for control
// messages, the header plus its length for audio frames).
bool readMessage(const QByteArray& message, Control* control);

struct AudioFrame {
    quint32 sequence = 0;
    quint32 format1 = 0;
    quint32 format2 = 0;
    QByteArray samples;
};
// False unless `message` is one whole audio frame whose two sequence
// fields agree and whose length field matches its size.
bool readAudioFrame(const QByteArray& message, AudioFrame* frame, QString* error);

}  // namespace recorder_link
