// The share service's commands: start, switch, close and update shares.
// They never add or remove a share themselves: the share-list notification
// that follows a create or a close does. Only a switch takes effect at once,
// and is undone when its request fails.
#include <utility>

#include <QFileInfo>
#include <QUrl>

#include "common/log/log_stream.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "interfaces/services/entrance/room_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/kivo_file_model.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/share/kivo_share_requests.h"
#include "services/share/t_share_service.h"
#include "services/share/t_share_service_p.h"
#include "services/share/whiteboard/t_whiteboard_handler.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"

namespace sorvel {
namespace services {
namespace {

using KIVOWHITEBOARDVIEW::KivoWhiteboardError;
using KIVOWHITEBOARDVIEW::KivoWhiteboardModel;
using ResponsePtr = QSharedPointer<KivoGateway::IKivoGatewayResponse>;
namespace Share = KivoGateway::Share;

// The document type of a spreadsheet: one sync ID per sheet.
constexpr int kDocsTypeSpreadsheet = 4;

// The callback is optional: showShareThatStays, for one, switches without any, so it is tested
// before the call.
void succeed(const ShareSuccessCallBack& success) {
    if (success)
        success();
}

void failWith(const ShareFailCallBack& fail, int errorCode) {
    if (fail)
        fail(errorCode);
}

// `count` leaves out the share about to be made, so reaching the limit already refuses: with a
// limit of 3, counts 0 to 2 pass and 3 does not. A limit of 0 refuses every share.
bool isAtLimit(int count, int limit) {
    if (count < limit)
        return false;
    HALLA_INFO << "already arrive max count";
    return true;
}

// The last path component of a local path or of a media URL.
QString fileNameOf(const QString& path) {
    const QUrl url(path);
    if (url.isValid() && url.scheme().size() > 1)
        return url.fileName();
    return QFileInfo(path).fileName();
}

// Every sync ID for a spreadsheet, else the first.
QStringList syncIdTexts(const QVector<quint64>& syncIds, bool spreadsheet) {
    QStringList texts;
    for (const quint64 id : syncIds) {
        texts << QString::number(id);
        // Sync IDs 7, 8 and 9 become "7", "8", "9" for a spreadsheet and just "7" otherwise.
        if (!spreadsheet)
            break;
    }
    return texts;
}

// Adapts the caller's `fail` to the whiteboard engine's callback type. The engine's error number
// is handed on unchanged, so on this path `fail` gets an engine code, where later steps give it a
// gateway code or an ITShareService one.
WhiteboardFailCallBack creationFailure(const ShareFailCallBack& fail) {
    return [fail](KivoWhiteboardError error) {
        HALLA_WARNING << "fail to create whiteboard:" << static_cast<int>(error);
        failWith(fail, error);
    };
}

}  // namespace

// ---- Documents and whiteboards ----

bool TShareService::shareFile(const TFileInfo& fileInfo, ShareSuccessCallBack success,
                              ShareFailCallBack fail) {
    // The whiteboard is made from docsFileId, so nothing can start without it. Refusals at this
    // stage are told by the false return alone; `fail` is not called.
    if (fileInfo.docsFileId.isEmpty()) {
        HALLA_INFO << "params is invalid";
        return false;
    }
    // A file that is already shared is switched to instead of being shared twice. This comes
    // before the limit test, so a shared file can still be brought up when the room is full. The
    // match is on fileId, while the whiteboard is made from docsFileId.
    for (const TShareModelSharedPointer& share : d->fileShareIndex) {
        if (share->getFileMetaData().fileId == fileInfo.fileId) {
            HALLA_INFO << "file is exist, update current share";
            ITShareService* self = this;
            return self->updateCurrentShareModel(share->getID(), success, fail);
        }
    }
    if (isAtLimit(d->fileShareIndex.size(), d->roomConfig().maxFileShareCount))
        return false;
    HALLA_INFO << "try share file:" << fileInfo.title;
    // Sharing runs in a chain: create the engine's whiteboard, find its model, ask for its sync
    // IDs, then create the share on the gateway. A true result means only that the first step has
    // started; the end is told through `success` or `fail`.
    const bool started = d->whiteboardHandler && d->whiteboardHandler->createFileWhiteboard(
        fileInfo.docsFileId, this,
        [this, fileInfo, success, fail](quint64 whiteboardId) {
            HALLA_INFO << "create file whtieboard finished, try share file with model";
            // From here on a whiteboard exists that no share uses yet, so each step that fails has
            // to destroy it as well as report.
            d->onShareWhiteboardCreated(
                whiteboardId, "fail to share file ",
                [=](KivoWhiteboardModel* model) {
                    return d->shareFileWithWBModel(model, whiteboardId, fileInfo, success, fail);
                },
                fail);
        },
        creationFailure(fail));
    HALLA_INFO << "create file whiteboard result: " << started;
    if (!started)
        HALLA_WARNING << "fail to create file whiteboard";
    return started;
}

bool TShareService::shareWhiteboard(ShareSuccessCallBack success, ShareFailCallBack fail) {
    // Whiteboards have a limit of their own, counted on whiteboardList; shared files are kept in
    // fileShareIndex and do not use it up.
    if (isAtLimit(d->whiteboardList.size(), d->roomConfig().maxWhiteboardCount))
        return false;
    const bool started = d->whiteboardHandler && d->whiteboardHandler->createWhiteboard(
        this,
        [this, success, fail](quint64 whiteboardId) {
            d->onShareWhiteboardCreated(
                whiteboardId, "fail to share whiteboard ",
                [=](KivoWhiteboardModel* model) {
                    return d->shareWhiteboardWithWBModel(model, whiteboardId, success, fail);
                },
                fail);
        },
        creationFailure(fail));
    HALLA_INFO << "create whiteboard result: " << started;
    if (!started)
        HALLA_WARNING << "fail to create whiteboard";
    return started;
}

// The step both kinds of whiteboard share go through once the engine has made the board. `share`
// starts the kind's own remaining steps and returns whether they are under way. On false the
// cleanup and the report are done here; on true they belong to the later callbacks, so one failure
// is not reported from both places.
void TShareServicePrivate::onShareWhiteboardCreated(
    quint64 whiteboardId,
    const char* notStarted,
    const std::function<bool(KivoWhiteboardModel*)>& share,
    const ShareFailCallBack& fail) {
    // The creation callback brings only the ID, so the model is fetched from the engine's manager.
    KivoWhiteboardModel* model =
        KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->whiteboardMananger()
            ->whiteboardModel(whiteboardId);
    if (!model) {
        HALLA_WARNING << "whiteboard model is null";
        destroyWhiteboard(whiteboardId);
        failWith(fail, ITShareService::kErrorWhiteboardNotFound);
        return;
    }
    if (!share(model)) {
        HALLA_WARNING << notStarted;
        destroyWhiteboard(whiteboardId);
        failWith(fail, ITShareService::kErrorShareNotStarted);
    }
}

// Returns whether the sync ID query was started, not whether the file was shared. On false it
// neither destroys the whiteboard nor calls `fail`, because onShareWhiteboardCreated does both.
bool TShareServicePrivate::shareFileWithWBModel(KivoWhiteboardModel* model,
                                                quint64 whiteboardId,
                                                const TFileInfo& fileInfo,
                                                const ShareSuccessCallBack& success,
                                                const ShareFailCallBack& fail) {
    if (!model) {
        HALLA_WARNING << "whiteboard model is null";
        return false;
    }
    // A whiteboard without a file model is handled like any document that is not a spreadsheet:
    // one sync ID and no sheet names.
    const KIVOWHITEBOARDVIEW::KivoFileModel* file = model->fileModel();
    const bool spreadsheet = file && file->docsType() == kDocsTypeSpreadsheet;
    // Read before the query and copied into the callback, which then needs nothing from the
    // engine's model pointer when the answer comes.
    const QStringList sheets = spreadsheet ? file->sheetList() : QStringList();
    const bool asked = idQueryHandler && idQueryHandler->querySyncIdFromSDKId(
        model->id(), QString(), this,
        [=](const QVector<quint64>& syncIds) {
            // hasSyncIds has already destroyed the whiteboard and called `fail` when it returns
            // false, so a plain return is enough.
            if (!hasSyncIds(syncIds, whiteboardId, fail))
                return;
            TFileMetaData metaData;
            metaData.fileId = fileInfo.fileId;
            metaData.docsFileId = fileInfo.docsFileId;
            metaData.fileType = fileInfo.fileType;
            // A spreadsheet carries the IDs of its sheets and, next to them, their names; another
            // document carries a single ID and an empty name list.
            metaData.whiteboardIdList = syncIdTexts(syncIds, spreadsheet);
            metaData.sheetNameList = sheets;
            Share::CreateShareRequest request;
            request.setTitle(fileInfo.title);
            request.setType(Share::kShareContentFile);
            request.setMetaData(metaData.toJson());
            createWhiteboardShare(request, whiteboardId, fileInfo.title, "file opened, name:",
                                  "fail to open file, name:", success, fail);
        });
    if (!asked)
        HALLA_INFO << "fail to open file";
    return asked;
}

// Follows shareFileWithWBModel, with the same meaning of the return value, but the metadata holds
// a single ID and the title is the engine's own name for the whiteboard.
bool TShareServicePrivate::shareWhiteboardWithWBModel(KivoWhiteboardModel* model,
                                                      quint64 whiteboardId,
                                                      const ShareSuccessCallBack& success,
                                                      const ShareFailCallBack& fail) {
    if (!model) {
        HALLA_WARNING << "whiteboard model is null";
        return false;
    }
    const QString name = model->name();
    const bool asked = idQueryHandler && idQueryHandler->querySyncIdFromSDKId(
        model->id(), QString(), this,
        [=](const QVector<quint64>& syncIds) {
            if (!hasSyncIds(syncIds, whiteboardId, fail))
                return;
            TWhiteboardMetaData metaData;
            // first() needs a non-empty list, which the hasSyncIds test above guarantees.
            metaData.whiteboardId = QString::number(syncIds.first());
            Share::CreateShareRequest request;
            request.setTitle(name);
            request.setType(Share::kShareContentWhiteboard);
            request.setMetaData(metaData.toJson());
            createWhiteboardShare(request, whiteboardId, name, "whiteboard opened, name:",
                                  "fail to open whiteboard, name:", success, fail);
        });
    if (!asked)
        HALLA_INFO << "fail to open whiteboard";
    return asked;
}

// Deals with an empty answer completely: it drops the whiteboard and reports the failure, leaving
// the caller only to stop. Without a sync ID the share's metadata would name no whiteboard.
bool TShareServicePrivate::hasSyncIds(const QVector<quint64>& syncIds,
                                      quint64 whiteboardId,
                                      const ShareFailCallBack& fail) {
    if (!syncIds.isEmpty())
        return true;
    HALLA_WARNING << "no sync id of whiteboard " << whiteboardId;
    destroyWhiteboard(whiteboardId);
    failWith(fail, ITShareService::kErrorShareNotStarted);
    return false;
}

// Ties the whiteboard's life to the request's outcome: it stays when the share is created and is
// destroyed when the request fails or cannot be sent. `opened` and `failed` are kept as bare
// pointers until the answer arrives, so callers must pass string literals or other text that lasts
// as long.
void TShareServicePrivate::createWhiteboardShare(const Share::CreateShareRequest& request,
                                                 quint64 whiteboardId,
                                                 const QString& name,
                                                 const char* opened,
                                                 const char* failed,
                                                 const ShareSuccessCallBack& success,
                                                 const ShareFailCallBack& fail) {
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [opened, name, success](ResponsePtr) {
            HALLA_INFO << opened << name;
            succeed(success);
        },
        [this, failed, name, whiteboardId, fail](ResponsePtr response) {
            const int code = errorOf(response);
            HALLA_INFO << failed << name << ", error code:" << code;
            destroyWhiteboard(whiteboardId);
            failWith(fail, code);
        });
    // A nonzero result leaves the outcome to the two callbacks above. On 0 the whiteboard is
    // removed and the caller told here, because shareFile or shareWhiteboard has returned its own
    // result by then.
    if (sent != 0)
        return;
    HALLA_INFO << "fail to open share of whiteboard " << whiteboardId;
    destroyWhiteboard(whiteboardId);
    failWith(fail, ITShareService::kErrorShareNotStarted);
}

// A best effort: the outcome is only logged and not returned, so callers go on to report their own
// result whether or not the engine lets the whiteboard go.
void TShareServicePrivate::destroyWhiteboard(quint64 whiteboardId) {
    if (!whiteboardHandler)
        return;
    const bool sent = whiteboardHandler->destroyWhiteboard(
        whiteboardId, m_owner,
        [](quint64 id) { HALLA_INFO << "whiteboard destoryed " << id; },
        [](KivoWhiteboardError error) {
            HALLA_WARNING << "fail to destory whiteboard:" << static_cast<int>(error);
        });
    if (!sent)
        HALLA_WARNING << "fail to destory whiteboard:" << whiteboardId;
}

// ---- Media files ----

bool TShareService::shareVideo(const TVideoMetaData& metaData, ShareSuccessCallBack success,
                               ShareFailCallBack fail) {
    // Media shares have no index of their own, so they are counted by a walk through the share
    // list.
    if (isAtLimit(shareModelListOfContent(kShareContentMediaFile).size(),
                  d->roomConfig().maxMediaShareCount))
        return false;
    // Without a title the file's own name is used: "/a/b.mp4" is shared as "b.mp4".
    const QString name =
        metaData.title.isEmpty() ? fileNameOf(metaData.localFilePath) : metaData.title;
    Share::CreateShareRequest request;
    request.setTitle(name);
    request.setType(Share::kShareContentMedia);
    // The share is created paused; later play states go through syncMediaPlayState.
    request.setVideoPlayState(TShareModel::kVideoPlayStatePaused);
    request.setMetaData(metaData.toJson());
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [name, success](ResponsePtr) {
            HALLA_INFO << "local media opened, name:" << name;
            succeed(success);
        },
        [name, fail](ResponsePtr response) {
            const int code = errorOf(response);
            HALLA_INFO << "fail to open local media, name:" << name << ", error code:" << code;
            failWith(fail, code);
        });
    if (sent == 0)
        HALLA_INFO << "fail to open local media";
    // A request that could not be sent is told by this false; no callback is called from here.
    return sent != 0;
}

// ---- Closing and switching ----

bool TShareService::closeShare(TShareModelSharedPointer model, ShareSuccessCallBack success,
                               ShareFailCallBack fail) {
    if (!model) {
        HALLA_WARNING << "share model is null";
        return false;
    }
    const QString id = model->getID();
    if (id.isEmpty()) {
        HALLA_INFO << "id is empty";
        return false;
    }
    // A write after the close would reach a share the services no longer hold.
    d->playStateWrites.dropWaiting(id);
    Share::CloseShareRequest request;
    request.setIDs({id});
    // Noted when the close is sent, because the current share may have changed by the time the
    // answer comes. Only the failure path uses it; the success path asks showShareThatStays to
    // look again.
    const bool wasCurrent = d->currentShare && d->currentShare->getID() == id;
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this, model, id, success](ResponsePtr) {
            HALLA_INFO << id << " model closed.";
            // The lambda holds its own pointer to the model, so the kind and the metadata can
            // still be read if the share-list notification has already removed the share. Files
            // and whiteboards both have an engine whiteboard to release; media shares have none.
            const ShareContentType type = model->getContentType();
            if (type == kShareContentFile || type == kShareContentWhiteboard)
                d->destroyWhiteboard(model->getWhiteboardMetaData().whiteboardLibraryId);
            // Whether it was current may not have been known when it was
            // sent (a room's return sends its owed closes before the current
            // share is read): the services hold none now unless another is.
            d->showShareThatStays(id);
            succeed(success);
        },
        [this, id, wasCurrent, fail](ResponsePtr response) {
            const int code = errorOf(response);
            HALLA_INFO << "fail to close share model:" << id << ", error code:" << code;
            // The services may have carried it out unheard.
            if (wasCurrent && KivoGateway::unanswered(code))
                d->oweStay(id);
            failWith(fail, code);
        });
    return sent != 0;
}

bool TShareService::updateCurrentShareModel(const QString& id, ShareSuccessCallBack success,
                                            ShareFailCallBack fail) {
    if (id.isEmpty()) {
        HALLA_INFO << "model id is empty";
        return false;
    }
    // Only a share held in the index can be made current. An ID not yet in the list is refused
    // without asking the gateway.
    const TShareModelSharedPointer target = d->shareIndex.value(id);
    if (!target) {
        HALLA_INFO << "model is not exist";
        return false;
    }
    // Kept for the failure callback, which puts it back. It may be null, and then a failed switch
    // ends with no current share.
    const TShareModelSharedPointer previous = d->currentShare;
    Share::SwitchShareRequest request;
    request.setID(id);
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [success](ResponsePtr) {
            HALLA_INFO << "current share switched.";
            succeed(success);
        },
        [this, previous, fail](ResponsePtr response) {
            const int code = errorOf(response);
            HALLA_INFO << "fail to update current share model, error code:" << code
                       << ", reset current share model ";
            d->updateCurrentShare(previous);
            failWith(fail, code);
        });
    // The request goes out before the local state is touched, so when it cannot be sent there is
    // nothing to undo.
    if (sent == 0) {
        HALLA_INFO << "fail to update current share model";
        return false;
    }
    // The gateway's switch notification for this share then finds it current already, and
    // updateCurrentShare only repeats its signal.
    d->updateCurrentShare(target);
    return true;
}

// Remembers that the closed share may need a replacement, together with the room it belonged to.
// Once the room is gone its ID comes from readRoomId, noted at the last complete read, instead of
// from the room configuration.
void TShareServicePrivate::oweStay(const QString& closedId) {
    stayOwed = closedId;
    stayOwedRoom = roomGone ? readRoomId : roomConfig().roomId;
    // In the room, the services' switch may already have come.
    settleOwedStay();
}

// Run when a stay is recorded, after a switch notification that could be applied, and at the end
// of the start-up reads. It keeps waiting while the room is gone or the closed share is still
// current in its own room. Otherwise the debt is used up: with A closed and nothing current, a
// replacement is chosen; with B current by then, or in a different room, it is just dropped.
void TShareServicePrivate::settleOwedStay() {
    if (stayOwed.isEmpty() || roomGone)
        return;
    if (stayOwedRoom == roomConfig().roomId && currentShare &&
        currentShare->getID() == stayOwed)
        return;
    // Both fields are emptied before acting, so a debt recorded while showShareThatStays runs is
    // not wiped afterwards.
    const QString owed = std::exchange(stayOwed, QString());
    const QString room = std::exchange(stayOwedRoom, QString());
    if (room == roomConfig().roomId && !currentShare)
        showShareThatStays(owed);
}

// Chooses a replacement for a closed share, in large rooms only; other rooms are left as they are.
// With the room gone no switch can be made, so the choice is put off through oweStay, judged by
// readRoomLarge from the last complete read.
void TShareServicePrivate::showShareThatStays(const QString& closedId) {
    if (roomGone) {
        if (readRoomLarge)
            oweStay(closedId);
        return;
    }
    if (!roomConfig().isLargeRoom())
        return;
    // Another share made current meanwhile stays so.
    if (currentShare && currentShare->getID() != closedId)
        return;
    // Walks from the newest share back. With A, B and C held, closing C brings up B, and closing A
    // or B brings up C. The closed share is skipped by ID because the notification that removes it
    // may not have arrived.
    for (auto it = shareList.crbegin(); it != shareList.crend(); ++it) {
        if ((*it)->getID() == closedId)
            continue;
        HALLA_INFO << "the share that stays becomes current:" << (*it)->getID();
        ITShareService* owner = m_owner;
        owner->updateCurrentShareModel((*it)->getID(), {}, {});
        return;
    }
}

// ---- Share state ----

void TShareService::updateCoursewareOpenCount(TShareModelSharedPointer model) {
    if (!model) {
        HALLA_WARNING << "share model is null";
        return;
    }
    Share::OpenShareSuccessRequest request;
    request.setShareID(model->getID());
    // toLongLong gives 0 when the creator ID is not a decimal number.
    request.setTargetUserID(model->getCreatorID().toLongLong());
    KivoGatewayManager::instance()->request(request, {}, {});
}

bool TShareService::syncMediaPlayState(TShareModelSharedPointer model,
                                       TShareModel::VideoPlayState state) {
    if (!model) {
        HALLA_WARNING << "share model is null";
        return false;
    }
    // playStateWrites does the sending through sendPlayState, which the constructor gave it. Going
    // round it would leave closeShare with no waiting write to drop and onShareStatus with none to
    // match a notice against.
    return d->playStateWrites.write(model->getID(), state);
}

// Sends one play state for playStateWrites. `answered` is called from the reply callbacks with the
// outcome; when nothing could be sent, the false return says so and this method does not call
// `answered`.
bool TShareServicePrivate::sendPlayState(const QString& id,
                                         TShareModel::VideoPlayState state,
                                         const std::function<void(bool ok)>& answered) {
    Share::SetShareStateRequest request;
    request.setID(id);
    request.setVideoPlayState(state);
    // onShareStatus skips a sheet index of 0, so a status notification that repeats this value
    // moves no sheet.
    request.setSheetIndex(0);
    return KivoGatewayManager::instance()->requestWithCaller(
               this, request,
               [answered](ResponsePtr) {
                   HALLA_INFO << "sync media play state success";
                   answered(true);
               },
               [answered](ResponsePtr response) {
                   HALLA_WARNING << "fail to sync media play state" << errorOf(response);
                   answered(false);
               }) != 0;
}

}  // namespace services
}  // namespace sorvel
