// The settings pages this library has, by page key.
#pragma once

#include <QHash>
#include <QString>

#include "old_controllers/settings/kivo_settings_container.h"

QHash<QString, KivoSettingsContainer::PageFactory> builtInPages();
