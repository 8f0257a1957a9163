/*
 * Turns the engine's audio-data callback and observer on or off by room type and, in a large
 * class, by class status. Requests enter through enableCaptureAudioData and apply chooses the
 * mask, while m_observing records that the captured-audio observer was started. Entering a large
 * room without error connects the status slot, and a class in progress with m_observing set runs
 * apply again, which moves the engine to mixed audio.
 */
#include "services/audio_capture/t_audio_capture_service.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "engine/kivo_strata_sdk.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_strata_audio_data_handler.h"
#include "interfaces/services/status/it_large_room_status_service.h"

namespace sorvel {
namespace services {

namespace {

const KIVO::STRATA::KivoAudioFrameParam kFrameParam{44100, 1};

// The services module creates the service by its class name.
void registerAudioCaptureServiceType() {
    qRegisterMetaType<TAudioCaptureService*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerAudioCaptureServiceType)

TAudioCaptureService::TAudioCaptureService(QObject* parent)
    : QObject(parent), m_handler(std::make_shared<TStrataAudioDataHandler>()) {
    // Registered by name so that Qt can copy the status argument if the signal reaches the slot
    // through a queued connection.
    qRegisterMetaType<ITRoomStatusService::RoomStatus>("ITRoomStatusService::RoomStatus");
    auto* capture = new TInRoomEventCapture(this);
    capture->enterRoomHandler = [this](TInRoomEvent* event) { onRoomEntered(event->errorCode()); };
}

TAudioCaptureService::~TAudioCaptureService() = default;

void TAudioCaptureService::enableCaptureAudioData(bool enable) {
    HALLA_INFO << "enable capture audio data: " << enable;
    // Without an engine the request is dropped, not stored for later.
    if (KIVO::STRATA::KivoStrataSDK::getEngine())
        apply(enable);
}

std::shared_ptr<TStrataAudioDataHandler> TAudioCaptureService::audioDataHandler() const {
    return m_handler;
}

void TAudioCaptureService::apply(bool enable) {
    KIVO::STRATA::IKivoStrataEngine* engine = KIVO::STRATA::KivoStrataSDK::getEngine();
    if (!engine)
        return;
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    const bool largeClass = entrance && entrance->roomConfig().isLargeRoom();
    // The status service is looked up before any engine call, so a large room without it leaves
    // the engine and m_observing as they were.
    ITLargeRoomStatusService* large = nullptr;
    if (largeClass) {
        large = context_helper::servicesInstance<ITLargeRoomStatusService>();
        if (!large)
            return;
    }
    // Set before the callbacks are switched, so the handler is in place when audio is asked for; a
    // disable passes null.
    engine->setAudioDataHandler(enable ? m_handler : nullptr);
    if (!largeClass) {
        engine->enableAudioDataCallback(enable, kMaskMixed, kFrameParam);
        return;
    }
    if (large->roomStatus() == ITRoomStatusService::kRoomStatusInProgress) {
        // Captured audio is shut down with the mask it was started with before mixed audio is
        // requested. For example, enabling before the class uses mask 1 and sets m_observing; at
        // the start apply(true) stops the observer, disables mask 1, clears the flag and enables
        // mask 4.
        if (m_observing) {
            engine->stopAudioDataObserver();
            engine->enableAudioDataCallback(false, kMaskCaptured, kFrameParam);
            m_observing = false;
        }
        engine->enableAudioDataCallback(enable, kMaskMixed, kFrameParam);
        return;
    }
    engine->enableAudioDataCallback(enable, kMaskCaptured, kFrameParam);
    if (enable)
        engine->startAudioDataObserver(kMaskCaptured, kFrameParam);
    else
        engine->stopAudioDataObserver();
    // The flag becomes true only here, and the status slot relies on it to tell whether there is
    // an observation to move.
    m_observing = enable;
}

void TAudioCaptureService::onRoomEntered(int errorCode) {
    if (errorCode != 0)
        return;
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (!entrance || !entrance->roomConfig().isLargeRoom())
        return;
    // A signal reports only later changes, so the present status is handled first; otherwise a
    // class already in progress would leave a running observer on captured audio.
    if (auto* large = context_helper::servicesInstance<ITLargeRoomStatusService>())
        onLargeRoomStatusChanged(large->roomStatus(), false);
    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature.
    // This runs on each successful entry to a large room, hence the request for a unique
    // connection.
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.IITLargeRoomStatusService"),
        "2statusChanged(ITRoomStatusService::RoomStatus,bool)", this,
        "1onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus,bool)", Qt::UniqueConnection);
}

// At the class start a running observation of captured audio moves over to
// mixed audio. Without one there is nothing to move: applying "off" then
// would cut the mixed audio a recording asked for since the class began.
void TAudioCaptureService::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool) {
    if (status == ITRoomStatusService::kRoomStatusInProgress && m_observing)
        apply(true);
}

}  // namespace services
}  // namespace sorvel
