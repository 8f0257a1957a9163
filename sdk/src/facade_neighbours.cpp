#include "facade_neighbours.h"

#include "entry/library_neighbours.h"

namespace kivo_halla {

namespace {

KivoEntryNeighbours* g_chosen = nullptr;

KivoEntryNeighbours* libraryNeighbours() {
    static KivoLibraryNeighbours neighbours;
    return &neighbours;
}

}  // namespace

KivoEntryNeighbours* facadeNeighbours() {
    return g_chosen ? g_chosen : libraryNeighbours();
}

void setFacadeNeighbours(KivoEntryNeighbours* neighbours) {
    g_chosen = neighbours;
}

}  // namespace kivo_halla
