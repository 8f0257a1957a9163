#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"
#include "common/wordings/kivo_wordings_index.h"
#include "support/mapping_translator.h"
#include "support/qt_print.h"

namespace {

// Installs a translator for the scope of a test.
class InstalledTranslator {
  public:
    explicit InstalledTranslator(QTranslator* translator) : m_translator(translator) {
        QCoreApplication::installTranslator(m_translator);
    }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(m_translator); }

  private:
    QTranslator* m_translator;
};

// Runs first in this program: nothing has filled the table yet.
TEST(WordingsTest, EveryMemberIsNullBeforeTheFill) {
    EXPECT_TRUE(KivoWordings::m_I.isNull());
    EXPECT_TRUE(KivoWordings::m_TODO.isNull());
    EXPECT_TRUE(KivoWordings::m_zizizuvAzer_no_permission_tips.isNull());
    EXPECT_EQ(kivoWordingCount(), 2124);
}

TEST(WordingsTest, WithoutATranslatorEveryMemberHoldsItsKey) {
    KivoWordings::translate();
    EXPECT_EQ(KivoWordings::m_TODO, "TODO");
    EXPECT_EQ(KivoWordings::m_I, "I");
    EXPECT_EQ(KivoWordings::m_copy_Invite_text, "copy_Invite_text");
    EXPECT_EQ(KivoWordings::m_your_share_window_is_close_title, "your_share_window_is_close_title");
}

TEST(WordingsTest, ATranslatorChangesOnlyItsKeysAndARefillReplacesThem) {
    sorvel_test::MappingTranslator first({{"about_us", "About"}, {"cancel", "Abort"}});
    {
        InstalledTranslator installed(&first);
        KivoWordings::translate();
        EXPECT_EQ(KivoWordings::m_about_us, "About");
        EXPECT_EQ(KivoWordings::m_cancel, "Abort");
        EXPECT_EQ(KivoWordings::m_close, "close");

        // The later translator is asked first.
        sorvel_test::MappingTranslator second({{"cancel", "Cancel"}, {"close", "Close"}});
        InstalledTranslator alsoInstalled(&second);
        KivoWordings::translate();
        EXPECT_EQ(KivoWordings::m_about_us, "About");
        EXPECT_EQ(KivoWordings::m_cancel, "Cancel");
        EXPECT_EQ(KivoWordings::m_close, "Close");
    }
    KivoWordings::translate();
    EXPECT_EQ(KivoWordings::m_cancel, "cancel");
}

TEST(WordingsTest, TheShippedEnglishFileHoldsEveryKeyAsSpelled) {
    for (const char* language : {"en", "zh", "zh_CN", "zh_TW", "ja", "ko"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(
            QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_%1").arg(language)))
            << language;
        InstalledTranslator installed(&translator);
        KivoWordings::translate();
        EXPECT_EQ(KivoWordings::m_account_veirfy, "Verify account") << language;
        EXPECT_EQ(KivoWordings::m_default_device, "Default device");
    }
    QTranslator english;
    ASSERT_TRUE(english.load(":/_sorvel_base_internal/locale/class/sorvel_en"));
    InstalledTranslator installed(&english);
    KivoWordings::translate();
    // Keys are looked up exactly: no member was left on its key.
    const QStringList keys = {"I", "TODO", "copy_Invite_text", "meeting_im_user_online_msg_p"};
    for (const QString& key : keys) {
        const QString* member = kivoWordingByKey(key);
        ASSERT_NE(member, nullptr) << key.toStdString();
        EXPECT_NE(*member, key);
    }
    EXPECT_EQ(KivoWordings::m_meeting_im_user_online_msg_p.arg("Ann"), "Ann joined the meeting");
}

TEST(WordingsTest, LookupByKeyFindsTheMemberItself) {
    EXPECT_EQ(kivoWordingByKey("about_privacy"), &KivoWordings::m_about_privacy);
    EXPECT_EQ(kivoWordingByKey("About_privacy"), nullptr);
    EXPECT_EQ(kivoWordingByKey(QString()), nullptr);
}

// A host with a table of the same class name must never bind to ours.
TEST(WordingsTest, TheLibraryExportsNoTableSymbol) {
    QProcess nm;
    nm.start("nm", {"-D", "-C", "--defined-only", KIVO_SORVELBASE_LIBRARY});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    const QByteArray symbols = nm.readAllStandardOutput();
    EXPECT_TRUE(symbols.contains("TExportEntry"));
    EXPECT_FALSE(symbols.contains("KivoWordings"));
    EXPECT_FALSE(symbols.contains("kivoWording"));
}

}  // namespace
