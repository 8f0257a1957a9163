/*
 * Turns the init record into the JSON text the gateway takes, with the two log settings nested in
 * an object of their own and empty fields put in the map like the others.
 */
#include "platform/sdk_engine/gateway_init_config.h"

#include <QVariantMap>

#include "platform/sdk_engine/kivo_json_text.h"

namespace KivoGateway {

QByteArray gatewayInitJson(const GatewayInitConfig& config) {
    const QVariantMap log{{"folder", config.logFolder}, {"enable_verbose", config.logVerbose}};
    const QVariantMap init{
        {"app_version", config.appVersion},
        {"data_folder", config.dataFolder},
        {"client_mode", config.clientMode},
        {"strata_istest", config.strataIsTest},
        {"log", log},
        {"env_type", config.envType},
        {"domain_url", config.domainUrl},
        {"media_ca_file", config.mediaCaFile},
    };
    return toJsonText(init);
}

}  // namespace KivoGateway
