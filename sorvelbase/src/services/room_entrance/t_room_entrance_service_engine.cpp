// TRoomEntranceService: switching the audio/video engine on and off.
#include "services/room_entrance/t_room_entrance_service.h"

#include <string>

#include "common/log/log_stream.h"
#include "engine/kivo_strata_sdk.h"
#include "interfaces/services/entrance/t_custom_video_capture_handler.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"

namespace sorvel {
namespace services {

using KIVO::STRATA::IKivoStrataEngine;
using KIVO::STRATA::KivoStrataSDK;

// Switching on reuses or creates the engine, installs the handlers, runs ready and then emits
// strataEngineEnableChanged(true). If no engine can be had, neither ready nor the signal follows,
// so a caller must not wait for one of them.
void TRoomEntranceService::enableStrataEngine(bool enabled, const UsingStrataEngineReadyCB& ready) {
    HALLA_INFO << "enabled:" << enabled;
    if (!enabled) {
        IKivoStrataEngine* engine = KivoStrataSDK::getEngine();
        // Several room endings may switch off in turn; from the second one on there is no engine,
        // and listeners get no further signal.
        if (engine == nullptr)
            return;
        KivoStrataSDK::destroyEngine(engine, nullptr);
        emit strataEngineEnableChanged(false);
        return;
    }
    IKivoStrataEngine* engine = createStrataEngine();
    if (engine == nullptr) {
        HALLA_WARNING << "no engine";
        return;
    }
    // Clear first, so an engine kept from before drops any other listener.
    engine->setEventHandler(nullptr);
    engine->setEventHandler(m_eventHandler);
    engine->setCustomVideoRenderHandler(m_renderHandler);
    engine->setCustomVideoCaptureHandler(m_captureHandler);
    if (ready)
        ready();
    emit strataEngineEnableChanged(true);
}

// m_engineOutsideRoom records that this method switched the engine on, and only then does false
// destroy it. With an engine already running, true returns early and leaves the flag false, so a
// later false equals the flag and changes nothing.
void TRoomEntranceService::enableEngineOutsideRoom(bool enabled) {
    if (m_attended || m_inRoom) {
        // A room that started meanwhile took the engine over.
        m_engineOutsideRoom = false;
        return;
    }
    if (enabled == m_engineOutsideRoom)
        return;
    if (enabled && KivoStrataSDK::getEngine() != nullptr)
        return;
    m_engineOutsideRoom = enabled;
    enableStrataEngine(enabled, nullptr);
}

IKivoStrataEngine* TRoomEntranceService::createStrataEngine() {
    // An existing engine keeps the app id it was created with; m_initConfig counts again only
    // after a destroy.
    if (IKivoStrataEngine* engine = KivoStrataSDK::getEngine())
        return engine;
    // Only the low 32 bits are used: 0x100000005 gives 5.
    const auto appId = static_cast<unsigned int>(static_cast<quint64>(m_initConfig) & 0xffffffffu);
    return KivoStrataSDK::createEngine(appId, m_engineAppSignature.toStdString(), false,
                                       KIVO::STRATA::KivoScenarioGeneral, nullptr);
}

}  // namespace services
}  // namespace sorvel
