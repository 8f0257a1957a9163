// The current user's documents folder.
#pragma once

#include "base/base_export.h"

extern "C" {

// A malloc-allocated UTF-8 path (the caller frees it): XDG_DOCUMENTS_DIR
// from $XDG_CONFIG_HOME/user-dirs.dirs (default ~/.config) with $HOME
// expanded, else $HOME/Documents. Null when no home folder is known.
KIVO_BASE_API char* osutils_debug_path_internal_get_path();

}  // extern "C"
