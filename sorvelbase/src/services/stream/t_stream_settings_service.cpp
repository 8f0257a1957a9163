/*
 * Switches the engine's gain control and runs a microphone test, passing captured sound levels on
 * as microphoneSoundLevelUpdate. The link to those levels is made in two steps: once the modules
 * have added their interfaces, the service listens to the entrance service for engine changes, and
 * on such a change it connects to that service's event handler. The engine is fetched anew for
 * each call, and without one the call does nothing.
 */
#include "services/stream/t_stream_settings_service.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "engine/kivo_strata_sdk.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"

namespace sorvel {
namespace services {

using KIVO::STRATA::KivoStrataSDK;

namespace {

// As often as the room's own level reports.
constexpr unsigned kSoundLevelIntervalMs = 100;

}  // namespace

TStreamSettingsService::TStreamSettingsService(QObject* parent) : QObject(parent) {
    if (TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices)) {
        // Waits for this signal because the entrance service is looked up by name and has to be
        // registered first. The leading 2 and 1 in the strings below are the codes Qt's SIGNAL and
        // SLOT macros put there.
        connect(services, &TApplicationContext::moduleAddInterfacesFinished, this, [this] {
            context_helper::tconnect(TContextEngine::kContextTypeServices,
                                     QStringLiteral("Sorvel.ITRoomEntranceService"),
                                     "2strataEngineEnableChanged(bool)", this,
                                     "1onStrataEngineEnableChanged(bool)", Qt::UniqueConnection);
        });
    }
}

TStreamSettingsService::~TStreamSettingsService() = default;

void TStreamSettingsService::enableAGC(bool enabled) const {
    KIVO::STRATA::IKivoStrataEngine* engine = KivoStrataSDK::getEngine();
    if (!engine)
        return;
    HALLA_INFO << "enabled:" << enabled;
    engine->enableAgc(enabled);
}

void TStreamSettingsService::startMicrophoneTest() {
    KIVO::STRATA::IKivoStrataEngine* engine = KivoStrataSDK::getEngine();
    if (!engine)
        return;
    HALLA_INFO << "Start microphone test...";
    engine->startPreview(nullptr, KIVO::STRATA::KivoPublishChannelAux);
    // The meter follows the captured level: outside a room nothing else asked
    // the engine for it.
    engine->startSoundLevelMonitor(kSoundLevelIntervalMs);
}

void TStreamSettingsService::stopMicrophoneTest() {
    KIVO::STRATA::IKivoStrataEngine* engine = KivoStrataSDK::getEngine();
    if (!engine)
        return;
    HALLA_INFO << "Stop microphone test!";
    engine->stopPreview(KIVO::STRATA::KivoPublishChannelAux);
    // A last level of zero lets a meter fall back instead of freezing at the last value.
    emit microphoneSoundLevelUpdate(0);
}

// Made on every change of the engine: being unique, it exists once.
void TStreamSettingsService::onStrataEngineEnableChanged(bool) {
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (!entrance)
        return;
    if (const std::shared_ptr<TStrataEventHandler> events = entrance->strataEventHandler()) {
        // Queued, so the slot runs in this object's thread whichever thread emits the level.
        // Uniqueness works because the slot is a member function; Qt cannot compare lambdas.
        // Combining the flags gives an integer, hence the cast.
        connect(events.get(), &TStrataEventHandler::capturedSoundLevelUpdate, this,
                &TStreamSettingsService::onStrataSoundLevelChanged,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    }
}

void TStreamSettingsService::onStrataSoundLevelChanged(float soundLevel) {
    emit microphoneSoundLevelUpdate(soundLevel);
}

}  // namespace services
}  // namespace sorvel
