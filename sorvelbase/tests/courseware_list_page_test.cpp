// The cloud-disk list page on real widgets offscreen: the context menu's
// entries by selection, admin and area; the failure tip's filled limit; the
// file and folder dialogs (the widget dialog, driven as a user would) and
// drops within the count, size and suffix limits, symbolic-link loops
// included; the empty state and the upload button's visibility.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QTableView>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "support/english_wordings.h"
#include "support/tooltips_double.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_header_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

namespace {

using sorvel::inroom::ui::TCoursewareListPage;
using Info = TCoursewareListPage::SelectionInfo;
using sorvel_test::TooltipsDouble;

class ListPage : public ::testing::Test {
  protected:
    ListPage() {
        TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &global);
        global.addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &tooltips);
    }
    ~ListPage() override { TContextEngine::removeContext(TContextEngine::kContextTypeGlobal); }
    std::unique_ptr<TCoursewareListPage> makePage(int area, bool admin) {
        auto page = std::make_unique<TCoursewareListPage>(static_cast<CloudDiskZoomType>(area),
                                                          nullptr);
        page->setIsAdmin(admin);
        page->initView();
        page->resize(600, 400);
        return page;
    }
    QStringList shownTips() {
        QStringList out;
        for (const auto& param : tooltips.shown)
            out << param.text;
        return out;
    }
    // Writes `count` files named f<i>.<suffix> into `folder`.
    static QStringList writeFiles(const QString& folder, int count, const char* suffix = "pdf") {
        QDir().mkpath(folder);
        QStringList names;
        for (int i = 0; i < count; ++i) {
            QFile file(folder + QStringLiteral("/f%1.%2").arg(i).arg(QLatin1String(suffix)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            names << file.fileName();
        }
        return names;
    }
    sorvel_test::EnglishWordings english;
    TApplicationContext global;
    TooltipsDouble tooltips;
};

// The entries of the menu a right-click on the container opens.
QStringList menuFor(TCoursewareListPage& page, const Info& info) {
    page.setSelectionInfoGetter([info] { return info; });
    auto* container = page.findChild<QFrame*>(QStringLiteral("list_container"));
    emit container->customContextMenuRequested(QPoint(5, 5));
    QStringList out;
    if (KivoMenu* menu = page.lastContextMenu()) {
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                out << action->text();
        menu->close();
    }
    return out;
}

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

TEST_F(ListPage, ContextMenuFollowsTheSelectionAdminAndArea) {
    const QString O = KivoWordings::m_file_open, C = KivoWordings::m_file_cache,
                  S = KivoWordings::m_file_save_as, M = KivoWordings::m_file_move_to,
                  R = KivoWordings::m_file_rename, D = KivoWordings::m_file_remove;
    struct Row {
        const char* what;
        Info selection;
        QStringList admin;
        QStringList member;
        QStringList guestArea;
    };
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
    admin->attachNewDirAction(&newDir);
    member->attachNewDirAction(&newDir);
    guest->attachNewDirAction(&newDir);
    EXPECT_EQ(menuFor(*admin, Info()), QStringList{"New folder"});
    EXPECT_TRUE(menuFor(*member, Info()).isEmpty());
    EXPECT_TRUE(menuFor(*guest, Info()).isEmpty());
    EXPECT_EQ(guest->findChild<QWidget*>(QStringLiteral("list_new_dir_button")), nullptr);
    EXPECT_EQ(guest->findChild<QWidget*>(QStringLiteral("list_move_to_dir_button")), nullptr);
}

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
    const int width = page->tipLabel()->width();
    EXPECT_EQ(page->tipLabel()->pos(), QPoint(500 - width / 2, 300));
}

TEST_F(ListPage, EmptyStateCountAndUploadButton) {
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    auto* stack = page->findChild<QFrame*>(QStringLiteral("list_container"))
                      ->findChild<QStackedLayout*>();
    auto* label = page->findChild<QLabel*>(QStringLiteral("selected_count_label"));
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
    page->setUploadButtonVisible(false);
    EXPECT_FALSE(page->uploadButtonVisible());
}

// Answers the next modal file dialog with `names` (quoted, as a user types
// several), or rejects it for an empty list.
void answerFileDialog(const QString& folder, const QStringList& names) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, folder, names] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        if (names.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder);
        QStringList quoted;
        for (const QString& name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(names.size() == 1 ? names.first() : quoted.join(QLatin1Char(' ')));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    timer->start(20);
}

QStringList baseNames(const QStringList& paths) {
    QStringList out;
    for (const QString& path : paths)
        out << QFileInfo(path).fileName();
    return out;
}

TEST_F(ListPage, FileDialogCountsFilesAndChecksTheSizeOfOne) {
    QTemporaryDir dir;
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    QSignalSpy uploads(page.get(), &TCoursewareListPage::uploadRequest);
    const QStringList fifty = writeFiles(dir.path() + "/fifty", 50);
    answerFileDialog(dir.path() + "/fifty", baseNames(fifty));
    page->onUploadTriggered(false, false);
    ASSERT_EQ(uploads.count(), 50);
    EXPECT_EQ(uploads.first().at(1).toString(), QString());
    EXPECT_FALSE(uploads.first().at(2).toBool());
    EXPECT_TRUE(shownTips().isEmpty());

    uploads.clear();
    const QStringList more = writeFiles(dir.path() + "/more", 51);
    answerFileDialog(dir.path() + "/more", baseNames(more));
    page->onUploadTriggered(false, false);
    EXPECT_EQ(uploads.count(), 0);
    EXPECT_EQ(shownTips(), QStringList{KivoWordings::m_file_upload_exceed_limit_count});

    // One file: exactly the limit passes, a byte more is refused (sparse files).
    tooltips.shown.clear();
    page->setMaxFileSize(3);
    QFile big(dir.path() + "/big.pdf");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(3 * 1048576));
    big.close();
    answerFileDialog(dir.path(), {"big.pdf"});
    page->onUploadTriggered(false, false);
    EXPECT_EQ(uploads.count(), 1);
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
    enter.ignore();
    static_cast<QObject&>(page).event(&enter);
    return enter.isAccepted();
}

TEST_F(ListPage, DropsKeepFoldersAndAcceptedFilesWithinTheLimits) {
    QTemporaryDir dir;
    auto page = makePage(TCoursewareListPage::kAreaPersonal, true);
    QSignalSpy files(page.get(), &TCoursewareListPage::uploadRequest);
    QSignalSpy folders(page.get(), &TCoursewareListPage::uploadFolderRequest);
    QSignalSpy targets(page.get(), &TCoursewareListPage::getUploadFolderId);
    QObject::connect(page.get(), &TCoursewareListPage::getUploadFolderId, page.get(),
            [&page] { page->setUploadFolderId(QStringLiteral("target")); });
    writeFiles(dir.path() + "/docs", 3);
    writeFiles(dir.path(), 1, "exe");
    QFile(dir.path() + "/Report.PPTX").open(QIODevice::WriteOnly);
    QFile(dir.path() + "/notes.zip").open(QIODevice::WriteOnly);
    auto url = [&dir](const QString& name) { return QUrl::fromLocalFile(dir.path() + name); };

    EXPECT_TRUE(entersWith(*page, {url("/Report.PPTX")}));
    EXPECT_FALSE(entersWith(*page, {url("/notes.zip"), url("/docs")}));

    sendDrop(*page, {QUrl(url("/docs").toString() + "/"), url("/f0.exe")});
    ASSERT_EQ(folders.count(), 1);
    EXPECT_EQ(folders.first().at(0).toString(), dir.path() + "/docs");
    EXPECT_EQ(folders.first().at(1).toString(), "target");
    EXPECT_EQ(files.count(), 0);
    EXPECT_EQ(targets.count(), 1);

    // 46 + 3 + the program file + Report: 51 counted.
    writeFiles(dir.path() + "/many", 46);
    sendDrop(*page, {url("/many"), url("/docs"), url("/f0.exe"), url("/Report.PPTX")});
    EXPECT_EQ(folders.count(), 1);
    EXPECT_EQ(shownTips(), QStringList{KivoWordings::m_file_upload_exceed_limit_count});

    // A symbolic-link loop is not followed: the walk ends, the folder goes.
    ASSERT_TRUE(QFile::link(dir.path() + "/docs", dir.path() + "/docs/loop"));
    sendDrop(*page, {url("/docs"), url("/Report.PPTX")});
    EXPECT_EQ(folders.count(), 2);
    ASSERT_EQ(files.count(), 1);
    EXPECT_EQ(files.first().at(0).toString(), dir.path() + "/Report.PPTX");

    // One dropped file over the size limit.
    tooltips.shown.clear();
    page->setMaxFileSize(1);
    QFile big(dir.path() + "/big.pdf");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(1048577));
    big.close();
    sendDrop(*page, {url("/big.pdf")});
    EXPECT_EQ(files.count(), 1);
    EXPECT_EQ(shownTips(), QStringList{page->fileLimitText()});
}

}  // namespace
