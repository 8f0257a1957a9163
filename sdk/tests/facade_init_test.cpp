#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include "create_entry_record.h"
#include "facade_neighbours.h"
#include "facade_settings.h"
#include "kivo_halla/kivo_halla.h"
#include "kivo_halla/kivo_in_room_service.h"
#include "kivo_halla/kivo_room_settings.h"
#include "kivo_halla_private.h"
#include "support/entry_neighbours_recorder.h"

using kivo_halla::KivoHalla;
using kivo_halla::KivoHallaError;
using kivo_halla::KivoInitConfig;

namespace {

// Appends "<name>:<kind><code>" to a journal shared by several listeners.
class JournalNotify : public kivo_halla::KivoHallaNotify {
  public:
    JournalNotify(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {}
    void onInit(KivoHallaError error) override {
        m_journal->push_back(m_name + ":init" + std::to_string(error));
    }
    void onUploadLog(KivoHallaError error) override {
        m_journal->push_back(m_name + ":upload" + std::to_string(error));
    }

  private:
    std::string m_name;
    std::vector<std::string>* m_journal;
};

TEST(KStringTest, TextsAreUtf8AndCopiesIndependent) {
    EXPECT_TRUE(KString(nullptr).isEmpty());
    EXPECT_STREQ(KString(nullptr).constData(), "");
    EXPECT_STREQ(KString().constData(), "");
    EXPECT_EQ(KString("课堂").toStdString(), "课堂");
    // A lone continuation byte comes back as U+FFFD.
    EXPECT_EQ(KString("a\x80" "b").toStdString(), "a\xEF\xBF\xBD" "b");

    KString first("one");
    KString copy(first);
    copy = KString("two");
    EXPECT_STREQ(first.constData(), "one");
    EXPECT_STREQ(copy.constData(), "two");
    KString assigned;
    assigned = first;
    assigned = assigned;
    EXPECT_STREQ(assigned.constData(), "one");
}

TEST(CreateEntryRecordTest, AdvancedKeysReplaceOnlyTheirDefaults) {
    char arg0[] = "host";
    char arg1[] = "--flag";
    char* argv[] = {arg0, arg1, nullptr};
    struct Case {
        const char* name;
        KivoInitConfig config;
        QVariantMap advanced;
        std::string dataPath, logPath, domain;
        size_t arguments;
    };
    KivoInitConfig withArgs;
    withArgs.argv = argv;
    withArgs.argc = 2;
    withArgs.appID = 1000001;
    KivoInitConfig nullArgv = withArgs;
    nullArgv.argv = nullptr;
    KivoInitConfig negative = withArgs;
    negative.argc = -3;
    const std::string base = kivo_halla::kDefaultServerBase;
    const std::vector<Case> cases = {
        {"none", withArgs, {}, "", "", base, 2},
        {"log path only", withArgs, {{"log_path", "/x"}}, "", "/x", base, 2},
        {"all three",
         withArgs,
         {{"domain", "https://h/"}, {"data_path", "/d"}, {"log_path", "/l"}, {"other", 1}},
         "/d",
         "/l",
         "https://h/",
         2},
        {"null argv", nullArgv, {}, "", "", base, 0},
        {"negative argc", negative, {}, "", "", base, 0},
        {"default record", KivoInitConfig(), {}, "", "", base, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = kivo_halla::makeCreateEntryConfig(c.config, c.advanced);
        EXPECT_EQ(record.id, c.config.appID);
        EXPECT_EQ(record.appName, "");
        EXPECT_EQ(record.dataPath, c.dataPath);
        EXPECT_EQ(record.logPath, c.logPath);
        EXPECT_EQ(record.serverDomain, c.domain);
        ASSERT_EQ(record.arguments.size(), c.arguments);
        for (size_t i = 0; i < c.arguments; ++i)
            EXPECT_EQ(record.arguments[i], argv[i]);  // the host's pointers, not copies
    }
    EXPECT_EQ(KivoInitConfig().argc, 0);
    EXPECT_EQ(KivoInitConfig().appID, 0);
    EXPECT_EQ(KivoInitConfig().argv, nullptr);
}

TEST(FacadePrivateTest, UploadResultsMapToZeroOr4000006) {
    std::vector<std::string> journal;
    JournalNotify a("A", &journal);
    kivo_halla::KivoPedalyxPrivate d(nullptr);
    d.notifies << &a;
    d.onUploadLogResult(0);
    d.onUploadLogResult(7);
    d.onUploadLogResult(-1);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:upload0", "A:upload4000006", "A:upload4000006"}));
}

TEST(FacadeTest, InitStartsTheLibraryAndListenersHearTheFinalStatusNewestFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sorvel_test::EntryNeighboursRecorder neighbours;
    kivo_halla::setFacadeNeighbours(&neighbours);
    KivoHalla* halla = KivoHalla::instance();
    ASSERT_EQ(halla, KivoHalla::instance());
    EXPECT_EQ(halla->version().toStdString(), "1.19.0");
    EXPECT_EQ(halla->inRoomService(), nullptr);
    EXPECT_EQ(halla->roomSettings(), nullptr);

    std::vector<std::string> journal;
    JournalNotify a("A", &journal);
    JournalNotify b("B", &journal);
    JournalNotify stranger("C", &journal);
    halla->installNotify(&a);
    halla->installNotify(&b);
    halla->installNotify(&a);
    halla->installNotify(nullptr);
    halla->removeNotify(&stranger);

    // An object is stored; an array or broken text leaves it as it was.
    const std::string logs = dir.filePath("logs").toStdString();
    const std::string object = "{\"data_path\":\"" + dir.path().toStdString() +
                               "\",\"log_path\":\"" + logs +
                               "\",\"media_ca_file\":\"/etc/kivo/ca.pem\"}";
    EXPECT_EQ(halla->setAdvancedConfig(object.c_str()), 0);
    EXPECT_EQ(halla->setAdvancedConfig("[1,2]"), 1);
    EXPECT_EQ(halla->setAdvancedConfig("{broken"), 1);

    // Nothing to upload through before init; the host still hears.
    halla->uploadLog("why");
    EXPECT_EQ(journal, (std::vector<std::string>{"B:upload4000006", "A:upload4000006"}));
    journal.clear();

    KivoInitConfig config;
    config.appID = 1000001;
    halla->init(config);
    EXPECT_NE(halla->inRoomService(), nullptr);
    EXPECT_NE(halla->roomSettings(), nullptr);
    EXPECT_EQ(neighbours.initGatewayLogPath.toStdString(), logs);
    EXPECT_EQ(neighbours.initGatewayMediaCaFile, "/etc/kivo/ca.pem");
    ASSERT_TRUE(neighbours.initCallback);

    neighbours.initCallback(sorvel_base::kSdkInitInitializing);
    EXPECT_TRUE(journal.empty());
    neighbours.initCallback(sorvel_base::kSdkInitSucceeded);
    neighbours.initCallback(sorvel_base::kSdkInitFailed);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"B:init0", "A:init0", "B:init4000001", "A:init4000001"}));

    // The library's language before its translators load: the stored one,
    // unless a launch URL asked for Chinese or English.
    neighbours.language = 3;
    EXPECT_EQ(halla->language().toStdString(), "ja");
    neighbours.language = 9;
    EXPECT_EQ(halla->language().toStdString(), "en");
    neighbours.preferred = QStringLiteral("zh");
    EXPECT_EQ(halla->language().toStdString(), "zh_CN");
    neighbours.preferred.clear();
    neighbours.calls.clear();
    halla->showSettingsWindow();
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("showSettingsView")});

    halla->uninit();
    EXPECT_TRUE(halla->language().isEmpty());
    neighbours.calls.clear();
    halla->showSettingsWindow();
    EXPECT_TRUE(neighbours.calls.isEmpty());
    EXPECT_EQ(halla->inRoomService(), nullptr);
    EXPECT_EQ(halla->roomSettings(), nullptr);
    EXPECT_EQ(halla->exec(), 0);  // the test's own application, not one init made
    halla->removeNotify(&a);
    halla->removeNotify(&b);
    kivo_halla::setFacadeNeighbours(nullptr);
    sorvel_base::TExportEntry::Instance()->SubscribeSdkInitState(nullptr);
}

}  // namespace
