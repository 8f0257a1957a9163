// Exported: engine life cycle and diagnostics.
#include "platform/strata_engine/src/api_common.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/engine_log.h"
#include "platform/strata_engine/src/lifecycle.h"
#include "platform/strata_engine/src/text.h"

using namespace kivo::strata;

namespace {

// Diagnostics reach their callbacks whether or not the engine runs.
void PostDiagnostic(bool api_result, int error_code, const char* func_name, const char* info) {
    const std::string name = Text(func_name);
    const std::string text = Text(info);
    EngineCore::Get().lane(Lane::kEvents).Post([=] {
        if (api_result) {
            emit::api_called_result(error_code, name.c_str(), text.c_str());
        } else {
            emit::debug_error(error_code, name.c_str(), text.c_str());
        }
    });
}

}  // namespace

extern "C" {

int kivo_strata_set_engine_config(kivo_engine_config config) {
    KIVO_STRATA_CALL(ArgList()
                         .Str(FieldText(config.log_path))
                         .Int(static_cast<long long>(config.log_size))
                         .Str(FieldText(config.advanced_config)));
    return SetEngineConfig(config);
}

int kivo_strata_engine_init(unsigned int app_id,
                            const char* app_sign,
                            bool is_test_env,
                            kivo_scenario scenario) {
    KIVO_STRATA_CALL(ArgList()
                         .Int(app_id)
                         .Str(app_sign ? MaskSecret(app_sign) : "")
                         .Bool(is_test_env)
                         .Int(scenario));
    return InitEngine(app_id, app_sign, is_test_env, scenario);
}

int kivo_strata_engine_uninit_async(void) {
    KIVO_STRATA_CALL(ArgList());
    return UninitEngineAsync();
}

int kivo_strata_set_platform_language(kivo_platform_language language) {
    KIVO_STRATA_CALL(ArgList().Int(language));
    return 0;
}

int kivo_strata_set_debug_verbose(bool enable, kivo_language language) {
    KIVO_STRATA_CALL(ArgList().Bool(enable).Int(language));
    return 0;
}

const char* kivo_strata_get_print_debug_info(int module, const char* func_name, int error_code) {
    KIVO_STRATA_NOTE(ArgList().Int(module).Text(func_name).Int(error_code));
    return DebugInfoText(module, func_name, error_code);
}

void kivo_strata_trigger_on_api_called_result(int error_code,
                                              const char* func_name,
                                              const char* info) {
    KIVO_STRATA_NOTE(ArgList().Int(error_code).Text(func_name).Text(info));
    PostDiagnostic(true, error_code, func_name, info);
}

void kivo_strata_trigger_on_debug_error(int error_code, const char* func_name, const char* info) {
    KIVO_STRATA_NOTE(ArgList().Int(error_code).Text(func_name).Text(info));
    PostDiagnostic(false, error_code, func_name, info);
}

void kivo_strata_show_debug_message_box(kivo_language language,
                                        int error_code,
                                        const char* func_name,
                                        const char* info) {
    KIVO_STRATA_NOTE(ArgList().Int(language).Int(error_code).Text(func_name).Text(info));
    LogWarning("debug message: %s %d %s", Text(func_name).c_str(), error_code, Text(info).c_str());
}

int kivo_strata_upload_log(void) {
    KIVO_STRATA_CALL(ArgList());
    int seq = 0;
    const int result = WhileRunning([&](EngineState&) {
        seq = EngineCore::Get().NextSeqLocked();
        return 0;
    });
    if (result != 0) {
        return -1;
    }
    EngineCore& core = EngineCore::Get();
    core.PostEvent([seq] { emit::upload_log_result(seq, 0); });
    core.AnswerBarrier();
    return seq;
}

const char* kivo_strata_call_experimental_api(const char* params) {
    KIVO_STRATA_NOTE(ArgList().Text(params));
    return "{}";
}

}  // extern "C"
