// The neighbour set init installs in the library entry before creating it:
// the library's own unless another was chosen (tests). Not owned.
#pragma once

class KivoEntryNeighbours;

namespace kivo_halla {

KivoEntryNeighbours* facadeNeighbours();
// Null goes back to the library's own set.
void setFacadeNeighbours(KivoEntryNeighbours* neighbours);

}  // namespace kivo_halla
