#include "datacenter/kernel/modules/plugin/kivo_halla_plugin.h"

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

const char* PluginPrefixOfMeetingType(int type) {
    switch (type) {
        case 1:
        case 4:
            return "/meeting_room";
        case 2:
            return "/live_room";
        case 3:
            return "/edu_1v1_room";
        case 5:
            return "/large_room";
        default:
            return "";
    }
}

void KivoHallaPlugin::FixAPI(std::string& api) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (settings)
        api.insert(0, PluginPrefixOfMeetingType(settings->GetCurrentMeetingType()));
}

}  // namespace KIVO
