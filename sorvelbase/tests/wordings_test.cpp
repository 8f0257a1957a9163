#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"
#include "common/wordings/kivo_wordings_index.h"
#include "support/mapping_translator.h"
#include "support/qt_print.h"
#include "testing/qt_test_run.h"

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
    EXPECT_EQ(kivoWordingCount(), 2165);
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

// Each language the entry may ask for has its own file; the launch URL's
// "zh" is simplified Chinese.
TEST(WordingsTest, EachLanguageLoadsItsOwnFileWithEveryKeyAsSpelled) {
    const struct {
        const char* language;
        const char* cancel;
        const char* joined;
        const char* sharing;  // a name and a title apart as the language sets them
    } shipped[] = {
        {"en", "Cancel", "Ann joined the meeting", "Ann is sharing Lesson3.pdf"},
        {"zh", "取消", "Ann 加入了会议", "Ann 正在共享 Lesson3.pdf"},
        {"zh_CN", "取消", "Ann 加入了会议", "Ann 正在共享 Lesson3.pdf"},
        {"zh_TW", "取消", "Ann 加入了會議", "Ann 正在分享 Lesson3.pdf"},
        {"ja", "キャンセル", "Annが会議に参加しました", "AnnさんがLesson3.pdfを共有しています"},
        {"ko", "취소", "Ann 회의 입장", "Ann 님이 Lesson3.pdf을(를) 공유하고 있습니다"},
    };
    for (const auto& s : shipped) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(
            QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_%1").arg(s.language)))
            << s.language;
        InstalledTranslator installed(&translator);
        KivoWordings::translate();
        EXPECT_EQ(KivoWordings::m_cancel, QString::fromUtf8(s.cancel)) << s.language;
        EXPECT_EQ(KivoWordings::m_meeting_im_user_online_msg_p.arg("Ann"),
                  QString::fromUtf8(s.joined))
            << s.language;
        EXPECT_EQ(KivoWordings::m_sb_is_sharing_module_p.arg("Ann", "Lesson3.pdf"),
                  QString::fromUtf8(s.sharing))
            << s.language;
        // Keys are looked up exactly as spelled: no member is left on its key
        // (English "and" and "times" are their own keys).
        QStringList onTheirKeys;
        for (int i = 0; i < kivoWordingCount(); ++i) {
            const QString key = QString::fromLatin1(kivoWordingKey(i));
            const bool english = QString(s.language) == "en";
            if (*kivoWordingByKey(key) == key && !(english && (key == "and" || key == "times")))
                onTheirKeys << key;
        }
        EXPECT_EQ(onTheirKeys, QStringList()) << s.language;
    }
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

// The table's own tests start before anything filled it.
int main(int argc, char** argv) {
    return kivo::testing::RunQtTests(argc, argv, {}, {}, kivo::testing::TextTables::kNone);
}
