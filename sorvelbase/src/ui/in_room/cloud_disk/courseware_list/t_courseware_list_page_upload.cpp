// The upload half of the list page: the file and folder dialogs, the save-as
// folder picker and drops, within the count, size and suffix limits.
#include <QAbstractItemView>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QListView>
#include <QMimeData>
#include <QStringList>
#include <QTableView>
#include <QTreeView>
#include <QUrl>

#include "common/log/log_stream.h"
#include "common/utils/file_dialog_fit.h"
#include "common/utils/file_dialog_parts.h"
#include "common/wordings/kivo_wordings.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

namespace sorvel::inroom::ui {

namespace {

// Lower case and without the dot, because isAcceptedSuffix puts a path's suffix in lower case and
// looks for an equal entry; "PDF" or ".pdf" here would match no file.
const QStringList kAcceptedSuffixes = {
    QStringLiteral("ppt"), QStringLiteral("pptx"), QStringLiteral("xls"),
    QStringLiteral("xlsx"), QStringLiteral("doc"), QStringLiteral("docx"),
    QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
    QStringLiteral("png"), QStringLiteral("bmp"), QStringLiteral("txt"),
};
const QStringList kAnimatedSuffixes = {QStringLiteral("ppt"), QStringLiteral("pptx")};

// One remembered folder per dialog kind, shared by every page.
QString& rememberedFolder(QString& folder) {
    file_dialog_fit::fitEveryChooser();
    // The folder comes back as a reference to the same global that was passed in, so a caller that
    // assigns to it after its dialog sets where the next dialog of that kind opens.
    folder = file_dialog_parts::startFolder(folder);
    HALLA_INFO << "last open folder:" << folder;
    return folder;
}
QString g_fileUploadFolder;
QString g_folderUploadFolder;
QString g_saveAsFolder;

// Takes off one slash at most, and keeps a lone "/" so that the root does not become an empty
// path.
QString withoutTrailingSlash(QString path) {
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Regular files below `folder`, never through a symbolic link, at most
// `depth` levels down; stops as soon as `count` passes `limit`.
bool countFiles(const QString& folder, int depth, int limit, int& count) {
    // Hidden entries are not listed, as QDir::Hidden is not asked for, so they add nothing to the
    // count.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                   QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // The same `count` goes down the recursion, so the limit holds for the whole tree. At
            // depth 1 the files of a folder are counted but its subfolders are passed over.
            if (depth > 1 && !countFiles(entry.filePath(), depth - 1, limit, count))
                return false;
        } else if (entry.isFile() && ++count > limit) {
            // The count is left one past the limit: with a limit of 3 the fourth file makes it 4
            // and ends the walk. dropEvent relies on this to tell too many files from an unusable
            // drop.
            return false;
        }
    }
    return true;
}

}  // namespace

bool TCoursewareListPage::isAcceptedSuffix(const QString& path) {
    // Only the part after the last dot matters: "Plan.v2.PDF" gives "pdf" and is accepted.
    return kAcceptedSuffixes.contains(QFileInfo(path).suffix().toLower());
}

bool TCoursewareListPage::isSingleFileTooLarge(const QString& path) const {
    const QFileInfo info(path);
    // The limit is in units of 1048576 bytes and is widened to 64 bits before the product: 2048
    // units make 2147483648, one more than a 32-bit int holds. A file of exactly the limit passes,
    // and a folder or a missing path is not too large.
    return info.exists() && info.isFile() &&
           info.size() > static_cast<qint64>(m_maxFileSize) * 1048576;
}

// True means the path still fits the limit. `count` is a running total that the caller starts at 0
// and passes on from path to path; a file adds one, a folder the files found below it.
bool TCoursewareListPage::checkPathIllegal(const QString& path, bool isFile, int& count) const {
    if (isFile)
        return ++count <= kMaxFilesPerOperation;
    return countFiles(path, kMaxFolderDepth, kMaxFilesPerOperation, count) &&
           count <= kMaxFilesPerOperation;
}

void TCoursewareListPage::onUploadTriggered(bool, bool bDynamicPPT) {
    QString& folder = rememberedFolder(g_fileUploadFolder);
    QStringList paths;
    if (bDynamicPPT) {
        const QString path = QFileDialog::getOpenFileName(
            nullptr, KivoWordings::m_upload_file, folder,
            file_dialog_parts::nameFilter(KivoWordings::m_file_dialog_filter_animated_p,
                                          kAnimatedSuffixes));
        if (!path.isEmpty())
            paths << path;
    } else {
        paths = QFileDialog::getOpenFileNames(
            nullptr, KivoWordings::m_upload_file, folder,
            file_dialog_parts::nameFilter(KivoWordings::m_file_dialog_filter_documents_p,
                                          kAcceptedSuffixes));
    }
    // Remembered before the limits are checked, so a refused choice still moves the next dialog to
    // its folder.
    if (!paths.isEmpty())
        folder = QFileInfo(paths.first()).path();
    if (paths.size() > kMaxFilesPerOperation) {
        showTextHUD(KivoWordings::m_file_upload_exceed_limit_count, false);
        return;
    }
    // The size is looked at here only when a single file was chosen.
    if (paths.size() == 1 && isSingleFileTooLarge(paths.first())) {
        showTextHUD(fileLimitText(), true);
        return;
    }
    // After a cancelled dialog `paths` is empty: the checks above pass and nothing is emitted.
    for (const QString& path : paths)
        emit uploadRequest(path, QString(), bDynamicPPT);
}

void TCoursewareListPage::onUploadFolderTriggered(bool) {
    QString& folder = rememberedFolder(g_folderUploadFolder);
    // No parent, as the file chooser: a child would take the page's dark
    // sheet over the chooser's own light plate.
    QFileDialog dialog(nullptr, QString(), folder);
    // Comes before the selection modes below: in Qt's own dialog, setFileMode gives both views
    // single selection for a directory and would undo them. A native dialog need not have these
    // views, hence the null checks.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // Several folders at once.
    if (auto* list = dialog.findChild<QListView*>(QStringLiteral("listView")))
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (auto* tree = dialog.findChild<QTreeView*>())
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList paths = dialog.selectedFiles();
    // One total for all the chosen folders: with a limit of 50, two folders of 30 files each are
    // refused, the second walk stopping at 51.
    int count = 0;
    bool within = true;
    for (const QString& path : paths) {
        if (!checkPathIllegal(path, false, count)) {
            within = false;
            break;
        }
    }
    if (!paths.isEmpty())
        folder = QDir(paths.first()).path();
    if (!within) {
        showTextHUD(KivoWordings::m_file_upload_exceed_limit_count, false);
        return;
    }
    // Reached only when every folder was counted and the total fits, so a selection is passed on
    // whole or not at all.
    for (const QString& path : paths)
        acceptFolder(path, QString());
}

QString TCoursewareListPage::getFolderPath() const {
    QString& folder = rememberedFolder(g_saveAsFolder);
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, QString(), folder,
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string to the caller and leaves the remembered folder as
    // it was.
    if (!chosen.isEmpty())
        folder = chosen;
    return chosen;
}

// Serves both ends of a drag. With `firstOnly` it judges the first entry alone and walks no
// folder, as dragEnterEvent needs a quick answer; without it, it counts the files of the whole
// drop. When it returns false, a `count` above the limit means too many files.
bool TCoursewareListPage::IsValidDragFile(QDropEvent* event, bool firstOnly, int& count) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty()) {
        HALLA_FATAL << "drag file url is empty";
        count = 0;
        return false;
    }
    if (urls.size() > kMaxFilesPerOperation) {
        count = urls.size();
        HALLA_FATAL << "drag size bigger than 50";
        return false;
    }
    if (firstOnly) {
        count = urls.size();
        const QFileInfo first(urls.first().toLocalFile());
        // Only an existing file with another suffix is turned away here; a folder or a path that
        // does not exist passes and is sorted out at the drop.
        if (first.exists() && first.isFile() && !isAcceptedSuffix(first.filePath())) {
            HALLA_FATAL << "the first drag file was not right type";
            return false;
        }
        return true;
    }
    bool valid = false;
    for (const QUrl& url : urls) {
        if (url.isEmpty())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (!info.exists() || info.filePath().isEmpty())
            continue;
        // Files of any suffix count towards the limit; dropEvent leaves out the unaccepted ones
        // later.
        if (!checkPathIllegal(info.filePath(), !info.isDir(), count))
            return false;
        valid = true;
    }
    // True when at least one entry exists on disk; empty and missing ones were skipped without
    // failing the drop.
    return valid;
}

void TCoursewareListPage::acceptFolder(QString path, QString parentId) {
    emit uploadFolderRequest(path, parentId);
}

void TCoursewareListPage::acceptFile(QString path, QString parentId) {
    emit uploadRequest(path, parentId, false);
}

void TCoursewareListPage::dragEnterEvent(QDragEnterEvent* event) {
    int count = 0;
    // Qt delivers the later drop only to a widget that accepted the drag. The count is not used
    // here.
    if (IsValidDragFile(event, true, count)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        HALLA_CRITICAL << "inlliger drag event";
    }
}

void TCoursewareListPage::dropEvent(QDropEvent* event) {
    int count = 0;
    const bool valid = IsValidDragFile(event, false, count);
    // Tested before `valid`, which is false for too many files as well; the other way round the
    // user would get no message.
    if (count > kMaxFilesPerOperation) {
        showTextHUD(KivoWordings::m_file_upload_exceed_limit_count, false);
        return;
    }
    if (!valid)
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    if (count == 1 && isSingleFileTooLarge(withoutTrailingSlash(urls.first().toLocalFile()))) {
        showTextHUD(fileLimitText(), true);
        return;
    }
    // indexAt expects viewport coordinates, which start below the header: a drop at y 100 in the
    // table with a header 36 high is looked up at y 64.
    QPoint point = tableView()->mapFromGlobal(mapToGlobal(event->pos()));
    point.ry() -= tableView()->horizontalHeader()->height();
    emit getUploadFolderId(tableView()->indexAt(point));
    // Read straight after the signal, so a receiver has to store the folder before the emit
    // returns; a queued connection would leave the earlier value here. The local copy keeps one
    // target for the whole drop.
    const QString parentId = m_uploadFolderId;
    for (const QUrl& url : urls) {
        if (url.isEmpty())
            continue;
        const QString path = withoutTrailingSlash(url.toLocalFile());
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists())
            continue;
        if (info.isDir())
            acceptFolder(path, parentId);
        else if (info.isFile() && isAcceptedSuffix(path))
            acceptFile(path, parentId);
    }
}

}  // namespace sorvel::inroom::ui
