// Local copies of the chosen rows, told while they download and when they
// end, and downloads into the document cache.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_cloud_disk_cpp_mgr.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Brings cloud files to the local machine in two ways. Saving asks for a folder once, then starts
// a download per chosen file and builds a directory tree per chosen folder; m_savesRunning holds
// the paths of file copies under way, which keeps their names apart and tells when the progress
// display can go. Caching downloads by document id and shows its progress in the row, with
// repaints spaced out by a pace object per file. The callbacks that touch the list first check
// that it still exists.
constexpr int kFolderType = 0x10000000;
// Progress repaints a row at most this often.
constexpr qint64 kCacheProgressIntervalMs = 20;

// A folder's copy: a free folder name in `dir`, then every entry below it
// that stays inside `dir`.
void saveFolderTree(ITCloudDiskCppMgr* disk,
                    const DocumentModel& folder,
                    const QString& dir,
                    const QJsonArray& tree) {
    const QString root = resetFileName(
        dir + QLatin1Char('/') + localNameComponent(folder->title()) + QLatin1Char('/'), true);
    // The free name may differ from the title, so it is read back from the chosen path. QDir
    // ignores the trailing slash, so "/d/Maths/" gives "Maths" and rel becomes "/Maths/".
    const QString rel = QLatin1Char('/') + QDir(root).dirName() + QLatin1Char('/');
    // The folder itself stands first in the list, so its directory is made before anything is put
    // into it, and an empty folder is still copied.
    QList<QJsonObject> entries{{{QStringLiteral("path"), rel}, {QStringLiteral("type"), "1"}}};
    explanJson(tree, entries, rel);
    for (const QJsonObject& entry : qAsConst(entries)) {
        const QString local = dir + entry.value(QStringLiteral("path")).toString();
        if (!isInsideFolder(dir, local)) {
            HALLA_WARNING << "save as: skipped a path outside the chosen folder:" << local;
            // Just this entry is dropped; the rest of the tree is still saved.
            continue;
        }
        if (entry.value(QStringLiteral("type")).toString() == QLatin1String("1")) {
            // mkdir makes one level and needs the parent to exist, so the entries must list a
            // folder before what lies in it. A failure is logged and the loop goes on.
            if (!QDir().mkdir(local))
                HALLA_WARNING << "Create Empty Folder failed";
            continue;
        }
        // Files of a folder copy pass empty callbacks: they do not enter m_savesRunning and show
        // neither progress nor an end message.
        disk->saveAs(entry.value(QStringLiteral("docs_id")).toString(), local, {}, {});
    }
}

}  // namespace

// Starts the download of one file. The document and m_page are used without a test, so the caller
// must have checked both.
void TCoursewareListUIMgrPrivate::saveFileCopy(ITCloudDiskCppMgr* disk,
                                               const DocumentModel& document,
                                               const QString& dir) {
    if (document->docsId().isEmpty()) {
        m_page->showTextHUD(KivoWordings::m_file_save_as_failed_unavailable, true);
        return;
    }
    QString path = dir + QLatin1Char('/') + localNameComponent(document->title());
    // A title without a suffix gets the type of the original: "notes" of type "pdf" is saved as
    // "notes.pdf", while "notes.pdf" stays as it is.
    if (QFileInfo(path).suffix().isEmpty() && !document->originalFileTypeString().isEmpty())
        path += QLatin1Char('.') + document->originalFileTypeString();
    // Kept before a free name is sought; comparing the two names later tells whether the copy had
    // to be renamed.
    const QString wanted = QFileInfo(path).fileName();
    // A copy still downloading has no file yet: its path is taken all the same.
    path = resetFileName(path, false, m_savesRunning);
    const QString name = QFileInfo(path).fileName();
    const bool renamed = name != wanted;
    // Entered before the download starts, so the next file of the same batch with the same title
    // already finds this path taken.
    m_savesRunning.insert(path);
    m_page->showSaveProgress(name, 0);
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    disk->saveAs(
        document->docsId(), path,
        [self, path, renamed](int error) {
            if (!self.isNull())
                self->onFileCopySaved(path, error, renamed);
        },
        [self, path, name](float percent) {
            // A late progress call could come after the end was handled; without the test on the
            // path it would bring the progress display back.
            if (!self.isNull() && self->m_page != nullptr && self->m_savesRunning.contains(path))
                self->m_page->showSaveProgress(name, percent);
        });
}

void TCoursewareListUIMgrPrivate::onFileCopySaved(const QString& path, int error, bool renamed) {
    // Released before the page is checked, so the path becomes free again after a failure or a
    // closed page too.
    m_savesRunning.remove(path);
    if (m_page == nullptr)
        return;
    // Several copies can run at once; the display goes with the last of them.
    if (m_savesRunning.isEmpty())
        m_page->hideSaveProgress();
    if (error != 0) {
        HALLA_WARNING << "save as failed:" << error;
        m_page->showTextHUD(KivoWordings::m_file_save_as_failed_download, true);
        return;
    }
    // A name the folder held already: the user learns where the copy went.
    m_page->showTextHUD(renamed ? KivoWordings::m_file_save_as_renamed_p.arg(QFileInfo(path).fileName())
                                : KivoWordings::m_file_save_as_succeeded,
                        false);
}

void TCoursewareListUIMgrPrivate::onFileSaveAsRequest() {
    if (m_model == nullptr || m_page == nullptr)
        return;
    QVector<DocumentModel> documents = targetDocuments();
    if (documents.isEmpty())
        return;
    HALLA_INFO << "ENTRY";
    if (!filesModifyCheck(documents))
        return;
    // The folder is asked for once and serves all chosen rows.
    const QString dir = m_page->getFolderPath();
    if (dir.isEmpty()) {
        HALLA_INFO << "select empty path";
        return;
    }
    const QFileInfo folder(dir);
    // Tested before any download starts, so a folder that cannot be written to gives one message
    // and not one per file.
    if (!folder.isDir() || !folder.isWritable()) {
        HALLA_WARNING << "save as: the folder cannot be written to:" << dir;
        m_page->showTextHUD(KivoWordings::m_file_save_as_failed_folder, true);
        return;
    }
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    for (const DocumentModel& document : qAsConst(documents)) {
        if (document.isNull())
            continue;
        if (document->loadFileType() != kFolderType) {
            saveFileCopy(disk, document, dir);
            continue;
        }
        // The copy goes on without the list; the manager is asked again.
        disk->listFilesRecursively(
            document->id(), m_zoomType, [document, dir](const QJsonArray& tree, int error) {
                if (error != 0) {
                    HALLA_WARNING << "Get files in folder for saving file failed: " << error
                                  << document->id() << document->title();
                    return;
                }
                if (auto* manager = context_helper::globalInstance<ITCloudDiskCppMgr>())
                    saveFolderTree(manager, document, dir, tree);
            });
    }
}

void TCoursewareListUIMgrPrivate::onCacheSaveRequest() {
    if (m_model == nullptr)
        return;
    const QVector<DocumentModel> documents = targetDocuments();
    if (documents.isEmpty())
        return;
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    for (const DocumentModel& document : documents) {
        if (document.isNull() || document->loadFileType() == kFolderType)
            continue;
        // The document's state is set even if the list is gone, since the callback holds the
        // document; just the repaint needs the list. It is not paced, so the end of a download
        // shows without waiting.
        auto result = [self, document](int error) {
            if (error == 0) {
                document->setDocsStatus(kDocsStatusCached);
                document->setCached(true);
            } else {
                // Left at 5 the row would show a download forever.
                document->setDocsStatus(kDocsStatusCacheEndedUncached);
                document->setCached(false);
            }
            if (!self.isNull())
                self->notifyListModelDataChange();
        };
        // One pace per file, shared by the progress callback and a waiting timer, so that
        // whichever lives longer keeps it alive.
        auto pace = std::make_shared<RepaintPace>();
        auto progress = [self, document, pace](float value) {
            if (self.isNull())
                return;
            document->setDocsStatus(kDocsStatusCaching);
            // The disk reports percent and the row takes a share from 0 to 1: 37.5 becomes 0.375.
            document->setCacheProgress(barShareOfPercent(value));
            self->repaintPaced(pace);
        };
        disk->cacheFile(document->docsId(), result, progress);
    }
}

// Only the repaint waits: a share that came within the interval is painted
// once it ends, so a download that stalls after a burst shows what it has.
void TCoursewareListUIMgrPrivate::repaintPaced(const std::shared_ptr<RepaintPace>& pace) {
    // A repaint is already due and will show the newest value, so more timers would only paint the
    // same again.
    if (pace->waiting)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 since = now - pace->last;
    // With the last repaint at 1000 ms, a call at 1021 paints at once because 21 is over 20. A
    // call at 1005 waits 20 - 5 + 1 = 16 ms and paints at 1021. A last of 0 means nothing was
    // painted yet.
    if (pace->last == 0 || since > kCacheProgressIntervalMs) {
        notifyListModelDataChange();
        pace->last = now;
        return;
    }
    pace->waiting = true;
    // With this as context the timer is dropped when the object is destroyed, so the lambda may
    // use this directly.
    QTimer::singleShot(int(kCacheProgressIntervalMs - since + 1), this, [this, pace] {
        pace->waiting = false;
        notifyListModelDataChange();
        // Taken again when the timer fires, so the next interval is measured from the real repaint
        // and not from the call that asked for it.
        pace->last = QDateTime::currentMSecsSinceEpoch();
    });
}

void TCoursewareListUIMgrPrivate::onCancelCacheRequest(const QModelIndex& index) {
    if (m_model == nullptr || m_proxy == nullptr)
        return;
    HALLA_INFO << "ENTRY";
    // The index comes from the view and belongs to the proxy; the source model would read another
    // row with it once the list is sorted or filtered.
    const DocumentModel document = m_model->query(m_proxy->mapToSource(index));
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (document.isNull() || disk == nullptr)
        return;
    disk->cancelCacheFile(document->docsId(), [document](int error) {
        // If the cancel fails, the download may still be running, so the row keeps its state.
        if (error != 0)
            return;
        document->setDocsStatus(kDocsStatusCacheEndedUncached);
        document->setCached(false);
    });
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
