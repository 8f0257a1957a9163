// TStreamService: wiring each new engine, the channels' configuration,
// preview, mirror and fill modes, custom frames and CDN addresses.
#include "common/log/log_stream.h"
#include "entry/in_room_event.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_custom_video_capture_handler.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"
#include "services/stream/t_stream_service.h"

namespace sorvel {
namespace services {

namespace {

using KIVO::STRATA::KivoPublishChannel;

// The cast is needed because OR-ing two connection types gives an int. Queued delivery runs the
// slots on this object's thread. The unique flag lets the set-up run again for a later engine: if
// the handler is the same object as before, the second connect is refused and the slot does not
// run twice per signal. Qt honours that flag for member functions, not for lambdas.
constexpr auto kQueuedUnique = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);

// Audio of the published channels: 24 kbps mono, codec 6.
KIVO::STRATA::KivoAudioConfig publishAudioConfig() {
    KIVO::STRATA::KivoAudioConfig config(KIVO::STRATA::KivoAudioPresetStandardQuality);
    config.bitrate = 24;
    config.channel = 1;
    config.codecID = 6;
    return config;
}

}  // namespace

// ---- a new engine ----

void TStreamService::onStrataEngineEnableChanged(bool enabled) {
    // Nothing is undone when the engine goes: m_previewing keeps its value, which is what lets the
    // next engine resume the preview.
    if (!enabled)
        return;
    setupStrataEventHandler();
    setupCustomVideoRender();
    setupCustomDataCapture();
    // Comes last so that the render handler is already connected when preview frames arrive. The
    // new engine knows nothing of a preview started on the one before it.
    if (m_previewing)
        startPreview();
}

// Takes the stream list, publisher and player signals. The two sound level signals of the same
// handler are connected in setupCustomVideoRender, so look in both places when changing the
// wiring. The handler need not be kept: Qt drops the connections when either end is destroyed.
void TStreamService::setupStrataEventHandler() {
    ITRoomEntranceService* service = entrance();
    if (!service)
        return;
    const std::shared_ptr<TStrataEventHandler> events = service->strataEventHandler();
    if (!events)
        return;
    connect(events.get(), &TStrataEventHandler::streamAdded, this, &TStreamService::onStrataStreamAdded,
            kQueuedUnique);
    connect(events.get(), &TStrataEventHandler::streamRemoved, this,
            &TStreamService::onStrataStreamRemoved, kQueuedUnique);
    connect(events.get(), &TStrataEventHandler::publisherQualityUpdate, this,
            &TStreamService::onStrataPublisherQualityUpdate, kQueuedUnique);
    connect(events.get(), &TStrataEventHandler::publisherStateUpdate, this,
            &TStreamService::onStrataPublisherStateUpdate, kQueuedUnique);
    connect(events.get(), &TStrataEventHandler::playerQualityUpdate, this,
            &TStreamService::onStrataPlayerQualityUpdate, kQueuedUnique);
}

void TStreamService::setupCustomVideoRender() {
    ITRoomEntranceService* service = entrance();
    if (!service)
        return;
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine()) {
        // Frames are asked for as raw RGB data with the engine's own drawing switched off.
        // Pictures reach the tiles through the render handler and presentFrame, which is why plays
        // and the preview are started with a null view.
        KIVO::STRATA::KivoCustomVideoRenderConfig config;
        config.bufferType = KIVO::STRATA::KivoVideoBufferTypeRawData;
        config.frameFormatSeries = KIVO::STRATA::KivoVideoFrameFormatSeriesRGB;
        config.enableEngineRender = false;
        engine->enableCustomVideoRender(true, &config);
    }
    // Kept as a member, unlike the event handler, because frames are fetched from it and dropped
    // in it later. It becomes null when the service has none, so code using it checks first.
    m_renderHandler = service->customVideoRenderDataHandler();
    if (m_renderHandler) {
        connect(m_renderHandler.get(), &TCustomVideoRenderDataHandler::streamFrameUpdate, this,
                &TStreamService::onStrataStreamFrameUpdate, kQueuedUnique);
        connect(m_renderHandler.get(), &TCustomVideoRenderDataHandler::previewStreamFrameUpdate, this,
                &TStreamService::onStrataPreviewStreamFrameUpdate, kQueuedUnique);
    }
    if (const std::shared_ptr<TStrataEventHandler> events = service->strataEventHandler()) {
        connect(events.get(), &TStrataEventHandler::capturedSoundLevelUpdate, this,
                &TStreamService::onStrataPreviewSoundLevelUpdate, kQueuedUnique);
        connect(events.get(), &TStrataEventHandler::remoteSoundLevelUpdate, this,
                &TStreamService::onStrataSoundLevelUpdate, kQueuedUnique);
    }
}

// The engine may be null here, and the capture signals are connected even then. The main channel
// is left out: the auxiliary and third channels are the ones fed by sendCustomVideoFrame.
void TStreamService::setupCustomDataCapture() {
    ITRoomEntranceService* service = entrance();
    if (!service)
        return;
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (engine) {
        KIVO::STRATA::KivoCustomVideoCaptureConfig config;
        // Raw data matches sendCustomVideoCaptureRawData, the call that later delivers the frames;
        // the two have to change together.
        config.bufferType = KIVO::STRATA::KivoVideoBufferTypeRawData;
        engine->enableCustomVideoCapture(true, &config, KIVO::STRATA::KivoPublishChannelAux);
        engine->enableCustomVideoCapture(true, &config, KIVO::STRATA::KivoPublishChannelThird);
    }
    if (const std::shared_ptr<TCustomVideoCaptureHandler> capture = service->customVideoCaptureHandler()) {
        connect(capture.get(), &TCustomVideoCaptureHandler::publishStart, this,
                &TStreamService::onCapturePublishStart, kQueuedUnique);
        connect(capture.get(), &TCustomVideoCaptureHandler::publishStop, this,
                &TStreamService::onCapturePublishStop, kQueuedUnique);
    }
    if (engine) {
        KIVO::STRATA::KivoCustomAudioConfig aux;
        aux.sourceType = KIVO::STRATA::KivoAudioSourceTypeMediaPlayer;
        engine->enableCustomAudioIO(true, &aux, KIVO::STRATA::KivoPublishChannelAux);
        KIVO::STRATA::KivoCustomAudioConfig record;
        record.sourceType = KIVO::STRATA::KivoAudioSourceTypeCustom;
        engine->enableCustomAudioIO(true, &record, KIVO::STRATA::KivoPublishChannelThird);
    }
}

// Opens the gate for sendCustomVideoFrame: until this signal arrives, frames of the channel are
// shown locally but not handed to the engine.
void TStreamService::onCapturePublishStart(KivoPublishChannel channel) {
    if (channel == KIVO::STRATA::KivoPublishChannelAux)
        m_auxCaptureStarted = true;
    else if (channel == KIVO::STRATA::KivoPublishChannelThird)
        m_recordCaptureStarted = true;
    else
        return;
    // The flag has to be set before this call, or setCustomVideoCaptureFillMode would put the
    // auxiliary mode back in the cache instead of applying it. take() removes the entry, so a
    // cached mode is applied once. After several changes before the start only the last one is
    // left, as insert overwrites.
    if (m_cachedFillModes.contains(channel))
        setCustomVideoCaptureFillMode(channel, m_cachedFillModes.take(channel));
}

void TStreamService::onCapturePublishStop(KivoPublishChannel channel) {
    if (channel == KIVO::STRATA::KivoPublishChannelAux)
        m_auxCaptureStarted = false;
    else if (channel == KIVO::STRATA::KivoPublishChannelThird)
        m_recordCaptureStarted = false;
}

// ---- the attend result: the channels' configuration ----

void TStreamService::onAttendRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    // Checked here because configureChannelVideo uses the engine without a test of its own.
    if (!strataEngine()) {
        HALLA_INFO << "engine is nullptr";
        return;
    }
    const RoomConfig config = roomConfig();
    configureChannelVideo(KIVO::STRATA::KivoPublishChannelMain, config.mainStreamCodecChoice);
    setAudioConfig(KIVO::STRATA::KivoPublishChannelMain, publishAudioConfig());
    configureChannelVideo(KIVO::STRATA::KivoPublishChannelAux, config.auxStreamCodecChoice);
    setAudioConfig(KIVO::STRATA::KivoPublishChannelAux, publishAudioConfig());
    configureChannelVideo(KIVO::STRATA::KivoPublishChannelThird, config.auxStreamCodecChoice);
}

void TStreamService::configureChannelVideo(KivoPublishChannel channel, bool codecFlag) {
    // Reads the channel's present configuration and changes just the codec, so that size, frame
    // rate and bitrate set earlier survive. With codecFlag true the codec ID becomes 1, with false
    // 0. The engine must exist when this is called.
    KIVO::STRATA::KivoVideoConfig config = strataEngine()->getVideoConfig(channel);
    config.codecID = codecFlag ? 1 : 0;
    setVideoConfig(channel, config);
}

void TStreamService::setVideoConfig(KivoPublishChannel channel, KIVO::STRATA::KivoVideoConfig config) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine)
        return;
    HALLA_INFO << "channel:" << channel << ", config{" << "capture size(" << config.captureWidth
               << ", " << config.captureHeight << "), encode size(" << config.encodeWidth << ", "
               << config.encodeHeight << ")" << ", fps:" << config.fps
               << ", bitrate:" << config.bitrate << ", codes id:" << config.codecID << "}";
    // The engine takes the value first and the channel second, the reverse of this class's own
    // methods. The same holds for the audio, mirror and fill mode setters below.
    engine->setVideoConfig(config, channel);
}

void TStreamService::setAudioConfig(KivoPublishChannel channel, KIVO::STRATA::KivoAudioConfig config) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine)
        return;
    HALLA_INFO << "channel:" << channel << "config: " << " codecID:" << config.codecID
               << " bitrate:" << config.bitrate;
    engine->setAudioConfigByChannel(config, channel);
}

// ---- preview, mirror, fill mode ----

void TStreamService::startPreview() {
    HALLA_INFO << "ENTRY";
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    // Without an engine the request is not remembered: m_previewing stays as it was, so a first
    // request made too early has to be repeated by the caller.
    if (!engine) {
        HALLA_WARNING << "Start preview failed! Strata Engine not ready!";
        return;
    }
    engine->startPreview(nullptr, KIVO::STRATA::KivoPublishChannelMain);
    // From now on preview frames also go to m_previewStatus, and a new engine restarts the
    // preview.
    m_previewing = true;
}

// While the local camera is on the engine's preview keeps running.
void TStreamService::stopPreview() {
    HALLA_INFO << "ENTRY";
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (!engine) {
        HALLA_WARNING << "Stop preview failed! Strata Engine not ready!";
        return;
    }
    const TMemberModelSharedPointer current = currentMember();
    if (current && !current->cameraEnabled())
        engine->stopPreview(KIVO::STRATA::KivoPublishChannelMain);
    // Cleared even when the engine's preview goes on for the camera. Frames then stop reaching
    // m_previewStatus, while m_localMainStatus still gets them as long as m_mainVideoCaptured is
    // set.
    m_previewing = false;
}

void TStreamService::onStrataPreviewStreamFrameUpdate() {
    if (!m_renderHandler || (!m_mainVideoCaptured && !m_previewing))
        return;
    // One fetch serves both statuses: with m_mainVideoCaptured and m_previewing both set, the same
    // image is presented to each.
    const QImage frame = m_renderHandler->getPreviewFrame();
    if (m_mainVideoCaptured && m_localMainStatus)
        m_localMainStatus->presentFrame(frame);
    if (m_previewing && m_previewStatus)
        m_previewStatus->presentFrame(frame);
}

void TStreamService::onStrataPreviewSoundLevelUpdate(float soundLevel) {
    // Unlike the frames, the level is passed on whether or not the camera or the preview is on.
    if (m_localMainStatus)
        m_localMainStatus->setSoundLevel(soundLevel);
    if (m_previewStatus)
        m_previewStatus->setSoundLevel(soundLevel);
}

void TStreamService::setVideoMirrorMode(KivoPublishChannel channel,
                                        KIVO::STRATA::KivoVideoMirrorMode mode) {
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine())
        engine->setVideoMirrorMode(mode, channel);
}

void TStreamService::setCustomVideoCaptureFillMode(KivoPublishChannel channel,
                                                   KIVO::STRATA::KivoViewMode mode) {
    HALLA_INFO << "channel:" << channel << ", view mode:" << mode;
    // A mode set before the auxiliary capture starts is held back and applied by
    // onCapturePublishStart.
    if (channel == KIVO::STRATA::KivoPublishChannelAux && !m_auxCaptureStarted) {
        HALLA_INFO << "capture not start, cache config";
        m_cachedFillModes.insert(channel, mode);
        return;
    }
    HALLA_INFO << "try setting...";
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine())
        engine->setCustomVideoCaptureFillMode(mode, channel);
}

// ---- custom frames ----

// Shown locally in any case; handed to the engine only while it takes
// frames for the channel. A frame whose bytes do not hold the lines it
// claims is dropped (the image would read past them).
void TStreamService::sendCustomVideoFrame(const TCustomVideoFrameSharedPtr& frame,
                                          const TStreamStatusSharedPointer& status,
                                          bool captureStarted,
                                          bool send,
                                          KivoPublishChannel channel) {
    // Must come before toOpaque and the engine call, since both work on these bytes. A null frame
    // has no parameters, so an empty set is reported in its place.
    if (!frame || !bgra_frame::isUsable(frame->data.get(), frame->length, frame->param)) {
        m_unusableCustomFrames.report(frame ? frame->param : KIVO::STRATA::KivoVideoFrameParam());
        return;
    }
    // status is used unchecked: both callers return early when theirs is null.
    status->presentFrame(bgra_frame::toOpaque(frame->data.get(), frame->param, false));
    // With capture started and send false, the user sees the frame in the local picture but
    // nothing goes out on the channel.
    if (!captureStarted || !send)
        return;
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine()) {
        engine->sendCustomVideoCaptureRawData(frame->data.get(), frame->length, frame->param,
                                              static_cast<unsigned long long>(frame->timestamp), channel);
    }
}

void TStreamService::sendAuxCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool send) {
    // Frames that come before both statuses exist are dropped, not kept for later. The main status
    // is required too, though the picture goes to the auxiliary one.
    if (!m_localMainStatus || !m_localAuxStatus) {
        HALLA_WARNING << "current local main is null";
        return;
    }
    sendCustomVideoFrame(frame, m_localAuxStatus, m_auxCaptureStarted, send,
                         KIVO::STRATA::KivoPublishChannelAux);
}

void TStreamService::sendRecordCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool send) {
    if (!m_localRecordStatus)
        return;
    sendCustomVideoFrame(frame, m_localRecordStatus, m_recordCaptureStarted, send,
                         KIVO::STRATA::KivoPublishChannelThird);
}

void TStreamService::sendAuxCustomAudioFrame(TCustomAudioFrameSharedPtr frame) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (engine && frame && frame->data)
        engine->sendCustomAudioCapturePcmData(frame->data.get(), frame->length, frame->param,
                                              KIVO::STRATA::KivoPublishChannelAux);
}

void TStreamService::sendRecordCustomAudioFrame(TCustomAudioFrameSharedPtr frame) {
    KIVO::STRATA::IKivoStrataEngine* engine = strataEngine();
    if (engine && frame && frame->data)
        engine->sendCustomAudioCapturePcmData(frame->data.get(), frame->length, frame->param,
                                              KIVO::STRATA::KivoPublishChannelThird);
}

// ---- CDN addresses ----

void TStreamService::addPublishCdnUrl(const QString& targetURL, const QString& streamID) {
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine()) {
        // The answer comes later through the callback, which captures nothing and so needs no live
        // service when it runs. The caller gets no result; the code shows up in the log alone.
        engine->addPublishCdnUrl(streamID.toStdString(), targetURL.toStdString(),
                                 [](int code) { HALLA_INFO << "addPublishCdnUrl error:" << code; });
    }
}

void TStreamService::removePublishCdnUrl(const QString& targetURL, const QString& streamID) {
    if (KIVO::STRATA::IKivoStrataEngine* engine = strataEngine()) {
        engine->removePublishCdnUrl(streamID.toStdString(), targetURL.toStdString(),
                                    [](int code) { HALLA_INFO << "removePublishCdnUrl error:" << code; });
    }
}

}  // namespace services
}  // namespace sorvel
