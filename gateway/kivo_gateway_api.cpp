/*
 * Forwards each exported C function to the one SVGatewayImpl instance that Get() returns, keeping
 * no state here beyond a load-time flag. The four registration functions share one path into that
 * instance's bridge, while the rest pass its return value straight back.
 */
#include "gateway/kivo_gateway_api.h"

#include "gateway/core/sv_gateway_impl.h"

namespace {
// Built at load time, so the library is ready before its first call.
[[maybe_unused]] const bool g_built_at_load = (KIVO::SVGatewayImpl::Get(), true);

// The cast to void* drops the signature, so only the index says which callback type the pointer
// has. Pair each index with its own typedef, because the compiler cannot catch a mismatch.
void Register(int index, void* function, void* user_context) {
    KIVO::SVGatewayImpl::Get()->bridge().RegisterCallback(index, function, user_context);
}
}  // namespace

void kivo_gateway_reg_callback(kivo_gateway_execute_callback_func fn, void* user_context) {
    Register(KIVO::kCallbackExecute, reinterpret_cast<void*>(fn), user_context);
}

void kivo_gateway_reg_notify(kivo_gateway_notify_callback_func fn, void* user_context) {
    Register(KIVO::kCallbackNotify, reinterpret_cast<void*>(fn), user_context);
}

void kivo_gateway_reg_init_callback(kivo_gateway_init_callback_func fn, void* user_context) {
    Register(KIVO::kCallbackInit, reinterpret_cast<void*>(fn), user_context);
}

void kivo_gateway_reg_uninit_callback(kivo_gateway_uninit_callback_func fn, void* user_context) {
    Register(KIVO::kCallbackUninit, reinterpret_cast<void*>(fn), user_context);
}

// A null config goes on unchanged, unlike in kivo_gateway_execute, so the null rule rests on Init.
unsigned int kivo_gateway_init(const char* config_json) {
    return KIVO::SVGatewayImpl::Get()->Init(config_json);
}

unsigned int kivo_gateway_execute(const char* api, const char* params_json) {
    // Nulls become "" before the call, so ("/room/end", null) arrives as "/room/end" and "".
    return KIVO::SVGatewayImpl::Get()->Execute(api ? api : "", params_json ? params_json : "", true,
                                               0, true);
}

unsigned int kivo_gateway_uninit(void) {
    return KIVO::SVGatewayImpl::Get()->UnInit();
}

const char* kivo_gateway_get_sdk_version(void) {
    return KIVO::SVGatewayImpl::Get()->GetSdkVersion();
}

const char* kivo_gateway_get_preference_config(const char* key) {
    return KIVO::SVGatewayImpl::Get()->GetPreferenceConfig(key);
}

const char* kivo_gateway_get_device_id(void) {
    return KIVO::SVGatewayImpl::Get()->GetDeviceID();
}

uint64_t kivo_gateway_get_server_timestamp(void) {
    return KIVO::SVGatewayImpl::Get()->GetServerTimestamp();
}
