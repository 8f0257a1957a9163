// The loudness of a sound file over time, read once, for a meter that
// follows the sound as it plays: the level (0 to 100, the scale of the
// microphone's level reports) around a playing position. Reads 16-bit PCM
// WAV files of at most 16 MB; anything else gives no levels. Not
// thread-safe; used from the main thread.
#pragma once

#include <QString>
#include <QVector>

class KivoSoundLevels {
  public:
    // Replaces the levels with those of `path`; false (and no levels) for a
    // file that cannot be read as such a WAV file.
    bool load(const QString& path);
    // The loudest level within 50 ms of `millisecond`; 0 past the end.
    int levelAt(qulonglong millisecond) const;

  private:
    QVector<int> m_peaks;  // one per 10 ms
};
