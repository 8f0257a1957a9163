// Deleting the chosen rows after a confirmation, and handing files to sharing.
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

#include <algorithm>

#include <QMap>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/models/share_file_info.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_cloud_disk_cpp_mgr.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "interfaces/managers/it_share_media_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr int kCancelButton = 0;
constexpr int kConfirmButton = 1;
constexpr int kServiceMissing = -1000000000;
// Both media values are compared with originalFileType(). shareFileType() has no entry for either
// and would turn 1024 or 2048 into 0, so tryShareFile() must branch off for media before it fills
// a TFileInfo.
constexpr int kAudioType = 1024;
constexpr int kVideoType = 2048;

// The cloud disk's document kinds as sharing numbers them: the same, but a
// dynamic presentation is 512 there.
int shareFileType(int originalFileType) {
    // The table is built once, on the first call. A kind it doesn't list becomes 0, the same
    // result as kind 0 itself: 64 gives 512, while 128 gives 0. A new document kind therefore
    // needs an entry here to keep its number.
    static const QMap<int, int> table{{0, 0}, {1, 1},   {2, 2},   {4, 4},
                                      {8, 8}, {16, 16}, {32, 32}, {64, 512}};
    return table.value(originalFileType, 0);
}

// Builds the dialog without showing it. Only the message depends on the area: the enterprise area
// has its own wording and all other zoom types share the second one. The first value of each
// button is the id that the callback in deleteFiles() compares with kConfirmButton.
ITDialogUIMgr::DialogParam deleteConfirmation(CloudDiskZoomType zoomType) {
    ITDialogUIMgr::DialogParam param;
    param.modality = Qt::WindowModal;
    param.windowName = ITDialogUIMgr::kWindowCloudDisk;
    param.topLevel = 0;
    param.level = 2;
    param.message = zoomType == ui::TCoursewareListPage::kAreaEnterprise
                        ? KivoWordings::m_file_delete_company_file_alert_msg
                        : KivoWordings::m_file_delete_my_file_alert_msg;
    param.buttons = {{kCancelButton, 0, 0, KivoWordings::m_cancel, false},
                     {kConfirmButton, 0, 1, KivoWordings::m_confirm, true}};
    return param;
}

// A missing member service or a missing current member counts as no permission, so sharing is
// refused until both exist.
bool localMemberMayShare() {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer self = members ? members->currentMember() : nullptr;
    return self && self->shareEnabled();
}

// Media shares in a large room wait for the class to begin.
bool mediaShareAllowedNow() {
    // The two missing services are treated in opposite ways. Without an entrance service the room
    // is taken as an ordinary one and media is allowed; in a large room without a status service,
    // media is refused because nothing can confirm that the class is in progress.
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr || !entrance->roomConfig().isLargeRoom())
        return true;
    const auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    return status != nullptr && status->roomStatus() == ITRoomStatusService::kRoomStatusInProgress;
}

}  // namespace

// Without a model there is no view and so no rows to delete. The event is tracked before the
// target is looked up, so a trigger with nothing checked and no valid context menu row is still
// counted.
void TCoursewareListUIMgrPrivate::onDeleteTriggered(bool) {
    if (m_model == nullptr)
        return;
    trackEvent(QStringLiteral("delete"));
    QVector<DocumentModel> documents = targetDocuments();
    if (documents.isEmpty())
        return;
    HALLA_INFO << "ENTRY";
    deleteFiles(documents);
}

// Only asks the question and may return before the user has answered. The deletion itself runs
// from the dialog's callback through deleteConfirmed().
void TCoursewareListUIMgrPrivate::deleteFiles(QVector<DocumentModel>& documents) {
    if (documents.isEmpty())
        return;
    QString ids;
    for (const DocumentModel& document : qAsConst(documents)) {
        if (!document.isNull())
            ids += document->id() + QLatin1Char(' ');
    }
    HALLA_INFO << "checked document item id list:" << ids << " popup secondary confirmation";
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    // Nothing is deleted without the user's confirmation.
    if (dialogs == nullptr) {
        HALLA_WARNING << "no dialog manager to confirm the deletion";
        return;
    }
    // The mask is shown only after the dialog manager is known to exist, because the dialog's
    // callback is what hides it here. Shown earlier, it would stay over the window when no dialog
    // can open.
    if (!m_topLevelWidget.isNull()) {
        if (QWidget* parent = m_topLevelWidget->parentWidget())
            m_topLevelWidget->resize(parent->size());
        // Over the title bar too: the window is masked while the dialog is up.
        m_topLevelWidget->raise();
        m_topLevelWidget->show();
    }
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    // The callback needs its own copy: `documents` refers to the caller's vector, which in
    // onDeleteTriggered() is a local that may be gone when the user answers.
    const QVector<DocumentModel> chosen = documents;
    dialogs->showDialog(deleteConfirmation(m_zoomType),
                        [self, chosen](const ITDialogUIMgr::DialogButton& button,
                                       const ITDialogUIMgr::DialogSingleSelectOption&) {
                            if (self.isNull())
                                return;
                            // The mask goes away for either button, before the answer is looked
                            // at, so cancelling also gives the window back.
                            if (!self->m_topLevelWidget.isNull())
                                self->m_topLevelWidget->hide();
                            if (button.id == kConfirmButton)
                                self->deleteConfirmed(chosen);
                        });
}

// The user confirmed: unfinished uploads are cancelled and dropped, the
// rest deleted on the cloud disk.
void TCoursewareListUIMgrPrivate::deleteConfirmed(const QVector<DocumentModel>& documents) {
    if (m_page != nullptr)
        m_page->showLoadingTip(KivoWordings::m_deleting_file);
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    // A tip left up would keep the page disabled.
    if (disk == nullptr) {
        if (m_page != nullptr) {
            m_page->hideLoadingTip();
            m_page->showTextHUD(KivoWordings::m_delete_file_failed, true);
        }
        return;
    }
    QStringList ids;
    for (const DocumentModel& document : documents) {
        if (document.isNull())
            continue;
        // Iterating a QMap yields its values, so this searches for the document itself, and the
        // iterator found then supplies the local path as its key. With three rows chosen and one
        // of them still pending, two ids go to the cloud disk and one upload is cancelled.
        const auto pending = std::find(m_pendingUploads.begin(), m_pendingUploads.end(), document);
        if (pending == m_pendingUploads.end()) {
            ids << document->id();
            continue;
        }
        // Dropping the row alone would bring the file back once the upload
        // ends.
        const QString localPath = pending.key();
        // The path is copied out before this, since erasing invalidates the iterator and the
        // cancel call and its reply still need the path.
        m_pendingUploads.erase(pending);
        disk->cancelUploadFile(localPath, [localPath](int error) {
            HALLA_INFO << "[deleteFiles] upload cancelled:" << localPath << " error:" << error;
        });
    }
    // Every chosen row was a pending upload or null, so there is nothing to delete on the cloud
    // disk. Success is shown without waiting for the cancel replies, which only log their result.
    if (ids.isEmpty()) {
        if (m_page != nullptr)
            m_page->showTextHUD(KivoWordings::m_delete_file_succeeded, false);
        refreshCurrentFolder();
        return;
    }
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    disk->deleteFileOrFolder(ids, m_zoomType, [self](int error) {
        HALLA_INFO << "[deleteFiles] RSP, delete error code:" << error;
        if (self.isNull())
            return;
        // The view can be destroyed while the request is running even though the controller lives
        // on, so the page is checked again when the reply arrives.
        if (self->m_page == nullptr) {
            HALLA_FATAL << "[deleteFiles] RSP, lost mylist view";
            return;
        }
        self->m_page->hideLoadingTip();
        if (error != 0) {
            // The code only selects the log line; the user gets the same failure message for every
            // non-zero error, and the list is not refreshed.
            if (error == kServiceMissing)
                HALLA_FATAL << "delete failed";
            else
                HALLA_FATAL << "[deleteFiles] RSP, delete failed!";
            self->m_page->showTextHUD(KivoWordings::m_delete_file_failed, true);
            return;
        }
        self->m_page->showTextHUD(KivoWordings::m_delete_file_succeeded, false);
        self->refreshCurrentFolder();
    });
}

// The checks run from the document to the member to the room, and the first that fails ends the
// call. A document not yet uploaded is only logged, while a missing permission or a large room
// whose class is not in progress is also shown on the page.
void TCoursewareListUIMgrPrivate::tryShareFile(const DocumentModel& document) {
    if (document.isNull())
        return;
    if (!document->uploaded()) {
        HALLA_INFO << document->title() << " this item have not upload yet.";
        return;
    }
    HALLA_INFO << "try open courseware, document:" << document->toString();
    if (!localMemberMayShare()) {
        HALLA_INFO << "not authorized, abort open target:" << document->title();
        if (m_page != nullptr)
            m_page->showTextHUD(KivoWordings::m_zizizuvAzer_no_permission_tips, false);
        return;
    }
    const int type = document->originalFileType();
    if (type == kAudioType || type == kVideoType) {
        if (!mediaShareAllowedNow()) {
            if (m_page != nullptr)
                m_page->showTextHUD(KivoWordings::m_large_room_tips_share_failed, false);
            return;
        }
        auto* media = context_helper::inMeetingInstance<ITShareMediaMgr>();
        if (media == nullptr || !media->openCloudMedia(document->docsId(), document->title())) {
            HALLA_INFO << "fail to share cloud media file: " << document->title();
            return;
        }
        // Its share closes the window as a document's does, clear of the
        // share's own controls.
        m_awaitingOwnMedia = true;
        return;
    }
    TFileInfo info;
    // A document has two identifiers that must not be swapped: id() is the one deletion uses, and
    // docsId() is the one that opens cloud media and is kept in m_pendingShareDocsIds.
    info.fileId = document->id();
    info.title = document->title();
    info.fileType = shareFileType(type);
    info.docsFileId = document->docsId();
    auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>();
    if (courseware == nullptr) {
        if (m_page != nullptr)
            m_page->showTextHUD(KivoWordings::m_start_share_failed, true);
    } else if (courseware->shareFile(info)) {
        HALLA_INFO << "Share file succeed!" << document->title();
    }
    m_pendingShareDocsIds.append(document->docsId());
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
