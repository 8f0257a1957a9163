/*
 * Reduces a WAV file to one peak per 10 ms, scaled to 0 to 100, and looks up the loudest peak
 * around a position. load() clears the old peaks first, so after a failed load levelAt() answers 0
 * throughout.
 */
#include "old_controllers/settings/kivo_sound_levels.h"

#include <algorithm>
#include <cstdlib>

#include <QByteArray>
#include <QFile>
#include <QtEndian>

namespace {

constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kBlockMs = 10;
constexpr int kReachMs = 50;

quint32 readLe32(const char* at) {
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(at));
}

quint16 readLe16(const char* at) {
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(at));
}

}  // namespace

bool KivoSoundLevels::load(const QString& path) {
    m_peaks.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    int channels = 0;
    quint32 rate = 0;
    const char* data = nullptr;
    qint64 dataBytes = 0;
    for (qint64 at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = readLe32(bytes.constData() + at + 4);
        const qint64 body = at + 8;
        // Rejects a chunk that claims more bytes than remain, which keeps the later reads of
        // format and samples inside the buffer.
        if (size > bytes.size() - body)
            return false;
        // Offset 0 holds the format tag, 1 for PCM, and offset 14 the bits per sample.
        if (id == "fmt " && size >= 16) {
            const char* format = bytes.constData() + body;
            if (readLe16(format) != 1 || readLe16(format + 14) != 16)
                return false;
            channels = readLe16(format + 2);
            rate = readLe32(format + 4);
        } else if (id == "data") {
            data = bytes.constData() + body;
            dataBytes = size;
        }
        // RIFF pads a chunk of odd size with one byte that its size does not count.
        at = body + size + (size & 1);
    }
    if (channels <= 0 || rate == 0 || data == nullptr)
        return false;
    // Channels are interleaved and share one peak: 44100 Hz stereo gives 882 samples per block.
    // The minimum of 1 keeps the loop below advancing at very low rates.
    const qint64 samplesPerBlock = qMax<qint64>(1, qint64(rate) * channels * kBlockMs / 1000);
    const qint64 samples = dataBytes / 2;
    for (qint64 first = 0; first < samples; first += samplesPerBlock) {
        int peak = 0;
        for (qint64 i = first; i < std::min(samples, first + samplesPerBlock); ++i)
            peak = std::max(peak, std::abs(int(qint16(readLe16(data + 2 * i)))));
        // Rounds to the nearest level: a peak of 16384 gives 50, and 32767 gives 100.
        m_peaks << std::min(100, (peak * 100 + 32767 / 2) / 32767);
    }
    return true;
}

// At 200 ms this scans blocks 15 to 25. Near the start the first block is raised to 0, and up to
// 50 ms after the end the last blocks still count.
int KivoSoundLevels::levelAt(qulonglong millisecond) const {
    const qint64 first = (qint64(millisecond) - kReachMs) / kBlockMs;
    const qint64 last = (qint64(millisecond) + kReachMs) / kBlockMs;
    int level = 0;
    for (qint64 block = std::max<qint64>(0, first); block <= last && block < m_peaks.size(); ++block)
        level = std::max(level, m_peaks.at(int(block)));
    return level;
}
