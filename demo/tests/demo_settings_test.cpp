#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>

#include "resources/demo_resources.h"
#include "settings/kivo_common_helper.h"
#include "settings/kivo_settings.h"
#include "wordings/kivo_wordings.h"

using kivo_halla::KivoCommonHelper;
using kivo_halla::KivoRoomType;
using kivo_halla_demo::KivoWordings;

namespace {

class DemoSettingsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Every settings object of this program writes under a folder of its own.
        static QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
};

TEST_F(DemoSettingsTest, ProductIdsFollowTheRoomTypeAndTheAccessEnvironment) {
    KivoSettings* settings = KivoSettings::instance();
    EXPECT_EQ(settings->envType(), KivoSettings::kEnvTest);  // nothing stored yet
    EXPECT_EQ(settings->linkEnvType(), KivoSettings::kLinkDomestic);
    struct Row {
        int roomType;
        unsigned domestic;
        unsigned overseas;
    };
    const Row rows[] = {{5, 1253, 1411}, {1, 1239, 1381}, {4, 1239, 1381}, {3, 1241, 1415},
                        {2, 1239, 1381}};
    for (const Row& row : rows)
        EXPECT_EQ(KivoCommonHelper::getProductID(static_cast<KivoRoomType>(row.roomType)), row.domestic);

    QList<int> changed;
    QObject receiver;
    QObject::connect(settings, &KivoSettings::envTypeChagned, &receiver,
                     [&](KivoSettings::LinkEnvType type) { changed << type; });
    settings->setLinkEnvType(KivoSettings::kLinkDomestic);
    EXPECT_TRUE(changed.isEmpty());
    settings->setLinkEnvType(KivoSettings::kLinkOverseas);
    EXPECT_EQ(changed, QList<int>{1});
    for (const Row& row : rows)
        EXPECT_EQ(KivoCommonHelper::getProductID(static_cast<KivoRoomType>(row.roomType)), row.overseas);

    // What the next run reads.
    settings->setEnvType(KivoSettings::kEnvFinal);
    settings->sync();
    QSettings nextRun(QStringLiteral("Kivo"), QStringLiteral("HallaDemo"));
    EXPECT_EQ(nextRun.value("HallaDemoEnvType").toInt(), 2);
    EXPECT_EQ(nextRun.value("HallaDemoLinkEnvType").toInt(), 1);
    settings->setLinkEnvType(KivoSettings::kLinkDomestic);
}

TEST(DemoWordingsTest, EmptyUntilTranslatedThenTheLoadedTexts) {
    EXPECT_TRUE(KivoWordings::m_room_join_failed.isEmpty());
    kivo_halla_demo::initDemoResources();
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/resource/locale/class/halla_zh_CN.qm")));
    QCoreApplication::installTranslator(&translator);
    KivoWordings::translate();
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(KivoWordings::m_room_join_failed, QStringLiteral("加入课堂失败"));
    EXPECT_EQ(KivoWordings::m_setting_upload_log_failed_p.arg(4000006),
              QStringLiteral("上传日志失败:4000006"));
    EXPECT_EQ(KivoWordings::m_Room_list_failed, QStringLiteral("Room_list_failed"));  // no text: the key
}

}  // namespace
