// The engine's raw video frames as this library reads them: one plane of
// 32-bit BGRA pixels whose alpha is always 255 (RGB32 in memory order). A
// frame is read only when it says it is BGRA and its first plane holds every
// line it claims: stride at least 4 x width, length at least stride x
// height. Anything else would read past the engine's buffer and is dropped.
#pragma once

#include <atomic>

#include <QImage>

#include "engine/kivo_strata_define.h"

namespace bgra_frame {

bool isUsable(const unsigned char* data,
              unsigned long long length,
              const KIVO::STRATA::KivoVideoFrameParam& param);

// The first plane wrapped without a copy (valid while the engine's buffer
// is); only for a usable frame.
QImage wrap(const unsigned char* data, const KIVO::STRATA::KivoVideoFrameParam& param);

// The frame as an owning RGB32 image, mirrored left to right when asked: a
// format without alpha is painted with no conversion. Only for a usable
// frame; null when no image of its size can be had. The pixels go into
// `spare`'s buffer where it is RGB32 of the frame's size and no other image
// shares it (an earlier frame every reader has let go), else into a new one:
// a fresh buffer of a frame's size is mapped anew, its pages faulted in and
// unmapped again, frame by frame. Either way the image has a cache key of
// its own.
QImage toOpaque(const unsigned char* data,
                const KIVO::STRATA::KivoVideoFrameParam& param,
                bool mirrored,
                QImage spare = QImage());

// Counts unusable frames of one kind for the whole process and logs the
// first, eleventh, twenty-first... ("Receive empty video data from strata: ").
// Any thread.
class UnusableFrames {
  public:
    void report(const KIVO::STRATA::KivoVideoFrameParam& param);
    unsigned count() const { return m_count.load(); }

  private:
    std::atomic<unsigned> m_count{0};
};

}  // namespace bgra_frame
