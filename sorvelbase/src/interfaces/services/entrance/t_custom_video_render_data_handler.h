// TCustomVideoRenderDataHandler: keeps the latest raw frame of the local
// capture and of every played remote stream for the main thread.
//
// The engine calls it on its video thread; each usable BGRA frame is copied
// (opaque RGB32, captured frames mirrored for flip mode 1) outside the
// locks, stored as a whole under its lock, and announced after the lock is
// released by a signal that carries only the stream ID. The frame it
// replaces is kept as the spare whose buffer the next frame of the stream
// takes once every reader has let it go (bgra_frame::toOpaque), so a stream
// holds two buffers instead of mapping one per frame. The receiver fetches
// the newest frame with getCurrentFrame or getPreviewFrame. An unusable frame
// (see bgra_frame.h) is dropped with a sampled warning.
//
// The preview is the main channel's capture only.
// Two independent locks: the frame map (remote frames) and the preview image.
// Stored images are never changed in place, so a copy handed out stays valid.
// A remote frame stays until removeStreamFrame for its stream.
//
// Frames of a stream that no tile shows on screen (setStreamOnScreen false)
// are neither copied nor announced: the stream keeps playing, only the copy
// stops, and the next frame after it shows again is copied at once.
#pragma once

#include <mutex>

#include <QImage>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include "engine/kivo_strata_event_handler.h"
#include "interfaces/services/stream/bgra_frame.h"

class TCustomVideoRenderDataHandler : public QObject,
                                      public KIVO::STRATA::IKivoCustomVideoRenderHandler {
    Q_OBJECT
  public:
    TCustomVideoRenderDataHandler();
    ~TCustomVideoRenderDataHandler() override;

    // Null when no frame of the stream is kept.
    QImage getCurrentFrame(const QString& streamID);
    // Null before the first captured frame.
    QImage getPreviewFrame();
    // Also forgets whether the stream is on screen.
    void removeStreamFrame(const QString& streamID);
    // Any thread; every stream is on screen until told otherwise. Going off
    // screen also releases the stream's spare buffer.
    void setStreamOnScreen(const QString& streamID, bool onScreen);

    // Frames of the main channel (the camera) replace the preview image;
    // those of other channels are not the preview's.
    void onCapturedVideoFrameRawData(unsigned char** data,
                                     unsigned int* dataLength,
                                     KIVO::STRATA::KivoVideoFrameParam param,
                                     KIVO::STRATA::KivoVideoFlipMode flipMode,
                                     KIVO::STRATA::KivoPublishChannel channel) override;
    void onRemoteVideoFrameRawData(unsigned char** data,
                                   unsigned int* dataLength,
                                   KIVO::STRATA::KivoVideoFrameParam param,
                                   const std::string& streamID) override;

    // Unusable frames seen by all handlers of the process.
    static unsigned unusableCapturedFrames() { return s_unusableCaptured.count(); }
    static unsigned unusableRemoteFrames() { return s_unusableRemote.count(); }

  signals:
    void streamFrameUpdate(QString streamID);
    void previewStreamFrameUpdate();

  private:
    static bgra_frame::UnusableFrames s_unusableCaptured;
    static bgra_frame::UnusableFrames s_unusableRemote;

    std::mutex m_frameMapMutex;
    std::mutex m_previewMutex;
    QMap<QString, QImage> m_frameMap;
    QMap<QString, QImage> m_spareMap;
    QSet<QString> m_offScreen;
    QImage m_previewImage;
    QImage m_previewSpare;
};
