#include "datacenter/kernel/core/kivo_room_service_hooks.h"

#include <mutex>

#include "datacenter/kernel/core/kivo_halla_dc_log.h"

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
}

void RoomModuleReset(RoomModule module) {
    RoomServiceHooks hooks = Hooks();
    if (hooks.reset)
        hooks.reset(module);
    else
        HALLADC_INFO("%s, module: %s", __func__, RoomModuleName(module));
}

}  // namespace KIVO
