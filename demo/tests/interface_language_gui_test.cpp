// The demo's windows speak the in-room library's interface language: the
// one stored as the room's language (or taken from the system), read once
// when the library reports that it started. The facade runs over the real
// export layer with recorded neighbours in place of the gateway and the
// settings window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

#include "app/kivo_entry.h"
#include "facade_neighbours.h"
#include "kivo_halla/kivo_halla.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "resources/demo_resources.h"
#include "support/entry_neighbours_recorder.h"
#include "testing/qt_wait.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"
#include "wordings/kivo_wordings.h"

namespace {

struct Language {
    int stored;        // the room's "accessibility/language"
    const char* name;  // the translation file's language
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

QStringList shownTexts(QWidget* window) {
    QStringList texts;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        texts << button->text();
    for (QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        texts << edit->placeholderText();
    return texts;
}

// Buttons too narrow for their caption, which the style then cuts.
QStringList cutCaptions(QWidget* window) {
    QStringList cut;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->text().isEmpty() &&
            button->width() < button->fontMetrics().horizontalAdvance(button->text()))
            cut << button->text();
    }
    return cut;
}

class InterfaceLanguageTest : public ::testing::TestWithParam<Language> {
  protected:
    static void SetUpTestSuite() {
        static QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        kivo_halla_demo::initDemoResources();
    }

    void SetUp() override {
        ASSERT_TRUE(expected.load(kivo_halla_demo::demoTranslationFile(GetParam().name)));
        neighbours.language = GetParam().stored;
        kivo_halla::setFacadeNeighbours(&neighbours);
        kivo_halla::KivoHalla::instance()->init(kivo_halla::KivoInitConfig());
    }

    void TearDown() override {
        kivo_halla::KivoHalla::instance()->uninit();
        kivo_halla::setFacadeNeighbours(nullptr);
        kivo_testing::drainEvents();
    }

    // The text of `key` in the language under test, as its file holds it.
    QString text(const char* key) const { return expected.translate("halla", key); }

    // Saved where KIVO_LANGUAGE_PICTURES names a folder, to be looked at.
    void keepPicture(QWidget* window, const QString& kind) {
        const QString folder = qEnvironmentVariable("KIVO_LANGUAGE_PICTURES");
        if (!folder.isEmpty())
            window->grab().save(
                QDir(folder).filePath(QStringLiteral("%1_%2.png").arg(kind, GetParam().name)));
    }

    QTranslator expected;
    sorvel_test::EntryNeighboursRecorder neighbours;
};

TEST_P(InterfaceLanguageTest, TheLoginWindowAndTheClassListSpeakTheRoomsLanguage) {
    EXPECT_EQ(QString::fromUtf8(kivo_halla::KivoHalla::instance()->language().constData()),
              GetParam().name);
    KivoEntry entry;
    entry.onInit(kivo_halla::kKivoHallaSuccess);
    KivoLoginDialog* login = entry.preMeetingMgr()->loginDialog();
    ASSERT_NE(login, nullptr);
    ASSERT_FALSE(text("quick_join_room").isEmpty());
    EXPECT_EQ(login->quickJoinButton()->text(), text("quick_join_room"));
    EXPECT_EQ(login->loginLink()->text(), text("create_room"));
    const QStringList loginTexts = shownTexts(login);
    for (const char* key : {"setting", "quick_join", "quick_join_input_id", "login_input_nickname"})
        EXPECT_TRUE(loginTexts.contains(text(key))) << key;
    login->show();
    EXPECT_EQ(cutCaptions(login), QStringList());
    keepPicture(login, QStringLiteral("login"));

    KivoArrangeMeetingWidget list(QStringLiteral("Ada"), nullptr);
    list.show();
    const QStringList listTexts = shownTexts(&list);
    EXPECT_TRUE(listTexts.contains(text("room_schedule_empty")));
    EXPECT_TRUE(shownTexts(list.menu()).contains(text("setting_logout")));
    for (const char* key : {"room_schedule", "live_schedule"})
        EXPECT_TRUE(listTexts.contains(text(key))) << key;
    EXPECT_EQ(cutCaptions(&list), QStringList());
    keepPicture(&list, QStringLiteral("class_list"));
}

// The Linux form of the application menu's settings entry: the demo's
// settings window, which the login window and the class list open, leads to
// the room's settings window (where, outside a room, the language row shows).
TEST_P(InterfaceLanguageTest, TheDemosSettingsWindowLeadsToTheRoomsSettingsWindow) {
    KivoSettingWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
    settings->show();
    ASSERT_TRUE(settings->generalSettingsButton()->isVisible());
    EXPECT_GE(settings->generalSettingsButton()->width(),
              settings->generalSettingsButton()->fontMetrics().horizontalAdvance(
                  settings->generalSettingsButton()->text()))
        << "its caption is whole";
    neighbours.calls.clear();
    settings->generalSettingsButton()->click();
    EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("showSettingsView")});
    EXPECT_FALSE(settings->isVisible()) << "it gives way to the room's window";
}

// Simplified Chinese last: the tests after these read its texts.
INSTANTIATE_TEST_SUITE_P(Languages,
                         InterfaceLanguageTest,
                         ::testing::Values(Language{2, "en"}, Language{3, "ja"}, Language{0, "zh_CN"}));

TEST(InterfaceLanguageFacadeTest, ALanguageWithoutFileKeepsTheTableAsItWas) {
    ASSERT_TRUE(kivo_halla_demo::installDemoTranslation(QStringLiteral("en")));
    const QString english = kivo_halla_demo::KivoWordings::m_quick_join_room;
    EXPECT_FALSE(kivo_halla_demo::installDemoTranslation(QStringLiteral("fr")));
    EXPECT_EQ(kivo_halla_demo::KivoWordings::m_quick_join_room, english);
    ASSERT_TRUE(kivo_halla_demo::installDemoTranslation(QStringLiteral("zh_CN")));
    EXPECT_NE(kivo_halla_demo::KivoWordings::m_quick_join_room, english);
}

TEST(InterfaceLanguageFacadeTest, NoLanguageAndNoWindowBeforeInit) {
    sorvel_test::EntryNeighboursRecorder neighbours;
    kivo_halla::setFacadeNeighbours(&neighbours);
    EXPECT_TRUE(kivo_halla::KivoHalla::instance()->language().isEmpty());
    kivo_halla::KivoHalla::instance()->showSettingsWindow();
    EXPECT_FALSE(neighbours.calls.contains(QStringLiteral("showSettingsView")));
    kivo_halla::setFacadeNeighbours(nullptr);
}

}  // namespace
