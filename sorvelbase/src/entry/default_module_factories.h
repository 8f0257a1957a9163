// The library's own global, services and in-room modules, for the module
// factories a host leaves empty.
#pragma once

#include "entry/modules_entry.h"

namespace default_module_factories {

// `factories` with every empty global, services and in-room factory set to
// the library's module; the others are left as they are.
TModulesEntry::ModuleFactories completed(TModulesEntry::ModuleFactories factories);

}  // namespace default_module_factories
