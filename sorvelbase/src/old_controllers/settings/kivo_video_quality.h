// One video-quality preset, or the current publish quality: copied by value.
#pragma once

#include <QSize>

struct KivoVideoQuality {
    QSize resolution = QSize(640, 360);
    unsigned int bitrate = 614400;  // bits per second
    unsigned int framerate = 15;
    // 0, 1, 2: the lowest, middle and highest preset; 3 custom; -1 none.
    int level = -1;

    // Same resolution, bitrate and frame rate (the level is not compared).
    bool sameValues(const KivoVideoQuality& other) const {
        return resolution == other.resolution && bitrate == other.bitrate &&
               framerate == other.framerate;
    }
};
