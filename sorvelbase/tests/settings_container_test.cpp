// The settings window's page container over stand-in pages: rows and pages
// by key, page changes, the upgrade dot and its notices.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "support/english_wordings.h"

namespace {

// The page list's items keep this far from their right edge (the window's sheet).
constexpr int kItemRightPadding = 2;

class KeyPage : public KivoSettingsPage {
  public:
    KeyPage(const QString& key, QWidget* parent) : KivoSettingsPage(parent) { m_pageKey = key; }
    // The constructor leaves the title alone and it is filled here, so a title() of "camera"
    // proves that the container called retranslateUi.
    void retranslateUi() override { m_pageTitle = m_pageKey; }
    void onPageActivated() override { ++activations; }
    int activations = 0;
};

// Pages are registered through static calls with no container at hand, so a registration outlasts
// a single test. SetUp puts KeyPage factories in and TearDown replaces them with empty ones;
// SettingsPageListTest below runs without this fixture and measures the built-in pages' titles.
class SettingsContainerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The factory runs later, when a page is added, so it captures the key by value; the
        // loop's reference is gone by then.
        for (const QString& key : keys())
            KivoSettingsContainer::registerPage(key, [key](QWidget* parent) { return new KeyPage(key, parent); });
    }
    void TearDown() override {
        for (const QString& key : keys())
            KivoSettingsContainer::registerPage(key, {});
    }
    // The order matters where a test adds the pages in a loop: camera takes row 0, audio 1, record
    // 2 and about 3.
    static QStringList keys() {
        return {kSettingsItemKeyCamera, kSettingsItemKeyAudio, kSettingsItemKeyRecord,
                kSettingsItemKeyAbout};
    }
};

TEST_F(SettingsContainerTest, PagesByKey) {
    EXPECT_FALSE(KivoSettingsContainer::registerPage("weather", [](QWidget*) { return nullptr; }));
    KivoSettingsContainer container(nullptr);
    EXPECT_EQ(container.addPage("weather"), nullptr);
    KivoSettingsPage* camera = container.addPage(kSettingsItemKeyCamera);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->title(), "camera") << "set up and translated when added";
    KivoSettingsPage* audio = container.addPage(kSettingsItemKeyAudio);
    // Hidden twice, then added once: hides must not be counted up, or the single addPage below
    // would leave the row hidden.
    container.enablePage(kSettingsItemKeyCamera, false);
    container.enablePage(kSettingsItemKeyCamera, false);
    EXPECT_TRUE(container.pageList()->item(0)->isHidden());
    EXPECT_EQ(container.addPage(kSettingsItemKeyCamera), camera) << "added again: shown again";
    EXPECT_FALSE(container.pageList()->item(0)->isHidden());
    EXPECT_EQ(container.pageList()->count(), 2);
    EXPECT_EQ(container.pageOf(kSettingsItemKeyAudio), audio);
    EXPECT_EQ(container.pageOf("weather"), nullptr);
    EXPECT_EQ(container.pageList()->item(1)->data(Qt::UserRole).toString(), "audio");
    EXPECT_EQ(container.pageList()->item(1)->textAlignment() & Qt::AlignRight, Qt::AlignRight);
}

TEST_F(SettingsContainerTest, PageChangesNameBothSides) {
    KivoSettingsContainer container(nullptr);
    auto* camera = static_cast<KeyPage*>(container.addPage(kSettingsItemKeyCamera));
    auto* audio = static_cast<KeyPage*>(container.addPage(kSettingsItemKeyAudio));
    // The spy starts only after both pages are in, so nothing emitted while adding them is
    // counted. Camera is expected as the page left because it was added first and no other page
    // has been selected yet.
    QSignalSpy changes(&container, &KivoSettingsContainer::currentPageChanged);
    container.setCurrentPage(kSettingsItemKeyAudio);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).toString(), "camera");
    EXPECT_EQ(changes.at(0).at(1).toString(), "audio");
    EXPECT_EQ(audio->activations, 1);
    EXPECT_EQ(container.currentPage(), "audio");
    container.setCurrentPage("weather");
    EXPECT_EQ(container.currentPage(), "audio") << "an unknown key changes nothing";
    container.setCurrentPage(kSettingsItemKeyCamera);
    // A count of 2 also shows that the unknown key emitted no change.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(0).toString(), "audio");
    EXPECT_EQ(camera->activations, 1);
}

// The dot of a pending upgrade stands at the About page's row among the visible ones.
TEST_F(SettingsContainerTest, TheUpgradeDotFollowsTheAboutRow) {
    KivoSettingsContainer container(nullptr);
    container.resize(400, 300);
    for (const QString& key : keys())
        container.addPage(key);
    container.enablePage(kSettingsItemKeyAudio, false);
    container.updateUpgradePageIndex();
    EXPECT_EQ(container.upgradeRow(), 2) << "row 3 with one hidden row before it";
    // The action gets no parent: the shared pointer owns it, and a parent would delete it a second
    // time.
    auto pending = std::make_shared<QAction>(nullptr);
    pending->setCheckable(true);
    pending->setChecked(true);
    container.attachUpgradePendingAction(pending);
    container.show();
    const QImage list = container.pageList()->grab().toImage();
    // With upgradeRow() at 2, the probed point has y = 2 * 40 + 20 = 100. The same point is read
    // again once the action is unchecked, so a list that has this colour anyway cannot pass.
    EXPECT_EQ(list.pixelColor(100, 2 * 40 + 20), QColor("#ff4c4e"));
    pending->setChecked(false);
    container.pageList()->repaint();
    EXPECT_NE(container.pageList()->grab().toImage().pixelColor(100, 2 * 40 + 20), QColor("#ff4c4e"));
}

TEST_F(SettingsContainerTest, UpgradeCheckResults) {
    // Made before the table, which copies its texts out of KivoWordings as it is built.
    sorvel_test::EnglishWordings english;
    KivoSettingsContainer container(nullptr);
    // A code other than 0 decides over the upgrade flag: {true, 7} still expects the failure text,
    // while {true, 0} expects no notice at all.
    const struct {
        bool upgrade;
        int code;
        QString text;
    } cases[] = {{true, 0, QString()},
                 {false, 0, KivoWordings::m_update_newest},
                 {false, -102, KivoWordings::m_network_failure},
                 {true, 7, KivoWordings::m_upgrade_check_failed}};
    for (const auto& c : cases) {
        // Recorded calls pile up across rounds; without clearing, the third round would find two
        // calls instead of one.
        KivoIndicatorWrapper::clearRecorded();
        container.onCheckUpgradeFinished(c.upgrade, false, c.code);
        const auto calls = KivoIndicatorWrapper::recordedCalls();
        if (c.text.isEmpty()) {
            EXPECT_TRUE(calls.isEmpty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1) << c.code;
        EXPECT_EQ(calls.first().what, "top_text_hud");
        EXPECT_EQ(calls.first().target, &container);
        EXPECT_EQ(calls.first().text, c.text);
    }
}

TEST_F(SettingsContainerTest, TipDialogsOverThePages) {
    KivoSettingsContainer container(nullptr);
    container.show();
    QDialog* dialog = container.showTipDialog("named", {"OK"}, "Title", "Text", "Detail", {}, false, {});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), container.pageStack());
    EXPECT_EQ(dialog->property("dialog_style").toString(), "dialog_common");
    EXPECT_TRUE(KivoIndicatorWrapper::hasDialog(container.pageStack(), "named"));
    container.hideTipDialog("named");
    EXPECT_FALSE(KivoIndicatorWrapper::hasDialog(container.pageStack(), "named"));
}

// The page list is narrow: each built-in page's title, in the list's font
// under the window's sheet, fits its row whole in every language of the
// text table (the list elides what does not fit).
TEST(SettingsPageListTest, EveryPageTitleFitsItsRowInEveryLanguage) {
    QString sheet;
    ASSERT_TRUE(KivoThemer::instance()->queryStyleSheet(QStringLiteral("settings_window"), sheet));
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        // Declared before the window, so the pages are titled in this language, and at the end of
        // the round the window and its pages are destroyed first.
        sorvel_test::LanguageWordings wordings(language);
        // English may report itself as not loaded; for another language that would mean measuring
        // the wrong titles, so the test stops.
        ASSERT_TRUE(wordings.loaded() || QLatin1String(language) == QLatin1String("en"));
        QWidget window;
        window.setStyleSheet(sheet);
        auto* container = new KivoSettingsContainer(&window);
        for (const QString& key : KivoSettingsContainer::pageKeys())
            ASSERT_NE(container->addPage(key), nullptr) << key.toStdString();
        // The window has to be shown for its layout to give the viewport its real width; this
        // attribute keeps it off the screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(472, 379);
        window.show();
        QListWidget* list = container->pageList();
        // A style sheet's font reaches the widget when it is polished, so this comes before the
        // font and the margins are read.
        list->ensurePolished();
        // A row's text box: the viewport less the list's spacing either side,
        // the sheet's right padding and the style's text margin either side.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        // For example, a viewport of 100, a spacing of 0 and a margin of 3 leave 100 - 0 - 2 - 6 =
        // 92 pixels for the title.
        const int room = list->viewport()->width() - 2 * list->spacing() - kItemRightPadding - 2 * margin;
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->count(); ++row) {
            const QString title = list->item(row)->text();
            EXPECT_LE(metrics.horizontalAdvance(title), room) << language << ": " << title.toStdString();
        }
    }
}

}  // namespace
