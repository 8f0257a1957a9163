/*
 * Derives product IDs from room type and access environment, and passes on the base addresses from
 * the deployment settings.
 */
#include "settings/kivo_common_helper.h"

#include "settings/kivo_deployment_settings.h"
#include "settings/kivo_settings.h"

namespace kivo_halla {

unsigned KivoCommonHelper::getProductID(KivoRoomType roomType) {
    const bool domestic = KivoSettings::instance()->linkEnvType() == KivoSettings::kLinkDomestic;
    // Type 5 gives 1253 in the domestic environment and 1411 otherwise; unlisted types share the
    // default pair.
    switch (static_cast<int>(roomType)) {
        case 3:
            return domestic ? 1241 : 1415;
        case 5:
            return domestic ? 1253 : 1411;
        default:
            return domestic ? 1239 : 1381;
    }
}

QString KivoCommonHelper::getScheduleHostUrl() {
    return deploymentSettings().scheduleBase;
}

QString KivoCommonHelper::getTokenUrl() {
    return deploymentSettings().tokenBase;
}

}  // namespace kivo_halla
