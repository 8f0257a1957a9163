// The share's video parameters: the capture rate and the engine's size,
// rate and bitrate, from what is shared and the room's limits, computed when
// the share is created or its target switched and adjusted as a region or
// window changes size.
#include <QtGlobal>

#include "common/context/context_helper.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "managers/in_room/logic/record/server/server_record_video.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/sharing_screen_log.h"
#include "platform/desktop/screen_info.h"

namespace video = server_record_video;

namespace {

// Read again at each call, so a changed limit counts from the next computation on. Without the
// entrance service the defaults of RoomConfig apply.
RoomConfig roomConfig() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr ? entrance->roomConfig() : RoomConfig();
}

}  // namespace

QSize KivoSharingScreenManagerPrivate::toLimitedResolution(QSize size) const {
    return video::capped(size, roomConfig().screenShareResolution);
}

// A room without a frame-rate limit (0 or less) keeps the computed rate.
int KivoSharingScreenManagerPrivate::encoderFrameRate(int captureRate) const {
    // The limit can lower the rate but never raise it: with a capture rate of 15, a limit of 10
    // gives 10, while limits of 30 or 0 both give 15.
    const int limit = roomConfig().maxScreenShareFps;
    return limit > 0 ? qMin(limit, captureRate) : captureRate;
}

// Only a window's rectangle is scaled to pixels; other types return their size as it is. With a
// ratio of 1.5, a 1280 x 720 window gives 1920 x 1080. If no screen matches the rectangle the
// ratio is 1.0.
QSize KivoSharingScreenManagerPrivate::calcSharingWindowSize(QRect rect) {
    if (sharingType != RoomService::kScreenSharingTypeWindow)
        return rect.size();
    const QList<ScreenDescription> screens = ScreenInfo::screens();
    const int index = ScreenInfo::screenFor(rect);
    const qreal ratio = index >= 0 && index < screens.size() ? screens.at(index).devicePixelRatio : 1.0;
    return QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio));
}

QSize KivoSharingScreenManagerPrivate::screenPixelSize() const {
    const QList<ScreenDescription> screens = ScreenInfo::screens();
    // An index past the end, such as 2 with two screens present, falls back to the primary screen;
    // without a primary screen a fixed size is returned.
    int index = screenIndex < static_cast<quint32>(screens.size()) ? int(screenIndex)
                                                                   : ScreenInfo::primaryScreen();
    if (index < 0)
        return QSize(1920, 1080);
    const ScreenDescription& screen = screens.at(index);
    return video::evenPixelSize(screen.geometry.size(), screen.devicePixelRatio);
}

// The size is purely an output. Without a capture service it is left as the caller passed it, and
// playParams, the rate and the signal are left out as well.
void KivoSharingScreenManagerPrivate::initPlayParams(QSize& size) {
    ITScreenCaptureService* service = capture();
    if (service == nullptr) {
        SHARING_SCREEN_ERROR_LINE("screenCapture not create");
        return;
    }
    // This value stands when the type has no case below or the window's rectangle cannot be read;
    // the room's limit is still applied to it.
    size = QSize(1920, 1080);
    switch (sharingType) {
    case RoomService::kScreenSharingTypeScreen:
        size = video::captureSizeFor(screenPixelSize());
        break;
    case RoomService::kScreenSharingTypeRegion:
        size = video::captureSizeFor(regionGeometry.size());
        service->setScreenCaptureBlackBar(true);
        break;
    case RoomService::kScreenSharingTypeWindow: {
        QRect frame;
        if (service->windowRect(windowHandle, frame))
            size = video::captureSizeFor(calcSharingWindowSize(frame));
        service->setScreenCaptureBlackBar(true);
        break;
    }
    default:
        break;
    }
    size = toLimitedResolution(size);
    // Bitrate and rate are computed from the size after the limit, so the limit has to be applied
    // first.
    const int bitrate = video::bitrateFor(size);
    captureFrameRate = video::frameRateFor(size);
    playParams.captureWidth = playParams.encodeWidth = size.width();
    playParams.captureHeight = playParams.encodeHeight = size.height();
    // Capture and encoder may run at different rates: if 15 is computed and the room allows 10,
    // the service captures at 15 while playParams asks for 10.
    playParams.fps = encoderFrameRate(captureFrameRate);
    playParams.bitrate = bitrate;
    SHARING_SCREEN_LINE("adjust resultion width: %d, height: %d", size.width(), size.height());
    service->setScreenCaptureFps(captureFrameRate);
    // Used for the log line only. The getter is tested first because calling an empty
    // std::function throws.
    const QRect scene = sceneGeometryGetter ? sceneGeometryGetter() : QRect();
    SHARING_SCREEN_LINE(
        "request share desktop,resolution: (%d * %d), bitrate: %u, fps: %u, geometry: (%d, %d, %d, %d)",
        size.width(), size.height(), unsigned(bitrate), unsigned(captureFrameRate), scene.x(),
        scene.y(), scene.width(), scene.height());
    // Emitted last, so that receivers find size, rates and bitrate already matching each other.
    emit q->playParamChanaged();
}

// The room's frame-rate limit holds here too: the server gives it once.
void KivoSharingScreenManagerPrivate::adjustPlayParms(QSize size) {
    // The size is compared as it came in, before capping, so repeated reports of one size cost
    // nothing. Leaving notShared resets the stored size to 0 x 0, and the first real size of a new
    // share passes.
    if (size == lastAdjustedSize)
        return;
    const QSize target = toLimitedResolution(video::captureSizeFor(size));
    const int rate = video::frameRateFor(target);
    // Starting again from the preset gives the fields not set below the preset's values instead of
    // leftovers.
    playParams = KIVO::STRATA::KivoVideoConfig(KIVO::STRATA::KivoVideoPreset360P);
    playParams.captureWidth = playParams.encodeWidth = target.width();
    playParams.captureHeight = playParams.encodeHeight = target.height();
    playParams.fps = encoderFrameRate(rate);
    playParams.bitrate = video::bitrateFor(target);
    SHARING_SCREEN_LINE("adjust resultion width: %d, height: %d", target.width(), target.height());
    // The service is told only about a real change of rate. The new rate is recorded even without
    // a service.
    if (rate != captureFrameRate) {
        captureFrameRate = rate;
        if (ITScreenCaptureService* service = capture())
            service->setScreenCaptureFps(rate);
    }
    lastAdjustedSize = size;
    emit q->playParamChanaged();
}
