// TCoursewareListUIMgrPrivate: the controller of one cloud-disk area's file
// list. It owns the area's window (a list page over the list model and its
// sort proxy, plus the move-to page) and turns the page's and model's
// signals and its six actions into operations of the global cloud-disk
// manager. It keeps the folder shown, merges uploads in progress into the
// list, enables the action buttons and hides the cloud-disk window once the
// documents handed to sharing are shared.
//
// The operations live in one file each by concern: this header's own file
// (views, selection, refresh, cache state, share listeners), _folders
// (open, create, rename, completion of a folder upload), _uploads, _move,
// _save_as and _delete. Every reply of the cloud-disk manager holds a
// guarded pointer to the controller and does nothing once it is gone.
//
// Page, model, proxy and move-to page are all null (no view, or the view was
// destroyed) or all set. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include <QFileInfoList>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include "common/models/document_model.h"
#include "common/models/share_model.h"
#include "interfaces/services/cloud_disk/cloud_disk_types.h"
// resetFileName and explanJson of save-as.
#include "managers/in_room/ui/cloud_disk/t_courseware_save_as_paths.h"

class ITCloudDiskCppMgr;
class KivoWindow;
class QAction;
class TCoursewareListModel;
class TCoursewareListProxyModel;

namespace sorvel {
namespace inroom {
namespace ui {
class TCoursewareListPage;
class TCoursewareMoveToPage;
}  // namespace ui

namespace mgr {

// Folders below `path`, symbolic links not followed, in a tree of at most
// TCoursewareListPage::kMaxFolderDepth levels (`path` is the first).
int getDirCount(const QString& path);
// The same within `levels` levels, `path` the first of them.
int getDirCount(const QString& path, int levels);
// The folders directly in `path`, symbolic links and hidden ones left out.
QFileInfoList localSubFolders(const QString& path);
// The uploadable files (accepted suffix, any case; no hidden files, no
// symbolic links) of the same walk: a folder's own files before those of
// its sub-folders.
QStringList getFileList(const QString& path);
// A row's bar takes the share of a transfer done, 0 to 1; the cloud-disk
// manager tells it in percent.
float barShareOfPercent(float percent);

class TCoursewareListUIMgrPrivate : public QObject {
    Q_OBJECT

  public:
    using Continuation = std::function<void(const QString& id, const QString& name)>;
    using OpenDone = std::function<void(bool ok, const QString& id, const QString& name)>;

    TCoursewareListUIMgrPrivate(CloudDiskZoomType type, QObject* parent);
    ~TCoursewareListUIMgrPrivate() override;

    void setZoomType(CloudDiskZoomType type);
    CloudDiskZoomType zoomType() const { return m_zoomType; }
    QString rootFolderName() const { return m_rootFolderName; }
    KivoWindow* createView();
    KivoWindow* getView() const;

    void setUploadButtonVisible(bool visible);
    bool uploadButtonVisible() const;
    void attachTopLevelWidget(QWidget* widget);
    QWidget* topLevelWidget() const { return m_topLevelWidget; }

    void openRootFolder();
    // Re-lists the folder shown under the refreshing tip; `continuation`
    // runs after a successful listing. Nothing without a page.
    void refreshCurrentFolder(const Continuation& continuation = Continuation());
    void openFolder(const DocumentModel& folder);
    // Lists a folder (empty ID: the top level); on success it becomes the
    // folder shown. `done` runs once per reply, not without the manager.
    void openFolderByID(const QString& id, const QString& name, const OpenDone& done = OpenDone());
    void queryCacheState(const QVector<DocumentModel>& documents);
    void checkIfSharingFinished(TShareModelSharedPointer model);
    void trackEvent(const QString& eventName);

    // The target of an operation: the checked rows in row order, else the
    // row of the context menu when it is valid, else nothing.
    QVector<DocumentModel> targetDocuments() const;
    QStringList targetIds() const;

    void uploadFailedTip(DocumentModel document, int error);
    // False, after telling the user why, when a document is uploading or
    // failed to upload.
    bool filesModifyCheck(QVector<DocumentModel>& documents);
    void deleteFiles(QVector<DocumentModel>& documents);
    void tryShareFile(const DocumentModel& document);

    // For the owner and tests.
    ui::TCoursewareListPage* page() const { return m_page; }
    TCoursewareListModel* model() const { return m_model; }
    TCoursewareListProxyModel* proxy() const { return m_proxy; }
    ui::TCoursewareMoveToPage* moveToPage() const { return m_moveToPage; }
    QAction* uploadFilesAction() const { return m_uploadFilesAction; }
    QAction* uploadFoldersAction() const { return m_uploadFoldersAction; }
    QAction* uploadDynamicAction() const { return m_uploadDynamicAction; }
    QAction* createFolderAction() const { return m_createFolderAction; }
    QAction* moveToAction() const { return m_moveToAction; }
    QAction* deleteAction() const { return m_deleteAction; }
    QString currentFolderId() const { return m_currentFolderId; }
    QString currentFolderName() const { return m_currentFolderName; }
    const QVector<DocumentModel>& folderDocuments() const { return m_folderDocuments; }
    const QMap<QString, DocumentModel>& pendingUploads() const { return m_pendingUploads; }
    const QStringList& pendingShareDocsIds() const { return m_pendingShareDocsIds; }
    QModelIndex popupMenuIndex() const { return m_popupMenuIndex; }
    bool renamingNewFolder() const { return m_renamingNewFolder; }
    int pendingFolderUploads() const { return m_pendingFolderCreations.size(); }

  public slots:
    void onUploadProgressChanged(const QString& path, CloudDiskUploadStage stage, float progress);
    void refreshViewModel();
    void notifyListModelDataChange();
    void onFileSaveAsRequest();
    void onCacheSaveRequest();
    void onPreRenameRequest();
    void onRenameRequest(const QModelIndex& index, const QString& newName);
    void onCreateFolderRequest();
    void onUploadRequest(QString filePath, QString parentId, bool bDynamicPPT);
    void onDeleteTriggered(bool);
    void onMoveToFolderTriggered();
    void onItemOpenRequest(bool byClicked);
    void onSelectionChanged(const QModelIndex& index);
    void onToggleSelection(const QModelIndex& index);
    void onAllCheckStateChanged(bool checked);
    void onCreateFolderFromLocalRequest(QString dir, QString parentId, QString seq = QString());
    void onUploadFolderRequest(QString dir, QString parentId);
    void onCancelCacheRequest(const QModelIndex& index);
    void onReUploadRequest(const QModelIndex& index);
    void onCancelUploadRequest(const QModelIndex& index);
    void onMoveToFolderConfirm(const QString& folderID);
    void onViewUploadFolderId(const QModelIndex& index);

  private slots:
    void onCreateFolderFinsh(const QString& seq, bool success);
    void checkCtrlBtnEnable();
    void onShareModelListUpdated(TShareModelSharedPointer model, bool isAdded);
    void onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel);

  signals:
    // Ends a folder upload; connected queued to onCreateFolderFinsh.
    void createFolderFinsh(const QString& seq, bool success);

  private:
    // One folder creation of a folder upload answered.
    void onLocalFolderCreated(const QString& dir,
                              const QString& seq,
                              const DocumentModel& folder,
                              int error);
    void uploadFolderFiles(const QString& seq);
    // A new folder whose name was refused: its editor opened again on what
    // the user typed, so no folder keeps a name the user did not give it.
    void editNewFolderAgain(const QString& id, const QString& typed);
    // The name editor left with Escape: a new folder it named is taken back
    // from the disk, as the user never gave it a name.
    void onTitleEditCancelled();
    // Levels of a folder upload's tree still allowed at `dir` (its root: the
    // whole depth).
    int levelsLeft(const QString& seq, const QString& dir) const;
    // A file's copy into `dir` under a free name, its progress on the page,
    // and its end told, with the name it got when that is not the file's
    // own (_save_as).
    void saveFileCopy(ITCloudDiskCppMgr* disk, const DocumentModel& document, const QString& dir);
    void onFileCopySaved(const QString& path, int error, bool renamed);
    // When one cache download's row last repainted, and whether a repaint
    // waits for the interval's end.
    struct RepaintPace {
        qint64 last = 0;
        bool waiting = false;
    };
    // The list repainted for a cache's progress at most once an interval,
    // the last share always shown (_save_as).
    void repaintPaced(const std::shared_ptr<RepaintPace>& pace);
    // The rows of a confirmed deletion (_delete).
    void deleteConfirmed(const QVector<DocumentModel>& documents);
    void forgetView();

    QPointer<KivoWindow> m_window;
    bool m_renamingNewFolder = false;
    QString m_newFolderId;
    QString m_currentFolderId;
    QString m_currentFolderName;
    QVector<DocumentModel> m_folderDocuments;
    QMap<QString, DocumentModel> m_pendingUploads;
    QAction* m_uploadFilesAction = nullptr;
    QAction* m_uploadFoldersAction = nullptr;
    QAction* m_uploadDynamicAction = nullptr;
    QAction* m_createFolderAction = nullptr;
    QAction* m_moveToAction = nullptr;
    QAction* m_deleteAction = nullptr;
    ui::TCoursewareListPage* m_page = nullptr;
    TCoursewareListModel* m_model = nullptr;
    TCoursewareListProxyModel* m_proxy = nullptr;
    // seq → (folder creations still outstanding, all succeeded so far).
    QMap<QString, QPair<int, bool>> m_pendingFolderCreations;
    // seq → local root path; seq + local folder path → its cloud folder ID.
    QMap<QString, QString> m_localFolderIds;
    QModelIndex m_popupMenuIndex;
    CloudDiskZoomType m_zoomType = static_cast<CloudDiskZoomType>(3);
    ui::TCoursewareMoveToPage* m_moveToPage = nullptr;
    QStringList m_pendingShareDocsIds;
    // A media file opened from the list: its share carries no document id
    // (nor, once the file was renamed, its name), so the user's own next
    // media share is the one awaited.
    bool m_awaitingOwnMedia = false;
    QPointer<QWidget> m_topLevelWidget;
    QString m_rootFolderName;
    // Local paths of the copies still downloading.
    QSet<QString> m_savesRunning;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
