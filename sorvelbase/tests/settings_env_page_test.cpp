// The developer environment page: presets, the parameters it is given and
// the ones Save sends, and the watermark page's file chooser.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "old_controllers/settings/kivo_settings_env_page.h"
#include "old_controllers/settings/kivo_settings_watermark_page.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "common/wordings/kivo_wordings.h"
#include "support/english_wordings.h"
#include "support/file_dialog_answer.h"
#include "support/kept_shots.h"
#include "testing/qt_wait.h"

namespace {

using Params = QMap<QString, QVariant>;

// Works on the page through its child widgets, as a user would. `hosts` holds the main, feedback
// and docs fields in that order, `channels` the one remaining line edit. Tests fill the page with
// `initParams` and read back what it sends with `save()`.
class SettingsEnvPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: main, feedback and docs host for the test preset, then main and docs
        // for alpha. Alpha has no feedback host of its own, which is why the tests expect the test
        // one there, with a note added.
        page.setPresetHosts({"https://test.main", "https://test.feedback", "http://10.0.0.2", "https://alpha.main",
                             "https://alpha.docs"});
        page.setupUi();
        hosts = {page.findChild<QLineEdit*>("main_host_edit")};
        for (QLineEdit* field : page.findChildren<QLineEdit*>()) {
            // Only the main field is looked up by name. The other two host fields are recognised
            // by their minimum width of 270, so changing that width in the page breaks this
            // search.
            if (field != hosts.first() && field->minimumWidth() == 270)
                hosts << field;
        }
        for (QLineEdit* field : page.findChildren<QLineEdit*>()) {
            if (!hosts.contains(field))
                channels = field;
        }
    }
    QRadioButton* radio(const char* name) { return page.findChild<QRadioButton*>(name); }
    // Clicks Save and returns the parameters sent. The spy is new on each call, so the count of
    // one applies to this click alone. The button is found by its English caption among those
    // sharing the object name. If nothing was sent, an empty map is returned instead of reading a
    // signal that is not there.
    Params save() {
        QSignalSpy sent(&page, &KivoSettingsEnvPage::envParamsChanged);
        for (auto* button : page.findChildren<KivoToolButton*>("commit_btn")) {
            if (button->text() == "Save")
                button->click();
        }
        EXPECT_EQ(sent.count(), 1);
        return sent.isEmpty() ? Params() : sent.at(0).at(0).value<Params>();
    }

    KivoSettingsEnvPage page{nullptr};
    QList<QLineEdit*> hosts;
    QLineEdit* channels = nullptr;
};

TEST_F(SettingsEnvPageTest, SaveBeforeAnyChoiceSendsTheCustomType) {
    // Stops the test here if the search in SetUp found a different number of fields, since other
    // tests use fixed indexes into `hosts`.
    ASSERT_EQ(hosts.size(), 3);
    const Params sent = save();
    EXPECT_EQ(sent.value("type").toInt(), 0);
    // An empty channels field leaves its key out of the map altogether instead of sending an empty
    // value.
    EXPECT_FALSE(sent.contains("max_channels"));
    channels->setText("8");
    EXPECT_EQ(save().value("max_channels").toString(), "8");
}

TEST_F(SettingsEnvPageTest, AnEmptyMapChecksTestAndTheHostsFollowThePresets) {
    page.initParams({});
    // An empty map selects the test environment, whereas a map that has entries but no "type"
    // leaves the radios as they are, as the end of this test shows.
    EXPECT_TRUE(radio("test_env_radio")->isChecked());
    for (QLineEdit* field : hosts)
        EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(hosts.at(0)->placeholderText(), "https://test.main");

    // Custom opens the fields for typing. A host that is given becomes the text, and an empty one
    // leaves the test preset's host visible as placeholder.
    page.initParams({{"type", 0}, {"main_host", ""}, {"feedback_host", "https://mine"}, {"docs_host", ""}});
    EXPECT_TRUE(radio("custom_env_radio")->isChecked());
    EXPECT_FALSE(hosts.at(0)->isReadOnly());
    EXPECT_EQ(hosts.at(1)->text(), "https://mine");
    EXPECT_EQ(hosts.at(2)->placeholderText(), "http://10.0.0.2");
    EXPECT_EQ(channels->placeholderText(), "50");

    radio("alpha_env_radio")->click();
    // Choosing a preset drops the host typed for custom, so it cannot be sent along with type 2.
    EXPECT_TRUE(hosts.at(1)->text().isEmpty());
    EXPECT_EQ(hosts.at(1)->placeholderText(), QString::fromUtf8("https://test.feedback(同测试环境)"));
    const Params sent = save();
    EXPECT_EQ(sent.value("type").toInt(), 2);
    EXPECT_EQ(sent.value("feedback_host").toString(), "");

    // No "type": the radios and hosts stay, the rest applies.
    page.initParams({{"room_alpha", true}, {"max_channels", "9"}});
    EXPECT_TRUE(radio("alpha_env_radio")->isChecked());
    EXPECT_TRUE(page.findChild<QCheckBox*>()->isChecked());
    EXPECT_EQ(channels->text(), "9");
}

TEST_F(SettingsEnvPageTest, EveryShowAsksForParametersAndOnlyDeveloperBuildsMountIt) {
    QSignalSpy asks(&page, &KivoSettingsEnvPage::requestInit);
    page.show();
    page.hide();
    page.show();
    // Two shows give two requests: the page asks again after having been hidden, not only the
    // first time.
    EXPECT_EQ(asks.count(), 2);
#ifdef NDEBUG
    EXPECT_FALSE(KivoSettingsEnvPage::mountable());
#else
    EXPECT_TRUE(KivoSettingsEnvPage::mountable());
#endif
    page.initParams({});
    page.resize(360, 409);
    sorvel_test::keepShot(page.grab().toImage(), "settings_env.png");
}

TEST(SettingsWatermarkPageTest, AChosenFileIsDroppedAndTheNextChooserStartsInItsFolder) {
    KivoSettingsWatermarkPage page(nullptr);
    page.setupUi();
    page.retranslateUi();
    page.resize(360, 300);
    page.show();
    auto* edit = page.findChild<KivoToolButton*>("btn_edit_watermark");
    ASSERT_NE(edit, nullptr);

    sorvel_test::FileDialogSeen first;
    // The answer has to be set up before the click that opens the chooser. An empty file name
    // plays a cancelled dialog, and `first` records how the dialog was opened.
    sorvel_test::answerNextFileDialog(QString(), &first);
    edit->click();
    EXPECT_TRUE(first.shown);
    // Documents is the start only while no folder is remembered. The memory is shared by all pages
    // in the process, so a test that ran earlier and chose a file would change this result.
    EXPECT_EQ(first.directory,
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath());
    ASSERT_EQ(first.nameFilters.size(), 1);
    for (const char* kind : {"*.png", "*.jpg"})
        EXPECT_TRUE(first.nameFilters.first().contains(kind)) << kind;

    QTemporaryDir folder;
    // The name passes the "*.png" filter but the content is no picture. That separates the two
    // effects: the folder is remembered, while the file is refused as a watermark.
    QFile notAnImage(folder.filePath("mark.png"));
    ASSERT_TRUE(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("plain text, no picture");
    notAnImage.close();
    sorvel_test::answerNextFileDialog(notAnImage.fileName());
    edit->click();
    EXPECT_EQ(KivoSettingsWatermarkPage::lastImageFolder(), folder.path());
    EXPECT_FALSE(page.applyWatermark(notAnImage.fileName(), true));
    EXPECT_TRUE(page.watermarkPath().isEmpty());

    KivoSettingsWatermarkPage other(nullptr);
    other.setupUi();
    sorvel_test::FileDialogSeen second;
    sorvel_test::answerNextFileDialog(QString(), &second);
    other.findChild<KivoToolButton*>("btn_edit_watermark")->click();
    EXPECT_EQ(second.directory, folder.path()) << "shared by every watermark page";
    EXPECT_EQ(KivoSettingsWatermarkPage::lastImageFolder(), folder.path()) << "kept when cancelled";

    page.findChild<KivoToolButton*>("btn_restore_watermark")->click();
    page.resize(420, 320);
    // Lets the layout events of the resize run first, as the positions are compared next.
    kivo_testing::drainEvents();
    QLabel* preview = page.findChild<QLabel*>();
    EXPECT_TRUE(preview->pixmap(Qt::ReturnByValue).isNull());
    // The preview sits 80 px inside the margins, the buttons 30 px below it.
    EXPECT_EQ(preview->x(), 36 + 80);
    // `QRect::bottom()` is the last row inside the rectangle, so the + 1 steps to the first row
    // below it. A preview from 0 to 99 would put the button at 130.
    EXPECT_EQ(edit->y(), preview->geometry().bottom() + 1 + 30);
    EXPECT_EQ(edit->height(), 24);
    for (const char* language : {"en", "zh_CN"}) {
        // The language holds as long as this object lives, so the page has to be captioned and
        // measured within the same round.
        sorvel_test::LanguageWordings wordings(language);
        page.retranslateUi();
        // Captioned in the language, and wide enough for the caption.
        EXPECT_EQ(edit->text(), KivoWordings::m_edit_watermark);
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 16);
        sorvel_test::keepShot(page.grab().toImage(), QStringLiteral("settings_watermark_%1.png").arg(language));
    }
}

// A stored type checks its radio and gives the hosts that preset: read-only
// with the preset's hosts as placeholders, or open and empty for custom.
TEST_F(SettingsEnvPageTest, AStoredTypeChecksItsRadioWithItsPreset) {
    ASSERT_EQ(hosts.size(), 3);
    // Type 2 comes twice, first on a fresh page and again after custom. The second time shows that
    // fields opened by custom are closed again and get their alpha placeholders back.
    const struct {
        int type;
        const char* radio;
        bool readOnly;
        QStringList placeholders;
    } cases[] = {{2, "alpha_env_radio", true,
                  {"https://alpha.main", QString::fromUtf8("https://test.feedback(同测试环境)"), "https://alpha.docs"}},
                 {1, "test_env_radio", true, {"https://test.main", "https://test.feedback", "http://10.0.0.2"}},
                 {0, "custom_env_radio", false, {"https://test.main", "https://test.feedback", "http://10.0.0.2"}},
                 {2, "alpha_env_radio", true,
                  {"https://alpha.main", QString::fromUtf8("https://test.feedback(同测试环境)"), "https://alpha.docs"}}};
    for (const auto& c : cases) {
        page.initParams({{"type", c.type}});
        EXPECT_TRUE(radio(c.radio)->isChecked()) << c.type;
        for (int i = 0; i < hosts.size(); ++i) {
            EXPECT_EQ(hosts.at(i)->isReadOnly(), c.readOnly) << c.type << " " << i;
            EXPECT_EQ(hosts.at(i)->placeholderText(), c.placeholders.at(i)) << c.type << " " << i;
            // The text is empty for custom as well, since the map carries a type and no hosts.
            EXPECT_TRUE(hosts.at(i)->text().isEmpty()) << c.type << " " << i;
        }
        // Saving sends back the type that was put in, so the number survives the way through the
        // radios.
        EXPECT_EQ(save().value("type").toInt(), c.type);
    }
}

}  // namespace
