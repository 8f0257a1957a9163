// Uploads of a list: files, dynamic presentations and folder trees, their
// progress, failures, re-uploads and cancels.
#include <QAtomicInteger>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_cloud_disk_cpp_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using ui::TCoursewareListPage;

namespace {

// The key of a new folder upload: the start in milliseconds and a process
// counter, so two folders chosen together never share one. The counter has
// a fixed width: no key is the start of another.
QString newFolderUploadKey() {
    // fetchAndAddRelaxed returns the value before the addition, so the first key ends in
    // 0000000000. Ten digits hold the largest quint32, 4294967295, so the width stays fixed.
    static QAtomicInteger<quint32> counter;
    return QStringLiteral("%1.%2")
        .arg(QDateTime::currentDateTime().toMSecsSinceEpoch())
        .arg(counter.fetchAndAddRelaxed(1), 10, 10, QLatin1Char('0'));
}

// Collects the accepted files of a folder, then those of its sub-folders. levels counts this
// folder too: with 1, just its own files are taken. Links to files are skipped, and files with
// other suffixes are left out without a message.
void appendFiles(const QString& path, int levels, QStringList& files) {
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (TCoursewareListPage::isAcceptedSuffix(entry.filePath()))
            files.append(entry.filePath());
    }
    if (levels <= 1)
        return;
    for (const QFileInfo& sub : localSubFolders(path))
        appendFiles(sub.absoluteFilePath(), levels - 1, files);
}

}  // namespace

// The folder count, the file search and the creation of cloud folders all walk the tree through
// this one listing. If one of them used other filters, the count of pending creations would no
// longer match the requests sent. Hidden folders are left out, as QDir::Hidden is not asked for.
QFileInfoList localSubFolders(const QString& path) {
    // A symbolic link to a folder above would loop for ever.
    return QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                    QDir::NoSort);
}

// Counts the folders below path, not path itself, which does use up one level. With 3 levels, a
// path holding A and B, A holding A1 and A1 holding X, the result is 3: X lies too deep.
int getDirCount(const QString& path, int levels) {
    if (levels <= 1)
        return 0;
    int count = 0;
    for (const QFileInfo& sub : localSubFolders(path))
        count += 1 + getDirCount(sub.filePath(), levels - 1);
    return count;
}

// For a whole upload, measured from its root; the caller adds one for the root itself.
int getDirCount(const QString& path) {
    return getDirCount(path, TCoursewareListPage::kMaxFolderDepth);
}

// Uses the same depth limit as the folder count, so no file is collected from a level for which no
// cloud folder is requested.
QStringList getFileList(const QString& path) {
    QStringList files;
    appendFiles(path, TCoursewareListPage::kMaxFolderDepth, files);
    return files;
}

float barShareOfPercent(float percent) {
    // Values out of range are held at the ends: 45 gives 0.45, 150 gives 1 and -5 gives 0.
    return qBound(0.0f, percent / 100.0f, 1.0f);
}

// Levels still allowed from dir down, dir included, measured from the root stored under the bare
// key. The root itself has depth 0 and gets the full limit; "a/b" below it has depth 2 and gets
// the limit less 2.
int TCoursewareListUIMgrPrivate::levelsLeft(const QString& seq, const QString& dir) const {
    const QString relative = QDir(m_localFolderIds.value(seq)).relativeFilePath(dir);
    const int depth =
        relative == QLatin1String(".") || relative.isEmpty() ? 0 : relative.count(QLatin1Char('/')) + 1;
    return TCoursewareListPage::kMaxFolderDepth - depth;
}

// Starts an upload and shows it as a pending row at once. The document returned straight away
// stands for the running upload; the callback brings the final one.
void TCoursewareListUIMgrPrivate::onUploadRequest(QString filePath, QString parentId, bool bDynamicPPT) {
    if (filePath.isEmpty())
        return;
    if (parentId.isEmpty())
        parentId = m_currentFolderId;
    HALLA_INFO << "file path:" << filePath;
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    // Connected before the upload starts, so that early progress is not missed. This runs for each
    // file, and Qt::UniqueConnection keeps one connection however many are uploaded.
    context_helper::tconnect(
        TContextEngine::kContextTypeGlobal, QStringLiteral("Sorvel.ITCloudDiskCppMgr"),
        SIGNAL(uploadProgressChanged(const QString&, CloudDiskUploadStage, float)), this,
        SLOT(onUploadProgressChanged(const QString&, CloudDiskUploadStage, float)),
        Qt::UniqueConnection);
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    const DocumentModel pending = disk->uploadFile(
        filePath, parentId, bDynamicPPT, m_zoomType, [self, filePath](DocumentModel document, int error) {
            HALLA_INFO << "[onUploadRequest] RSP, error code:" << error << " filePath:" << filePath
                       << " " << (document.isNull() ? QStringLiteral("null") : document->toString());
            if (self.isNull() || self->m_page == nullptr) {
                HALLA_WARNING << "[onUploadRequest] RSP, lost mylist view";
                return;
            }
            self->m_page->uploadFinished();
            self->m_page->hideLoadingTip();
            if (error != 0) {
                // A failed upload stays in m_pendingUploads under its path, from where a cancel
                // can take it out and where a new try replaces it.
                self->uploadFailedTip(document, error);
                HALLA_CRITICAL << "[onUploadRequest] RSP, upload failed!";
            } else {
                HALLA_INFO << "[onUploadRequest] RSP, upload success!";
                self->m_pendingUploads.remove(filePath);
                if (!document.isNull()) {
                    document->setDocsStatus(static_cast<DocsStatus>(2));
                    // The upload may end after the user has moved on to another folder; the file
                    // joins the rows only if it belongs to the one shown.
                    if (document->parentId() == self->m_currentFolderId)
                        self->m_folderDocuments.append(document);
                }
            }
            self->refreshViewModel();
        });
    if (pending.isNull())
        return;
    // The local path is the key by which progress, success and cancel find the upload. Uploading
    // the same path again replaces the entry.
    m_pendingUploads.insert(filePath, pending);
    refreshViewModel();
}

void TCoursewareListUIMgrPrivate::onUploadProgressChanged(const QString& path,
                                                          CloudDiskUploadStage stage,
                                                          float progress) {
    // Progress for a path that is not pending, such as one just cancelled, gives a null document
    // and is ignored.
    const DocumentModel document = m_pendingUploads.value(path);
    if (document.isNull())
        return;
    document->setDocsStatus(static_cast<DocsStatus>(stage == kCloudDiskUploadStageConverting ? 8 : 1));
    document->setProgress(barShareOfPercent(progress));
    notifyListModelDataChange();
}

void TCoursewareListUIMgrPrivate::uploadFailedTip(DocumentModel document, int error) {
    if (m_page == nullptr)
        return;
    struct Tip {
        const QString* text;  // the table's own: its language may change
        int lastError;        // 0: unchanged
    };
    // The refusals of the document service and the room service, each told
    // as a sentence; the row keeps the reason the failure tip shows.
    static const QHash<int, Tip> tips = {
        {60022, {&KivoWordings::m_file_existed, 0}},
        {60028, {&KivoWordings::m_cloud_disk_size_full, 0}},
        {2020001, {&KivoWordings::m_file_password_protection, 3}},
        {2020003, {&KivoWordings::m_file_excel_sheet_limit, 6}},
        {2030008, {&KivoWordings::m_file_upload_failed_file_content_empty, 7}},
        {2030009, {&KivoWordings::m_upload_file_format_unsupported, 0}},
        {60026, {&KivoWordings::m_upload_file_format_unsupported, 0}},
        {2010001, {&KivoWordings::m_upload_file_failed_no_access, 0}},
        {2020004, {&KivoWordings::m_file_upload_failed_convert, 0}},
        {2020005, {&KivoWordings::m_file_upload_failed_convert, 0}},
        {3000003, {&KivoWordings::m_file_upload_failed_network, 0}},
        {3000005, {&KivoWordings::m_file_upload_failed_network, 0}},
    };
    // An unknown code gives a null text, which leads to the general message below.
    Tip tip = tips.value(error, {nullptr, 0});
    // Not in the table, because this one code has three texts. Type 32 gets the txt limit and 4,
    // type 4 gets its own text and 8, and the rest, a missing document included, get the last text
    // and 5.
    if (error == 2020002) {
        // Too large: said for the kind of file.
        const int type = document.isNull() ? 0 : document->originalFileType();
        tip = type == 32  ? Tip{&KivoWordings::m_file_txt_size_limit, 4}
              : type == 4 ? Tip{&KivoWordings::m_file_excel_size_limit_d, 8}
                          : Tip{&KivoWordings::m_file_excel_size_limit, 5};
    }
    if (tip.text == nullptr) {
        // A code no sentence names still reads as one, the code kept for
        // whoever helps the user.
        m_page->showTextHUD(KivoWordings::m_file_upload_failed_code_p.arg(error), true);
        return;
    }
    // 0 must not be written: it would replace the row's present reason with a value that here just
    // means "unchanged".
    if (tip.lastError != 0 && !document.isNull())
        document->setLastErrorMsg(static_cast<ErrorMsg>(tip.lastError));
    m_page->showTextHUD(*tip.text, true);
}

void TCoursewareListUIMgrPrivate::onReUploadRequest(const QModelIndex& index) {
    if (m_model == nullptr || m_proxy == nullptr)
        return;
    HALLA_INFO << "ENTRY";
    const DocumentModel document = m_model->query(m_proxy->mapToSource(index));
    // Goes the way of a first upload, with the path, folder and kind the document remembers, so
    // the new pending entry takes the old one's place.
    if (!document.isNull())
        onUploadRequest(document->localPath(), document->parentId(), document->isDynamicPpt());
}

void TCoursewareListUIMgrPrivate::onCancelUploadRequest(const QModelIndex& index) {
    if (m_model == nullptr || m_proxy == nullptr)
        return;
    HALLA_INFO << "ENTRY";
    const DocumentModel document = m_model->query(m_proxy->mapToSource(index));
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (document.isNull() || disk == nullptr)
        return;
    const QString path = document->localPath();
    // Taken out before the disk answers, so the row goes at once and later progress for this path
    // is ignored. The lambda keeps the document in case the cancel fails.
    const DocumentModel taken = m_pendingUploads.take(path);
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    disk->cancelUploadFile(path, [self, path, taken](int error) {
        if (self.isNull())
            return;
        if (error != 0) {
            HALLA_INFO << "Cancel upload file failed: " << error;
            // The upload goes on, so its entry returns and the refresh after it shows the row
            // again.
            self->m_pendingUploads.insert(path, taken);
        }
        self->refreshViewModel();
    });
    refreshViewModel();
}

void TCoursewareListUIMgrPrivate::onUploadFolderRequest(QString dir, QString parentId) {
    HALLA_INFO << "upload folder:" << dir;
    // Folder uploads are not taken in the guest area.
    if (m_zoomType == TCoursewareListPage::kAreaGuest)
        return;
    if (m_page != nullptr)
        m_page->showLoadingTip(KivoWordings::m_file_btn_folder_create);
    if (parentId.isEmpty())
        parentId = m_currentFolderId;
    // The empty key marks the start of a new upload; a key is made for it in the call.
    onCreateFolderFromLocalRequest(dir, parentId, QString());
}

// Asks for the cloud folder of one local folder. It serves the root, with an empty key, and then
// the sub-folders, which onLocalFolderCreated sends here with the upload's key and their parent's
// cloud id.
void TCoursewareListUIMgrPrivate::onCreateFolderFromLocalRequest(QString dir, QString parentId, QString seq) {
    if (!QFileInfo(dir).isDir())
        return;
    if (seq.isEmpty() || !m_pendingFolderCreations.contains(seq)) {
        seq = newFolderUploadKey();
        // The pair holds the answers still to come and whether all went well so far. The one added
        // is the root: a root with 2 sub-folders and nothing deeper starts at 3.
        m_pendingFolderCreations.insert(seq, qMakePair(getDirCount(dir) + 1, true));
        // Stored before the request goes out, because levelsLeft measures the depth from this root
        // when the answer comes.
        m_localFolderIds.insert(seq, dir);
    }
    const QString name = QDir(dir).dirName();
    if (auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>()) {
        QPointer<TCoursewareListUIMgrPrivate> self(this);
        disk->createFolder(parentId, name, m_zoomType,
                           [self, dir, seq](const DocumentModel& folder, int error) {
                               if (!self.isNull())
                                   self->onLocalFolderCreated(dir, seq, folder, error);
                           });
    }
    if (m_page != nullptr)
        m_page->hideLoadingTip();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
