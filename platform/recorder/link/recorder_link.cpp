/*
 * Parses the recorder's command line and packs and unpacks the binary messages of its link.
 * readMessage looks at the type first; for an audio frame the caller then hands the same bytes to
 * readAudioFrame, which checks and splits them. Nothing is kept between calls.
 */
#include "platform/recorder/link/recorder_link.h"

#include <cstring>

#include <QtEndian>

namespace recorder_link {

namespace {

// The position here is also the index into values in parseArguments, so the order of both must
// change together.
const char* const kArgumentNames[] = {
    "--savepath=",       "--mode=",    "--wndhandle=",  "--ipc=",
    "--screenid=",       "--port=",    "--appversion=", "--deviceid=",
    "--uploadfilename=", "--zippath=", "--tokenid=",    "--thredshold="};
constexpr int kArgumentCount = 12;

// Does not check bounds: callers test the message size before reading. The offset need not be
// aligned.
quint32 wordAt(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

}  // namespace

bool parseArguments(const QStringList& arguments, Arguments* parsed, QString* error) {
    // The program's own name must not be in the list, since the first entry has to start with
    // "--savepath=".
    if (arguments.size() != kArgumentCount) {
        *error = QStringLiteral("bad arguments: %1 given").arg(arguments.size());
        return false;
    }
    QStringList values;
    for (int i = 0; i < kArgumentCount; ++i) {
        if (!arguments[i].startsWith(QLatin1String(kArgumentNames[i]))) {
            *error = QStringLiteral("bad argument %1").arg(i + 1);
            return false;
        }
        values << arguments[i].mid(int(strlen(kArgumentNames[i])));
    }
    bool portOk = false;
    const uint port = values[5].toUInt(&portOk);
    // The range is checked before the cast to 16 bits, where 70000 would turn into 4464.
    if (!portOk || port == 0 || port > 65535 || !values[3].isEmpty()) {
        *error = QStringLiteral("bad port or ipc");
        return false;
    }
    bool modeOk = false;
    bool windowOk = false;
    bool screenOk = false;
    // Written before the checks below, so parsed is meaningful only when the function returns
    // true.
    parsed->mode = values[1].toInt(&modeOk);
    parsed->windowHandle = quint32(values[2].toULongLong(&windowOk));
    parsed->screenId = values[4].toUInt(&screenOk);
    if (!modeOk || !windowOk || !screenOk) {
        *error = QStringLiteral("bad mode, window or screen");
        return false;
    }
    if (values[0].isEmpty()) {
        *error = QStringLiteral("no save path");
        return false;
    }
    parsed->savePath = values[0];
    parsed->port = quint16(port);
    parsed->appVersion = values[6];
    parsed->deviceId = values[7];
    parsed->tokenId = values[10];
    return true;
}

// A type of 2 with value 1 gives the bytes 02 00 00 00, 01 00 00 00 and four zeros.
QByteArray controlMessage(qint32 type, qint32 value, quint32 value2) {
    QByteArray bytes(kControlSize, '\0');
    qToLittleEndian<qint32>(type, bytes.data());
    qToLittleEndian<qint32>(value, bytes.data() + 4);
    qToLittleEndian<quint32>(value2, bytes.data() + 8);
    return bytes;
}

bool readMessage(const QByteArray& message, Control* control) {
    if (message.size() < 4)
        return false;
    control->type = qint32(wordAt(message, 0));
    // Only the header's size is tested for audio, and value and value2 keep what they held;
    // readAudioFrame matches the length.
    if (control->type == kAudioFrame)
        return message.size() >= kAudioHeaderSize;
    if (message.size() < kControlSize)
        return false;
    control->value = qint32(wordAt(message, 4));
    control->value2 = wordAt(message, 8);
    return true;
}

bool readAudioFrame(const QByteArray& message, AudioFrame* frame, QString* error) {
    if (message.size() < kAudioHeaderSize) {
        *error = QStringLiteral("frame of %1 bytes").arg(message.size());
        return false;
    }
    const quint32 sequence = wordAt(message, 4);
    const quint32 length = wordAt(message, 20);
    if (wordAt(message, 8) != sequence) {
        *error =
            QStringLiteral("sequence %1 differs from %2").arg(wordAt(message, 8)).arg(sequence);
        return false;
    }
    // Added in 64 bits: a length of 4294967295 plus 24 would wrap to 23 in 32 bits. For 640 sample
    // bytes the message must be exactly 664 bytes long.
    if (quint64(message.size()) != kAudioHeaderSize + quint64(length)) {
        *error = QStringLiteral("frame of %1 bytes says %2").arg(message.size()).arg(length);
        return false;
    }
    frame->sequence = sequence;
    frame->format1 = wordAt(message, 12);
    frame->format2 = wordAt(message, 16);
    frame->samples = message.mid(kAudioHeaderSize);
    return true;
}

}  // namespace recorder_link
