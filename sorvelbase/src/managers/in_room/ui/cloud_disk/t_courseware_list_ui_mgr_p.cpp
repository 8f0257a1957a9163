// The list controller's views, selection, button enabling, refresh of the
// view model, cache state and share listeners.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

#include <QAction>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/models/share_content_type.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/export/it_export_customized_disk_controller.h"
#include "interfaces/managers/it_cloud_disk_cpp_mgr.h"
#include "interfaces/managers/it_cloud_disk_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"
#include "ui/in_room/cloud_disk/t_courseware_move_to_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

using ui::TCoursewareListPage;
using ui::TCoursewareMoveToPage;

namespace {

// Entries whose loadFileType() equals this are left out of the cache query.
constexpr int kFolderType = 0x10000000;
// A room configuration without an upload limit keeps the page's own.
constexpr int kDefaultMaxFileSizeMiB = 20;

// The texts themselves, not copies: a list made after a change of language
// names its top level in the new one.
QString areaName(CloudDiskZoomType type) {
    static const QMap<int, const QString*> names{
        {TCoursewareListPage::kAreaGuest, &KivoWordings::m_file_my_cloud_disk},
        {TCoursewareListPage::kAreaEnterprise, &KivoWordings::m_file_enterprise_cloud_disk},
        {TCoursewareListPage::kAreaPersonal, &KivoWordings::m_file_my_cloud_disk},
        {TCoursewareListPage::kAreaLinked, &KivoWordings::m_file_linked_courseware},
    };
    // An area missing from the map gives a null pointer here and so an empty name.
    const QString* name = names.value(type);
    return name != nullptr ? *name : QString();
}

// The shift by 20 turns bytes into whole MiB, rounded down: 52428800 gives 50. The limit is 64
// bits wide and the page takes an int, so larger values are capped at INT_MAX instead of wrapping.
int maxFileSizeMiB() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr)
        return kDefaultMaxFileSizeMiB;
    const quint64 limit = entrance->roomConfig().maxUploadFileSize >> 20;
    if (limit == 0)
        return kDefaultMaxFileSizeMiB;
    return limit > quint64(INT_MAX) ? INT_MAX : int(limit);
}

// Without the export controller the upload button starts hidden.
bool exportedUploadButtonVisible() {
    auto* disk = context_helper::exportImplInstance<ITExportCustomizedDiskController>();
    return disk != nullptr && disk->buttonVisible(ITExportCustomizedDiskController::kDiskButtonUpload);
}

}  // namespace

TCoursewareListUIMgrPrivate::TCoursewareListUIMgrPrivate(CloudDiskZoomType type, QObject* parent)
    : QObject(parent) {
    HALLA_INFO << "[new controller] mylist";
    // Queued, so the handler runs from the event loop, after the code that emitted the signal has
    // returned.
    connect(this, &TCoursewareListUIMgrPrivate::createFolderFinsh, this,
            &TCoursewareListUIMgrPrivate::onCreateFolderFinsh, Qt::QueuedConnection);
    setZoomType(type);
}

TCoursewareListUIMgrPrivate::~TCoursewareListUIMgrPrivate() {
    HALLA_INFO << "[delete controller] mylist";
    // The window has no parent and would outlive the controller otherwise.
    if (!m_window.isNull())
        m_window->deleteLater();
}

// The name is copied here, so a later change of language does not reach m_rootFolderName until
// this runs again.
void TCoursewareListUIMgrPrivate::setZoomType(CloudDiskZoomType type) {
    m_zoomType = type;
    m_rootFolderName = areaName(type);
}

KivoWindow* TCoursewareListUIMgrPrivate::getView() const {
    return m_window.data();
}

// Builds the window with its model, proxy, page and actions as children, so that they go when it
// goes. A second call returns the window already there and connects nothing twice. The list starts
// empty under a loading tip; no folder is opened here.
KivoWindow* TCoursewareListUIMgrPrivate::createView() {
    if (!m_window.isNull())
        return m_window;
    auto* window = new KivoWindow(QStringLiteral("courseware_mylist"), 1, nullptr, 1);
    m_window = window;

    m_model = new TCoursewareListModel(window);
    // This may fire before the actions below exist, which is why checkCtrlBtnEnable() tests them
    // for null.
    connect(m_model, &TCoursewareListModel::checkStateChanged, this,
            &TCoursewareListUIMgrPrivate::checkCtrlBtnEnable);
    connect(m_model, &TCoursewareListModel::renameRequest, this,
            &TCoursewareListUIMgrPrivate::onRenameRequest);

    m_proxy = new TCoursewareListProxyModel(window);
    m_proxy->setSourceModel(m_model);

    m_page = new TCoursewareListPage(m_zoomType, window);
    if (m_zoomType != TCoursewareListPage::kAreaEnterprise)
        m_page->setIsAdmin(true);
    m_page->setMaxFileSize(maxFileSizeMiB());
    m_page->initView();
    m_page->setUploadButtonVisible(exportedUploadButtonVisible());

    TCoursewareListPage* page = m_page;
    connect(page, &TCoursewareListPage::fileSaveAsRequest, this,
            &TCoursewareListUIMgrPrivate::onFileSaveAsRequest);
    connect(page, &TCoursewareListPage::downloadCacheRequest, this,
            &TCoursewareListUIMgrPrivate::onCacheSaveRequest);
    connect(page, &TCoursewareListPage::preRenameRequest, this,
            &TCoursewareListUIMgrPrivate::onPreRenameRequest);
    // Both upload requests are queued: their slots run after the page's emitting code has
    // returned, while the other page requests are handled inside the emit.
    connect(page, &TCoursewareListPage::uploadRequest, this,
            &TCoursewareListUIMgrPrivate::onUploadRequest, Qt::QueuedConnection);
    connect(page, &TCoursewareListPage::folderOpenByIDRequest, this,
            [this](const QString& dirID, const QString& dirName) { openFolderByID(dirID, dirName); });
    connect(page, &TCoursewareListPage::selectionChanged, this,
            &TCoursewareListUIMgrPrivate::onSelectionChanged);
    connect(page, &TCoursewareListPage::itemOpenRequest, this,
            &TCoursewareListUIMgrPrivate::onItemOpenRequest);
    connect(page, &TCoursewareListPage::uploadFolderRequest, this,
            &TCoursewareListUIMgrPrivate::onUploadFolderRequest, Qt::QueuedConnection);
    connect(page, &TCoursewareListPage::cancelCacheRequest, this,
            &TCoursewareListUIMgrPrivate::onCancelCacheRequest);
    connect(page, &TCoursewareListPage::reUploadRequest, this,
            &TCoursewareListUIMgrPrivate::onReUploadRequest);
    connect(page, &TCoursewareListPage::cancelUploadRequest, this,
            &TCoursewareListUIMgrPrivate::onCancelUploadRequest);
    connect(page, &TCoursewareListPage::toggleSelection, this,
            &TCoursewareListUIMgrPrivate::onToggleSelection);
    connect(page, &TCoursewareListPage::allCheckStateChanged, this,
            &TCoursewareListUIMgrPrivate::onAllCheckStateChanged);
    connect(page, &TCoursewareListPage::getUploadFolderId, this,
            &TCoursewareListUIMgrPrivate::onViewUploadFolderId);
    connect(page, &TCoursewareListPage::titleEditCancelled, this,
            &TCoursewareListUIMgrPrivate::onTitleEditCancelled);

    TCoursewareListModel* model = m_model;
    // A second listener to the same signal, next to the button enabling above. With the page as
    // context object the connection ends when the page is deleted.
    connect(model, &TCoursewareListModel::checkStateChanged, page,
            [page, model]() { page->updateFileCount(model->rowCount(), model->checkedIds().size()); });

    window->setupCentralWidget(page, true);
    window->setMovable(false);
    window->adjustSize();
    window->hide();

    m_uploadFilesAction = new QAction(KivoWordings::m_file_upload_common_files, window);
    connect(m_uploadFilesAction, &QAction::triggered, page, [this, page](bool checked) {
        trackEvent(QStringLiteral("upload_file"));
        page->onUploadTriggered(checked, false);
    });
    // Takes the same path as the common upload; only the second argument, true, tells the page
    // that the files are dynamic ones.
    m_uploadDynamicAction = new QAction(KivoWordings::m_file_upload_dynamic_files, window);
    connect(m_uploadDynamicAction, &QAction::triggered, page, [this, page](bool checked) {
        trackEvent(QStringLiteral("upload_dynamic_file"));
        page->onUploadTriggered(checked, true);
    });
    m_uploadFoldersAction = new QAction(KivoWordings::m_file_upload_folders, window);
    connect(m_uploadFoldersAction, &QAction::triggered, page, [this, page](bool checked) {
        trackEvent(QStringLiteral("upload_file_folder"));
        page->onUploadFolderTriggered(checked);
    });
    page->attachUploadAction(m_uploadFilesAction);
    page->attachUploadAction(m_uploadDynamicAction);
    // The guest area offers no folder upload and, below, no folder creation. The action itself is
    // still made, just not attached.
    if (m_zoomType != TCoursewareListPage::kAreaGuest)
        page->attachUploadAction(m_uploadFoldersAction);

    m_createFolderAction = new QAction(KivoWordings::m_file_btn_folder_create, window);
    connect(m_createFolderAction, &QAction::triggered, this,
            &TCoursewareListUIMgrPrivate::onCreateFolderRequest);
    m_createFolderAction->setEnabled(m_zoomType != TCoursewareListPage::kAreaGuest);
    page->attachNewDirAction(m_createFolderAction);

    m_moveToAction = new QAction(KivoWordings::m_file_move_to, window);
    connect(m_moveToAction, &QAction::triggered, this,
            &TCoursewareListUIMgrPrivate::onMoveToFolderTriggered);
    // Nothing is checked yet. checkCtrlBtnEnable() switches this on later, but skips the guest
    // area, so there it leaves the action disabled.
    m_moveToAction->setEnabled(false);
    page->attachMoveToDirAction(m_moveToAction);

    m_deleteAction = new QAction(KivoWordings::m_delete, window);
    connect(m_deleteAction, &QAction::triggered, this, &TCoursewareListUIMgrPrivate::onDeleteTriggered);
    m_deleteAction->setEnabled(false);
    page->attachDeleteAction(m_deleteAction);

    // The page shows the proxy, not the model. Every index the page sends is therefore a proxy
    // index and has to go through mapToSource() before the model is asked about it.
    page->attachTableModel(m_proxy);
    page->showLoadingTip(KivoWordings::m_opening_file);

    // The page's parent is whatever attachTopLevelWidget() stored before this call. With none
    // stored the page has no parent, and forgetView() has to delete it.
    m_moveToPage = new TCoursewareMoveToPage(m_topLevelWidget);
    m_moveToPage->setContentSize(340, 294);
    m_moveToPage->setFixedSize(340, 294);
    m_moveToPage->hide();
    m_moveToPage->setCloudDiskName(m_rootFolderName);
    connect(m_moveToPage, &TCoursewareMoveToPage::confirmMove, this,
            &TCoursewareListUIMgrPrivate::onMoveToFolderConfirm);

    // Runs when the window is destroyed by anyone, so the controller does not keep pointers to the
    // window's deleted children.
    connect(window, &QObject::destroyed, this, [this]() { forgetView(); });

    // These callbacks let the page read the selection without knowing the model. They hold plain
    // pointers to the model and the proxy, which are children of the same window as the page.
    page->setSelectionInfoGetter([model]() { return model->selectionInfo(); });
    TCoursewareListProxyModel* proxy = m_proxy;
    page->setIndexInfoGetter([model, proxy](const QModelIndex& index) {
        return model->indexSelectionInfo(proxy->mapToSource(index));
    });
    // Stored as a source index, so targetDocuments() and targetIds() can query the model with it
    // directly.
    page->setPopupMenuIndexSetter(
        [this, proxy](const QModelIndex& index) { m_popupMenuIndex = proxy->mapToSource(index); });
    return window;
}

// The move-to page is parented to the mask, not the window: it goes with
// neither, so it is deleted here when it has no parent of its own.
void TCoursewareListUIMgrPrivate::forgetView() {
    if (m_moveToPage != nullptr && m_moveToPage->parent() == nullptr)
        m_moveToPage->deleteLater();
    // Other methods take a null pointer here as "no view" and return early, so a pointer added to
    // createView() for a child of the window needs its reset here too.
    m_page = nullptr;
    m_model = nullptr;
    m_proxy = nullptr;
    m_moveToPage = nullptr;
    m_uploadFilesAction = nullptr;
    m_uploadFoldersAction = nullptr;
    m_uploadDynamicAction = nullptr;
    m_createFolderAction = nullptr;
    m_moveToAction = nullptr;
    m_deleteAction = nullptr;
    // The index pointed into the model that went with the window.
    m_popupMenuIndex = QModelIndex();
}

void TCoursewareListUIMgrPrivate::setUploadButtonVisible(bool visible) {
    if (m_page != nullptr)
        m_page->setUploadButtonVisible(visible);
}

// Without a view the button counts as not visible.
bool TCoursewareListUIMgrPrivate::uploadButtonVisible() const {
    return m_page != nullptr && m_page->uploadButtonVisible();
}

// Only stores the widget: a move-to page that already exists keeps its parent, and the next
// createView() uses the new one.
void TCoursewareListUIMgrPrivate::attachTopLevelWidget(QWidget* widget) {
    m_topLevelWidget = widget;
}

// Delete needs one checked entry; move also needs every checked file to be in a movable state. A
// folder checked together with a file of status 3 can be deleted but not moved, while the folder
// alone can be both.
void TCoursewareListUIMgrPrivate::checkCtrlBtnEnable() {
    if (m_model == nullptr)
        return;
    const QVector<DocumentModel> checked = m_model->checkedModels();
    if (m_deleteAction != nullptr)
        m_deleteAction->setEnabled(!checked.isEmpty());
    if (m_moveToAction != nullptr && m_zoomType != TCoursewareListPage::kAreaGuest) {
        bool movable = !checked.isEmpty();
        for (const DocumentModel& document : checked) {
            // Folders are not asked for a status and so never block a move.
            if (document.isNull() || document->isFolder())
                continue;
            const int status = document->docsStatus();
            if (status == 1 || status == 3 || status == 5) {
                movable = false;
                break;
            }
        }
        m_moveToAction->setEnabled(movable);
    }
}

void TCoursewareListUIMgrPrivate::onSelectionChanged(const QModelIndex& index) {
    if (m_model == nullptr || m_proxy == nullptr)
        return;
    // The page's index belongs to the proxy; the model knows only source indexes. When the rows
    // are sorted or filtered the two differ, and the wrong document would be selected.
    const DocumentModel document = m_model->query(m_proxy->mapToSource(index));
    if (document.isNull()) {
        // The selected id stays as it was. The row logged is the one in the proxy, as the user
        // sees it.
        HALLA_FATAL << "target selected index: " << index.row() << " is null";
        return;
    }
    HALLA_INFO << "current selected index:" << index.row() << "model:" << document->toString();
    m_model->setSelectedId(document->id());
}

void TCoursewareListUIMgrPrivate::onToggleSelection(const QModelIndex& index) {
    if (m_model == nullptr || m_proxy == nullptr)
        return;
    m_model->toggleSelection(m_proxy->mapToSource(index));
}

void TCoursewareListUIMgrPrivate::onAllCheckStateChanged(bool checked) {
    if (m_model != nullptr)
        m_model->changeAllCheckState(checked);
}

// A drop always goes into the folder shown.
void TCoursewareListUIMgrPrivate::onViewUploadFolderId(const QModelIndex&) {
    // The page asks by signal and gets its answer through this setter. The connection is direct,
    // so the id is set when the page's emit returns.
    if (m_page != nullptr)
        m_page->setUploadFolderId(m_currentFolderId);
}

// Rebuilds the rows from the folder's documents followed by the uploads still pending in it. A
// pending upload is matched by title: with a.pdf and b.pdf pending and a.pdf now listed by the
// folder, a.pdf is dropped from the pending ones and b.pdf is appended as the last row.
void TCoursewareListUIMgrPrivate::refreshViewModel() {
    if (m_model != nullptr) {
        m_model->clear();
        // A copy, so that the pending uploads join the rows shown but never m_folderDocuments,
        // which the title check below relies on.
        QVector<DocumentModel> rows = m_folderDocuments;
        for (auto it = m_pendingUploads.begin(); it != m_pendingUploads.end();) {
            const DocumentModel& pending = it.value();
            // Uploads into other folders stay pending and appear once their folder is the one
            // shown.
            if (pending.isNull() || pending->parentId() != m_currentFolderId) {
                ++it;
                continue;
            }
            const bool listed =
                std::any_of(m_folderDocuments.cbegin(), m_folderDocuments.cend(),
                            [&](const DocumentModel& document) {
                                return !document.isNull() && document->title() == pending->title();
                            });
            if (listed) {
                // erase() returns the next entry, so this branch must not advance the iterator
                // again.
                it = m_pendingUploads.erase(it);
                continue;
            }
            rows.append(pending);
            ++it;
        }
        m_model->addDocuments(rows);
        // The rows are new, so the buttons are set again from what is checked in them now.
        checkCtrlBtnEnable();
    }
    if (m_page != nullptr)
        m_page->updateFileCount(m_model->rowCount(), m_model->checkedIds().size());
}

void TCoursewareListUIMgrPrivate::notifyListModelDataChange() {
    if (m_model != nullptr)
        m_model->refreshAfterDocumentsUpdateInternal();
}

// Opens the shown folder again by its id. The continuation runs only after a successful load and
// gets the id and name that were opened; a failure shows a short message instead and drops it.
void TCoursewareListUIMgrPrivate::refreshCurrentFolder(const Continuation& continuation) {
    if (m_page == nullptr)
        return;
    m_page->showLoadingTip(KivoWordings::m_file_tips_refresh_refreshing);
    // The answer may come after the controller is gone, so the callback checks this guard before
    // touching any member.
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    openFolderByID(m_currentFolderId, m_currentFolderName,
                   [self, continuation](bool ok, const QString& id, const QString& name) {
                       if (self.isNull())
                           return;
                       // The view can be gone while the controller still lives; the continuation
                       // below is called even then.
                       if (self->m_page != nullptr) {
                           self->m_page->hideLoadingTip();
                           if (!ok)
                               self->m_page->showTextHUD(KivoWordings::m_file_tips_refresh_failed, false);
                       }
                       if (ok && continuation)
                           continuation(id, name);
                   });
}

// Uses the area's name as stored by setZoomType() and, unlike a refresh, shows no tip and reports
// no failure of its own.
void TCoursewareListUIMgrPrivate::openRootFolder() {
    openFolderByID(QString(), m_rootFolderName);
}

// Asks for each file whether it is cached and updates the list as answers come in. Three files and
// a folder make three queries and, if none fails, four list updates: one per answer and the one at
// the end.
void TCoursewareListUIMgrPrivate::queryCacheState(const QVector<DocumentModel>& documents) {
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    for (const DocumentModel& document : documents) {
        if (document.isNull() || document->loadFileType() == kFolderType)
            continue;
        // The callback holds its own copy of the document handle, so it does not depend on the
        // list passed in. An answer with an error leaves the cached mark as it was.
        disk->queryCacheIsExist(document->docsId(), [self, document](bool exists, int error) {
            if (self.isNull() || error != 0)
                return;
            document->setCached(exists);
            self->notifyListModelDataChange();
        });
    }
    notifyListModelDataChange();
}

// A share being removed says nothing about the pending documents, so only added ones are checked.
void TCoursewareListUIMgrPrivate::onShareModelListUpdated(TShareModelSharedPointer model, bool isAdded) {
    if (isAdded)
        checkIfSharingFinished(model);
}

void TCoursewareListUIMgrPrivate::onCurrentShareModelUpdated(TShareModelSharedPointer sharingModel) {
    checkIfSharingFinished(sharingModel);
}

// Only the share that takes the last pending document away closes the
// window: a later, unrelated share must leave it open.
void TCoursewareListUIMgrPrivate::checkIfSharingFinished(TShareModelSharedPointer model) {
    if (model.isNull())
        return;
    // Media shares are matched by their creator and one flag, other shares by the document id they
    // carry.
    const bool media = model->getContentType() == kShareContentMediaFile;
    if (media) {
        const auto* members = context_helper::servicesInstance<ITMemberListService>();
        const TMemberModelSharedPointer self = members ? members->currentMember() : nullptr;
        // Another member's media share must not close this user's window. Without a current member
        // to compare with, the window stays open and the flag stays set.
        if (!m_awaitingOwnMedia || !self || model->getCreatorID() != self->id())
            return;
        // Cleared at once, so the user's next media share counts only if it is awaited again.
        m_awaitingOwnMedia = false;
    } else {
        // With A and B pending, the share of A removes one id and the window stays; the share of B
        // empties the list and hides it. A later share of C removes nothing and returns here. An
        // id pending twice goes with one share.
        const int removed = m_pendingShareDocsIds.removeAll(model->getFileMetaData().docsFileId);
        if (removed == 0 || !m_pendingShareDocsIds.isEmpty())
            return;
    }
    auto* disk = context_helper::inMeetingInstance<ITCloudDiskUIMgr>();
    if (disk == nullptr)
        return;
    // The view is null while the disk window has not been built. Hiding keeps the window and its
    // lists for the next time.
    if (QWidget* view = disk->getView())
        view->hide();
}

void TCoursewareListUIMgrPrivate::trackEvent(const QString&) {}

// Checked documents take precedence over the row the menu was opened on: with two checked and the
// menu opened on a third, the two are returned. The menu's row counts only when nothing is
// checked, and the result is empty when neither gives a document.
QVector<DocumentModel> TCoursewareListUIMgrPrivate::targetDocuments() const {
    if (m_model == nullptr)
        return {};
    QVector<DocumentModel> documents = m_model->checkedModels();
    if (documents.isEmpty() && m_popupMenuIndex.isValid()) {
        const DocumentModel document = m_model->query(m_popupMenuIndex);
        if (!document.isNull())
            documents.append(document);
    }
    return documents;
}

// Follows the same choice as targetDocuments(), but returns ids. The two have to change together,
// or an action using ids would reach other entries than one using documents.
QStringList TCoursewareListUIMgrPrivate::targetIds() const {
    if (m_model == nullptr)
        return {};
    QStringList ids = m_model->checkedIds();
    if (ids.isEmpty() && m_popupMenuIndex.isValid()) {
        const DocumentModel document = m_model->query(m_popupMenuIndex);
        if (!document.isNull())
            ids.append(document->id());
    }
    return ids;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
