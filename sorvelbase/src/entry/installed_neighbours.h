// The entry's neighbours for components that are not handed them: the
// in-room managers read the settings model through this. The library entry
// installs its set while it lives; without one the "absent" set answers.
// Main thread.
#pragma once

#include "entry/entry_neighbours.h"

namespace installed_neighbours {

// Never null.
KivoEntryNeighbours* current();
// Not owned; null goes back to the "absent" set.
void install(KivoEntryNeighbours* neighbours);
// Goes back to the "absent" set only while `neighbours` is the installed one.
void uninstall(KivoEntryNeighbours* neighbours);

}  // namespace installed_neighbours
