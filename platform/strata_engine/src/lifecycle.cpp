#include "platform/strata_engine/src/lifecycle.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "platform/strata_engine/src/audio_pump.h"
#include "platform/strata_engine/src/call_log.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_core.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/machine_scan.h"
#include "platform/strata_engine/src/media_sources.h"
#include "platform/strata_engine/src/monitors.h"
#include "platform/strata_engine/src/relay_audio_inbox.h"
#include "platform/strata_engine/src/relay_link.h"
#include "platform/strata_engine/src/room_flow.h"
#include "platform/strata_engine/src/text.h"
#include "platform/strata_engine/src/video_pump.h"
#include "platform/strata_engine/src/api_logger.h"
#include "platform/strata_engine/src/whiteboard_module.h"

namespace kivo {
namespace strata {
namespace {

constexpr int kMaxRetrySeconds = 3600;

bool IsFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "key=value;key=value"; only the retry windows mean something here.
void ReadAdvancedConfig(const std::string& text, EngineConfig* config) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = item.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = item.substr(0, equals);
        const std::string value = item.substr(equals + 1);
        char* rest = nullptr;
        const long seconds = std::strtol(value.c_str(), &rest, 10);
        const bool valid =
            !value.empty() && rest && *rest == '\0' && seconds >= 1 && seconds <= kMaxRetrySeconds;
        if (key == "media_ca_file") {
            config->media_ca_file = value;
            continue;
        }
        if (key != "room_retry_time" && key != "av_retry_time") {
            continue;
        }
        if (!valid) {
            LogWarning("advanced config %s=%s ignored", key.c_str(), value.c_str());
            continue;
        }
        (key == "room_retry_time" ? config->room_retry_seconds : config->av_retry_seconds) =
            static_cast<int>(seconds);
    }
}

void ResetPlayersLocked(EngineState* state) {
    state->media_players.assign(state->fake.media_player_pool, MediaPlayer());
    state->effect_players.assign(state->fake.effect_player_pool, EffectPlayer());
}

}  // namespace

int SetEngineConfig(const kivo_engine_config& config) {
    std::lock_guard<std::mutex> lock(EngineCore::Get().mutex());
    EngineConfig& kept = EngineCore::Get().state().config;
    kept = EngineConfig();
    kept.log_path = FieldText(config.log_path);
    kept.log_size = config.log_size;
    kept.advanced = FieldText(config.advanced_config);
    ReadAdvancedConfig(kept.advanced, &kept);
    SetLogFolder(IsFolder(kept.log_path) ? kept.log_path : std::string());
    return 0;
}

int InitEngine(unsigned int app_id, const char* app_sign, bool is_test_env, int scenario) {
    EngineCore& core = EngineCore::Get();
    bool wait_for_shutdown = false;
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (state.running) {
            LogInfo("engine already running with app id %u; the first credentials stay",
                    state.credentials.app_id);
            return 0;
        }
        wait_for_shutdown = state.uninit_pending;
    }
    const std::string signature = Text(app_sign);
    if (signature.empty()) {
        LogWarning("engine init refused: empty signature");
        return KIVO_ERROR_INVALID_SIGNATURE;
    }
    if (wait_for_shutdown && !OnEngineThread()) {
        core.lane(Lane::kEvents).RunAndWait([] {});
    }
    std::lock_guard<std::mutex> lock(core.mutex());
    EngineState& state = core.state();
    if (state.running) {
        return 0;
    }
    state.running = true;
    state.credentials = Credentials{app_id, signature, is_test_env, scenario};
    core.OpenRun();
    ResetPlayersLocked(&state);
    StartAudioLocked(&state);
    StartQualityReportsLocked(&state);
    StartMachineScanLocked(&state);
    RefreshMediaLocked(&state);
    LogInfo("engine started: app id %u, signature %s, test %d, scenario %d", app_id,
            MaskSecret(signature).c_str(), is_test_env ? 1 : 0, scenario);
    return 0;
}

int UninitEngineAsync() {
    EngineCore& core = EngineCore::Get();
    std::shared_ptr<RelayLink> link;
    std::string room_id;
    uint64_t run = 0;
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        EngineState& state = core.state();
        if (!state.running) {
            return KIVO_ERROR_ENGINE_NOT_STARTED;
        }
        state.running = false;
        state.uninit_pending = true;
        room_id = LeaveRoomForShutdownLocked(&state, &link);
        StopMonitorsLocked(&state);
        StopMachineScanLocked(&state);
        core.CancelTimer(Lane::kAudio, &state.audio_timer);
        core.CancelTimer(Lane::kEvents, &state.media_clock_timer);
        ResetPlayersLocked(&state);
        state.requests.clear();
        RefreshMediaLocked(&state);
        run = core.run();
    }
    if (link) {
        link->Stop();
    }
    // Not gated by the run: the last events of a run are delivered even if a
    // new run started meanwhile.
    core.lane(Lane::kEvents).Post([run, room_id] {
        EngineCore& core = EngineCore::Get();
        if (!room_id.empty()) {
            emit::room_state_update(room_id.c_str(), KIVO_ROOM_STATE_DISCONNECTED, 0, "");
        }
        core.lane(Lane::kVideo).Stop();
        core.lane(Lane::kAudio).Stop();
        ForgetVideoLaneState();
        ForgetAudioLaneState();
        RelayAudioInbox::Get().ClearAll();
        emit::engine_uninit();
        core.CloseRun(run);
        std::lock_guard<std::mutex> lock(core.mutex());
        core.state().uninit_pending = false;
    });
    LogInfo("engine stopping");
    return 0;
}

void ResetEngine() {
    EngineCore& core = EngineCore::Get();
    std::shared_ptr<RelayLink> link;
    {
        std::lock_guard<std::mutex> lock(core.mutex());
        if (core.state().room) {
            link = core.state().room->link;
        }
    }
    if (link) {
        link->Stop();
    }
    {
        // Decoding threads end before the lanes they post to stop.
        std::lock_guard<std::mutex> lock(core.mutex());
        for (MediaPlayer& player : core.state().media_players) {
            player.playback.reset();
        }
    }
    CallbackRegistry::Get().ClearAll();
    core.Reset();
    ForgetVideoLaneState();
    ForgetAudioLaneState();
    RelayAudioInbox::Get().ClearAll();
    CallLog::Get().Clear();
    ClearLogLines();
    SetLogFolder(std::string());
    whiteboard::Reset();
    ResetApiLogger();
}

const char* DebugInfoText(int module, const char* func_name, int error_code) {
    thread_local std::string text;
    char buffer[512];
    snprintf(buffer, sizeof(buffer), "[module %d] %s: %s (%d)", module, Text(func_name).c_str(),
             error_code == 0 ? "success" : "failed", error_code);
    text = buffer;
    return text.c_str();
}

}  // namespace strata
}  // namespace kivo
