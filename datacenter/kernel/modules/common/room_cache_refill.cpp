/*
 * Brings a room module's user record and the share module's cache into line with the current
 * settings. The two steps are independent: without settings own_uid keeps its old value, and the
 * cache is still emptied.
 */
#include "datacenter/kernel/modules/common/room_cache_refill.h"

#include <memory>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/share/kivo_halla_share.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

void RefillRoomCacheUser(uint64_t& own_uid) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl)
        return;
    if (std::shared_ptr<KivoHallaSettings> settings = impl->GetSettings())
        own_uid = settings->GetUintUserIDNew();
    if (std::shared_ptr<KivoHallaShare> share = impl->GetShareModule())
        share->CleanCache();
}

}  // namespace KIVO
