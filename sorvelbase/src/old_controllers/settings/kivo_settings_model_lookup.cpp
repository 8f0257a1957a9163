#include "old_controllers/settings/kivo_settings_model_lookup.h"

#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"

KivoSettingsModel* applicationSettingsModel() {
    KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
    KivoSettingsController* controller = app != nullptr ? app->settings() : nullptr;
    return controller != nullptr ? controller->model() : nullptr;
}
