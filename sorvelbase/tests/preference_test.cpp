/*
 * Checks what KivoPreference answers when no server configuration or advertisement document is
 * there, and how it builds its web links. Each test first starts the app service through the
 * fixture and then asks the preference object it owns. Where an answer is a fallback, the captured
 * log must also show the reason. The fixture's base service records which control bits were asked
 * for, so a test can tell whether the question reached it. The reader of advertisement documents
 * is called directly with small JSON texts.
 */
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "core_service/core_service_settings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "support/app_services_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

class PreferenceTest : public sorvel_test::AppServicesFixture {
  protected:
    KivoPreference* preference() { return startAppService()->preference(); }
    // Changes the language in the shared settings model, which the links are built from. The tests
    // call preference() first, so the app service is already started by then.
    void setLanguage(KivoSettingsModel::Language language) {
        KivoCoreService::instance()->appMiscService()->settings()->model()->setCurrentLanguage(
            language);
    }
};

TEST_F(PreferenceTest, ServerConfigDefaultsAndNoKeys) {
    KivoPreference* prefs = preference();
    LogCapture capture;
    // 3 is not a known key, although it is 1 + 2. It yields an invalid QVariant and logs nothing.
    EXPECT_FALSE(prefs->getServerConfig(static_cast<KivoPreference::ConfigKey>(3)).isValid());
    EXPECT_TRUE(capture.lines().empty());
    const struct {
        int key;
        int value;
        const char* text;
    } keys[] = {{1, 1, "show_company_cell_phone"},
                {2, 1, "allow_use_camera"},
                {4, 1, "allow_use_mic"},
                {8, 1, "enable_employee_download_company_file"},
                {16, 1, "enable_analytics_data_upload"},
                {32, 30, "conference_begin_time_threshold"},
                {48, 1000, "max_live_attendee_count"}};
    // A known key without a server value gives its built-in default and one notice. Keys are
    // matched whole and not as bits: 48 has its own default of 1000, although it is also 16 + 32.
    for (const auto& k : keys) {
        EXPECT_EQ(prefs->getServerConfig(static_cast<KivoPreference::ConfigKey>(k.key)).toInt(),
                  k.value);
        EXPECT_EQ(capture.count(LogChannel::kNotice,
                                std::string("key ") + k.text + " is not exist: "),
                  1);
    }
    EXPECT_TRUE(prefs->getServerConfig(KivoPreference::EnableEmployeeDownloadCompanyFile).toBool());
}

TEST_F(PreferenceTest, FixedAnswersAndTheDecipheredIdentity) {
    KivoPreference* prefs = preference();
    EXPECT_EQ(prefs->defaultUserId(), "0");
    EXPECT_EQ(prefs->defaultRole(), 2);
    EXPECT_TRUE(prefs->isFinalRelease());
    EXPECT_TRUE(prefs->isFollowSharing());
    EXPECT_TRUE(prefs->inviteDomain().isNull());
    LogCapture capture;
    EXPECT_EQ(prefs->defaultAppId(), 1400000001u);
    EXPECT_EQ(prefs->defaultAppSignature().size(), 64);
    // The signature must not appear anywhere in the log, and the read just above is already inside
    // the capture.
    EXPECT_EQ(capture.countAnywhere(prefs->defaultAppSignature().toStdString()), 0);
    prefs->setDefaultAppId(7);
    EXPECT_EQ(prefs->defaultAppId(), 7u);
    const QString folder = prefs->appFolder();
    EXPECT_TRUE(folder.endsWith("/KivoVideoConferenceTest"));
    // The first call may log, so the capture is emptied to show that asking again is silent.
    capture.clear();
    EXPECT_EQ(prefs->appFolder(), folder);
    EXPECT_TRUE(capture.lines().empty());

    EXPECT_TRUE(prefs->testBuildControl(KivoPreference::kBuildControlFeedback));
    EXPECT_EQ(base.testedBits, QVector<quint32>{8});
    // With the base service gone the control still answers true, and the recorded bits stay at one
    // entry because nobody was asked.
    services.removeInterface("Sorvel.ITBaseService");
    EXPECT_TRUE(prefs->testBuildControl(KivoPreference::kBuildControlFeedback));
    EXPECT_EQ(base.testedBits.size(), 1);
}

TEST_F(PreferenceTest, WebLinksFollowTheLinkLanguage) {
    KivoPreference* prefs = preference();
    const QString site = core_service_settings::kWebsiteAddress;
    setLanguage(KivoSettingsModel::kLanguageEnglish);
    EXPECT_EQ(prefs->appPrivacy(), site + "/privacy?lang=en");
    EXPECT_EQ(prefs->appProtocol(), site + "/terms?lang=en");
    EXPECT_EQ(prefs->pricingLink(), site + "/pricing?lang=en");
    EXPECT_EQ(prefs->appOfficialWebsite(), site + "?lang=en");
    // The report link marks English in its path, unlike the links above, which carry it as a query
    // value.
    EXPECT_TRUE(prefs->reportLink("1", "2", "3", "4").startsWith(site + "/en/informant_center?"));
    // Traditional Chinese adds no language mark at all, neither in the query nor in the path.
    setLanguage(KivoSettingsModel::kLanguageTraditionalChinese);
    EXPECT_EQ(prefs->appPrivacy(), site + "/privacy");
    EXPECT_EQ(prefs->appOfficialWebsite(), site);
    EXPECT_EQ(prefs->questionLink(), site + "/purchase/question");
    EXPECT_TRUE(prefs->reportLink("1", "2", "3", "4").startsWith(site + "/informant_center?"));
}

TEST_F(PreferenceTest, LinkValuesArriveAsGiven) {
    KivoPreference* prefs = preference();
    // Each value holds something that would spoil an unescaped link: & and = would start a new
    // item, # would cut off the rest as a fragment, and + may be read as a space. The %1 would be
    // replaced if the link were filled in by chained arg() calls.
    const QUrl questionnaire(prefs->questionnaireLink("a&b=%1", "u 1", "h#2", "l+3"));
    const QUrlQuery query(questionnaire);
    EXPECT_EQ(questionnaire.path(), "/questionnaire");
    EXPECT_EQ(query.queryItemValue("title", QUrl::FullyDecoded), "a&b=%1");
    EXPECT_EQ(query.queryItemValue("uid", QUrl::FullyDecoded), "u 1");
    EXPECT_EQ(query.queryItemValue("host", QUrl::FullyDecoded), "h#2");
    EXPECT_EQ(query.queryItemValue("live_id", QUrl::FullyDecoded), "l+3");
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    // Checks names and order together: an unescaped & in the title would show up here as a fifth
    // key named b.
    EXPECT_EQ(keys, QStringList({"title", "uid", "host", "live_id"}));

    const QUrlQuery report(QUrl(prefs->reportLink("c&1", "u", "Ann Lee", "2")));
    EXPECT_EQ(report.queryItemValue("con_id", QUrl::FullyDecoded), "c&1");
    EXPECT_EQ(report.queryItemValue("user_name", QUrl::FullyDecoded), "Ann Lee");
    EXPECT_EQ(report.queryItemValue("meeting_type", QUrl::FullyDecoded), "2");
}

TEST_F(PreferenceTest, AdvertisementsAreEmptyAndSayWhy) {
    KivoPreference* prefs = preference();
    LogCapture capture;
    EXPECT_TRUE(prefs->advertisements(Advertisement::kHome).isEmpty());
    // The same question is asked twice because an empty answer is not remembered: both calls log
    // both errors, hence the counts of 2.
    EXPECT_TRUE(prefs->advertisements(Advertisement::kHome).isEmpty());
    EXPECT_EQ(capture.count(LogChannel::kError, "json is empty..."), 2);
    EXPECT_EQ(capture.count(LogChannel::kError, "parse json error!!!"), 2);
    // 2 and -1 lie on either side of the valid types. Both give an empty list and a warning of
    // their own.
    EXPECT_TRUE(prefs->advertisements(static_cast<Advertisement::KivoAdvertisementType>(2)).isEmpty());
    EXPECT_TRUE(
        prefs->advertisements(static_cast<Advertisement::KivoAdvertisementType>(-1)).isEmpty());
    EXPECT_EQ(capture.count(LogChannel::kWarn, "advertisements type is invalid..."), 2);
    EXPECT_FALSE(prefs->homeAdvertisementsShouldShow());
    // The count runs over all the calls above, so a call added to this test can change it.
    EXPECT_EQ(base.testedBits.count(128), 4);
    EXPECT_EQ(prefs->advertisementRoundSecond(), 3);
}

TEST_F(PreferenceTest, AdvertisementDocumentReader) {
    // Starts as true, so the first failure has to write false.
    bool ok = true;
    LogCapture capture;
    KivoParseJsonGetAdverConfig("not json", "head_banner", ok);
    EXPECT_FALSE(ok);
    // Well-formed JSON without the banner's key fails too, but with a different warning from text
    // that does not parse.
    KivoParseJsonGetAdverConfig("{}", "head_banner", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "parase json falid..."), 1);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "invalid banner key...."), 1);
    const KivoAdvertisementConfig config = KivoParseJsonGetAdverConfig(
        R"({"head_banner":{"id":"12","show_close":false,"interval_time":"60",)"
        R"("content_zh":"zh","content_en":"en","target_url":"https://x","concurrent_close":true}})",
        "head_banner", ok);
    EXPECT_TRUE(ok);
    // id and interval_time come as JSON strings, "12" and "60", and are read into numbers.
    EXPECT_EQ(config.m_id, 12);
    EXPECT_FALSE(config.m_showClose);
    EXPECT_EQ(config.m_intervalTime, 60);
    EXPECT_EQ(config.m_targetUrl, "https://x");
    EXPECT_TRUE(config.m_concurrentClose);
    // A config that no document has filled has the ID -1 and leads to the pricing page.
    const KivoAdvertisementConfig defaults;
    EXPECT_EQ(defaults.m_id, -1);
    EXPECT_TRUE(defaults.m_targetUrl.endsWith("/pricing"));
}

}  // namespace
