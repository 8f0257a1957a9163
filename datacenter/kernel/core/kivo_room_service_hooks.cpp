#include "datacenter/kernel/core/kivo_room_service_hooks.h"

#include <mutex>

#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"
#include "datacenter/kernel/modules/live_room/kivo_halla_live.h"
#include "datacenter/kernel/modules/large_room/kivo_halla_large_room.h"
#include "datacenter/kernel/modules/meeting_room/kivo_halla_zizizuv_azer.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"

namespace KIVO {
namespace {

struct HookSlot {
    std::mutex mutex;
    RoomServiceHooks hooks;
};

HookSlot& Slot() {
    static HookSlot* slot = new HookSlot();
    return *slot;
}

RoomServiceHooks Hooks() {
    std::lock_guard<std::mutex> lock(Slot().mutex);
    return Slot().hooks;
}

// The built twin module behind `module`; null for the live and large rooms.
std::shared_ptr<TwinRoomModule> TwinModule(RoomModule module) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl)
        return nullptr;
    if (module == RoomModule::MeetingRoom)
        return impl->GetMeetingRoomModule();
    if (module == RoomModule::Edu1v1Room)
        return impl->GetEdu1v1RoomModule();
    return nullptr;
}

// The large-room module when `module` names it.
std::shared_ptr<KivoHallaLargeRoom> LargeModule(RoomModule module) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl || module != RoomModule::LargeRoom)
        return nullptr;
    return impl->GetLargeRoomModule();
}

// The live-room module when `module` names it.
std::shared_ptr<KivoHallaLive> LiveModule(RoomModule module) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (!impl || module != RoomModule::Live)
        return nullptr;
    return impl->GetLiveRoomModule();
}

// Module state belongs to "halladc_mt": run there (at once when already there).
void OnMainTask(const std::function<void()>& job) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    if (impl)
        UTILS::CKivoQueueRunner::run_job(impl->GetRunner(), job, impl->GetMainTask());
}

}  // namespace

const char* RoomModuleName(RoomModule module) {
    switch (module) {
        case RoomModule::Live:
            return "/live_room";
        case RoomModule::MeetingRoom:
            return "/meeting_room";
        case RoomModule::Edu1v1Room:
            return "/edu_1v1_room";
        case RoomModule::LargeRoom:
            return "/large_room";
    }
    return "";
}

void SetRoomServiceHooks(RoomServiceHooks hooks) {
    std::lock_guard<std::mutex> lock(Slot().mutex);
    Slot().hooks = std::move(hooks);
}

void RoomModuleSetNetworkTypeChange(RoomModule module, int type) {
    RoomServiceHooks hooks = Hooks();
    if (hooks.set_network_type_change)
        hooks.set_network_type_change(module, type);
    else
        HALLADC_INFO("%s, module: %s, type: %d", __func__, RoomModuleName(module), type);
    if (std::shared_ptr<TwinRoomModule> twin = TwinModule(module))
        OnMainTask([twin, type] { twin->SetNetworkTypeChange(type); });
    if (std::shared_ptr<KivoHallaLive> live = LiveModule(module))
        OnMainTask([live, type] { live->SetNetworkTypeChange(type); });
    if (std::shared_ptr<KivoHallaLargeRoom> large = LargeModule(module))
        OnMainTask([large, type] { large->SetNetworkTypeChange(type); });
}

void RoomModuleReset(RoomModule module) {
    RoomServiceHooks hooks = Hooks();
    if (hooks.reset)
        hooks.reset(module);
    else
        HALLADC_INFO("%s, module: %s", __func__, RoomModuleName(module));
    if (std::shared_ptr<TwinRoomModule> twin = TwinModule(module))
        OnMainTask([twin] { twin->Reset(); });
    if (std::shared_ptr<KivoHallaLive> live = LiveModule(module))
        OnMainTask([live] { live->Reset(); });
    if (std::shared_ptr<KivoHallaLargeRoom> large = LargeModule(module))
        OnMainTask([large] { large->Reset(); });
}

void RoomModuleLogin(RoomModule module, const std::string& text) {
    HALLADC_INFO("%s, module: %s, text: %s", __func__, RoomModuleName(module),
                 MaskSecrets(text).c_str());
    RoomServiceHooks hooks = Hooks();
    if (hooks.login)
        hooks.login(module, text);
}

void LiveRoomSetCurrentUser(uint64_t uid, int role, const std::string& name) {
    HALLADC_INFO("%s, uid: %llu, role: %d, name: %s", __func__,
                 static_cast<unsigned long long>(uid), role, name.c_str());
    RoomServiceHooks hooks = Hooks();
    if (hooks.set_current_user)
        hooks.set_current_user(uid, role, name);
}

void ShareCleanCache() {
    HALLADC_INFO("%s", __func__);
    RoomServiceHooks hooks = Hooks();
    if (hooks.clean_share_cache)
        hooks.clean_share_cache();
}

}  // namespace KIVO
