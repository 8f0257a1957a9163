/*
 * Passes cloud disk requests on to the service and turns its answers into document models. Where
 * no service is found, the callback gets kCloudDiskNotSent, except for an upload, which just
 * returns a null model. A listing is a chain of requests, each page asked for from the answer to
 * the one before. The cache query answers from a memo of IDs and goes to the service only for an
 * ID not in it. Callbacks handed to the service hold copies of what they need, as the answer may
 * come after the method has returned.
 */
#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"

#include <memory>

#include <QCoreApplication>
#include <QPointer>

#include "common/context/context_helper.h"
#include "interfaces/services/cloud_disk/it_cloud_disk_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "managers/global/logic/cloud_disk/cloud_disk_models.h"
#include "managers/global/logic/cloud_disk/cloud_disk_pages.h"

namespace sorvel {
namespace global {
namespace mgr {

namespace {

namespace models = cloud_disk_models;

// Makes the class known by name: the global module's catalogue lists it as a string and creates it
// from that.
void registerCloudDiskMgr() {
    qRegisterMetaType<TCloudDiskCppMgr*>();
}

ITCloudDiskService* service() {
    return context_helper::servicesInstance<ITCloudDiskService>();
}

// Read anew on each call, so every page of a listing carries the value current when that page is
// asked for. Without an entrance service it is 0.
int listOption() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().cloudDiskParam : 0;
}

void answer(const ITCloudDiskCppMgr::ErrorCB& callback, int err) {
    if (callback)
        callback(err);
}

// A model callback with the model made of the service's record on success,
// a null model otherwise.
ITCloudDiskService::CreateFolderCB answerWithModel(
    const ITCloudDiskCppMgr::ModelCB& callback,
    std::function<DocumentModel(const CloudDiskFileInfo&)> make) {
    // On an error the factory is not run, so a record that came with a failure never becomes a
    // model.
    return [callback, make](const CloudDiskFileInfo& info, int err) {
        if (callback)
            callback(err == 0 ? make(info) : DocumentModel(), err);
    };
}

// Asks for the next page, and for the one after while more may follow.
void listNextPage(const QString& folderId,
                  CloudDiskZoomType zone,
                  const std::shared_ptr<CloudDiskPages>& pages,
                  const ITCloudDiskCppMgr::ModelsCB& callback) {
    // Looked up again for each page, since the service may have gone between two answers; the
    // listing then ends with an error.
    ITCloudDiskService* disk = service();
    if (disk == nullptr) {
        if (callback)
            callback({}, kCloudDiskNotSent);
        return;
    }
    ITCloudDiskService::ListFilesParam param;
    param.folderId = folderId;
    param.page = pages->nextPage();
    param.pageSize = CloudDiskPages::kPageSize;
    param.listOption = listOption();
    param.zoomType = zone;
    // The collector travels from callback to callback by shared pointer and is freed with the last
    // holder. The manager is not captured, so the chain does not depend on its lifetime.
    disk->listFiles(param, [folderId, zone, pages, callback](const QJsonArray& page, int err) {
        // One failed page fails the whole listing: entries gathered from earlier pages are not
        // handed out.
        if (err != 0) {
            if (callback)
                callback({}, err);
            return;
        }
        // A folder of 45 entries takes pages 0, 1 and 2 with 20, 20 and 5 entries, and the short
        // one ends the chain. With exactly 40, page 2 is asked for too and comes back empty.
        if (pages->add(page)) {
            listNextPage(folderId, zone, pages, callback);
            return;
        }
        // The status filter runs only now, on the whole listing. Filtering page by page would make
        // full pages look short and end the listing early.
        if (callback)
            callback(models::listed(pages->entries()), 0);
    });
}

}  // namespace

// Qt runs this from the QCoreApplication constructor, or at once if the application object already
// exists when the library is loaded.
Q_COREAPP_STARTUP_FUNCTION(registerCloudDiskMgr)

TCloudDiskCppMgr::TCloudDiskCppMgr(QObject* parent) : QObject(parent) {
    // Queued delivery of uploadProgressChanged needs the stage type registered under the very name
    // written in the signal's signature.
    qRegisterMetaType<CloudDiskUploadStage>("CloudDiskUploadStage");
}

TCloudDiskCppMgr::~TCloudDiskCppMgr() = default;

// Returns a placeholder at once and reports the outcome through the callback. A null return means
// that nothing was sent, and the callback is not called then.
ITCloudDiskCppMgr::Model TCloudDiskCppMgr::uploadFile(
    const QString& localPath,
    const QString& parentId,
    bool isDynamic,
    CloudDiskZoomType zone,
    std::function<void(Model, int err)> callback) {
    ITCloudDiskService* disk = service();
    if (disk == nullptr)
        return Model();
    // Forwards the service's progress signal as the manager's own, connected before the upload
    // starts so that early progress is not missed. The connection is asked for again with each
    // upload; being unique, it does not make a second upload report everything twice.
    context_helper::tconnect(
        TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITCloudDiskService"),
        SIGNAL(uploadProgressChanged(QString, CloudDiskUploadStage, float)), this,
        SIGNAL(uploadProgressChanged(QString, CloudDiskUploadStage, float)), Qt::UniqueConnection);
    const Model placeholder = models::uploadPlaceholder(localPath, parentId, isDynamic);
    disk->uploadFile(localPath, parentId, isDynamic, zone, listOption(),
                     [placeholder, localPath, callback](const CloudDiskFileInfo& info, int err) {
                         // A failure marks the very model the caller was given and hands it back.
                         // Success hands over a new model made from the record, and the
                         // placeholder is not updated, so the caller has to swap the two.
                         if (err != 0) {
                             placeholder->setDocsStatus(kDocsStatusUploadFailed);
                             if (callback)
                                 callback(placeholder, err);
                             return;
                         }
                         if (callback)
                             callback(models::uploaded(info, localPath), 0);
                     });
    return placeholder;
}

void TCloudDiskCppMgr::cancelUploadFile(const QString& localPath, ErrorCB callback) {
    if (ITCloudDiskService* disk = service())
        disk->cancelUploadFile(localPath, callback);
    else
        answer(callback, kCloudDiskNotSent);
}

void TCloudDiskCppMgr::createFolder(const QString& parentId,
                                    const QString& name,
                                    CloudDiskZoomType zone,
                                    ModelCB callback) {
    ITCloudDiskService* disk = service();
    if (disk == nullptr) {
        if (callback)
            callback(Model(), kCloudDiskNotSent);
        return;
    }
    disk->createFolder(parentId, name, zone, listOption(),
                       answerWithModel(callback, [parentId](const CloudDiskFileInfo& info) {
                           // The parent comes from the request, not from the record's own parent
                           // ID.
                           return models::folder(info, parentId);
                       }));
}

void TCloudDiskCppMgr::listFiles(const QString& folderId,
                                 CloudDiskZoomType zone,
                                 ModelsCB callback) {
    // Each listing gets a fresh collector, so two running at once do not mix their pages.
    listNextPage(folderId, zone, std::make_shared<CloudDiskPages>(), callback);
}

// Unlike listFiles, this hands on the service's JSON as it comes, with no paging, status filter or
// models made here, and sets no list option.
void TCloudDiskCppMgr::listFilesRecursively(const QString& folderId,
                                            CloudDiskZoomType zone,
                                            JsonCB callback) {
    ITCloudDiskService* disk = service();
    if (disk == nullptr) {
        if (callback)
            callback(QJsonArray(), kCloudDiskNotSent);
        return;
    }
    ITCloudDiskService::ListFilesRecursivelyParam param;
    param.folderId = folderId;
    param.zoomType = zone;
    disk->listFilesRecursively(param, callback);
}

void TCloudDiskCppMgr::renameFileOrFolder(const QString& id,
                                          const QString& newName,
                                          CloudDiskZoomType zone,
                                          ModelCB callback) {
    ITCloudDiskService* disk = service();
    if (disk == nullptr) {
        if (callback)
            callback(Model(), kCloudDiskNotSent);
        return;
    }
    disk->renameFileOrFolder(id, newName, zone, answerWithModel(callback, &models::renamed));
}

void TCloudDiskCppMgr::moveFileOrFolder(const QString& targetFolderId,
                                        const QStringList& fileIds,
                                        CloudDiskZoomType zone,
                                        ErrorCB callback) {
    if (ITCloudDiskService* disk = service())
        disk->moveFileOrFolder(targetFolderId, fileIds, zone, callback);
    else
        answer(callback, kCloudDiskNotSent);
}

void TCloudDiskCppMgr::deleteFileOrFolder(const QStringList& ids,
                                          CloudDiskZoomType zone,
                                          ErrorCB callback) {
    if (ITCloudDiskService* disk = service())
        disk->deleteFileOrFolder(ids, zone, callback);
    else
        answer(callback, kCloudDiskNotSent);
}

void TCloudDiskCppMgr::saveAs(const QString& fileId,
                              const QString& localPath,
                              ErrorCB callback,
                              ProgressCB progress) {
    if (ITCloudDiskService* disk = service())
        disk->saveAs(fileId, localPath, callback, progress);
    else
        answer(callback, kCloudDiskNotSent);
}

void TCloudDiskCppMgr::cacheFile(const QString& id, ErrorCB callback, ProgressCB progress) {
    if (ITCloudDiskService* disk = service())
        disk->cacheFile(id, callback, progress);
    else
        answer(callback, kCloudDiskNotSent);
}

void TCloudDiskCppMgr::cancelCacheFile(const QString& id, ErrorCB callback) {
    if (ITCloudDiskService* disk = service())
        disk->cancelCacheFile(id, callback);
    else
        answer(callback, kCloudDiskNotSent);
}

void TCloudDiskCppMgr::queryCacheIsExist(const QString& id, ExistsCB callback) {
    // Only a positive answer is remembered, so a document not cached so far is asked about again
    // each time.
    if (m_cachedIds.contains(id)) {
        if (callback)
            callback(true, 0);
        return;
    }
    ITCloudDiskService* disk = service();
    if (disk == nullptr) {
        if (callback)
            callback(false, kCloudDiskNotSent);
        return;
    }
    // The answer may arrive after the manager is gone. The guarded pointer is null then: the
    // caller still gets its answer, but the memo is not touched.
    const QPointer<TCloudDiskCppMgr> self(this);
    disk->queryCacheIsExist(id, [self, id, callback](bool exists, int err) {
        if (callback)
            callback(exists, err);
        // Tested after the callback, which might itself have destroyed the manager. The ID is
        // looked for once more because two queries for it can be under way together and would
        // otherwise list it twice.
        if (!self.isNull() && exists && !self->m_cachedIds.contains(id))
            self->m_cachedIds << id;
    });
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
