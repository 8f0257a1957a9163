/*
 * Fills the gaps in a set of module factories with lambdas that build the library's own modules,
 * so a module comes into being only when its factory is called.
 */
#include "entry/default_module_factories.h"

#include "managers/global/t_global_module.h"
#include "managers/in_room/t_in_room_module.h"
#include "services/t_services_module.h"

namespace default_module_factories {

TModulesEntry::ModuleFactories completed(TModulesEntry::ModuleFactories factories) {
    if (!factories.global) {
        factories.global = [] {
            // Made without a parent, so no QObject parent deletes it for the factory's caller.
            return static_cast<QObject*>(new sorvel::global::mgr::TGlobalModule(nullptr));
        };
    }
    if (!factories.services) {
        factories.services = [] {
            return static_cast<QObject*>(new sorvel::services::TServicesModule(nullptr));
        };
    }
    if (!factories.inRoom) {
        factories.inRoom = [] {
            return static_cast<QObject*>(new sorvel::inroom::mgr::TInRoomModule(nullptr));
        };
    }
    return factories;
}

}  // namespace default_module_factories
