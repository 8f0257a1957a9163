#include "platform/sdk_engine/base/kivo_gateway_app_info.h"

namespace KivoGateway {

QVariantMap GatewayAppInfo::toVariantMap() const {
    return {
        {"device_name", deviceName},
        {"product_id", productId},
        {"language", language},
        {"system_version", systemVersion},
        {"storage_info", storageInfo},
        {"imei", imei},
        {"idfa", idfa},
        {"androidid", androidId},
        {"oaid", oaid},
        {"mac", mac},
        {"ip", ip},
        {"ua", ua},
        {"distribution_number", distributionNumber},
    };
}

}  // namespace KivoGateway
