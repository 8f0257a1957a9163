// The sharing area's room controllers, found or made in the registry.
#include "entry/library_neighbours.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_controller.h"

IKivoCurrentSharingModuleController* KivoLibraryNeighbours::currentSharingModuleController(
    bool create) {
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    return registry ? registry->query<KivoCurrentSharingModuleController>(create) : nullptr;
}
