// The whiteboard library as the entry's neighbour: its engine takes the log
// folder and owns the file manager the cloud disk uses.
#include "engine/kivo_whiteboard_view_engine.h"
#include "entry/library_neighbours.h"

void KivoLibraryNeighbours::setWhiteboardLogFolder(const QString& folder) {
    KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->setLogFolder(folder);
}

KIVOWHITEBOARDVIEW::KivoFileManager* KivoLibraryNeighbours::whiteboardFileManager() {
    return KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->fileManager();
}
