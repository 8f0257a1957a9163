// The accessibility page: the optional language and screen-mode rows built,
// removed and built again with their kept values, signals only for the
// user's picks, the log folder, and the window's language row outside a room.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFormLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QStringListModel>
#include <QWindow>

#include "common/utils/platform_utils.h"
#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_accessibility_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/recording_doubles.h"
#include "testing/qt_wait.h"

namespace {

// Exercises the accessibility page in two forms: a parentless page built here by hand, and the
// page that the controller puts in its settings window. Tests on the first push values through the
// page's setters and watch its signals with spies, so a change made by code can be told from one
// made on a widget. The optional rows are destroyed and rebuilt within a test, so their combo
// boxes are looked up by object name again instead of being stored. The two string list models are
// fixture members and so outlive the page, which TearDown deletes.
class SettingsAccessibilityPageTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        controller = startAppService()->settings();
        controller->initialize();
        page = new KivoAccessibilityPage(nullptr);
        page->setupUi();
        page->retranslateUi();
        form = page->findChild<QFormLayout*>();
    }
    // URL handlers are registered for the whole process, so one left behind would still catch file
    // links in the next test. Clearing it here also covers a test that ended early on a failed
    // ASSERT.
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        delete page;
        AppServicesFixture::TearDown();
    }
    // Gives null when the row does not exist, has no field, or holds a layout there instead of a
    // widget. The language row's field is the combo box itself, while the screen mode row's field
    // is a container with the combo box inside, so that test searches below the returned widget.
    QWidget* fieldOfRow(int row) {
        QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
        return item != nullptr ? item->widget() : nullptr;
    }
    QComboBox* languages() { return page->findChild<QComboBox*>("language_combo"); }
    QComboBox* modes() { return page->findChild<QComboBox*>("screen_combo_mode"); }

    KivoSettingsController* controller = nullptr;
    KivoAccessibilityPage* page = nullptr;
    QFormLayout* form = nullptr;
    QStringListModel languageModel{QStringList{"zh", "tw", "en", "ja", "ko"}};
    QStringListModel screenModel{QStringList{"one", "two"}};
};

TEST_F(SettingsAccessibilityPageTest, TheLanguageRowComesFirstOnceAndAgainWithItsKeptIndex) {
    QSignalSpy picks(page, &KivoAccessibilityPage::currentLanguageChanged);
    page->setLanguageListIndex(3);  // before the row: only kept
    page->enableLanguageRow(true);
    page->enableLanguageRow(true);
    // Four rows are permanent and one is the language row, so a second enabling that added a
    // duplicate would give 6.
    ASSERT_EQ(form->rowCount(), 5);
    EXPECT_EQ(fieldOfRow(0), languages());
    // Without a model the list is no choice.
    languages()->addItem("x");
    // Adding the first item to an empty combo box moves its index from -1 to 0 and makes it emit a
    // change, which the page must not pass on as a pick.
    EXPECT_EQ(picks.count(), 0);

    page->setLanguageListModel(&languageModel);
    page->setLanguageListIndex(2);
    EXPECT_EQ(languages()->currentIndex(), 2);
    EXPECT_EQ(picks.count(), 0);
    // The page's setter above moved the list silently; changing the combo box itself takes the
    // path of a user's pick and so emits once, with 4.
    languages()->setCurrentIndex(4);
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).toInt(), 4);

    page->enableLanguageRow(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        // A deferred deletion is not carried out by ordinary event processing at this level, so it
        // is flushed by hand until the lookup by name finds nothing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return languages() == nullptr;
    }));
    EXPECT_EQ(form->rowCount(), 4);
    // With the row gone, the setter changes the kept index alone. The rebuilt row must then show
    // 1, not the 4 picked earlier, and take the kept model without a new pick, so the spy stays at
    // 1.
    page->setLanguageListIndex(1);
    page->enableLanguageRow(true);
    ASSERT_NE(languages(), nullptr);
    EXPECT_EQ(fieldOfRow(0), languages());
    EXPECT_EQ(languages()->model(), &languageModel);
    EXPECT_EQ(languages()->currentIndex(), 1);
    EXPECT_EQ(picks.count(), 1);
}

TEST_F(SettingsAccessibilityPageTest, TheScreenModeRowFollowsTheLanguageRowAndAutoDetection) {
    page->enableMultiScreen(true);
    EXPECT_EQ(fieldOfRow(0)->findChild<QComboBox*>(), modes()) << "first without a language row";
    page->enableMultiScreen(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(modes(), nullptr);

    page->enableLanguageRow(true);
    QSignalSpy chosen(page, &KivoAccessibilityPage::modeChanged);
    QSignalSpy detected(page, &KivoAccessibilityPage::autoDetectedChanged);
    // Handed over while there is no row, so the two entries counted below show that the page kept
    // the model for the row built next.
    page->setScreenListModel(&screenModel, 0);
    page->enableMultiScreen(true);
    ASSERT_NE(modes(), nullptr);
    EXPECT_EQ(fieldOfRow(1)->findChild<QComboBox*>(), modes()) << "second under the language row";
    EXPECT_EQ(modes()->count(), 2);
    EXPECT_EQ(chosen.count(), 0) << "installing the kept model is no pick";

    page->enableAutoDetect(true);
    auto* box = page->findChild<QCheckBox*>("check_auto_detect");
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(modes()->isEnabled());
    EXPECT_EQ(detected.count(), 0);

    box->click();  // off: the last mode, the list usable again
    EXPECT_TRUE(modes()->isEnabled());
    EXPECT_EQ(modes()->currentIndex(), 1);
    // One click off sends two signals: the mode now in force, 1 as the last of two rows, and
    // auto-detection as false.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    ASSERT_EQ(detected.count(), 1);
    EXPECT_FALSE(detected.at(0).at(0).toBool());
    box->click();
    EXPECT_FALSE(modes()->isEnabled());
    EXPECT_TRUE(detected.at(1).at(0).toBool());

    // Built again, the row shows the kept state and model.
    page->enableMultiScreen(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(modes(), nullptr);
    // The second click left auto-detection on and the index at 1, so the new widgets must come up
    // ticked, locked and on row 1.
    page->enableMultiScreen(true);
    EXPECT_TRUE(page->findChild<QCheckBox*>("check_auto_detect")->isChecked());
    EXPECT_FALSE(modes()->isEnabled());
    EXPECT_EQ(modes()->model(), &screenModel);
    EXPECT_EQ(modes()->currentIndex(), 1);
}

TEST_F(SettingsAccessibilityPageTest, TheButtonsReportAndTheLogFolderOpens) {
    sorvel_test::FolderSpy spy;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &spy, "open");
    QSignalSpy uploads(page, &KivoAccessibilityPage::uploadLogRequested);
    QSignalSpy clears(page, &KivoAccessibilityPage::cacheClearRequest);
    QSignalSpy hotKeys(page, &KivoAccessibilityPage::hotkeyWindowShowRequested);
    page->findChild<KivoToolButton*>("button_upload_log")->click();
    page->findChild<KivoToolButton*>("button_clear_cache")->click();
    page->findChild<KivoToolButton*>("hotKeyButton")->click();
    page->findChild<KivoToolButton*>("button_open_log_folder")->click();
    EXPECT_EQ(uploads.count(), 1);
    EXPECT_EQ(clears.count(), 1);
    EXPECT_EQ(hotKeys.count(), 1);
    ASSERT_EQ(spy.opened.size(), 1);
    EXPECT_EQ(spy.opened.first().toLocalFile(), sorvel::GetAppDataPath() + "/logs");
    // The log row's label and its upload button read the same text.
    EXPECT_EQ(page->findChild<KivoToolButton*>("button_upload_log")->text(),
              KivoWordings::m_log_upload_description);
    // Buttons are not labels, so this list shows what the row's caption says without the button's
    // equal text getting in the way.
    QStringList labels;
    for (QLabel* label : page->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(KivoWordings::m_log_upload_description)) << labels.join(" | ").toStdString();
    EXPECT_FALSE(labels.contains(KivoWordings::m_log_upload)) << labels.join(" | ").toStdString();
}

// A desktop without a file manager opens no folder: the page then says
// where the logs are, and says nothing where the folder opened.
TEST_F(SettingsAccessibilityPageTest, WithoutAFileManagerOpeningTheLogFolderSaysWhereItIs) {
    sorvel_test::LanguageWordings wordings("zh_CN");
    sorvel_test::FolderSpy spy;
    const QString folder = QDir::toNativeSeparators(KivoAccessibilityPage::logFolder());
    // Runs with the handler first and then without it, on the same page, so an earlier success is
    // also shown not to silence the later message.
    for (const bool fileManager : {true, false}) {
        SCOPED_TRACE(fileManager ? "file manager" : "none");
        if (fileManager)
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &spy, "open");
        else
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QSignalSpy tips(page, &KivoSettingsPage::tipRequest);
        page->findChild<KivoToolButton*>("button_open_log_folder")->click();
        ASSERT_EQ(tips.count(), fileManager ? 0 : 1);
        if (fileManager)
            continue;
        const QString tip = tips.first().at(0).toString();
        EXPECT_EQ(tips.first().at(1).toInt(), 3);
        EXPECT_TRUE(tip.startsWith(QStringLiteral("无法打开文件夹"))) << tip.toStdString();
        // U+200B is the zero-width space, an invisible place where a long path may wrap. It is
        // removed from a copy, since remove() edits in place, and what is left must end in the
        // exact folder.
        EXPECT_TRUE(QString(tip).remove(QChar(0x200B)).endsWith(folder)) << tip.toStdString();
    }
}

// The answers to clearing the cache and uploading the logs stand clear of
// the page's buttons and texts (the shortcuts button sits right under the
// place a tip asks for).
TEST_F(SettingsAccessibilityPageTest, ItsTipsHideNoneOfThePagesControls) {
    sorvel_test::LanguageWordings wordings("zh_CN");
    controller->uninitialize();
    controller->showMainView(true);
    controller->pageContainer()->setCurrentPage(kSettingsItemKeyAccessibility);
    KivoWindow* window = controller->mainView();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
    KivoSettingsPage* wired = controller->pageContainer()->pageOf(kSettingsItemKeyAccessibility);
    ASSERT_NE(wired, nullptr);
    // Laid out and on screen, as when a person presses its buttons.
    auto* shortcuts = wired->findChild<KivoToolButton*>("hotKeyButton");
    // Being visible is not enough for measuring: the native window must be exposed and the
    // shortcuts button must have a non-empty visible region, or the positions compared below could
    // come from an unfinished layout.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return window->windowHandle() != nullptr && window->windowHandle()->isExposed() &&
               !shortcuts->visibleRegion().isEmpty();
    }));
    kivo_testing::drainEvents();
    const struct {
        const char* button;
        QString text;
    } cases[] = {{"button_clear_cache", KivoWordings::m_clear_cache_done},
                 {"button_upload_log", KivoWordings::m_log_uploaded}};
    unsigned seq = 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // A tip left from the first round would satisfy the wait in the second at once, with the
        // old text. In the first round there may be none, and deleting null does nothing.
        delete window->findChild<QLabel*>("top_tip", Qt::FindDirectChildrenOnly);
        dc.setNextSeq(++seq);
        wired->findChild<KivoToolButton*>(c.button)->click();
        dc.finishUpload(seq, 0);
        QLabel* tip = nullptr;
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            tip = window->findChild<QLabel*>("top_tip", Qt::FindDirectChildrenOnly);
            return tip != nullptr && tip->isVisible();
        }));
        EXPECT_EQ(tip->text(), c.text);
        EXPECT_TRUE(window->rect().contains(tip->geometry()));
        for (QWidget* control : wired->findChildren<QWidget*>()) {
            // Plain containers are left out because they span their children and would overlap a
            // tip that covers nothing a person reads or presses.
            const bool shown = control->isVisible() && (qobject_cast<QAbstractButton*>(control) != nullptr ||
                                                        qobject_cast<QLabel*>(control) != nullptr);
            if (!shown)
                continue;
            // A control's position is relative to its parent, so it is mapped to the window first.
            // The tip is a direct child of the window, so its geometry is already in those
            // coordinates.
            const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
            EXPECT_FALSE(area.intersects(tip->geometry()))
                << control->metaObject()->className() << " \"" << control->objectName().toStdString()
                << "\" under the tip: " << area.y() << "+" << area.height() << " vs " << tip->y() << "+"
                << tip->height() << " " << (qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text().toStdString() : "");
        }
    }
}

TEST_F(SettingsAccessibilityPageTest, OutsideARoomTheWindowsPageOffersTheLanguagesOfTheModel) {
    controller->showMainView(true);
    KivoSettingsPage* wired = controller->pageContainer()->pageOf(kSettingsItemKeyAccessibility);
    ASSERT_NE(wired, nullptr);
    auto* list = wired->findChild<QComboBox*>("language_combo");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 5);
    // The language's number is used directly as the row, so the order of the list and the values
    // of currentLanguage have to stay in step.
    EXPECT_EQ(list->currentIndex(), static_cast<int>(controller->model()->currentLanguage()));
}

TEST_F(SettingsAccessibilityPageTest, Pictures) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        controller->uninitialize();
        controller->showMainView(true);
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyAccessibility);
        KivoWindow* window = controller->mainView();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
        sorvel_test::keepShot(window->grab().toImage(),
                              QStringLiteral("settings_accessibility_%1.png").arg(language));
        // The language list open: each language named in itself.
        auto* list = window->findChild<QComboBox*>("language_combo");
        ASSERT_NE(list, nullptr);
        list->showPopup();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return list->view()->isVisible(); }));
        // The open list is a top-level window of its own, which a grab of the settings window
        // would miss, so the picture is taken from the view's window.
        sorvel_test::keepShot(list->view()->window()->grab().toImage(),
                              QStringLiteral("settings_language_list_%1.png").arg(language));
        list->hidePopup();
        controller->closeMainView();
    }
}

}  // namespace
