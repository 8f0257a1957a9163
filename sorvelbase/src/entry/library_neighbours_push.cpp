/*
 * Forwards the push calls to one shared KivoPushManager instance, so the object handed out is the
 * one initialised here.
 */
#include "entry/library_neighbours.h"
#include "old_controllers/push/kivo_push_manager.h"

QObject* KivoLibraryNeighbours::pushManagerObject() {
    return KivoPushManager::instance();
}

void KivoLibraryNeighbours::initializePush() {
    KivoPushManager::instance()->initialize();
}

void KivoLibraryNeighbours::uninitializePush() {
    KivoPushManager::instance()->uninitialize();
}
