// The video tiles and seats of this library, made for the room frame.
#include "entry/library_neighbours.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"

IKivoVideoSourcePlayer* KivoLibraryNeighbours::createVideoSourcePlayer(QWidget* parent, QWidget* surface) {
    return new KivoVideoSourcePlayer(parent, surface);
}
