// Exported: network probes and speed tests, mixing.
#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/text.h"

using namespace kivo::strata;

namespace {

constexpr int kSpeedTestIntervalMs = 1000;

// Guarded by the engine mutex.
uint64_t g_speed_test_timer = 0;

int NextSeqWhileRunning() {
    int seq = -1;
    WhileRunning([&](EngineState&) {
        seq = EngineCore::Get().NextSeqLocked();
        return 0;
    });
    return seq;
}

int MixerAnswer(const kivo_mixer_task& task, bool start) {
    const std::string task_id = FieldText(task.task_id);
    if (task_id.empty() || task.input_list_count < 0 || task.output_list_count < 0 ||
        (task.input_list_count > 0 && !task.input_list) ||
        (task.output_list_count > 0 && !task.output_list)) {
        return -1;
    }
    const int seq = NextSeqWhileRunning();
    if (seq > 0) {
        EngineCore::Get().PostEvent([=] {
            if (start) {
                emit::mixer_start_result(0, seq, "{}");
            } else {
                emit::mixer_stop_result(0, seq);
            }
        });
    }
    return seq;
}

std::string MixerJson(const kivo_mixer_task& task) {
    return JsonObject()
        .Str("task_id", FieldText(task.task_id))
        .Int("input_list_count", task.input_list_count)
        .Int("output_list_count", task.output_list_count)
        .Raw("watermark", task.watermark ? "true" : "null")
        .Str("background_image_url", FieldText(task.background_image_url))
        .Int("enable_sound_level", task.enable_sound_level)
        .Str("advanced_config", FieldText(task.advanced_config))
        .Text();
}

}  // namespace

extern "C" {

int kivo_strata_start_network_probe(kivo_network_probe_config config) {
    KIVO_STRATA_CALL(ArgList().Int(config.enable_traceroute));
    const int seq = NextSeqWhileRunning();
    if (seq > 0) {
        EngineCore::Get().PostEvent([seq] {
            kivo_network_probe_http_result http{0, 12};
            kivo_network_probe_tcp_result tcp{0, 2, 3};
            kivo_network_probe_result result{&http, &tcp, nullptr, nullptr};
            emit::network_probe_result(seq, 0, result);
        });
    }
    return seq;
}

KIVO_STRATA_ACCEPT(kivo_strata_stop_network_probe(void), ArgList())

int kivo_strata_start_network_speed_test(kivo_network_speed_test_config config) {
    KIVO_STRATA_CALL(ArgList().Int(config.test_uplink).Int(config.test_downlink));
    return WhileRunning([&](EngineState&) {
        EngineCore& core = EngineCore::Get();
        core.CancelTimer(Lane::kEvents, &g_speed_test_timer);
        const bool up = config.test_uplink != 0;
        const bool down = config.test_downlink != 0;
        g_speed_test_timer = core.AddTimer(Lane::kEvents, kSpeedTestIntervalMs, [up, down] {
            const kivo_network_speed_test_quality quality{3, 2, 0.0};
            if (up) {
                emit::network_speed_test_quality_update(quality,
                                                        KIVO_NETWORK_SPEED_TEST_TYPE_UPLINK);
            }
            if (down) {
                emit::network_speed_test_quality_update(quality,
                                                        KIVO_NETWORK_SPEED_TEST_TYPE_DOWNLINK);
            }
        });
        return 0;
    });
}

int kivo_strata_stop_network_speed_test(void) {
    KIVO_STRATA_CALL(ArgList());
    return WithState([](EngineState&) {
        EngineCore::Get().CancelTimer(Lane::kEvents, &g_speed_test_timer);
        return 0;
    });
}

int kivo_strata_start_mixer_task(kivo_mixer_task task) {
    KIVO_STRATA_CALL(ArgList().Raw(MixerJson(task)));
    return MixerAnswer(task, true);
}

int kivo_strata_stop_mixer_task(kivo_mixer_task task) {
    KIVO_STRATA_CALL(ArgList().Raw(MixerJson(task)));
    return MixerAnswer(task, false);
}

}  // extern "C"
