/*
 * Checks the demo's stored settings, the product ids they select and the interface texts in each
 * language. The settings tests work on one KivoSettings object shared by the whole process, kept
 * in a temporary folder, so a value one test leaves behind is what the next one finds. Stored
 * values are read back through a second QSettings object or from the file itself, as a later start
 * would see them. The wording tests load the translation files from the compiled-in resources,
 * which must be initialised first, and compare them key by key.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include "resources/demo_resources.h"
#include "settings/kivo_common_helper.h"
#include "settings/kivo_settings.h"
#include "testing/text_language.h"
#include "wordings/kivo_wordings.h"

using kivo_halla::KivoCommonHelper;
using kivo_halla::KivoRoomType;
using kivo_halla_demo::KivoWordings;

namespace {

class DemoSettingsTest : public ::testing::Test {
  protected:
    // The folder is static so that it outlives the tests and is removed when the program ends.
    // setPath() does not reach QSettings objects that already exist, so it has to run before a
    // test first asks for the settings.
    static void SetUpTestSuite() {
        // Every settings object of this program writes under a folder of its own.
        static QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
};

TEST_F(DemoSettingsTest, ProductIdsFollowTheRoomTypeAndTheAccessEnvironment) {
    // The two defaults hold only while nothing has been stored, so no test that leaves a changed
    // value may run before this one.
    KivoSettings* settings = KivoSettings::instance();
    EXPECT_EQ(settings->envType(), KivoSettings::kEnvTest);  // nothing stored yet
    EXPECT_EQ(settings->linkEnvType(), KivoSettings::kLinkDomestic);
    struct Row {
        int roomType;
        unsigned domestic;
        unsigned overseas;
    };
    // Types 1, 2 and 4 share one pair of ids; types 5 and 3 have their own.
    const Row rows[] = {
        {5, 1253, 1411}, {1, 1239, 1381}, {4, 1239, 1381}, {3, 1241, 1415}, {2, 1239, 1381}};
    for (const Row& row : rows)
        EXPECT_EQ(KivoCommonHelper::getProductID(static_cast<KivoRoomType>(row.roomType)),
                  row.domestic);

    QList<int> changed;
    // Declared after the list, so it is destroyed first and takes the connection with it: the
    // lambda can't write to a list that is gone.
    QObject receiver;
    QObject::connect(settings, &KivoSettings::envTypeChagned, &receiver,
                     [&](KivoSettings::LinkEnvType type) { changed << type; });
    // Domestic is already the value, and setting it again must not signal. The change to overseas
    // then signals once, with 1.
    settings->setLinkEnvType(KivoSettings::kLinkDomestic);
    EXPECT_TRUE(changed.isEmpty());
    settings->setLinkEnvType(KivoSettings::kLinkOverseas);
    EXPECT_EQ(changed, QList<int>{1});
    for (const Row& row : rows)
        EXPECT_EQ(KivoCommonHelper::getProductID(static_cast<KivoRoomType>(row.roomType)),
                  row.overseas);

    // What the next run reads.
    settings->setEnvType(KivoSettings::kEnvFinal);
    // Flushes the values to disk. In the stored numbers, 2 is kEnvFinal and 1 is kLinkOverseas.
    settings->sync();
    QSettings nextRun(QStringLiteral("Kivo"), QStringLiteral("HallaDemo"));
    EXPECT_EQ(nextRun.value("HallaDemoEnvType").toInt(), 2);
    EXPECT_EQ(nextRun.value("HallaDemoLinkEnvType").toInt(), 1);
    // The object is shared, so the link type goes back to its default; the environment type stays
    // kEnvFinal.
    settings->setLinkEnvType(KivoSettings::kLinkDomestic);
}

// What the join window held before a restart: the next start takes it once,
// off the disk at once, and what is stored after keeping it stays where
// every run reads it.
TEST_F(DemoSettingsTest, AKeptJoinDraftIsTakenOnce) {
    KivoSettings* settings = KivoSettings::instance();
    const KivoSettings::EnvType envType = settings->envType();
    KivoSettings::JoinDraft kept;
    kept.roomId = QStringLiteral("731052");
    kept.userName = QStringLiteral("Ann");
    kept.roomTypeRow = 2;
    kept.role = 1;
    settings->keepJoinDraft(kept);
    // An unrelated value stored beside the draft: taking the draft must not remove it.
    settings->setEnvType(KivoSettings::kEnvAlpha);

    const KivoSettings::JoinDraft taken = settings->takeJoinDraft();
    EXPECT_EQ(taken.roomId, kept.roomId);
    EXPECT_EQ(taken.userName, kept.userName);
    EXPECT_EQ(taken.roomTypeRow, kept.roomTypeRow);
    EXPECT_EQ(taken.role, kept.role);
    // The raw file is read with no sync() here, so the draft must be off the disk by the time
    // takeJoinDraft() returns.
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("JoinDraft")) << "a start that ends at once opens empty";
    EXPECT_TRUE(settings->takeJoinDraft().roomId.isEmpty());
    QSettings nextRun(QStringLiteral("Kivo"), QStringLiteral("HallaDemo"));
    EXPECT_EQ(nextRun.value("HallaDemoEnvType").toInt(), 1);
    settings->setEnvType(envType);
}

TEST(DemoWordingsTest, KeysWithoutATranslatorThenTheLoadedTexts) {
    const kivo::testing::ScopedTextLanguage none{QString()};
    EXPECT_EQ(KivoWordings::m_room_join_failed, QStringLiteral("room_join_failed"));
    kivo_halla_demo::initDemoResources();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/resource/locale/class/halla_zh_CN.qm")));
    // translate() fills the static texts from the installed translator. It is removed before the
    // checks, which shows that the texts are kept and not looked up again.
    QCoreApplication::installTranslator(&translator);
    KivoWordings::translate();
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(KivoWordings::m_room_join_failed, QStringLiteral("加入课堂失败"));
    EXPECT_EQ(KivoWordings::m_setting_upload_log_failed_p.arg(4000006),
              QStringLiteral("上传日志失败:4000006"));
    EXPECT_EQ(KivoWordings::m_Room_list_failed,
              QStringLiteral("Room_list_failed"));  // no text: the key
}

// The other languages' files hold every key of the loaded one, with texts of
// their own and the same placeholders.
TEST(DemoWordingsTest, EveryLanguageFileHoldsTheLoadedFilesKeysInItsLanguage) {
    kivo_halla_demo::initDemoResources();
    const auto load = [](QTranslator* translator, const char* language) {
        return translator->load(
            QStringLiteral(":/resource/locale/class/halla_%1.qm").arg(language));
    };
    QTranslator simplified;
    ASSERT_TRUE(load(&simplified, "zh_CN"));
    QStringList keys;
// Each entry of the included list becomes one append of its own name, so a key added there is
// checked here too.
#define KIVO_DEMO_WORDING(key) keys << QStringLiteral(#key);
#include "wordings/kivo_wordings_keys.inc"
#undef KIVO_DEMO_WORDING
    const QRegularExpression placeholder("%\\d");
    const struct {
        const char* language;
        const char* joinFailed;
    } files[] = {{"en", "Failed to join."},
                 {"zh_TW", "無法加入課堂"},
                 {"ja", "授業に参加できませんでした"},
                 {"ko", "수업에 참여하지 못했습니다"}};
    for (const auto& f : files) {
        QTranslator translator;
        ASSERT_TRUE(load(&translator, f.language)) << f.language;
        EXPECT_EQ(translator.translate("halla", "room_join_failed"),
                  QString::fromUtf8(f.joinFailed));
        int held = 0;
        int differing = 0;
        for (const QString& key : keys) {
            // Named so that the bytes behind constData() last through both lookups.
            const QByteArray source = key.toLatin1();
            const QString loaded = simplified.translate("halla", source.constData());
            const QString text = translator.translate("halla", source.constData());
            // A key may lack a text, but then it must lack it in both files.
            EXPECT_EQ(loaded.isEmpty(), text.isEmpty()) << f.language << " " << source.constData();
            if (loaded.isEmpty())
                continue;
            ++held;
            // With 68 texts held, the last check needs differing * 10 >= 612: at least 62 must
            // differ, and six may be the same.
            differing += text != loaded ? 1 : 0;
            EXPECT_EQ(text.contains(placeholder), loaded.contains(placeholder))
                << f.language << " " << source.constData();
        }
        // A new key that has a text raises this count, so the number must change with the list.
        EXPECT_EQ(held, 68) << f.language;
        // A word such as "加入" may be the same in both Chinese scripts.
        EXPECT_GE(differing * 10, held * 9) << f.language;
    }
}

}  // namespace
