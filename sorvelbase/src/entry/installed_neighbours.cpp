/*
 * Keeps one process-wide pointer to the neighbours in use and answers with a static do-nothing set
 * while it is null.
 */
#include "entry/installed_neighbours.h"

namespace installed_neighbours {

namespace {

KivoEntryNeighbours* absent() {
    static KivoEntryNeighbours set;
    return &set;
}

KivoEntryNeighbours*& slot() {
    static KivoEntryNeighbours* installed = nullptr;
    return installed;
}

}  // namespace

KivoEntryNeighbours* current() {
    return slot() ? slot() : absent();
}

void install(KivoEntryNeighbours* neighbours) {
    slot() = neighbours;
}

void uninstall(KivoEntryNeighbours* neighbours) {
    // A late call from an earlier owner leaves a newer set in place.
    if (slot() == neighbours)
        slot() = nullptr;
}

}  // namespace installed_neighbours
