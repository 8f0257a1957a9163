#include "datacenter/kernel/exports/kivo_halladc_api.h"

#include <memory>
#include <string>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/log/kivo_halla_logger.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"

namespace {

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

}  // namespace

unsigned int kivo_halladc_api_execute(const char* api, const char* params) {
    std::shared_ptr<KIVO::KivoHallaDCRoute> router = Impl().GetRouter();
    return router->RouteExecute(OrEmpty(api), OrEmpty(params));
}

void kivo_halladc_api_reg_callback(kivo_halladc_api_callback_func fn, void* user_context) {
    std::shared_ptr<KIVO::KivoHallaDCRoute> router = Impl().GetRouter();
    KIVO::KivoHallaDCRoute::ResultCallback callback;
    if (fn)
        callback = fn;
    router->RegRouteCallbck(std::move(callback), user_context);
}

void kivo_halladc_api_reg_notify(kivo_halladc_api_notify_func fn, void* user_context) {
    std::shared_ptr<KIVO::KivoHallaDCRoute> router = Impl().GetRouter();
    KIVO::KivoHallaDCRoute::NotifyCallback callback;
    if (fn)
        callback = fn;
    router->RegRouteNotify(std::move(callback), user_context);
}

const char* kivo_halladc_get_version(void) {
    return KIVO::KivoHallaDCImpl::GetSDKVersion();
}

void kivo_halladc_logger_set_folder(const char* folder, int reserved) {
    (void)folder;
    (void)reserved;
}

void kivo_halladc_logger_notice(const char* text) {
    KIVO::KivoHallaLogger::writeAppLog(2, text);
}

void kivo_halladc_logger_warn(const char* text) {
    KIVO::KivoHallaLogger::writeAppLog(3, text);
}

void kivo_halladc_logger_error(const char* text) {
    KIVO::KivoHallaLogger::writeAppLog(4, text);
}

void kivo_gateway_logger_info(const char* text, const char* source_file, int source_line) {
    KIVO::KivoHallaLogger::writeGatewayLog(2, text, source_file, source_line);
}

void kivo_gateway_logger_warn(const char* text, const char* source_file, int source_line) {
    KIVO::KivoHallaLogger::writeGatewayLog(3, text, source_file, source_line);
}

void kivo_gateway_logger_error(const char* text, const char* source_file, int source_line) {
    KIVO::KivoHallaLogger::writeGatewayLog(4, text, source_file, source_line);
}
