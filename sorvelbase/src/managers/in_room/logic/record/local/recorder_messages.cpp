/*
 * Packs and unpacks recorder messages by writing 32-bit words at fixed byte offsets, so the result
 * does not depend on the machine's byte order or on struct padding.
 */
#include "managers/in_room/logic/record/local/recorder_messages.h"

#include <QtEndian>

namespace recorder_messages {

namespace {

void putWord(std::string* bytes, size_t offset, quint32 word) {
    // Overwrites four bytes in place and never grows the string: the caller must have sized it to
    // at least offset + 4.
    qToLittleEndian<quint32>(word, &(*bytes)[offset]);
}

}  // namespace

std::string controlMessage(qint32 type, qint32 value, quint32 value2) {
    std::string bytes(kControlSize, '\0');
    putWord(&bytes, 0, quint32(type));
    putWord(&bytes, 4, quint32(value));
    putWord(&bytes, 8, value2);
    return bytes;
}

std::string audioFrame(quint32 sequence,
                       const KIVO::STRATA::KivoAudioFrameParam& param,
                       const unsigned char* samples,
                       quint32 length) {
    std::string bytes(kAudioHeaderSize, '\0');
    putWord(&bytes, 0, quint32(kAudioFrame));
    putWord(&bytes, 4, sequence);
    putWord(&bytes, 8, sequence);
    putWord(&bytes, 12, quint32(param.sampleRate));
    putWord(&bytes, 16, quint32(param.channel));
    putWord(&bytes, 20, length);
    // With 960 sample bytes the message is 24 + 960 = 984 bytes long.
    if (samples && length)
        bytes.append(reinterpret_cast<const char*>(samples), length);
    return bytes;
}

bool readControl(const QByteArray& message, Control* control) {
    // Longer messages pass and their remaining bytes are ignored. On false, control is left
    // untouched.
    if (message.size() < kControlSize)
        return false;
    control->type = qFromLittleEndian<qint32>(message.constData());
    control->value = qFromLittleEndian<qint32>(message.constData() + 4);
    return true;
}

}  // namespace recorder_messages
