// Folder operations of a list: open, create and name in place, rename (a
// name the disk would refuse is refused here, with its reason), and the
// completion of a folder upload.
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_cloud_disk_cpp_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_proxy_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_title_parts.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Carries folder work from a click to the cloud disk and back to the list. Requests go out through
// ITCloudDiskCppMgr and answer later, so the callbacks hold a QPointer to this object and stop
// when it is gone. A new folder is created first and named afterwards: m_renamingNewFolder and
// m_newFolderId tie the open title editor to it, so that a refused name reopens the editor and a
// cancelled edit deletes the folder. A folder upload counts its pending creations in
// m_pendingFolderCreations, and its files follow only once the count ends with no failure.
constexpr int kServiceMissing = -1000000000;
// The room service's answer to a name another entry of the folder holds.
constexpr int kNameTaken = 60022;

// Lets the log lines print an answer that came without a document, as a failed request may.
QString describe(const DocumentModel& document) {
    return document.isNull() ? QStringLiteral("null") : document->toString();
}

// Why the disk would refuse `name` for `document` among the entries of the
// folder; empty when it would not.
QString renameRefusal(const DocumentModel& document,
                      const QString& name,
                      const QVector<DocumentModel>& folder) {
    using ui::NameRefusal;
    // The extension comes from the present title, not from what was typed, so a changed extension
    // counts as part of the new base name.
    const QString extension = ui::splitTitle(document->title(), document->isFolder()).extension;
    // With "plan.pdf" as the title, typing "draft.pdf" gives the base "draft", and typing just
    // ".pdf" gives an empty base. An empty extension, as a title without one has, matches the end
    // of any string and chops nothing.
    const QString base = name.endsWith(extension) ? name.chopped(extension.size()) : name;
    QStringList siblings;
    for (const DocumentModel& other : folder) {
        // The document itself is left out by id, or its own present title would count as taken.
        if (!other.isNull() && other->id() != document->id())
            siblings << other->title();
    }
    // Both forms are passed: the base shows whether anything is left besides the extension, the
    // full name is what can clash with a sibling's title.
    switch (ui::nameRefusal(base, name, siblings)) {
        case NameRefusal::kEmpty:
            return KivoWordings::m_file_rename_name_empty;
        case NameRefusal::kRefusedCharacter:
            return KivoWordings::m_file_rename_name_refused_characters_p.arg(
                ui::refusedNameCharacters());
        case NameRefusal::kTaken:
            return KivoWordings::m_file_rename_name_taken;
        case NameRefusal::kNone:
            break;
    }
    // The empty string is the "no refusal" answer that onRenameRequest tests for, so each refusal
    // above needs a wording that is not empty.
    return QString();
}

}  // namespace

// Creates the folder under a name the model proposes, then opens the title editor on the new row.
// The name the user types goes through onRenameRequest as a second request, and an edit given up
// goes through onTitleEditCancelled.
void TCoursewareListUIMgrPrivate::onCreateFolderRequest() {
    if (m_model == nullptr)
        return;
    trackEvent(QStringLiteral("create_file_folder"));
    const QString name = m_model->nameForCreateDir();
    HALLA_INFO << "Create new folder: " << name << " folderId:" << m_currentFolderId;
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    // The answer may come after the list is closed; the QPointer turns null then, where a captured
    // this would dangle.
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    disk->createFolder(m_currentFolderId, name, m_zoomType,
                       [self, name](const DocumentModel& document, int error) {
        HALLA_INFO << "[onCreateFolderRequest] RSP, error code:" << error << " path:" << name
                   << " document:" << describe(document);
        if (self.isNull())
            return;
        if (error != 0 || document.isNull()) {
            if (error == kServiceMissing)
                HALLA_FATAL << "create folder failed";
            // Every failure is told: the user clicked and would see nothing.
            if (self->m_page != nullptr)
                self->m_page->showTextHUD(KivoWordings::m_file_tips_folder_create_failed, true);
            return;
        }
        // The user may have opened another folder while the request ran. The new entry joins the
        // rows only if its parent is still the folder shown.
        if (document->parentId() == self->m_currentFolderId)
            self->m_folderDocuments.append(document);
        // The model must hold the new row before it is looked up below, so the refresh comes
        // first.
        self->refreshViewModel();
        if (self->m_model == nullptr)
            return;
        const QModelIndex index =
            self->m_model->getIndexByTitle(document->title(), TCoursewareListModel::kTitleColumn);
        if (index.isValid() && self->m_page != nullptr) {
            // Both fields are set before the editor opens, because the handlers that end the edit
            // read them to tell a new folder from an ordinary rename.
            self->m_renamingNewFolder = true;
            self->m_newFolderId = document->id();
            // The model gives a source index while the page works with the sorted and filtered
            // proxy, hence the mapping.
            self->m_page->onRename(self->m_proxy->mapFromSource(index));
        } else {
            HALLA_WARNING << "Rename after folder creat failed, index is invalid !!!";
        }
    });
}

void TCoursewareListUIMgrPrivate::onPreRenameRequest() {
    if (m_model == nullptr)
        return;
    // A rename asked for from the menu is an ordinary one. With the flag still up, cancelling it
    // would delete the entry as an unnamed new folder.
    m_renamingNewFolder = false;
    QModelIndex target = m_popupMenuIndex;
    const QStringList checked = m_model->checkedIds();
    // A single checked row wins over the row the menu was opened on. With none or several checked,
    // the menu's row is renamed.
    if (checked.size() == 1)
        target = m_model->getIndexByID(checked.first(), TCoursewareListModel::kTitleColumn);
    const QModelIndex proxyIndex = m_proxy->mapFromSource(target);
    if (proxyIndex.isValid() && m_page != nullptr) {
        HALLA_INFO << "ENTRY";
        // The menu may have been opened on another column of the row, so the editor is sent to the
        // title column of the same proxy row.
        m_page->onRename(m_proxy->index(proxyIndex.row(), TCoursewareListModel::kTitleColumn));
    }
}

// Takes a finished title edit. An unchanged name sends nothing, a name refused locally is told at
// once, and the rest goes to the disk. The index is used on the source model as it is, so callers
// must map a proxy index first.
void TCoursewareListUIMgrPrivate::onRenameRequest(const QModelIndex& index, const QString& newName) {
    HALLA_INFO << "Rename file or folder : " << newName;
    if (m_model == nullptr)
        return;
    const DocumentModel document = m_model->query(index);
    if (document.isNull())
        return;
    // Keeping the proposed name of a new folder is a success too: the folder exists already, so no
    // request is needed, just the message.
    if (document->title() == newName) {
        if (m_renamingNewFolder && m_page != nullptr)
            m_page->showTextHUD(KivoWordings::m_file_tips_folder_create_success, false);
        return;
    }
    // Refused here with its reason, the row keeps its name.
    const QString refusal = renameRefusal(document, newName, m_folderDocuments);
    if (!refusal.isEmpty()) {
        HALLA_INFO << "Rename refused: " << refusal;
        if (m_page != nullptr)
            m_page->showTextHUD(refusal, true);
        // After the refused editor has closed.
        if (m_renamingNewFolder) {
            // The id and the typed text are kept instead of the index, which may no longer be
            // valid when the timer fires. Having this as the timer's context drops the call if the
            // object is destroyed first.
            const QString id = document->id();
            QTimer::singleShot(0, this, [this, id, newName] { editNewFolderAgain(id, newName); });
        }
        return;
    }
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    const QString id = document->id();
    disk->renameFileOrFolder(id, newName, m_zoomType,
                             [self, id, newName](const DocumentModel& renamed, int error) {
        HALLA_INFO << "[onRenameRequest] RSP, error code:" << error << "path: " << newName
                   << " document" << describe(renamed);
        if (self.isNull() || self->m_page == nullptr)
            return;
        if (error != 0)
            HALLA_FATAL << "Rename file or folder failed";
        // Read when the answer comes and before any refresh; it picks the wording and whether the
        // editor opens again.
        const bool newFolder = self->m_renamingNewFolder;
        // A taken name can still be reported here although the local check passed: that check
        // knows just the entries last listed, and another client may have added one since.
        if (error == 0) {
            self->m_page->showTextHUD(newFolder ? KivoWordings::m_file_tips_folder_create_success
                                                : KivoWordings::m_file_tips_rename_success,
                                      false);
        } else if (error == kNameTaken) {
            self->m_page->showTextHUD(KivoWordings::m_file_rename_name_taken, true);
        } else {
            self->m_page->showTextHUD(newFolder ? KivoWordings::m_file_tips_folder_create_failed
                                                : KivoWordings::m_file_tips_rename_failed,
                                      true);
        }
        // After a success or a failed ordinary rename the list is simply read again. A new folder
        // whose name failed falls through to the refresh below, which ends in the editor.
        if (error == 0 || !newFolder) {
            self->refreshCurrentFolder();
            return;
        }
        // The editor is opened from the refresh's callback, not right after the call, so that the
        // row is looked up in the list as it then stands.
        self->refreshCurrentFolder([self, id, newName](const QString&, const QString&) {
            if (!self.isNull())
                self->editNewFolderAgain(id, newName);
        });
    });
}

// Opens the editor on the new folder once more, with the refused text in it so the user can
// correct it. It runs late, from a timer or a refresh, so it checks anew that the page is there
// and that a new folder is still being named.
void TCoursewareListUIMgrPrivate::editNewFolderAgain(const QString& id, const QString& typed) {
    if (m_model == nullptr || m_page == nullptr || !m_renamingNewFolder)
        return;
    // Looked up by id, since a refresh may have moved the row; if the folder is gone, nothing
    // opens.
    const QModelIndex index = m_model->getIndexByID(id, TCoursewareListModel::kTitleColumn);
    if (index.isValid())
        m_page->editTitleAgain(m_proxy->mapFromSource(index), typed);
}

void TCoursewareListUIMgrPrivate::onTitleEditCancelled() {
    // Giving up an ordinary rename changes nothing on the disk; just a folder still being named is
    // taken back.
    if (!m_renamingNewFolder)
        return;
    // The flag and the id are cleared before the request goes out, so a second cancel signal
    // cannot delete again.
    m_renamingNewFolder = false;
    const QString id = m_newFolderId;
    m_newFolderId.clear();
    HALLA_INFO << "New folder left unnamed, taken back: " << id;
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr || id.isEmpty())
        return;
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    disk->deleteFileOrFolder({id}, m_zoomType, [self](int error) {
        HALLA_INFO << "[onTitleEditCancelled] RSP, error code:" << error;
        if (self.isNull())
            return;
        if (error != 0 && self->m_page != nullptr)
            self->m_page->showTextHUD(KivoWordings::m_delete_file_failed, true);
        // The list is read again after a failure too, so it shows whether the folder is still on
        // the disk.
        self->refreshCurrentFolder();
    });
}

// Opens folders and shares files, either the one row clicked or the checked rows together. A click
// ignores the check marks; with nothing checked, the row of m_popupMenuIndex is used in any case.
void TCoursewareListUIMgrPrivate::onItemOpenRequest(bool byClicked) {
    if (m_model == nullptr || m_proxy == nullptr)
        return;
    // What an earlier open was still waiting for is dropped before the new one starts.
    m_pendingShareDocsIds.clear();
    m_awaitingOwnMedia = false;
    const QString shareService = QStringLiteral("Sorvel.ITShareService");
    // This runs at every open, and Qt::UniqueConnection keeps the slots from being connected twice
    // and so called twice per signal. The slot may take fewer arguments than the signal; the
    // trailing quint64 is dropped.
    context_helper::tconnect(TContextEngine::kContextTypeServices, shareService,
                             SIGNAL(listItemUpdated(TShareModelSharedPointer, bool, quint64)), this,
                             SLOT(onShareModelListUpdated(TShareModelSharedPointer, bool)),
                             Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices, shareService,
                             SIGNAL(currentShareModelUpdated(TShareModelSharedPointer)), this,
                             SLOT(onCurrentShareModelUpdated(TShareModelSharedPointer)),
                             Qt::UniqueConnection);

    const QStringList checked = m_model->checkedIds();
    if (byClicked || checked.isEmpty()) {
        if (!m_popupMenuIndex.isValid())
            return;
        const DocumentModel document = m_model->query(m_popupMenuIndex);
        if (document.isNull())
            return;
        if (document->isFolder())
            openFolder(document);
        else
            tryShareFile(document);
        return;
    }

    // Stays 0 without an entrance service, and then every batch of checked rows is over the limit.
    int limit = 0;
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>())
        limit = entrance->roomConfig().maxFileShareCount;
    int count = checked.size();
    if (auto* share = context_helper::servicesInstance<ITShareService>())
        count += share->shareModelListOfContent(kShareContentFile).size();
    // Files already shared count along with the checked rows, and the batch is refused as a whole.
    // With a limit of 5 and 3 files open, 2 checked rows make 5 and pass, while 3 make 6 and none
    // is opened.
    if (count > limit) {
        if (auto* tooltip = context_helper::globalInstance<ITTooltipUIMgr>())
            tooltip->showToolTipForAllMainWindow(
                KivoWordings::m_file_opened_count_limit_warning_p.arg(limit), false);
        return;
    }
    for (const QString& id : checked) {
        const DocumentModel document = m_model->query(id);
        if (document.isNull())
            continue;
        if (document->isFolder())
            openFolder(document);
        else
            tryShareFile(document);
    }
}

void TCoursewareListUIMgrPrivate::openFolder(const DocumentModel& folder) {
    if (!folder.isNull())
        openFolderByID(folder->id(), folder->title());
}

// Lists the folder first and switches to it only when the listing succeeds, so a failed open
// leaves the present folder on screen. done hears of success or failure, but is not called when
// there is no disk manager or this object is gone.
void TCoursewareListUIMgrPrivate::openFolderByID(const QString& id,
                                                 const QString& name,
                                                 const OpenDone& done) {
    HALLA_INFO << "Open folder " << id << " name:" << name;
    auto* disk = context_helper::globalInstance<ITCloudDiskCppMgr>();
    if (disk == nullptr)
        return;
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    disk->listFiles(id, m_zoomType,
                    [self, id, name, done](const QVector<DocumentModel>& documents, int error) {
        if (self.isNull())
            return;
        if (error != 0) {
            HALLA_FATAL << "Folder open failed";
            // done may be an empty function, as openFolder passes none, and calling an empty
            // std::function throws.
            if (done)
                done(false, id, name);
            return;
        }
        HALLA_INFO << "Folder open success, folder contains " << documents.size() << " files";
        // Id, name and entries change together before the refresh, so the rows are not rebuilt
        // from a mix of two folders.
        self->m_currentFolderId = id;
        self->m_currentFolderName = name;
        self->m_folderDocuments = documents;
        self->refreshViewModel();
        self->queryCacheState(documents);
        if (self->m_page != nullptr)
            self->m_page->onFolderOpened(id, name);
        // Called last, so that the caller finds the new folder already in place.
        if (done)
            done(true, id, name);
    });
}

// Takes the answer for one folder of an upload, counts it off and asks for its direct sub-folders.
// The tree is thus created level by level, a child being requested only once its parent has a
// cloud id.
void TCoursewareListUIMgrPrivate::onLocalFolderCreated(const QString& dir,
                                                       const QString& seq,
                                                       const DocumentModel& folder,
                                                       int error) {
    auto entry = m_pendingFolderCreations.find(seq);
    // No count under this key: the upload has ended or was never begun, so its end is reported as
    // failed.
    if (entry == m_pendingFolderCreations.end()) {
        emit createFolderFinsh(seq, false);
        return;
    }
    entry->first -= 1;
    const bool created = error == 0 && !folder.isNull();
    const int levels = levelsLeft(seq, dir);
    if (!created) {
        // One failure marks the whole upload as failed, and later successes do not change that
        // back.
        entry->second = false;
        // Its sub-folders have no cloud parent: they are never asked for, so
        // they leave the count too and the completion still comes.
        entry->first -= getDirCount(dir, levels);
        if (m_page != nullptr) {
            m_page->showTextHUD(KivoWordings::m_file_tips_folder_create_failed, true);
            m_page->hideLoadingTip();
        }
    } else {
        // The key joins the upload and the local path, so uploadFolderFiles can find the cloud
        // folder of a file from the file's own path.
        m_localFolderIds[seq + dir] = folder->id();
    }
    if (entry->first > 0) {
        // With one level left the sub-folders lie below the depth limit. getDirCount did not count
        // them, so asking for them would upset the count.
        if (!created || levels <= 1)
            return;
        const QString parentId = folder->id();
        for (const QFileInfo& sub : localSubFolders(dir))
            onCreateFolderFromLocalRequest(sub.absoluteFilePath(), parentId, seq);
        return;
    }
    emit createFolderFinsh(seq, entry->second);
}

void TCoursewareListUIMgrPrivate::onCreateFolderFinsh(const QString& seq, bool success) {
    if (m_page == nullptr)
        return;
    m_page->hideLoadingTip();
    // The count is dropped whatever the outcome; a late answer with this key then finds no entry.
    m_pendingFolderCreations.remove(seq);
    // A single failed folder is enough to come here, and then no file of the tree is uploaded.
    if (seq.isEmpty() || !success || !m_localFolderIds.contains(seq)) {
        m_page->showTextHUD(KivoWordings::m_file_tips_folder_create_failed, true);
        return;
    }
    QPointer<TCoursewareListUIMgrPrivate> self(this);
    refreshCurrentFolder([self, seq](const QString&, const QString&) {
        if (!self.isNull())
            self->uploadFolderFiles(seq);
    });
}

void TCoursewareListUIMgrPrivate::uploadFolderFiles(const QString& seq) {
    refreshViewModel();
    // m_localFolderIds holds two kinds of entry: the bare key gives the local root, the key
    // followed by a local folder gives that folder's cloud id. For key K, "K" gives "/a/pack" and
    // "K/a/pack/img" gives the cloud id of img.
    const QString root = m_localFolderIds.value(seq);
    for (const QString& file : getFileList(root)) {
        const QFileInfo info(file);
        const QString cloudId = m_localFolderIds.value(seq + info.path());
        // onUploadRequest takes an empty parent as the folder now shown, so a file whose cloud
        // folder is unknown must be left out here or it would land there.
        if (!cloudId.isEmpty() && m_localFolderIds.contains(seq + info.absolutePath()))
            onUploadRequest(file, cloudId, false);
    }
    // Removes the root entry and the folder entries of this upload together, since both kinds
    // begin with the key. erase() returns the next iterator; advancing the erased one would be
    // invalid.
    for (auto it = m_localFolderIds.begin(); it != m_localFolderIds.end();) {
        if (it.key().startsWith(seq))
            it = m_localFolderIds.erase(it);
        else
            ++it;
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
