// Copied media frames handed on in shared pointers: a video frame of a media
// file or a capture (TCustomVideoFrameSharedPtr) and a block of PCM audio
// (TCustomAudioFrameSharedPtr). Each owns its bytes.
#pragma once

#include <cstdint>
#include <memory>

#include <QMetaType>

#include "engine/kivo_strata_define.h"

struct TCustomVideoFrame {
    std::unique_ptr<unsigned char[]> data;
    uint32_t length = 0;
    KIVO::STRATA::KivoVideoFrameParam param;
    int64_t timestamp = 0;  // ms since the epoch, when copied
};

struct TCustomAudioFrame {
    std::unique_ptr<unsigned char[]> data;
    uint32_t length = 0;
    KIVO::STRATA::KivoAudioFrameParam param;
};

typedef std::shared_ptr<TCustomVideoFrame> TCustomVideoFrameSharedPtr;
typedef std::shared_ptr<TCustomAudioFrame> TCustomAudioFrameSharedPtr;

Q_DECLARE_METATYPE(TCustomVideoFrameSharedPtr)
Q_DECLARE_METATYPE(TCustomAudioFrameSharedPtr)
