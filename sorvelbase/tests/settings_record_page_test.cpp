// The record page over the real settings model and controller: folder
// changes proved by a probe that touches no existing file, the folder opened
// as a local-file URL, values pushed without change signals.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <unistd.h>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_record_page.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/file_dialog_answer.h"
#include "support/kept_shots.h"
#include "support/recording_doubles.h"
#include "testing/qt_wait.h"

namespace {

// Offers a record page built by hand, which no test connects to the model, beside a running
// controller. Tests of the page alone use that one and see its signals through spies; tests of the
// wiring let the controller build its window and take the page from there.
class SettingsRecordPageTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        controller = startAppService()->settings();
        controller->initialize();
        page = new KivoSettingsRecordPage(nullptr);
        page->setupUi();
        page->retranslateUi();
        // The page's line edit is its path field. The pointer goes with the page.
        path = page->findChild<QLineEdit*>();
    }
    void TearDown() override {
        // URL handlers are set for the whole process, and the tests register a spy that is a local
        // of the test body, already gone by now. Dropping the handler here also covers a test that
        // stopped at a failed assertion.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // The page has no parent to delete it, and it goes before the services of the base fixture
        // do.
        delete page;
        AppServicesFixture::TearDown();
    }
    // Clicks "change" and answers the folder chooser with `folder`.
    void changeTo(const QString& folder) {
        sorvel_test::FileDialogSeen seen;
        // The answer has to be waiting before the click, because the chooser opens and closes
        // inside click(). An empty folder stands for a cancel.
        sorvel_test::answerNextFileDialog(folder, &seen);
        page->findChild<KivoToolButton*>("btn_record_save_path_change")->click();
        // A failed assertion here leaves this helper but not the test that called it, which goes
        // on to its own checks.
        ASSERT_TRUE(seen.shown);
    }

    KivoSettingsController* controller = nullptr;
    KivoSettingsRecordPage* page = nullptr;
    QLineEdit* path = nullptr;
};

TEST_F(SettingsRecordPageTest, AWritableFolderIsTakenWithoutTouchingItsFiles) {
    QTemporaryDir folder;
    // A file of the user's under the name a fixed probe would take.
    QFile existing(folder.filePath("kivotest.ini"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("[user]\nkept=1\n");
    existing.close();
    // Gives the page another folder first, before the spies exist, so that the one signal counted
    // below comes from the change.
    page->setSavePath("/old/place");
    QSignalSpy saved(page, &KivoSettingsRecordPage::savedPathChanged);
    QSignalSpy tips(page, &KivoSettingsPage::tipRequest);

    changeTo(folder.path());

    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), folder.path());
    EXPECT_EQ(tips.count(), 0);
    // The tooltip is compared, not the text, since a long path may be shown shortened in the
    // field.
    EXPECT_EQ(path->toolTip(), folder.path());
    EXPECT_EQ(path->cursorPosition(), 0);
    // Hidden files are listed too, so a probe left behind under a dotted name would also be found.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kivotest.ini"});
    // Finding the name alone would not show that the content survived, so the file is read back.
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("[user]\nkept=1\n"));
}

TEST_F(SettingsRecordPageTest, AReadOnlyFolderOrACancelKeepsTheFolder) {
    QTemporaryDir folder;
    // Leaves the owner the right to read and enter the folder but not to create files in it.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    // Root writes into any folder of a disk; nobody into /proc.
    const QString readOnly = geteuid() == 0 ? QStringLiteral("/proc") : folder.path();
    page->setSavePath("/old/place");
    QSignalSpy saved(page, &KivoSettingsRecordPage::savedPathChanged);
    QSignalSpy tips(page, &KivoSettingsPage::tipRequest);

    changeTo(readOnly);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), KivoWordings::m_record_path_not_allow);
    EXPECT_EQ(tips.at(0).at(1).toInt(), 3);

    // A cancel is not a refusal: the tip count stays at the one from the read-only folder, and
    // still nothing has been saved.
    changeTo(QString());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(tips.count(), 1);
    EXPECT_EQ(path->text(), "/old/place");
    // Gives the write right back before the temporary folder is removed at the end of the scope.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SettingsRecordPageTest, TheProbeRefusesAFolderThatIsNoFolder) {
    QTemporaryDir folder;
    EXPECT_TRUE(KivoSettingsRecordPage::isWritableFolder(folder.path()));
    EXPECT_FALSE(KivoSettingsRecordPage::isWritableFolder(folder.filePath("missing")));
    // Asking about the missing folder must not have created it.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(SettingsRecordPageTest, TheChooserOpensInTheCurrentRecordingFolderEachTime) {
    QTemporaryDir first;
    QTemporaryDir second;
    page->setSavePath(first.path());
    // The steps of changeTo() are written out here because the folder the chooser opened in is
    // needed afterwards.
    sorvel_test::FileDialogSeen seen;
    sorvel_test::answerNextFileDialog(second.path(), &seen);
    page->findChild<KivoToolButton*>("btn_record_save_path_change")->click();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.directory, QDir(first.path()).absolutePath());

    // The folder just chosen is where the next change starts.
    sorvel_test::FileDialogSeen again;
    // The second chooser is cancelled, as it matters just where it opens.
    sorvel_test::answerNextFileDialog(QString(), &again);
    page->findChild<KivoToolButton*>("btn_record_save_path_change")->click();
    ASSERT_TRUE(again.shown);
    // Nobody pushed the chosen folder back with setSavePath(), so the page itself must have taken
    // it over.
    EXPECT_EQ(again.directory, QDir(second.path()).absolutePath());
}

TEST_F(SettingsRecordPageTest, OpenHandsTheFolderOverWithItsSpecialCharacters) {
    sorvel_test::FolderSpy spy;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &spy, "open");
    // In a URL "#" starts the fragment, "?" the query and "%" an escape. A path pasted into a URL
    // as it stands would lose everything from "#1" on, so the page has to build a local-file URL,
    // from which toLocalFile() gives the same path back.
    for (const QString& folder : {QStringLiteral("/tmp/a #1/b?c/50%"), QStringLiteral("/tmp/plain")}) {
        page->setSavePath(folder);
        page->findChild<KivoToolButton*>("btn_record_save_path_open")->click();
        ASSERT_FALSE(spy.opened.isEmpty());
        EXPECT_EQ(spy.opened.last().toLocalFile(), folder);
    }
}

// With no file manager to open it the page says where the folder is.
TEST_F(SettingsRecordPageTest, WithoutAFileManagerOpenSaysWhereTheFolderIs) {
    sorvel_test::EnglishWordings english;
    // Without a handler the request goes to the platform, and the test counts on it having nothing
    // that opens folders.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    page->setSavePath(QStringLiteral("/tmp/recordings"));
    QSignalSpy tips(page, &KivoSettingsPage::tipRequest);
    page->findChild<KivoToolButton*>("btn_record_save_path_open")->click();
    ASSERT_EQ(tips.count(), 1);
    // U+200B is a zero-width space, at which a long text may wrap. The tip may carry such marks,
    // so they are removed and the visible wording is compared.
    EXPECT_EQ(QString(tips.first().at(0).toString()).remove(QChar(0x200B)),
              KivoWordings::m_folder_not_opened_p.arg(QStringLiteral("/tmp/recordings")));
}

TEST_F(SettingsRecordPageTest, PushedValuesEmitNothingAndTheWiringStoresTheUsersChoices) {
    KivoSettingsModel* model = controller->model();
    // Built by the window, so that the page is wired to the model.
    controller->showMainView(true);
    KivoSettingsContainer* container = controller->pageContainer();
    // This is the window's own page, not the fixture's. The cast gives null for a missing page as
    // well as for one of another type.
    auto* wired = qobject_cast<KivoSettingsRecordPage*>(container->pageOf(kSettingsItemKeyRecord));
    ASSERT_NE(wired, nullptr);
    // The two lists are told apart by creation order, the area first and the format second.
    const QList<QComboBox*> lists = wired->findChildren<QComboBox*>();
    ASSERT_EQ(lists.size(), 2);
    QComboBox* area = lists.at(0);
    QComboBox* format = lists.at(1);
    EXPECT_EQ(area->count(), 1);
    ASSERT_EQ(format->count(), 2);
    EXPECT_EQ(format->itemText(0), "mp4");
    EXPECT_EQ(format->itemText(1), "flv");
    EXPECT_EQ(wired->findChild<QLineEdit*>()->toolTip(), model->recordPath());

    QSignalSpy formats(wired, &KivoSettingsRecordPage::formatIndexChanged);
    QSignalSpy opens(wired, &KivoSettingsRecordPage::openFolderEnableChanged);
    wired->setFormatIndex(1);
    // An index of no row is ignored: the format pushed before it stays current, and neither push
    // emits.
    wired->setFormatIndex(-1);
    EXPECT_EQ(format->currentIndex(), 1);
    wired->enableOpenFolder(true);
    EXPECT_EQ(formats.count(), 0);
    EXPECT_EQ(opens.count(), 0);

    // Both formats are chosen in turn, so the check cannot pass just because the model already
    // held the expected one.
    format->setCurrentIndex(0);
    EXPECT_EQ(model->recordFormat(), 0);
    format->setCurrentIndex(1);
    EXPECT_EQ(model->recordFormat(), 1);
    QCheckBox* open = wired->findChild<QCheckBox*>();
    // The box was pushed to checked above, so the click clears it. Expecting the model to flip
    // relies on the setting having been on before.
    const bool before = model->isOpenFolderEnabled();
    open->click();
    EXPECT_EQ(model->isOpenFolderEnabled(), !before);

    QTemporaryDir folder;
    // No record of the dialog is needed here; the stored path proves that the answer went through
    // the page to the model.
    sorvel_test::answerNextFileDialog(folder.path());
    wired->findChild<KivoToolButton*>("btn_record_save_path_change")->click();
    EXPECT_EQ(model->recordPath(), folder.path());
}

TEST_F(SettingsRecordPageTest, ThePathKeepsItsCursorWhenTheSameTextComesAgain) {
    page->setSavePath("/a/long/folder/name");
    EXPECT_EQ(path->cursorPosition(), 0);
    path->setCursorPosition(5);
    // Setting a line edit's text moves its cursor to the end, so a cursor still at 5 shows that an
    // equal path is not written again.
    page->setSavePath("/a/long/folder/name");
    EXPECT_EQ(path->cursorPosition(), 5);
}

// A path wider than its field shows its start and its end around an
// ellipsis, filling the field's text room in the settings window as the
// user sees it, and whole on hover; the folder opened is the whole one. A
// path that fits shows as it is.
TEST_F(SettingsRecordPageTest, ALongPathIsElidedInItsMiddleAndWholeOnHoverAndWhenOpened) {
    sorvel_test::EnglishWordings english;
    const QString longPath = "/tmp/t2/home-s1/Documents/KivoHallaDemo/recordings/2027/january";
    // Stored before the window is shown, so the page starts out with the long path.
    controller->model()->setRecordPath(longPath);
    controller->showMainView(true);
    controller->pageContainer()->setCurrentPage(kSettingsItemKeyRecord);
    auto* wired = qobject_cast<KivoSettingsRecordPage*>(
        controller->pageContainer()->pageOf(kSettingsItemKeyRecord));
    ASSERT_NE(wired, nullptr);
    QLineEdit* field = wired->findChild<QLineEdit*>();
    // How much of the path fits depends on the field's width, so the text is read after the field
    // has become visible.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return field->isVisible(); }));
    sorvel_test::FolderSpy spy;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &spy, "open");
    const QString shown = field->text();
    // U+2026 is the single ellipsis character. An index of -1 would mean an uncut path, and 0 that
    // nothing of its start is shown.
    const int ellipsis = shown.indexOf(QChar(0x2026));
    ASSERT_GT(ellipsis, 0) << shown.toStdString();
    EXPECT_TRUE(longPath.startsWith(shown.left(ellipsis))) << shown.toStdString();
    EXPECT_TRUE(longPath.endsWith(shown.mid(ellipsis + 1))) << shown.toStdString();
    // The width left for text: the contents rectangle less both text margins and 4 more pixels.
    const int room = field->contentsRect().width() - field->textMargins().left() -
                     field->textMargins().right() - 4;
    // Checked from both sides below. With a room of 200 and "WW" 24 wide, a text of 180 passes,
    // one of 170 leaves too much unused and one of 201 does not fit.
    const int needed = field->fontMetrics().horizontalAdvance(shown);
    EXPECT_LE(needed, room) << shown.toStdString();
    // Filled: no more than a letter or two left over.
    EXPECT_GT(needed, room - field->fontMetrics().horizontalAdvance("WW")) << shown.toStdString();
    EXPECT_EQ(field->toolTip(), longPath);
    EXPECT_EQ(field->cursorPosition(), 0);
    sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                          "settings_record_long_path_en.png");
    auto* open = wired->findChild<KivoToolButton*>("btn_record_save_path_open");
    EXPECT_EQ(open->text(), KivoWordings::m_open_folder);
    EXPECT_EQ(wired->findChild<KivoToolButton*>("btn_record_save_path_change")->text(),
              KivoWordings::m_record_change_path);
    open->click();
    ASSERT_FALSE(spy.opened.isEmpty());
    // The field holds the shortened text, so opening must use the stored path and not what is
    // displayed.
    EXPECT_EQ(spy.opened.last().toLocalFile(), longPath);

    // Coming after an elided path, this also shows that the old tooltip is replaced and no
    // ellipsis stays behind.
    wired->setSavePath("/tmp/short");
    EXPECT_EQ(field->text(), "/tmp/short");
    EXPECT_EQ(field->toolTip(), "/tmp/short");
    controller->closeMainView();
}

TEST_F(SettingsRecordPageTest, Pictures) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        // Drops the window of the previous language, so that showMainView() builds one with the
        // wordings just loaded.
        controller->uninitialize();
        controller->showMainView(true);
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyRecord);
        KivoWindow* window = controller->mainView();
        // The picture is taken once the window is really visible, not right after the request to
        // show it.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return window->isVisible(); }));
        sorvel_test::keepShot(window->grab().toImage(),
                              QStringLiteral("settings_record_%1.png").arg(language));
        controller->closeMainView();
    }
}

}  // namespace
