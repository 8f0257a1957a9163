/*
 * Allocates a separate screen-share state machine per call and keeps no pointer to it.
 */
#include "entry/library_neighbours.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"

IKivoSharingScreenManager* KivoLibraryNeighbours::createSharingScreenManager() {
    return new KivoSharingScreenManager;
}
