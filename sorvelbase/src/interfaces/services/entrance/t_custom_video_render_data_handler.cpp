/*
 * Carries raw video frames from the engine's callbacks to readers on other threads. Both callbacks
 * take one path: check the buffer, take the spare image under the lock, convert with no lock held,
 * swap the result in, emit. Each swap turns the replaced image into the next spare, so two buffers
 * alternate. The getters and stream controls share these images and maps, hence a lock around each
 * access.
 */
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"

bgra_frame::UnusableFrames TCustomVideoRenderDataHandler::s_unusableCaptured;
bgra_frame::UnusableFrames TCustomVideoRenderDataHandler::s_unusableRemote;

namespace {

// The order of the tests matters: both pointer arrays are proved non-null before element 0 is
// read. Just the first plane is examined, as the conversion reads no other.
bool usable(unsigned char** data,
            const unsigned int* lengths,
            const KIVO::STRATA::KivoVideoFrameParam& param) {
    return data && data[0] && lengths && lengths[0] != 0 &&
           bgra_frame::isUsable(data[0], lengths[0], param);
}

}  // namespace

TCustomVideoRenderDataHandler::TCustomVideoRenderDataHandler() = default;
TCustomVideoRenderDataHandler::~TCustomVideoRenderDataHandler() = default;

// Copying a QImage shares its pixels, so the lock covers a reference count change and no pixel
// copy.
QImage TCustomVideoRenderDataHandler::getCurrentFrame(const QString& streamID) {
    std::lock_guard<std::mutex> lock(m_frameMapMutex);
    return m_frameMap.value(streamID);
}

QImage TCustomVideoRenderDataHandler::getPreviewFrame() {
    std::lock_guard<std::mutex> lock(m_previewMutex);
    return m_previewImage;
}

void TCustomVideoRenderDataHandler::removeStreamFrame(const QString& streamID) {
    QImage dropped;  // released outside the lock
    QImage spare;
    // Locals are destroyed in reverse order, so the lock, declared last, is released before the
    // images free their pixels.
    std::lock_guard<std::mutex> lock(m_frameMapMutex);
    dropped = m_frameMap.take(streamID);
    spare = m_spareMap.take(streamID);
    m_offScreen.remove(streamID);
}

void TCustomVideoRenderDataHandler::setStreamOnScreen(const QString& streamID, bool onScreen) {
    QImage spare;  // released outside the lock
    std::lock_guard<std::mutex> lock(m_frameMapMutex);
    if (onScreen) {
        m_offScreen.remove(streamID);
        return;
    }
    m_offScreen.insert(streamID);
    spare = m_spareMap.take(streamID);
}

void TCustomVideoRenderDataHandler::onCapturedVideoFrameRawData(
    unsigned char** data,
    unsigned int* lengths,
    KIVO::STRATA::KivoVideoFrameParam param,
    KIVO::STRATA::KivoVideoFlipMode flipMode,
    KIVO::STRATA::KivoPublishChannel channel) {
    // The preview is the camera's: a shared screen or media file sent on
    // another channel would take over the sharer's own tile.
    if (channel != KIVO::STRATA::KivoPublishChannelMain)
        return;
    if (!usable(data, lengths, param)) {
        s_unusableCaptured.report(param);
        return;
    }
    QImage spare;
    {
        std::lock_guard<std::mutex> lock(m_previewMutex);
        spare.swap(m_previewSpare);
    }
    QImage image = bgra_frame::toOpaque(data[0], param,
                                        flipMode == KIVO::STRATA::KivoVideoFlipModeX,
                                        std::move(spare));
    {
        std::lock_guard<std::mutex> lock(m_previewMutex);
        // With A shown and B just converted, the first swap shows B and leaves A in image; the
        // second parks A as the spare.
        m_previewImage.swap(image);
        m_previewSpare.swap(image);
    }
    // The mutex is not recursive: a directly connected receiver that calls getPreviewFrame would
    // deadlock if this were emitted under the lock.
    emit previewStreamFrameUpdate();
}

void TCustomVideoRenderDataHandler::onRemoteVideoFrameRawData(unsigned char** data,
                                                              unsigned int* lengths,
                                                              KIVO::STRATA::KivoVideoFrameParam param,
                                                              const std::string& streamID) {
    if (!usable(data, lengths, param)) {
        s_unusableRemote.report(param);
        return;
    }
    const QString id = QString::fromStdString(streamID);
    QImage spare;
    {
        std::lock_guard<std::mutex> lock(m_frameMapMutex);
        if (m_offScreen.contains(id))
            return;
        spare = m_spareMap.take(id);
    }
    QImage image = bgra_frame::toOpaque(data[0], param, false, std::move(spare));
    {
        std::lock_guard<std::mutex> lock(m_frameMapMutex);
        // operator[] creates null entries for a new stream, so its first two conversions get a
        // null spare and the third gets the first frame's image.
        m_frameMap[id].swap(image);
        m_spareMap[id].swap(image);
    }
    emit streamFrameUpdate(id);
}
