// The binary messages between the application and the recorder, all
// integers little-endian:
//   control message (12 bytes, both ways): int32 type, int32 value,
//     uint32 value2; type 0 stop (to the recorder), 2 recording state and
//     3 error (from it);
//   audio frame (to the recorder): int32 1, uint32 sequence twice, the two
//     32-bit fields of the engine's frame parameters, uint32 length, then
//     length sample bytes.
#pragma once

#include <string>

#include <QByteArray>

#include "engine/kivo_strata_define.h"

namespace recorder_messages {

enum MessageType : qint32 {
    kStop = 0,
    kAudioFrame = 1,
    kRecordState = 2,
    kRecordError = 3,
};

constexpr int kControlSize = 12;
constexpr int kAudioHeaderSize = 24;

std::string controlMessage(qint32 type, qint32 value, quint32 value2 = 0);
std::string audioFrame(quint32 sequence,
                       const KIVO::STRATA::KivoAudioFrameParam& param,
                       const unsigned char* samples,
                       quint32 length);

struct Control {
    qint32 type = 0;
    qint32 value = 0;
};
// False for a message shorter than a control message.
bool readControl(const QByteArray& message, Control* control);

}  // namespace recorder_messages
