/*
 * Ties each settings key to a function that constructs the matching page. builtInPages only fills
 * the table; a page comes into being when its factory is called with a parent widget.
 */
#include "old_controllers/settings/kivo_settings_pages.h"

#include "old_controllers/settings/kivo_settings_about_page.h"
#include "old_controllers/settings/kivo_settings_accessibility_page.h"
#include "old_controllers/settings/kivo_settings_audio_page.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"
#include "old_controllers/settings/kivo_settings_feedback_page.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_network_quality_page.h"
#include "old_controllers/settings/kivo_settings_security_page.h"
#include "old_controllers/settings/kivo_settings_statistics_page.h"
#include "old_controllers/settings/kivo_settings_video_quality_page.h"
#include "old_controllers/settings/kivo_settings_record_page.h"
#include "old_controllers/settings/kivo_settings_watermark_page.h"

namespace {

// `Page` must derive from KivoSettingsPage and have a constructor taking a parent widget. The
// lambda captures nothing, so a factory can be copied and called repeatedly, giving a new page
// each time.
template <typename Page>
KivoSettingsContainer::PageFactory make() {
    return [](QWidget* parent) -> KivoSettingsPage* { return new Page(parent); };
}

}  // namespace

// QHash keeps no order, so the rows' order here cannot set the order of pages. Keys must differ,
// since a hash holds one value per key. A page also reports a key of its own through name(): the
// network page's constructor sets the same constant as its row, and the two should change
// together.
QHash<QString, KivoSettingsContainer::PageFactory> builtInPages() {
    return {
        {kSettingsItemKeyCamera, make<KivoSettingsCameraPage>()},
        {kSettingsItemKeyAudio, make<KivoSettingsAudioPage>()},
        {kSettingsItemKeyVideoQuality, make<KivoSettingsVideoQualityPage>()},
        {kSettingsItemKeyNetwork, make<KivoSettingsNetworkQualityPage>()},
        {kSettingsItemKeyStatistics, make<KivoSettingsStatisticsPage>()},
        {kSettingsItemSecurity, make<KivoSettingsSecurityPage>()},
        {kSettingsItemKeyRecord, make<KivoSettingsRecordPage>()},
        {kSettingsItemKeyAccessibility, make<KivoAccessibilityPage>()},
        {kSettingsItemKeyWatermark, make<KivoSettingsWatermarkPage>()},
        {kSettingsItemKeyAbout, make<KivoSettingsAboutPage>()},
        {kSettingsItemFeedBack, make<KivoSettingsFeedbackPage>()},
    };
}
