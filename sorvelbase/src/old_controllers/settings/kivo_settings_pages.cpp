#include "old_controllers/settings/kivo_settings_pages.h"

#include "old_controllers/settings/kivo_settings_audio_page.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"
#include "old_controllers/settings/kivo_settings_keys.h"

namespace {

template <typename Page>
KivoSettingsContainer::PageFactory make() {
    return [](QWidget* parent) -> KivoSettingsPage* { return new Page(parent); };
}

}  // namespace

QHash<QString, KivoSettingsContainer::PageFactory> builtInPages() {
    return {
        {kSettingsItemKeyCamera, make<KivoSettingsCameraPage>()},
        {kSettingsItemKeyAudio, make<KivoSettingsAudioPage>()},
    };
}
