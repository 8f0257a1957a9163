// The library's own neighbours of the entry answer from the real services.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTranslator>

#include "common/utils/kivo_cache_manager.h"
#include "common/widgets/kivo_room_invite_window.h"
#include "common/wordings/kivo_wordings.h"
#include "common/wordings/kivo_wordings_index.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "entry/kivo_sorvel_entry.h"
#include "entry/library_neighbours.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "support/app_services_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"
#include "testing/text_language.h"

namespace {

// GoogleTest builds a new fixture object for each test, so neighbours carries nothing over from
// the test before. The texts in KivoWordings are static members and do carry over.
class LibraryNeighboursTest : public sorvel_test::AppServicesFixture {
  protected:
    KivoLibraryNeighbours neighbours;
};

// The order carries this test. The first checks pin the answers given without a misc service, a
// null object and an empty device id; then the service is started, its state is changed directly
// and read back through neighbours.
TEST_F(LibraryNeighboursTest, ServicesAreReachedThroughTheCoreService) {
    EXPECT_EQ(neighbours.coreServiceObject(), KivoCoreService::instance());
    EXPECT_EQ(neighbours.appMiscServiceObject(), nullptr);
    EXPECT_EQ(neighbours.deviceId(), "");
    neighbours.initAppMiscService();
    neighbours.initializeAppMiscService();
    KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
    ASSERT_EQ(neighbours.appMiscServiceObject(), app);
    // The cast brings the preference pointer to its QObject base, so both sides are compared as
    // addresses of the same base type.
    EXPECT_EQ(neighbours.preferenceObject(), static_cast<QObject*>(app->preference()));
    EXPECT_EQ(neighbours.appReadableVersion(), "7.15.15.1048575");
    EXPECT_EQ(neighbours.distributionNumber(), 1);
    dc.setGuid("device-7");
    // The same neighbours object answered an empty id before, so an early answer must not be kept:
    // the id can arrive after the service has started.
    EXPECT_EQ(neighbours.deviceId(), "device-7");
    dc.setZipPath("/tmp/z.zip");
    EXPECT_EQ(neighbours.uploadZipPath(), "/tmp/z.zip");

    // The lang parameter of a launch URL becomes the preferred language. The current language
    // checked next is set through the settings model instead.
    neighbours.parseProtocol(QUrl("kivo://login?token=t&lang=en"));
    EXPECT_EQ(neighbours.preferredLanguage(), "en");

    app->settings()->model()->setCurrentLanguage(KivoSettingsModel::kLanguageJapanese);
    // The model's enum value comes through as a plain int, 3 for Japanese. The same change has to
    // count as pending and must not pass for Chinese.
    EXPECT_EQ(neighbours.currentLanguage(), 3);
    EXPECT_TRUE(neighbours.languagePendingChanged());
    EXPECT_FALSE(neighbours.languageIsChinese());
    EXPECT_EQ(neighbours.appLaunchTime(), 0);

    entrance.config.roomId = "room-9";
    QString roomId;
    // The id comes back through the pointer and the return value tells whether there is one, so
    // roomId starts out empty to show that the call filled it.
    EXPECT_TRUE(neighbours.currentRoomId(&roomId));
    EXPECT_EQ(roomId, "room-9");

    neighbours.initCache(dataDir.filePath("cache"));
    EXPECT_TRUE(QDir(dataDir.filePath("cache")).exists());
    // Ending the service brings the object back to null, the state the test began in.
    neighbours.uninitAppMiscService();
    EXPECT_EQ(neighbours.appMiscServiceObject(), nullptr);
}

TEST_F(LibraryNeighboursTest, TheTableIsFilledAndHandedOn) {
    QTranslator english;
    ASSERT_TRUE(english.load(":/_sorvel_base_internal/locale/class/sorvel_en"));
    // Qt looks texts up in the installed translators, so this has to come before the table is
    // filled. The translator is removed again before the checks, which shows that the table keeps
    // its texts without it.
    QCoreApplication::installTranslator(&english);
    neighbours.translateWordings();
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(KivoWordings::m_account_veirfy, "Verify Account");
    EXPECT_EQ(neighbours.settingWording(), "Settings");
    EXPECT_EQ(neighbours.aboutWording(), "About");
    neighbours.copyVoiceOnlyToAudioOnly();
    EXPECT_EQ(KivoWordings::m_audio_only, KivoWordings::m_voice_only);
}

TEST_F(LibraryNeighboursTest, ResourcesAreBuiltIn) {
    // The arguments are the file's name, its suffix and its folder under Resources. cleanPath()
    // resolves the "..", so a program in /opt/app/bin gives
    // /opt/app/Resources/SorvelBaseResources/default.rcc.
    const QString path = neighbours.bundleFilePath("default", "rcc", "SorvelBaseResources");
    EXPECT_EQ(path, QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                    "/../Resources/SorvelBaseResources/default.rcc"));
    // The test creates no file at this path first; success is judged by the return value alone.
    EXPECT_TRUE(neighbours.registerResourceFullPath(path));
}

TEST_F(LibraryNeighboursTest, TheEntryFinishesItsStartUpOnTheRealServices) {
    neighbours.initAppMiscService();
    neighbours.initializeAppMiscService();
    KivoSorvelEntry entry(&neighbours);
    sorvel_test::LogCapture capture;
    // The table is static and may still hold a text from an earlier test. Emptying this entry
    // makes the check after the start-up prove that the start-up filled it.
    KivoWordings::m_account_veirfy = QString();
    entry.onGatewayInitFinished(true);
    // The table is filled in the stored language (none yet: simplified
    // Chinese), the settings are ready.
    EXPECT_EQ(KivoWordings::m_account_veirfy, QString::fromUtf8("验证账号"));
    KivoSettingsController* controller = KivoCoreService::instance()->appMiscService()->settings();
    EXPECT_EQ(controller->configuration().size(), 1);
    EXPECT_EQ(controller->model()->supportedResolution().size(), 4);
    // Both sides must be the same translator object, not two that happen to hold the same
    // language.
    EXPECT_EQ(KivoCoreService::instance()->appMiscService()->appTranslator(), entry.translator());

    // The settings window: built hidden at start, then shown on a page.
    ASSERT_NE(controller->pageContainer(), nullptr);
    EXPECT_FALSE(neighbours.isSettingsViewVisible());
    // The page is chosen while the window is still hidden, so choosing one must work before the
    // first showing.
    neighbours.selectSettingsPage(kSettingsItemKeyAudio);
    neighbours.showSettingsView(true);
    EXPECT_TRUE(neighbours.isSettingsViewVisible());
    neighbours.closeSettingsView();
    EXPECT_FALSE(neighbours.isSettingsViewVisible());
    entry.uninitialize();
}

// The language stored in the settings is the one the next start fills the
// table in.
TEST_F(LibraryNeighboursTest, TheStoredLanguageGivesItsTexts) {
    // Each row ties a stored setting to the name expected in the translator's "lang" property and
    // to one text of that language. Checking both catches a translator that carries the right name
    // but loads other texts.
    const struct {
        KivoSettingsModel::Language stored;
        const char* language;
        const char* text;
    } cases[] = {
        {KivoSettingsModel::kLanguageSimplifiedChinese, "zh_CN", "验证账号"},
        {KivoSettingsModel::kLanguageTraditionalChinese, "zh_TW", "驗證帳號"},
        {KivoSettingsModel::kLanguageEnglish, "en", "Verify Account"},
        {KivoSettingsModel::kLanguageJapanese, "ja", "アカウントを認証"},
        {KivoSettingsModel::kLanguageKorean, "ko", "계정 인증"},
    };
    for (const auto& c : cases) {
        // Each run starts the services anew and ends them.
        neighbours.initAppMiscService();
        neighbours.initializeAppMiscService();
        // The language has to be stored before the entry runs its start-up, because the start-up
        // picks the translator from it.
        KivoCoreService::instance()->appMiscService()->settings()->model()->setCurrentLanguage(
            c.stored);
        KivoSorvelEntry entry(&neighbours);
        entry.onGatewayInitFinished(true);
        EXPECT_EQ(entry.translator()->property("lang").toString(), c.language);
        EXPECT_EQ(KivoWordings::m_account_veirfy, QString::fromUtf8(c.text)) << c.language;
        entry.uninitialize();
    }
}

// Every text of `screen` (labels, buttons, tool tips, title) that is a key of
// the table.
QStringList keysShownOn(const QWidget& screen) {
    // The window's own texts are taken here because findChildren() returns descendants only, not
    // the widget it is called on.
    QStringList texts = {screen.windowTitle(), screen.toolTip()};
    // findChildren() searches recursively by default, so labels inside nested containers are
    // covered too.
    for (const QLabel* label : screen.findChildren<QLabel*>())
        texts << label->text() << label->toolTip();
    for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        texts << button->text() << button->toolTip();
    QStringList keys;
    for (const QString& text : texts) {
        // A null result means that the text is no key, which is the normal case for a translated
        // text: "Verify Account" is passed over, while "account_veirfy" would be reported. Empty
        // texts are skipped before the lookup.
        if (!text.isEmpty() && kivoWordingByKey(text) != nullptr)
            keys << text;
    }
    return keys;
}

// A launch URL asking for "zh" (simplified Chinese) goes through the
// start-up's language choice like any other: every text is filled.
TEST_F(LibraryNeighboursTest, ALaunchUrlAskingForChineseLeavesNoTextOnItsKey) {
    // Only the entry's own translator fills the table.
    const kivo::testing::ScopedTextLanguage none{QString()};
    neighbours.initAppMiscService();
    neighbours.initializeAppMiscService();
    neighbours.parseProtocol(QUrl("kivo://login?token=t&lang=zh"));
    KivoSorvelEntry entry(&neighbours);
    KivoWordings::translate();  // no translator yet: every text on its key
    // This is the precondition for the rest: with the table known to be on its keys, texts found
    // later can only come from the start-up.
    ASSERT_EQ(KivoWordings::m_account_veirfy, "account_veirfy");
    entry.onGatewayInitFinished(true);
    // The name from the URL is kept as given, "zh", where the stored setting for simplified
    // Chinese gives "zh_CN". The loop that follows shows that this shorter name still finds its
    // texts.
    ASSERT_EQ(entry.translator()->property("lang").toString(), "zh");

    QStringList onTheirKeys;
    // The whole table is walked by index, so a newly added text is covered without touching this
    // test. Keys are collected rather than checked one by one, which lets a failure report how
    // many are left and name the first.
    for (int i = 0; i < kivoWordingCount(); ++i) {
        const QString key = QString::fromLatin1(kivoWordingKey(i));
        if (*kivoWordingByKey(key) == key)
            onTheirKeys << key;
    }
    EXPECT_TRUE(onTheirKeys.isEmpty()) << onTheirKeys.size() << " texts on their keys, the first "
                                       << onTheirKeys.value(0).toStdString();
    const QMap<QString, QVariant> meeting = {{"conference_id", "123456789"},
                                             {"conference_subject", "Review"},
                                             {"self_name", "Ann"},
                                             {"host_name", "Bo"},
                                             {"start_time", "2024-05-01 10:00"},
                                             {"password", "2468"}};
    // The window is built only after the table is filled, and it is never shown: the texts are
    // read straight from its widgets.
    const KivoRoomInviteWindow invite(nullptr, meeting, 37);
    EXPECT_EQ(keysShownOn(invite), QStringList());
    entry.uninitialize();
}

}  // namespace
