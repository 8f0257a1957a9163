// The cloud-disk list page on real widgets offscreen: the context menu's
// entries by selection, admin and area; the failure tip's filled limit; the
// file and folder dialogs (the widget dialog, driven as a user would) and
// drops within the count, size and suffix limits, symbolic-link loops
// included; the empty state and the upload button's visibility; clicks and
// right clicks through the window system.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <iterator>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QTableView>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QListView>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "support/english_wordings.h"
#include "support/sort_arrow_reading.h"
#include "support/file_dialog_answer.h"
#include "support/tooltips_double.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_format_tipper.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_header_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"
#include "support/kept_shots.h"
#include "support/mouse_clicks.h"

namespace {

using sorvel::inroom::ui::TCoursewareListHeaderPage;
using sorvel::inroom::ui::TCoursewareListFormatTipper;
using sorvel::inroom::ui::TCoursewareListPage;
using Info = TCoursewareListPage::SelectionInfo;
using sorvel_test::TooltipsDouble;

// Builds list pages over a global context whose tooltip interface is a recording double, so a test
// can read the refusals a page raises. Members are constructed before the constructor's body and
// destroyed after the destructor's, so the addresses registered here stay valid until the context
// is taken out. Pages are locals of the tests and are gone before that.
class ListPage : public ::testing::Test {
  protected:
    ListPage() {
        TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global);
        // The double is found under this key. A page that raised its tips through another key
        // would leave `shown` empty, and the tests on refusals would fail on the missing text.
        global.addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &tooltips);
    }
    ~ListPage() override { TContextEngine::removeContext(TContextEngine::kContextTypeGlobal); }
    // The administrator flag goes in before initView() because the view is built from it: the
    // bottom bar comes out 59 px high this way, while a later setIsAdmin(true) gives 60. The page
    // is returned hidden. Its 600 by 400 size puts the drop point (20, 300) used further down
    // inside it.
    std::unique_ptr<TCoursewareListPage> makePage(int area, bool admin) {
        auto page = std::make_unique<TCoursewareListPage>(static_cast<CloudDiskZoomType>(area),
                                                          nullptr);
        page->setIsAdmin(admin);
        page->initView();
        page->resize(600, 400);
        return page;
    }
    // Gives the texts in the order they were shown. Tests compare the whole list, so a second or
    // repeated tip fails as well as a missing one. A test that checks a later step clears
    // tooltips.shown first.
    QStringList shownTips() {
        QStringList out;
        for (const auto& param : tooltips.shown)
            out << param.text;
        return out;
    }
    // Writes `count` files named f<i>.<suffix> into `folder`.
    static QStringList writeFiles(const QString& folder, int count, const char* suffix = "pdf") {
        // mkpath() creates missing parents too and accepts a folder that is already there, so
        // "/a/deep" needs no preparation and a second call can add to the same folder. The files
        // are empty, and the full paths are returned in the order of their numbers.
        QDir().mkpath(folder);
        QStringList names;
        for (int i = 0; i < count; ++i) {
            QFile file(folder + QStringLiteral("/f%1.%2").arg(i).arg(QLatin1String(suffix)));
            // EXPECT rather than ASSERT, because the fatal form returns without a value and does
            // not compile in a function that returns a list.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            names << file.fileName();
        }
        return names;
    }
    sorvel_test::EnglishWordings english;
    TApplicationContext global;
    TooltipsDouble tooltips;
};

// The entries of the page's open context menu, which closes.
QStringList takeContextMenu(TCoursewareListPage& page) {
    // The texts are copied out before close(), since a closed menu is deleted once events run.
    // Separators are skipped, so callers compare the entries and their order but not the grouping.
    // No menu gives an empty list, the same as a menu without entries; a test that must tell the
    // two apart asks lastContextMenu() itself.
    QStringList out;
    if (KivoMenu* menu = page.lastContextMenu()) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                out << action->text();
        menu->close();
    }
    return out;
}

// The entries of the menu a right-click on the container opens.
QStringList menuFor(TCoursewareListPage& page, const Info& info) {
    // The getter outlives this call inside the page, so it holds its own copy of the selection and
    // not the caller's reference. The next call replaces it.
    page.setSelectionInfoGetter([info] { return info; });
    auto* container = page.findChild<QFrame*>(QStringLiteral("list_container"));
    // The signal is emitted by hand, which spares a real mouse event. The menu is read right after
    // the emit returns, so this works as long as the page opens its menu without blocking.
    emit container->customContextMenuRequested(QPoint(5, 5));
    return takeContextMenu(page);
}

// The flags are positional: no folder among them, folders only, one not uploaded, one not cached,
// one caching, all cached. `multiple` is derived, so info(3, ...) is a multiple selection and
// info(1, ...) is not; it cannot disagree with the count.
Info info(int count, bool noFolder, bool allFolders, bool notUploaded, bool notCached,
          bool caching, bool allCached) {
    Info i;
    i.count = count;
    i.multiple = count > 1;
    i.noFolder = noFolder;
    i.allFolders = allFolders;
    i.anyNotUploaded = notUploaded;
    i.anyNotCached = notCached;
    i.anyCaching = caching;
    i.allCached = allCached;
    return i;
}

// Runs twelve selections through three pages and compares the complete entry lists, so an extra
// entry or a changed order fails too. The last part covers the case without a selection, where the
// menu depends on the attached new-folder action.
TEST_F(ListPage, ContextMenuFollowsTheSelectionAdminAndArea) {
    const QString O = KivoWordings::m_file_open, C = KivoWordings::m_file_cache,
                  S = KivoWordings::m_file_save_as, M = KivoWordings::m_file_move_to,
                  R = KivoWordings::m_file_rename, D = KivoWordings::m_file_remove;
    // One selection with the list expected on each of the three pages; `what` names the row in a
    // failure.
    struct Row {
        const char* what;
        Info selection;
        QStringList admin;
        QStringList member;
        QStringList guestArea;
    };
    // The member's list is the administrator's without move, rename and delete; the guest area's
    // is the administrator's without move. A pending upload leaves delete alone. Save-as and
    // rename need a single item. A single file being cached loses the cache entry, but several
    // files with one downloading keep it: {O, S, R, D} against {O, C, D}. Move is missing in both
    // of those cases.
    const Row rows[] = {
        {"one file not uploaded", info(1, true, false, true, true, false, false), {D}, {}, {D}},
        {"one file caching", info(1, true, false, false, true, true, false), {O, S, R, D},
         {O, S}, {O, S, R, D}},
        {"one file cached", info(1, true, false, false, false, false, true), {O, S, M, R, D},
         {O, S}, {O, S, R, D}},
        {"one file not cached", info(1, true, false, false, true, false, false),
         {O, C, S, M, R, D}, {O, C, S}, {O, C, S, R, D}},
        {"files, one not uploaded", info(3, true, false, true, true, false, false), {D}, {},
         {D}},
        {"files all cached", info(3, true, false, false, false, false, true), {O, M, D}, {O},
         {O, D}},
        {"files, one downloading", info(3, true, false, false, true, true, false), {O, C, D},
         {O, C}, {O, C, D}},
        {"files, none downloading", info(3, true, false, false, true, false, false),
         {O, C, M, D}, {O, C}, {O, C, D}},
        {"one folder", info(1, false, true, false, true, false, false), {O, M, R, D}, {O},
         {O, R, D}},
        {"folders only", info(2, false, true, false, true, false, false), {M, D}, {}, {D}},
        {"folders and files", info(3, false, false, false, true, false, false), {M, D}, {},
         {D}},
        {"folders and a pending file", info(3, false, false, true, true, false, false), {D},
         {}, {D}},
    };
    // Each of the other two pages differs from the first in one property. The guest page is an
    // administrator's as well, so what its lists lack comes from the area and not from the role.
    auto admin = makePage(TCoursewareListPage::kAreaPersonal, true);
    auto member = makePage(TCoursewareListPage::kAreaPersonal, false);
    auto guest = makePage(TCoursewareListPage::kAreaGuest, true);
    for (const Row& row : rows) {
        EXPECT_EQ(menuFor(*admin, row.selection), row.admin) << row.what;
        EXPECT_EQ(menuFor(*member, row.selection), row.member) << row.what;
        EXPECT_EQ(menuFor(*guest, row.selection), row.guestArea) << row.what;
    }
    // Nothing checked and no row: the new-folder action, for an admin only.
    QAction newDir(QStringLiteral("New folder"));
    // The actions are attached after the table of selections has run, so those lists were read
    // without a new-folder action. A local QAction serves all three pages, since the pages share
    // the action and build their own entry points for it.
    admin->attachNewDirAction(&newDir);
    member->attachNewDirAction(&newDir);
    guest->attachNewDirAction(&newDir);
    EXPECT_EQ(menuFor(*admin, Info()), QStringList{"New folder"});
    EXPECT_TRUE(menuFor(*member, Info()).isEmpty());
    // The empty list above could also come from a menu without entries. The null pointer shows
    // that no menu was opened, and that the pointer does not linger from the menus this page
    // opened earlier.
    EXPECT_EQ(member->lastContextMenu(), nullptr);
    EXPECT_TRUE(menuFor(*guest, Info()).isEmpty());
    // In the guest area the attached action gets no button, even for an administrator. Looking for
    // the widget, and not for its visibility, shows that none was created.
    EXPECT_EQ(guest->findChild<QWidget*>(QStringLiteral("list_new_dir_button")), nullptr);
    EXPECT_EQ(guest->findChild<QWidget*>(QStringLiteral("list_move_to_dir_button")), nullptr);
}

// The bottom bar: 59 px for an administrator, none for anyone else; the
// buttons from 16 px in, 14 apart, the upload button its text and 40.
TEST_F(ListPage, TheBottomBarsHeightAndPlaces) {
    for (bool admin : {true, false}) {
        SCOPED_TRACE(admin);
        auto page = makePage(TCoursewareListPage::kAreaPersonal, admin);
        auto* upload = page->findChild<KivoToolButton*>(QStringLiteral("list_upload_button"));
        QWidget* bar = upload->parentWidget();
        // Equal minimum and maximum fix the height. At 0 the bar still exists with its upload
        // button inside, which is why the button and its parent can be looked up for a member too.
        EXPECT_EQ(bar->minimumHeight(), admin ? 59 : 0);
        EXPECT_EQ(bar->maximumHeight(), admin ? 59 : 0);
        EXPECT_EQ(bar->layout()->contentsMargins(), QMargins(16, 0, 0, 0));
        EXPECT_EQ(bar->layout()->spacing(), 14);
        // The width follows the wording: a text 60 px wide makes a button of 100. Minimum and
        // maximum are the same, so the layout can neither stretch nor squeeze it.
        EXPECT_EQ(upload->minimumWidth(),
                  upload->fontMetrics().horizontalAdvance(KivoWordings::m_upload_file) + 40);
        EXPECT_EQ(upload->maximumWidth(), upload->minimumWidth());
        // The role is turned round on a page that is already built, so the bar has to follow the
        // setter and not just initView(). An administrator's bar goes from 59 to 0, a member's
        // from 0 to 60.
        page->setIsAdmin(!admin);
        EXPECT_EQ(bar->maximumHeight(), admin ? 0 : 60) << "set later";
    }
}

// The supported formats' tip shows below the button's right end while the
// pointer is on it, and only then.
TEST_F(ListPage, TheFormatTipShowsWhileThePointerIsOnTheSupportedTypes) {
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    // The attribute lets show() mark the page and its children visible without putting a window on
    // the screen. The tip's isVisible() is therefore a real answer and not false because of a
    // hidden parent.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->show();
    auto* tipper = page->findChild<TCoursewareListFormatTipper*>();
    auto* types = page->findChild<QPushButton*>(QStringLiteral("support_file_button"));
    ASSERT_TRUE(tipper && types);
    EXPECT_FALSE(tipper->isVisible());
    // Enter and leave events are sent straight to the button, so the result does not depend on
    // where the machine's pointer is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(types, &enter);
    ASSERT_TRUE(tipper->isVisible());
    // Its right end under the button's, 8 pixels down (give or take the
    // 2-pixel frame the offscreen platform puts round a pop-up).
    const QPoint corner = types->mapToGlobal(types->rect().bottomRight());
    // The remaining distance between where the tip is and where it belongs. With the button's
    // bottom right at (300, 390) and a tip 200 wide, the expected corner is (100, 398), and a tip
    // at (101, 399) leaves (1, 1), which is within the tolerance.
    const QPoint offset = tipper->pos() - QPoint(corner.x() - tipper->width(), corner.y() + 8);
    EXPECT_LE(std::abs(offset.x()), 2) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 2) << offset.y();
    QCoreApplication::sendEvent(types, &leave);
    EXPECT_FALSE(tipper->isVisible());
}

// Code 5 is the one whose text carries a placeholder, so it must contain the limit that was set
// and no leftover %1. Code 8 returns its wording unchanged. Codes 2 and 9 have no text, which the
// caller sees as an empty string.
TEST_F(ListPage, FailureTipsFillTheSizeLimit) {
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    page->setMaxFileSize(100);
    const QString limit = page->failureTipText(5);
    EXPECT_TRUE(limit.contains(QLatin1String("100"))) << limit.toStdString();
    EXPECT_FALSE(limit.contains(QLatin1String("%1")));
    EXPECT_EQ(page->failureTipText(8), KivoWordings::m_file_excel_size_limit_d);
    EXPECT_TRUE(page->failureTipText(2).isEmpty());
    EXPECT_TRUE(page->failureTipText(9).isEmpty());
    // Shown centred on the point, its top there.
    page->tipLabel()->showMessage(QStringLiteral("tip"), QPoint(500, 300));
    // The label sizes itself to the message, so its width is read after showMessage(). The halving
    // is an integer division: a width of 41 puts the left edge at 500 - 20 = 480.
    const int width = page->tipLabel()->width();
    EXPECT_EQ(page->tipLabel()->pos(), QPoint(500 - width / 2, 300));
    ASSERT_NE(page->tipLabel()->findChild<QLabel*>(), nullptr);
    EXPECT_EQ(page->tipLabel()->findChild<QLabel*>()->text(), "tip") << "the reason itself";
}

// updateFileCount() takes the number of files and the number checked, and it drives the stacked
// layout, the count label and the header's box together.
TEST_F(ListPage, EmptyStateCountAndUploadButton) {
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    auto* stack = page->findChild<QFrame*>(QStringLiteral("list_container"))
                      ->findChild<QStackedLayout*>();
    auto* label = page->findChild<QLabel*>(QStringLiteral("selected_count_label"));
    // With no files the stack shows something other than the table, and the count label hides.
    // Nothing of nothing checked leaves the header's box checked, while 2 of 5 below clears it.
    page->updateFileCount(0, 0);
    EXPECT_NE(stack->currentWidget(), static_cast<QWidget*>(page->tableView()));
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(page->header()->isChecked());
    page->updateFileCount(5, 2);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), KivoWordings::m_file_select_count_p.arg(2));
    EXPECT_FALSE(page->header()->isChecked());
    // Asked while the window is hidden.
    EXPECT_TRUE(page->uploadButtonVisible());
    // The page in this test is not shown, and QWidget::isVisible() is false for any child of a
    // hidden window. uploadButtonVisible() therefore has to report what was set on the button and
    // not whether it can be seen.
    page->setUploadButtonVisible(false);
    EXPECT_FALSE(page->uploadButtonVisible());
}

// Answers the next modal file dialog with `names` (quoted, as a user types
// several), or rejects it for an empty list.
void answerFileDialog(const QString& folder, const QStringList& names) {
    // Call this before the code that opens the dialog: opening blocks in the dialog's own event
    // loop, and the timer fires inside that loop. Folder and names are captured by value because
    // the call has returned by then. The timer has no parent and deletes itself after answering.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, folder, names] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The cast also gives null while no modal widget is active. The timer then tries again 20
        // ms later, so the dialog may take as long as it needs to open.
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        if (names.isEmpty()) {
            dialog->reject();
            return;
        }
        // The names typed below are bare file names, so the dialog has to stand in their folder
        // first for them to resolve.
        dialog->setDirectory(folder);
        QStringList quoted;
        for (const QString& name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        // One name goes in as it is; several go in quoted and separated by spaces, so {"a", "b"}
        // is typed as "a" "b". Filling the field works for files and for folders without selecting
        // rows in a view that may still be loading.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(names.size() == 1 ? names.first() : quoted.join(QLatin1Char(' ')));
        // Queued, so the timer's handler has returned before the dialog closes. Calling by name
        // also gets past QFileDialog, which makes accept() protected; the public slot of QDialog
        // leads to its override.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start(20);
}

// Drops the folder from paths as writeFiles() returns them, giving the names answerFileDialog()
// types.
QStringList baseNames(const QStringList& paths) {
    QStringList out;
    for (const QString& path : paths)
        out << QFileInfo(path).fileName();
    return out;
}

// Follows the limits through the real dialog: 50 files pass, 51 are refused as a whole, and a
// single file is measured against the size limit. Each answer is prepared before the trigger,
// which does not return until the dialog has closed.
TEST_F(ListPage, FileDialogCountsFilesAndChecksTheSizeOfOne) {
    QTemporaryDir dir;
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    QSignalSpy uploads(page.get(), &TCoursewareListPage::uploadRequest);
    const QStringList fifty = writeFiles(dir.path() + "/fifty", 50);
    answerFileDialog(dir.path() + "/fifty", baseNames(fifty));
    page->onUploadTriggered(false, false);
    // One signal goes out per file and not one per dialog. No target folder was set on the page,
    // so the second argument is empty.
    ASSERT_EQ(uploads.count(), 50);
    EXPECT_EQ(uploads.first().at(1).toString(), QString());
    EXPECT_FALSE(uploads.first().at(2).toBool());
    EXPECT_TRUE(shownTips().isEmpty());

    uploads.clear();
    const QStringList more = writeFiles(dir.path() + "/more", 51);
    answerFileDialog(dir.path() + "/more", baseNames(more));
    page->onUploadTriggered(false, false);
    // One file too many refuses the whole choice: the first fifty are not sent. The exact
    // comparison below also shows that the user is told once and not once per file.
    EXPECT_EQ(uploads.count(), 0);
    EXPECT_EQ(shownTips(), QStringList{KivoWordings::m_file_upload_exceed_limit_count});

    // One file: exactly the limit passes, a byte more is refused (sparse files).
    tooltips.shown.clear();
    // The limit is in units of 1048576 bytes: 3 allows 3145728 bytes, and 3145729 is over. The
    // tips were cleared before the passing case, so the single text expected at the end also
    // proves that the file of exactly the limit raised none.
    page->setMaxFileSize(3);
    QFile big(dir.path() + "/big.pdf");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(3 * 1048576));
    big.close();
    answerFileDialog(dir.path(), {"big.pdf"});
    page->onUploadTriggered(false, false);
    EXPECT_EQ(uploads.count(), 1);
    // QFile::resize() works on the closed file by its name, so the same path grows by one byte
    // between the two dialogs.
    ASSERT_TRUE(big.resize(3 * 1048576 + 1));
    answerFileDialog(dir.path(), {"big.pdf"});
    page->onUploadTriggered(false, false);
    EXPECT_EQ(uploads.count(), 1);
    EXPECT_EQ(shownTips(), QStringList{page->fileLimitText()});

    // A cancelled dialog emits nothing.
    answerFileDialog(dir.path(), {});
    page->onUploadTriggered(false, true);
    EXPECT_EQ(uploads.count(), 1);
}

// The real upload dialogs, read from their widgets: title and filter in
// the interface language with the accepted suffixes, a start in a folder that
// exists (the documents, and the home folder without them), no file name.
TEST_F(ListPage, UploadDialogsShowTheirTextsInTheLanguageAndStartInAFolderThatExists) {
    // Made before the page, so the page starts out with the scratch home in place and the folders
    // it proposes can be compared with known paths.
    const sorvel_test::ScratchHome home;
    ASSERT_TRUE(home.ready());
    const QString documents = home.documents();
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    const QString animated = QStringLiteral("(*.ppt *.pptx)");
    const QString all = QStringLiteral(
        "(*.ppt *.pptx *.xls *.xlsx *.doc *.docx *.pdf *.jpg *.jpeg *.png *.bmp *.txt)");
    // The prefixes end in a space because the suffix list is appended directly: "Documents " and
    // "(*.ppt ...)" form one filter text. Language and titles are UTF-8 literals, hence the
    // fromUtf8() at the comparisons.
    const struct {
        const char* language;
        const char* title;
        const char* animated;
        const char* documents;
    } cases[] = {
        {"en", "Upload File", "Animated slides ", "Documents "},
        {"zh_CN", "上传文件", "动画课件 ", "文档 "},
    };
    for (const auto& c : cases) {
        // The wordings last for one turn of the loop, while the page was built before either
        // language was loaded. The dialog's texts must therefore be read when it opens; texts kept
        // from the page's construction would fail here.
        sorvel_test::LanguageWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        for (bool dynamicPpt : {true, false}) {
            SCOPED_TRACE(std::string(c.language) + (dynamicPpt ? " animated" : " documents"));
            const QString filter = dynamicPpt ? QString::fromUtf8(c.animated) + animated
                                              : QString::fromUtf8(c.documents) + all;
            sorvel_test::FileDialogSeen seen;
            // Arranged before the trigger, which blocks until the dialog is closed. `seen` is a
            // local, and it is still alive when the dialog is read for the same reason.
            sorvel_test::answerNextFileDialog(QString(), &seen);
            page->onUploadTriggered(false, dynamicPpt);
            ASSERT_TRUE(seen.shown);
            EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
            // The list holds a single filter, so there is no second entry through which a user
            // could pick other types; the type shown is that same text.
            EXPECT_EQ(seen.nameFilters, QStringList{filter});
            EXPECT_EQ(seen.typeShown, filter);
            EXPECT_EQ(seen.fileName, QString());
            EXPECT_EQ(seen.directory, documents);
        }
    }
    // The remembered folder is gone and so are the documents: the home folder.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    sorvel_test::FileDialogSeen seen;
    sorvel_test::answerNextFileDialog(QString(), &seen);
    page->onUploadTriggered(false, false);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.fileName, QString());
    EXPECT_EQ(seen.directory, home.home());
}

// The files of "a" lie one level deeper, in a/deep. A count of direct children would see 0 + 21
// and let the first choice through; the full count is 30 + 21 = 51 and refuses it. The second
// choice is 30 + 20 = 50, exactly the limit.
TEST_F(ListPage, FolderDialogCountsEveryFileBelowTheChosenFolders) {
    QTemporaryDir dir;
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    QSignalSpy folders(page.get(), &TCoursewareListPage::uploadFolderRequest);
    writeFiles(dir.path() + "/a/deep", 30);
    writeFiles(dir.path() + "/b", 21);
    writeFiles(dir.path() + "/c", 20);
    answerFileDialog(dir.path(), {"a", "b"});
    page->onUploadFolderTriggered(false);
    EXPECT_EQ(folders.count(), 0);
    EXPECT_EQ(shownTips(), QStringList{KivoWordings::m_file_upload_exceed_limit_count});

    tooltips.shown.clear();
    answerFileDialog(dir.path(), {"a", "c"});
    page->onUploadFolderTriggered(false);
    // One request per chosen folder, carrying the folder's own path. The files below it are
    // counted but not sent one by one.
    ASSERT_EQ(folders.count(), 2);
    EXPECT_EQ(folders.at(0).at(0).toString(), dir.path() + "/a");
    EXPECT_EQ(folders.at(1).at(0).toString(), dir.path() + "/c");
    EXPECT_EQ(folders.at(0).at(1).toString(), QString());
    EXPECT_TRUE(shownTips().isEmpty());
}

// What a chooser's labels and list header look like, read as it opens.
struct ChooserLooks {
    QColor labelText;
    QColor labelBackground;
    QColor headerText;
    QColor headerBackground;
};

// Like answerFileDialog(), this must be called before the dialog opens. `looks` may point to a
// local of the caller, since the trigger does not return until the dialog is rejected here, after
// the colours have been read.
void noteNextChooserLooks(ChooserLooks* looks) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, looks] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))) {
            // foregroundRole() gives the role the label really draws its text with, so a style
            // sheet or a changed role is not missed as it would be with a fixed role. The plate
            // behind the text is taken from the dialog.
            looks->labelText = label->palette().color(label->foregroundRole());
            looks->labelBackground = dialog->palette().color(dialog->backgroundRole());
        }
        if (auto* header = dialog->findChild<QHeaderView*>()) {
            looks->headerText = header->palette().color(QPalette::ButtonText);
            looks->headerBackground = header->palette().color(QPalette::Button);
        }
        dialog->reject();
    });
    timer->start(20);
}

// The folder chooser opened inside the dark list page reads as the file
// chooser does, not in the page's light-on-dark texts over its own light plate.
TEST_F(ListPage, TheFolderChooserReadsAsTheFileChooserDoes) {
    const sorvel_test::ScratchHome home;
    ASSERT_TRUE(home.ready());
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    page->show();
    // The file chooser is the reference. Both are opened from the same shown page, so a colour
    // inherited from the page would appear as a difference between them.
    ChooserLooks files, folders;
    noteNextChooserLooks(&files);
    page->onUploadTriggered(false, false);
    noteNextChooserLooks(&folders);
    page->onUploadFolderTriggered(false);
    // Two colours that were not filled in are equal, so the comparisons below would pass without
    // any label having been read. These checks stop that.
    ASSERT_TRUE(files.labelText.isValid());
    ASSERT_TRUE(folders.labelText.isValid());
    EXPECT_EQ(folders.labelText, files.labelText);
    EXPECT_EQ(folders.headerText, files.headerText);
    EXPECT_EQ(folders.headerBackground, files.headerBackground);
    // Readable: dark text on the chooser's light plate, or the other way.
    EXPECT_GT(qAbs(folders.labelText.lightness() - folders.labelBackground.lightness()), 100);
}

// What a chooser shows once it has listed `folder`: its size, whether every
// place's name fits its list, and whether a file's size and date read whole.
struct ChooserFit {
    QSize size;
    bool placesWhole = false;
    bool columnsWhole = false;
    bool shown = false;
};

// Takes the same side margin as Qt's item delegates, the focus frame's margin plus one, on both
// sides. With a frame margin of 2 a cell 80 px wide leaves 80 - 2 * 3 = 74 px; wider text would be
// cut with an ellipsis.
bool fitsItsCell(const QAbstractItemView* view, const QModelIndex& index) {
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->fontMetrics().horizontalAdvance(index.data().toString()) <=
           view->visualRect(index).width() - 2 * margin;
}

// Polls in stages, and each unmet condition returns and waits for the next tick: the dialog is
// visible, it stands in `folder`, its views exist, and the file's size is known. Measurements are
// taken in the tick where all of this holds, then the dialog is rejected.
void noteNextChooserFit(const QString& folder, const QString& file, ChooserFit* fit) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, folder, file, fit] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        // Changing the folder starts a new listing that is not ready at once, so the tick ends
        // here. Both paths are made absolute, so a different spelling of the same folder does not
        // cause another change.
        if (dialog->directory().absolutePath() != QDir(folder).absolutePath()) {
            dialog->setDirectory(folder);
            return;
        }
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
        auto* model = tree != nullptr ? qobject_cast<QFileSystemModel*>(tree->model()) : nullptr;
        if (model == nullptr || places == nullptr)
            return;
        // QFileSystemModel fills in from a background thread: the index can be invalid, and the
        // size column empty, for a while after the folder is set. Measuring before that would pass
        // on an empty text. An empty `file` skips the wait.
        const QModelIndex name = model->index(QDir(folder).filePath(file));
        if (!file.isEmpty() && (!name.isValid() || model->data(name.siblingAtColumn(1)).toString().isEmpty()))
            return;
        timer->stop();
        timer->deleteLater();
        fit->shown = true;
        fit->size = dialog->size();
        // Columns 1 and 3 of QFileSystemModel are the size and the modification date. Without a
        // file there is nothing to measure, and the columns count as whole.
        fit->columnsWhole = file.isEmpty() || (fitsItsCell(tree, name.siblingAtColumn(1)) &&
                                               fitsItsCell(tree, name.siblingAtColumn(3)));
        // Starts from "there are places", so an empty list does not pass. After that one name
        // wider than the list's viewport turns the result false for good.
        fit->placesWhole = places->model()->rowCount() > 0;
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            const QModelIndex place = places->model()->index(row, 0);
            fit->placesWhole = fit->placesWhole &&
                               places->sizeHintForIndex(place).width() <= places->viewport()->width();
        }
        dialog->reject();
    });
    timer->start(20);
}

// The choosers open large enough that the places list shows its names and a
// file's size and date read whole (the toolkit's own size cut them), within
// the screen.
TEST_F(ListPage, TheChoosersShowTheirPlacesAndColumnsWhole) {
    const sorvel_test::ScratchHome home(QStringLiteral("zhang.xiaoming"));
    ASSERT_TRUE(home.ready());
    const QString file = QStringLiteral("lesson.pptx");
    QFile typical(QDir(home.documents()).filePath(file));
    ASSERT_TRUE(typical.open(QIODevice::WriteOnly));
    // 300 * 1024 = 307200 bytes of real content, so the size column shows a text of ordinary
    // length to measure and not that of an empty file.
    typical.write(QByteArray(300 * 1024, 'x'));
    typical.close();
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    page->show();
    // The openers share the page by reference and run inside the loop, while it is still alive.
    // The folder chooser has no file name, so its columns are not measured.
    const struct {
        const char* chooser;
        std::function<void()> open;
        QString file;
    } cases[] = {
        {"documents", [&] { page->onUploadTriggered(false, false); }, file},
        {"animated slides", [&] { page->onUploadTriggered(false, true); }, file},
        {"folders", [&] { page->onUploadFolderTriggered(false); }, QString()},
    };
    // The wanted size is limited by the screen: at 1920 px wide the dialog must have at least 800,
    // at 640 px wide at least 640. With the upper bound below, the latter means exactly the
    // screen's width.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chooser);
        ChooserFit fit;
        // The order matters: the opener blocks in the dialog's event loop, and the timer that
        // measures and rejects has to be running by then.
        noteNextChooserFit(home.documents(), c.file, &fit);
        c.open();
        ASSERT_TRUE(fit.shown);
        EXPECT_GE(fit.size.width(), qMin(800, screen.width()));
        EXPECT_GE(fit.size.height(), qMin(520, screen.height()));
        EXPECT_LE(fit.size.width(), screen.width());
        EXPECT_TRUE(fit.placesWhole);
        EXPECT_TRUE(fit.columnsWhole);
    }
}

// With one attached action the button is that action, and the menu stays closed. From the second
// on, a click opens the menu and triggers nothing by itself, which is why the count stays at 1
// after the second click.
TEST_F(ListPage, UploadButtonTriggersASingleActionOrOpensTheMenuAbove) {
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    page->show();
    QAction files(QStringLiteral("Files")), slides(QStringLiteral("Slides")),
        folder(QStringLiteral("Folder"));
    QSignalSpy triggered(&files, &QAction::triggered);
    page->attachUploadAction(&files);
    auto* button = page->findChild<KivoToolButton*>(QStringLiteral("list_upload_button"));
    button->click();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(page->uploadMenu()->isVisible());
    page->attachUploadAction(&slides);
    page->attachUploadAction(&folder);
    button->click();
    EXPECT_EQ(triggered.count(), 1);
    ASSERT_TRUE(page->uploadMenu()->isVisible());
    // The place is taken from the button's top left corner: 8 px to the left and 112 px up. A
    // button at (100, 500) puts the menu at (92, 388). The offset is fixed and belongs to the menu
    // with three entries.
    EXPECT_EQ(page->uploadMenu()->pos(), button->mapToGlobal(QPoint(0, 0)) - QPoint(8, 112));
    page->uploadMenu()->close();
}

// event() is protected in QWidget but public in QObject, hence the cast to the base. The MIME data
// is a local, so whatever the page takes from it must be taken before this returns.
void sendDrop(TCoursewareListPage& page, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDropEvent drop(QPointF(20, 300), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    // Straight to the page: the application passes a drop on only inside a
    // drag it runs itself.
    static_cast<QObject&>(page).event(&drop);
}

bool entersWith(TCoursewareListPage& page, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(20, 300), Qt::CopyAction | Qt::MoveAction, &data,
                          Qt::LeftButton, Qt::NoModifier);
    // Clears the accepted flag first, so that a true result can come from the page alone.
    enter.ignore();
    static_cast<QObject&>(page).event(&enter);
    return enter.isAccepted();
}

// Goes through one page with a growing folder, so the counts of the spies carry over from step to
// step: each expectation is the sum of all drops so far.
TEST_F(ListPage, DropsKeepFoldersAndAcceptedFilesWithinTheLimits) {
    QTemporaryDir dir;
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    // Only an administrator's page takes drops at all.
    EXPECT_TRUE(page->acceptDrops());
    EXPECT_FALSE(makePage(TCoursewareListPage::kAreaPersonal, false)->acceptDrops());
    QSignalSpy files(page.get(), &TCoursewareListPage::uploadRequest);
    QSignalSpy folders(page.get(), &TCoursewareListPage::uploadFolderRequest);
    QSignalSpy targets(page.get(), &TCoursewareListPage::getUploadFolderId);
    // The page asks for the target by signal and the owner answers with setUploadFolderId(). The
    // connection is direct, so the answer is in place before the page goes on to send its
    // requests; a queued answer would come too late for the same drop.
    QObject::connect(page.get(), &TCoursewareListPage::getUploadFolderId, page.get(),
            [&page] { page->setUploadFolderId(QStringLiteral("target")); });
    writeFiles(dir.path() + "/docs", 3);
    writeFiles(dir.path(), 1, "exe");
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // suffix is in capitals on purpose: it must be accepted like ".pptx".
    QFile(dir.path() + "/Report.PPTX").open(QIODevice::WriteOnly);
    QFile(dir.path() + "/notes.zip").open(QIODevice::WriteOnly);
    auto url = [&dir](const QString& name) { return QUrl::fromLocalFile(dir.path() + name); };

    EXPECT_TRUE(entersWith(*page, {url("/Report.PPTX")}));
    // A folder beside it does not make the unaccepted file pass; the drag is refused for both.
    EXPECT_FALSE(entersWith(*page, {url("/notes.zip"), url("/docs")}));

    // The trailing slash is how some sources name a folder. The request has to carry the path
    // without it, as the next check shows. The program file is left out without stopping the
    // folder.
    sendDrop(*page, {QUrl(url("/docs").toString() + "/"), url("/f0.exe")});
    ASSERT_EQ(folders.count(), 1);
    EXPECT_EQ(folders.first().at(0).toString(), dir.path() + "/docs");
    EXPECT_EQ(folders.first().at(1).toString(), "target");
    EXPECT_EQ(files.count(), 0);
    // The target is asked for once for the drop, not once for each item in it.
    EXPECT_EQ(targets.count(), 1);

    // 46 + 3 + the program file + Report: 51 counted.
    writeFiles(dir.path() + "/many", 46);
    // The program file takes part in the count although it would not be uploaded: without it the
    // sum would be 50 and the drop would pass. Refusal is for the whole drop, so the number of
    // folder requests stays at 1.
    sendDrop(*page, {url("/many"), url("/docs"), url("/f0.exe"), url("/Report.PPTX")});
    EXPECT_EQ(folders.count(), 1);
    EXPECT_EQ(shownTips(), QStringList{KivoWordings::m_file_upload_exceed_limit_count});

    // A symbolic-link loop is not followed: the walk ends, the folder goes.
    ASSERT_TRUE(QFile::link(dir.path() + "/docs", dir.path() + "/docs/loop"));
    // docs/loop points back to docs, so a walk that followed it would go round without end or
    // count the same files again and again. Here the folder and the file both go out.
    sendDrop(*page, {url("/docs"), url("/Report.PPTX")});
    EXPECT_EQ(folders.count(), 2);
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.first().at(0).toString(), dir.path() + "/Report.PPTX");
    EXPECT_FALSE(files.first().at(2).toBool());

    // No URLs, or 51 of them: refused on entering; dropped, nothing asked.
    targets.clear();
    EXPECT_FALSE(entersWith(*page, {}));
    QList<QUrl> fiftyOne;
    for (int i = 0; i < 51; ++i)
        fiftyOne << url("/Report.PPTX");
    // The same URL 51 times: the entries are counted as they come, and repeats are not merged. One
    // such URL was accepted above, so the number is what refuses this drag.
    EXPECT_FALSE(entersWith(*page, fiftyOne));
    sendDrop(*page, {});
    EXPECT_EQ(targets.count(), 0);
    EXPECT_EQ(files.count(), 1);

    // One dropped file over the size limit.
    tooltips.shown.clear();
    page->setMaxFileSize(1);
    QFile big(dir.path() + "/big.pdf");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 1048577 bytes is one more than a limit of 1 allows, so the size check applies to a drop as
    // it does to the dialog.
    ASSERT_TRUE(big.resize(1048577));
    big.close();
    sendDrop(*page, {url("/big.pdf")});
    EXPECT_EQ(files.count(), 1);
    EXPECT_EQ(shownTips(), QStringList{page->fileLimitText()});
}

}  // namespace

namespace {

using sorvel_test::LanguageLookTest;

// A listed document that counts as uploaded, with a fixed date, so pictures of the list do not
// change from run to run. The tests vary id, title, type and size; the ids are what they check the
// order by.
DocumentModel document(const QString& id, const QString& title, int type,
                       unsigned long long size) {
    DocumentModel doc(new KivoDocumentModelQt);
    doc->setId(id);
    doc->setTitle(title);
    doc->setOriginalFileType(KivoHallaDCDocumentType(type));
    doc->setFileSize(size);
    doc->setDate(1700000000000ULL);
    doc->setUploaded(true);
    return doc;
}

// Compares red, green and blue and masks the alpha out. QRect's right() and bottom() are the last
// column and row inside it, hence the <=. The area must lie within the image.
bool holdsColour(const QImage& image, const QRect& area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                return true;
    return false;
}

// Where a face holds anything but its plate, its border and rounded corners
// (two pixels round) left out.
QRect drawnBeyond(const QImage& face, QRgb plate) {
    // Starts as a null rectangle, which takes on the first pixel joined to it and then grows round
    // the rest. Only a grey difference above 24 counts, so faint smoothing against the plate is
    // not taken for ink. A blank face returns the null rectangle.
    QRect drawn;
    for (int y = 2; y < face.height() - 2; ++y)
        for (int x = 2; x < face.width() - 2; ++x)
            if (qAbs(qGray(face.pixel(x, y)) - qGray(plate)) > 24)
                drawn |= QRect(x, y, 1, 1);
    return drawn;
}

class ListPageLook : public LanguageLookTest {};

// Runs once per language, in the order a user sees it: first the empty folder, then the same page
// with three rows. The language is part of the picture's file name, so the runs do not overwrite
// each other.
TEST_P(ListPageLook, RowsButtonsAndEmptyFolderInTheSheet) {
    TCoursewareListPage page(static_cast<CloudDiskZoomType>(TCoursewareListPage::kAreaPersonal),
                             nullptr);
    page.setIsAdmin(true);
    page.initView();
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(560, 420);
    page.show();
    QAction newDir(KivoWordings::m_file_btn_folder_create), moveTo(KivoWordings::m_file_move_to),
        remove(KivoWordings::m_file_remove);
    page.attachNewDirAction(&newDir);
    page.attachMoveToDirAction(&moveTo);
    page.attachDeleteAction(&remove);

    // Empty folder: the picture and its text.
    page.updateFileCount(0, 0);
    // The picture must be really visible and not just present, which the shown page makes possible
    // to ask. A visible label without a pixmap would still be an empty space, so the pixmap is
    // checked as well.
    auto* picture = page.findChild<QLabel*>(QStringLiteral("list_placeholder_image_label"));
    ASSERT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
    const QImage empty = page.grab().toImage();
    sorvel_test::keepShot(empty, QStringLiteral("courseware_list_page_empty_%1.png").arg(GetParam()));

    TCoursewareListModel model;
    TCoursewareListProxyModel proxy;
    proxy.setSourceModel(&model);
    model.addDocuments({document("1", "Report.pptx", kDocumentTypeDocument, 3 << 20),
                        document("2", "notes.pdf", kDocumentTypePdf, 20 << 10),
                        document("3", "Docs", kDocumentTypeFolder, 0)});
    // Attaching the model does not by itself say how many files there are. updateFileCount(3, 1)
    // brings the table forward in place of the empty picture, and the events are drained so that
    // layout and painting are done before the grab.
    page.attachTableModel(&proxy);
    page.updateFileCount(3, 1);
    kivo_testing::drainEvents();
    EXPECT_TRUE(page.tableView()->isVisible());
    EXPECT_EQ(page.tableView()->columnWidth(TCoursewareListModel::kTitleColumn), 272);
    EXPECT_TRUE(page.tableView()->isColumnHidden(TCoursewareListModel::kIdColumn));
    EXPECT_TRUE(page.tableView()->alternatingRowColors());
    const QImage shot = page.grab().toImage();
    sorvel_test::keepShot(shot, QStringLiteral("courseware_list_page_%1.png").arg(GetParam()));
    // The sheet's page colour, and the upload button in its accent.
    EXPECT_TRUE(holdsColour(shot, QRect(2, 2, 4, 4), qRgb(0x1f, 0x21, 0x23)));
    auto* upload = page.findChild<QWidget*>(QStringLiteral("list_upload_button"));
    // The button's geometry is relative to the bar, and the picture is of the page, so the
    // rectangle is moved by the bar's position.
    EXPECT_TRUE(holdsColour(shot, upload->geometry().translated(upload->parentWidget()->pos()),
                            qRgb(0x0a, 0x84, 0xfd)));
    // Every bottom button is wide enough for its text, 14 px after the last.
    int right = 0;
    // In the order they stand in the bar, since each is compared with the one before it.
    for (const char* name : {"list_upload_button", "list_new_dir_button",
                             "list_move_to_dir_button", "list_delete_button"}) {
        auto* button = page.findChild<KivoToolButton*>(QString::fromLatin1(name));
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 40)
            << name;
        // right() is the last column inside a button. One at x = 16 and 100 wide ends at 115; with
        // 14 px between them the next starts at 130, which meets 115 + 14 = 129. The first is
        // compared with 0 and starts after the margin.
        EXPECT_GE(button->x(), right + 14) << name;
        EXPECT_EQ(button->contentsMargins(), QMargins(12, 0, 12, 0)) << name;
        // Icon and text stand clear of both borders, about as far from each.
        const QImage face = button->grab().toImage();
        // The plate's colour is read from the button itself, at the top middle just inside the
        // border, so the check does not depend on a fixed colour. On a face 100 wide, ink from
        // column 12 to 87 gives insets of 12 and 99 - 87 = 12.
        const QRect drawn = drawnBeyond(face, face.pixel(face.width() / 2, 2));
        const int leftInset = drawn.left(), rightInset = face.width() - 1 - drawn.right();
        EXPECT_GE(leftInset, 8) << name;
        EXPECT_GE(rightInset, 8) << name;
        EXPECT_LE(qAbs(leftInset - rightInset), 4) << name;
        right = button->geometry().right();
    }
}

// An administrator's personal page, shown, over its own model and proxy.
class ListPageRows : public ::testing::Test {
  protected:
    // The role is set before initView(), as in ListPage::makePage(). Members are constructed in
    // the order they are declared: the wordings come before the page that reads them, and model
    // and proxy are destroyed before the page.
    ListPageRows() {
        page.setIsAdmin(true);
        page.initView();
        page.resize(560, 420);
        page.show();
        proxy.setSourceModel(&model);
    }
    // The rows are in the model before the proxy is attached, so the first sorting, by size
    // ascending, already covers them. Tests that name proxy rows rely on that order.
    void list(const QVector<DocumentModel>& documents) {
        model.addDocuments(documents);
        page.attachTableModel(&proxy);
    }

    sorvel_test::EnglishWordings english;
    TCoursewareListPage page{static_cast<CloudDiskZoomType>(TCoursewareListPage::kAreaPersonal),
                             nullptr};
    TCoursewareListModel model;
    TCoursewareListProxyModel proxy;
};

// The columns of `area` that hold `colour`, as a range (empty: none).
std::pair<int, int> columnsOf(const QImage& image, const QRect& area, QRgb colour) {
    // Returns the outermost columns, {-1, -1} if the colour is absent. Gaps between them do not
    // show: ink in columns 5 and 9 gives {5, 9}.
    int first = -1;
    int last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// A checked row draws the header's blue round box, in the same columns.
TEST_F(ListPageRows, ACheckedRowsBoxIsTheHeadersBoxInItsColumns) {
    list({document("1", "notes.pdf", kDocumentTypePdf, 20 << 10),
          document("2", "Docs", kDocumentTypeFolder, 0)});
    page.updateFileCount(2, 1);
    // Checks the source model's first row directly; the proxy passes the state on to the view.
    model.setData(model.index(0, TCoursewareListModel::kCheckColumn), Qt::Checked,
                  Qt::CheckStateRole);
    kivo_testing::drainEvents();
    QTableView* table = page.tableView();
    QHeaderView* header = table->horizontalHeader();
    auto* headerPage = qobject_cast<TCoursewareListHeaderPage*>(header);
    ASSERT_NE(headerPage, nullptr);
    // One of two rows is checked, so the header's box would not be checked on its own. It is set
    // by hand to have both boxes in one picture.
    headerPage->setCheckState(true);
    kivo_testing::drainEvents();

    const QImage shot = page.grab().toImage();
    const QRgb blue = qRgb(0x1c, 0x87, 0xfa);
    const QRect headerArea(header->mapTo(&page, QPoint(0, 0)), header->size());
    const auto rowArea = [&](int sourceRow) {
        // Row numbers of the source are mapped through the proxy because sorting may place them
        // elsewhere. The rectangle is then carried from the viewport to the page, whose picture is
        // searched, and covers the full width of the row.
        const QModelIndex shown = proxy.mapFromSource(model.index(sourceRow, 0));
        return QRect(table->viewport()->mapTo(&page, table->visualRect(shown).topLeft()),
                     QSize(table->viewport()->width(), table->rowHeight(shown.row())));
    };
    const QRect checked = rowArea(0);
    const QRect unchecked = rowArea(1);
    const auto inHeader = columnsOf(shot, headerArea, blue);
    // Without a blue box in the header both results would be {-1, -1}, and the comparison below
    // would pass on nothing.
    ASSERT_GE(inHeader.first, 0) << "the header's box is checked";
    EXPECT_EQ(columnsOf(shot, checked, blue), inHeader);
    EXPECT_EQ(columnsOf(shot, unchecked, blue).first, -1);
}

TEST_F(ListPageRows, ClicksRenameDeleteAndTheLoadingTip) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10), document("2", "b.pdf", kDocumentTypePdf, 20)});
    EXPECT_TRUE(page.tableView()->isColumnHidden(TCoursewareListModel::kRawSizeColumn));

    // Loading disables the page and puts up a label; a new file count ends it. The label is gone
    // as soon as updateFileCount() returns, without events being run, so a second showLoadingTip()
    // does not find an old one.
    page.showLoadingTip(QStringLiteral("Loading"));
    EXPECT_FALSE(page.isEnabled());
    EXPECT_NE(page.findChild<QLabel*>(QStringLiteral("progress_hud")), nullptr);
    page.updateFileCount(2, 0);
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("progress_hud")), nullptr);

    QSignalSpy toggles(&page, &TCoursewareListPage::toggleSelection);
    // Five columns clicked, two of them toggle. The clicks go from left to right, so the second
    // signal is the check column's; a click on the other three sends none.
    for (int column = 0; column < 5; ++column)
        page.onSingleItemClicked(proxy.index(0, column));
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles.at(1).at(0).toModelIndex().column(), TCoursewareListModel::kCheckColumn);

    // Renaming selects the row and opens a line editor in the title cell. clearSelection() then
    // leaves no row selected.
    page.onRename(proxy.index(1, TCoursewareListModel::kTitleColumn));
    EXPECT_TRUE(page.tableView()->selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_NE(page.tableView()->findChild<QLineEdit*>(), nullptr);
    page.clearSelection();
    EXPECT_FALSE(page.tableView()->selectionModel()->hasSelection());

    // The menu's Delete triggers the delete button's action.
    QAction remove(KivoWordings::m_file_remove);
    QSignalSpy removed(&remove, &QAction::triggered);
    page.attachDeleteAction(&remove);
    // The menu's entry works through the button, so a hidden button stops it: the second call
    // below leaves the count at 1.
    page.onDeleteSelectedFilesActionTriggered();
    EXPECT_EQ(removed.count(), 1);
    page.findChild<QWidget*>(QStringLiteral("list_delete_button"))->hide();
    page.onDeleteSelectedFilesActionTriggered();
    EXPECT_EQ(removed.count(), 1);

    page.sortTableByColumn(TCoursewareListModel::kSizeColumn, Qt::DescendingOrder);
    EXPECT_EQ(proxy.index(0, TCoursewareListModel::kIdColumn).data().toString(), "2");
    page.sortTableByColumn(TCoursewareListModel::kSizeColumn, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, TCoursewareListModel::kIdColumn).data().toString(), "1");
}

// Every column's arrow points up over an ascending order and down over a
// descending one, the size column's first shown included.
TEST_F(ListPageRows, EachSortedColumnsArrowPointsTheOrdersWay) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10), document("2", "b.pdf", kDocumentTypePdf, 20)});
    QHeaderView* header = page.tableView()->horizontalHeader();
    // Every column in sight, as in the cloud-disk window.
    page.tableView()->resize(540, 300);
    header->resize(540, 32);
    EXPECT_EQ(sorvel_test::sortArrowDrawn(header, TCoursewareListModel::kSizeColumn), "up");
    for (int column : {TCoursewareListModel::kTitleColumn, TCoursewareListModel::kSizeColumn,
                       TCoursewareListModel::kModifyTimeColumn}) {
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", order " << order);
            page.sortTableByColumn(column, order);
            EXPECT_EQ(sorvel_test::sortArrowDrawn(header, column),
                      order == Qt::AscendingOrder ? "up" : "down");
            // The caption still reads beside the arrow.
            const QImage picture = header->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const int left = header->sectionViewportPosition(column);
            const QRgb background = picture.pixel(left + 1, 1);
            int ink = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = left; x < left + header->sectionSize(column) / 2; ++x)
                    ink += picture.pixel(x, y) != background;
            EXPECT_GT(ink, 20);
        }
    }
}

// A model's columns: every width, the two hidden ones, sorted by size;
// the same model again leaves the user's order alone.
TEST_F(ListPageRows, AModelGetsItsColumnsOnceAndKeepsTheUsersOrder) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10), document("2", "b.pdf", kDocumentTypePdf, 20)});
    QTableView* table = page.tableView();
    const int widths[] = {10, 26, 272, 84, 148};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(table->columnWidth(column), widths[column]) << column;
    EXPECT_FALSE(table->isColumnHidden(TCoursewareListModel::kModifyTimeColumn));
    EXPECT_TRUE(table->isColumnHidden(TCoursewareListModel::kIdColumn));
    EXPECT_TRUE(table->isColumnHidden(TCoursewareListModel::kRawSizeColumn));
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), TCoursewareListModel::kSizeColumn);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    // The user's changes, an order and a width unlike those set at first. Attaching the same proxy
    // again must leave both alone; setting the columns up a second time would return them to
    // ascending and 272.
    page.sortTableByColumn(TCoursewareListModel::kSizeColumn, Qt::DescendingOrder);
    table->setColumnWidth(TCoursewareListModel::kTitleColumn, 300);
    page.attachTableModel(&proxy);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(proxy.index(0, TCoursewareListModel::kIdColumn).data().toString(), "2");
    EXPECT_EQ(table->columnWidth(TCoursewareListModel::kTitleColumn), 300);
    // Null is ignored and the table keeps its model, so a caller need not check before passing one
    // on.
    page.attachTableModel(nullptr);
    EXPECT_EQ(table->model(), &proxy) << "no model is no change";
}

// Each entry of an administrator's menu on one uploaded file goes to its own
// request, in its place between the separators; a closed menu is gone.
TEST_F(ListPageRows, EveryMenuEntryGoesToItsOwnRequest) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10)});
    page.updateFileCount(1, 1);
    QAction moveTo(KivoWordings::m_file_move_to), remove(KivoWordings::m_file_remove);
    page.attachMoveToDirAction(&moveTo);
    page.attachDeleteAction(&remove);
    // One uploaded file that is not cached is the selection with the full set of entries, so every
    // request can be reached from it.
    page.setSelectionInfoGetter([] { return info(1, true, false, false, true, false, false); });
    QStringList heard;
    const auto hear = [&](const char* what) { return [&heard, what] { heard << what; }; };
    // The menu's open must carry false. If it were sent as a click, the text heard would be "open
    // by click" and the comparison would fail.
    QObject::connect(&page, &TCoursewareListPage::itemOpenRequest,
                     [&](bool byClick) { heard << (byClick ? "open by click" : "open"); });
    QObject::connect(&page, &TCoursewareListPage::downloadCacheRequest, hear("cache"));
    QObject::connect(&page, &TCoursewareListPage::fileSaveAsRequest, hear("save as"));
    QObject::connect(&page, &TCoursewareListPage::preRenameRequest, hear("rename"));
    QObject::connect(&moveTo, &QAction::triggered, hear("move to"));
    QObject::connect(&remove, &QAction::triggered, hear("delete"));
    auto* container = page.findChild<QFrame*>(QStringLiteral("list_container"));
    // The places in this list are the places in the menu, separators included, which a null
    // `heard` marks: six entries and two separators.
    const struct {
        QString text;
        const char* heard;
    } entries[] = {{KivoWordings::m_file_open, "open"},     {KivoWordings::m_file_cache, "cache"},
                   {KivoWordings::m_file_save_as, "save as"}, {QString(), nullptr},
                   {KivoWordings::m_file_move_to, "move to"}, {KivoWordings::m_file_rename, "rename"},
                   {QString(), nullptr},                      {KivoWordings::m_file_remove, "delete"}};
    for (size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(i);
        // A new menu for each entry, because triggering one and closing the menu deletes it. The
        // getter gives the same selection each time, so the entries stand in the same places.
        emit container->customContextMenuRequested(QPoint(5, 5));
        // QPointer becomes null when the object is deleted, which a plain pointer would not show.
        // Deletion is deferred, so the events are drained before the last check.
        QPointer<KivoMenu> menu = page.lastContextMenu();
        ASSERT_FALSE(menu.isNull());
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<int>(std::size(entries)));
        QAction* entry = actions.at(static_cast<int>(i));
        EXPECT_EQ(entry->isSeparator(), entries[i].heard == nullptr);
        heard.clear();
        if (entries[i].heard != nullptr) {
            EXPECT_EQ(entry->text(), entries[i].text);
            entry->trigger();
            EXPECT_EQ(heard, QStringList{entries[i].heard});
        }
        menu->close();
        kivo_testing::drainEvents();
        EXPECT_TRUE(menu.isNull()) << "deleted once closed";
    }
}

// The first newly selected index goes out; a deselection says nothing; the
// table's next model takes the connection over from the last.
TEST_F(ListPageRows, ASelectionTellsItsFirstIndexOverTheCurrentModelOnly) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10), document("2", "b.pdf", kDocumentTypePdf, 20),
          document("3", "c.pdf", kDocumentTypePdf, 30)});
    QSignalSpy changed(&page, &TCoursewareListPage::selectionChanged);
    // Kept for the whole test. Replacing the view's model gives it a new selection model but does
    // not delete this one, so it can still be used below to show that the page no longer listens
    // to it.
    QItemSelectionModel* first = page.tableView()->selectionModel();
    const auto rows = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    // Two rows are selected in one step. The page sends one signal with the first index, (1, 0),
    // and not one per row.
    first->select(QItemSelection(proxy.index(1, 0), proxy.index(2, 0)), rows);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), proxy.index(1, 0));
    first->clearSelection();
    EXPECT_EQ(changed.count(), 1) << "nothing newly selected";
    page.attachTableModel(&proxy);
    // If attaching the same proxy again had connected a second time, this selection would be
    // reported twice and the count would be 3.
    first->select(proxy.index(0, 0), rows);
    EXPECT_EQ(changed.count(), 2) << "the same model: one connection";

    TCoursewareListProxyModel other;
    other.setSourceModel(&model);
    page.attachTableModel(&other);
    first->select(proxy.index(2, 0), rows);
    EXPECT_EQ(changed.count(), 2) << "the last model's selection is not followed";
    page.tableView()->selectionModel()->select(other.index(2, 0), rows);
    // The index has to belong to the new proxy. One from the old proxy at the same place would not
    // be equal, since indexes of different models differ.
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(2).at(0).toModelIndex(), other.index(2, 0));
}

// The menu acts on the checked items while there are any; only without
// them on the row under the pointer, which the owner is told of.
TEST_F(ListPageRows, CheckedItemsNotTheRowUnderThePointerAreWhatTheMenuActsOn) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10), document("2", "Docs", kDocumentTypeFolder, 0)});
    page.updateFileCount(2, 0);
    Info checked = info(2, true, false, false, true, false, false);
    const Info folder = info(1, false, true, false, false, false, true);
    QList<QModelIndex> asked, told;
    // Captured by reference, unlike in menuFor(), so the selection can be changed below without
    // setting the getter again.
    page.setSelectionInfoGetter([&] { return checked; });
    page.setIndexInfoGetter([&](const QModelIndex& index) {
        asked << index;
        return folder;
    });
    page.setPopupMenuIndexSetter([&](const QModelIndex& index) { told << index; });
    QTableView* table = page.tableView();
    const QModelIndex row = proxy.index(1, TCoursewareListModel::kTitleColumn);
    const auto entries = [&] {
        emit table->customContextMenuRequested(table->visualRect(row).center());
        return takeContextMenu(page);
    };
    const QString O = KivoWordings::m_file_open, C = KivoWordings::m_file_cache,
                  M = KivoWordings::m_file_move_to, R = KivoWordings::m_file_rename,
                  D = KivoWordings::m_file_remove;
    // Two checked files give the list for several uncached files, although the pointer is over a
    // row. The index getter is not asked, and the owner is told an invalid index, which clears any
    // earlier one. The page still remembers the row in menuIndex().
    EXPECT_EQ(entries(), (QStringList{O, C, M, D})) << "the two checked files";
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_FALSE(told[0].isValid());
    EXPECT_EQ(page.menuIndex(), row);

    // A default Info has nothing checked, so the row's own information is used. The owner hears
    // twice: first the invalid index that clears, then the row. The order matters, because the
    // last one told is the one that stands.
    checked = Info();
    told.clear();
    EXPECT_EQ(entries(), (QStringList{O, M, R, D})) << "the folder under the pointer";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], row);
    ASSERT_EQ(told.size(), 2);
    EXPECT_FALSE(told[0].isValid());
    EXPECT_EQ(told[1], row);

    // Beside the table nothing is under the pointer.
    asked.clear();
    auto* container = page.findChild<QFrame*>(QStringLiteral("list_container"));
    // The signal comes from the container and not from the table, so there is no row to find.
    // menuIndex() must be cleared too; the row from the menu before would otherwise be acted on.
    emit container->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(page.menuIndex().isValid());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(page.lastContextMenu(), nullptr) << "no new-folder action: no menu";
}

// A click on a row's check box checks it once, as a click beside it does:
// the view's own check-box handling flipped it back at once.
TEST_F(ListPageRows, AClickOnTheCheckBoxOrBesideItChecksTheRowOnce) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10)});
    page.updateFileCount(1, 0);
    // Plays the owner's part: the page only reports the click, and the model does the toggling.
    // The page speaks in proxy indexes, so they are mapped to the source first.
    QObject::connect(&page, &TCoursewareListPage::toggleSelection,
                     [&](const QModelIndex& index) { model.toggleSelection(proxy.mapToSource(index)); });
    QTableView* table = page.tableView();
    const QModelIndex box = proxy.index(0, TCoursewareListModel::kCheckColumn);
    for (const QModelIndex& cell : {box, proxy.index(0, TCoursewareListModel::kSpacerColumn)}) {
        SCOPED_TRACE(cell.column());
        // A second toggle from the same click would leave the row unchecked here, and the first
        // expectation would fail. The second click then has to undo the first.
        sorvel_test::clickCell(table, cell);
        EXPECT_EQ(model.checkedIds(), QStringList{"1"});
        sorvel_test::clickCell(table, cell);
        EXPECT_TRUE(model.checkedIds().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ListPageLook, ::testing::Values("en", "zh_CN"));

}  // namespace

// Clicks through the window system, as a person's: a row acts on the press
// of a click, once for a double click, on the row it began on; a right click
// opens the menu at the pointer.
class ListPagePointer : public ListPageRows {
  protected:
    // A point in the title cell, a third of the way in, in the page's coordinates. The page is the
    // top-level window, so the point can be passed to QTest with its window handle.
    QPoint titlePoint(int row) {
        QTableView* table = page.tableView();
        const QRect cell = table->visualRect(proxy.index(row, TCoursewareListModel::kTitleColumn));
        return table->viewport()->mapTo(&page,
                                        QPoint(cell.left() + cell.width() / 3, cell.center().y()));
    }
    // The second press comes within the double-click time of the first.
    void doubleClick(const QPoint& at, const std::function<void()>& between) {
        QWindow* window = page.windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        // QTest moves its time stamp on after a click so that successive clicks do not become a
        // double click. Taking the interval back puts the second press inside it. `between` runs
        // before that press and can change what is under the pointer.
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
        between();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_F(ListPagePointer, ADoubleClickOnAFolderOpensItAndNotWhatTakesItsPlace) {
    list({document("d", "Docs", kDocumentTypeFolder, 0)});
    page.updateFileCount(0, 1);
    // Clicks sent to the window handle need a window that is exposed; before that they might reach
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(page.isEnabled());
    QStringList opened;
    // The title is read at the moment of the request, so the list shows which row was there when
    // the page acted and not just how often it did.
    QObject::connect(&page, &TCoursewareListPage::itemOpenRequest, [&] {
        opened << model.query(proxy.mapToSource(proxy.index(0, 0)))->title();
    });
    // The folder's rows come before the second click.
    doubleClick(titlePoint(0), [&] {
        // Another document takes the folder's place under the same point. If the second press
        // acted as well, the list would also hold "inside.pdf".
        model.clear();
        model.addDocuments({document("1", "inside.pdf", kDocumentTypePdf, 10)});
    });
    EXPECT_EQ(opened, QStringList{"Docs"});

    // Clicks further apart each act.
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, Qt::NoModifier, titlePoint(0));
    EXPECT_EQ(opened, QStringList({"Docs", "inside.pdf"}));
}

TEST_F(ListPagePointer, ARightClickOpensTheMenuAtThePointer) {
    list({document("1", "a.pdf", kDocumentTypePdf, 10), document("2", "b.pdf", kDocumentTypePdf, 20)});
    page.updateFileCount(2, 0);
    // No rows are checked, so the menu comes from the row under the pointer, and this getter
    // supplies its entries.
    page.setIndexInfoGetter(
        [](const QModelIndex&) { return info(1, true, false, false, true, false, false); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        const QPoint at = titlePoint(row);
        // The press opens it.
        QTest::mousePress(page.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        // Read before the button is released, which shows that the press is enough. The two rows
        // give two different points, so a menu left at a fixed place would fail on one of them.
        KivoMenu* menu = page.lastContextMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->pos(), page.mapToGlobal(at));
        menu->close();
        QTest::mouseRelease(page.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        // Lets the closed menu be deleted before the next row opens its own.
        kivo_testing::drainEvents();
    }
}
