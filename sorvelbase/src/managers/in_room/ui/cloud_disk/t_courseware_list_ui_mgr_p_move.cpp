// Moving the chosen rows into another folder of the same disk.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_cloud_disk_cpp_mgr.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/t_courseware_move_to_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Moves rows in two steps, joined by the folder page. The trigger checks the rows, reads the whole
// folder tree and shows the page over a mask. The confirmation takes the chosen folder id, works
// out the rows afresh and asks the disk to move them, then reads the list again. Rows whose upload
// is running or has failed are stopped before the tree is requested, by a check the save-as code
// uses too and which tells the reason in a dialog.
void showCloudDiskOkDialog(const QString& text) {
    if (auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>())
        dialogs->showOkDialog(QString(), text, {}, ITDialogUIMgr::kWindowCloudDisk);
}

}  // namespace

// Prepares a move without changing anything on the disk: the page opens only after the folder tree
// has arrived, so a failed listing shows no page.
void TCoursewareListUIMgrPrivate::onMoveToFolderTriggered() {
    trackEvent(QStringLiteral("move_to"));
    const QStringList ids = targetIds();
    QVector<DocumentModel> documents = targetDocuments();
    if (ids.isEmpty() || documents.isEmpty())
        return;
    // Asked before the tree is requested, so the user does not pick a target for rows that cannot
    // be moved.
    if (!filesModifyCheck(documents))
        return;
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    // The whole tree from the top level: any folder may be the target.
    disk->listFilesRecursively(QString(), m_zoomType,
                               [self, ids](const QJsonArray& tree, int error) {
                                   if (self.isNull())
                                       return;
                                   if (error != 0) {
                                       HALLA_FATAL << "Get all folder failed: " << error;
                                       return;
                                   }
                                   QWidget* mask = self->m_topLevelWidget;
                                   if (mask != nullptr) {
                                       // The mask takes its parent's size each time, as the window
                                       // may have been resized since it was last shown.
                                       if (QWidget* parent = mask->parentWidget())
                                           mask->resize(parent->size());
                                       mask->raise();
                                       mask->show();
                                   }
                                   if (self->m_moveToPage != nullptr) {
                                       // The page is placed on the mask before it pops up, because
                                       // QWidget::setParent hides a widget and a later call would
                                       // take it off the screen again.
                                       self->m_moveToPage->setParent(mask);
                                       self->m_moveToPage->popup();
                                       self->m_moveToPage->loadJson(tree, ids);
                                   }
                               });
}

void TCoursewareListUIMgrPrivate::onMoveToFolderConfirm(const QString& folderID) {
    if (m_model == nullptr || m_proxy == nullptr)
        return;
    HALLA_INFO << "ENTRY";
    // What is checked now, not when the page opened.
    const QStringList ids = targetIds();
    if (ids.isEmpty())
        return;
    // The rows lie in the folder shown: a move there would change nothing.
    if (folderID == m_currentFolderId) {
        if (m_page != nullptr)
            m_page->showTextHUD(KivoWordings::m_file_move_to_same_folder, true);
        return;
    }
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    // The row ids were sent with the request, so the answer needs just the target folder, for the
    // log.
    disk->moveFileOrFolder(folderID, ids, m_zoomType, [self, folderID](int error) {
        if (self.isNull())
            return;
        if (self->m_page == nullptr) {
            HALLA_FATAL << "lost view";
            return;
        }
        if (error != 0) {
            HALLA_FATAL << "Move to folder failed: " << folderID;
            self->m_page->showTextHUD(KivoWordings::m_file_move_to_failed, true);
            return;
        }
        self->m_page->showTextHUD(KivoWordings::m_file_move_to_success, false);
        // The moved rows have left this folder, and reading it again takes them off the list.
        // After a failure they are still here and the list stays as it is.
        self->refreshCurrentFolder();
    });
}

// Returns true if the rows may be moved or copied. The first unfit row decides: for a finished, an
// uploading and a failed row in this order, the uploading message shows and the failed row is not
// reached. An empty list passes, so callers test for that themselves.
bool TCoursewareListUIMgrPrivate::filesModifyCheck(QVector<DocumentModel>& documents) {
    // qAsConst keeps the loop from detaching the QVector, which would copy it if it is shared.
    for (const DocumentModel& document : qAsConst(documents)) {
        if (document.isNull())
            continue;
        if (document->docsStatus() == kDocsStatusUploading) {
            HALLA_INFO << "include uploading files";
            showCloudDiskOkDialog(KivoWordings::m_file_tips_folder_cannot_modify_uploading);
            return false;
        }
        if (document->docsStatus() == kDocsStatusUploadFailed) {
            HALLA_INFO << "include failed files";
            showCloudDiskOkDialog(KivoWordings::m_file_tips_folder_cannot_modify_uploadFailed);
            return false;
        }
    }
    return true;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
