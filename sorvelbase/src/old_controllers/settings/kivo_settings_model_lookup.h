// The application's settings model, as the settings pages reach it: through
// the core service's application service and its settings controller. Null
// while either is missing. Main thread.
#pragma once

class KivoSettingsModel;

KivoSettingsModel* applicationSettingsModel();
