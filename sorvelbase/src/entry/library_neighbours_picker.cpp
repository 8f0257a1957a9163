/*
 * Looks the picker's controller up in the current room-controller registry on each call and keeps
 * no pointer between calls.
 */
#include "entry/library_neighbours.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"

IKivoShareThumbnailController* KivoLibraryNeighbours::shareThumbnailController(bool create) {
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    // Without a current registry the answer is null, even when `create` is true.
    return registry ? registry->query<KivoShareThumbnailController>(create) : nullptr;
}
