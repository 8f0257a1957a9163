// The share service (services context, interface ID "Sorvel.ITShareService"):
// the room's one keeper of the open shares and of the current share. Main
// thread.
//
// Signals of the implementation, reached by signature through the context:
//   initFinished(bool success)  the start-up list and current share were read
//                               (false: a read was refused, failed or invalid)
//   shareModelListUpdated()
//   currentShareModelUpdated(TShareModelSharedPointer shareModel)
//   whiteboardSDKInitFinished(bool success)
//   listItemUpdated(TShareModelSharedPointer shareModel, bool isAdded,
//                   quint64 operatorID)
#pragma once

#include <functional>

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "common/models/share_content_type.h"
#include "common/models/share_file_info.h"
#include "common/models/share_metadata.h"
#include "common/models/share_model.h"

// The outcome of a started share command; an empty one is skipped.
using ShareSuccessCallBack = std::function<void()>;
// Gets the gateway's error code, the whiteboard library's error, or one of
// the codes of ITShareService.
using ShareFailCallBack = std::function<void(int errorCode)>;

class ITShareService {
  public:
    // Null when nothing is shared.
    virtual QSharedPointer<TShareModel> currentShareModel() const = 0;
    // A copy of the open shares, in the order they became known.
    virtual QVector<QSharedPointer<TShareModel>> shareModelList() const = 0;
    // The first open share with that ID, else null.
    virtual TShareModelSharedPointer queryShareModel(const QString& id) const = 0;
    // The first open share of that creator (user ID as decimal text), else
    // null; the second form also needs the kind.
    virtual TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID) const = 0;
    virtual TShareModelSharedPointer queryShareModelByCreatorID(const QString& creatorID,
                                                                ShareContentType type) const = 0;
    // The open shares of that kind, in list order.
    virtual QVector<TShareModelSharedPointer> shareModelListOfContent(
        ShareContentType type) const = 0;
    // True once the room's whiteboard engine reported it is ready.
    virtual bool isWhiteboardSDKInitFinished() const = 0;
    // True once the open shares and the current share were read since the
    // room was last entered after its loss (initFinished(true)): until then
    // the list holds nothing of the room's.
    virtual bool areRoomSharesRead() const = 0;

    // The commands below answer whether their work started; on false no
    // callback ever runs, on true at most one runs later. A created share
    // enters the list, and a closed one leaves it, only with the gateway's
    // share-list notification that follows.

    // The whiteboard created for a share is not in the library.
    static constexpr int kErrorWhiteboardNotFound = -10001;
    // The share of a created whiteboard could not be started.
    static constexpr int kErrorShareNotStarted = -10002;

    // A document: an already shared file becomes current instead (no limit
    // check); otherwise a file whiteboard is created and shared.
    virtual bool shareFile(const TFileInfo& fileInfo, ShareSuccessCallBack success,
                           ShareFailCallBack fail) = 0;
    // A new blank whiteboard, shared.
    virtual bool shareWhiteboard(ShareSuccessCallBack success, ShareFailCallBack fail) = 0;
    // A media file, shared at once, paused.
    virtual bool shareVideo(const TVideoMetaData& metaData, ShareSuccessCallBack success,
                            ShareFailCallBack fail) = 0;
    // A whiteboard or document share's whiteboard is destroyed after success.
    virtual bool closeShare(TShareModelSharedPointer model, ShareSuccessCallBack success,
                            ShareFailCallBack fail) = 0;
    // The target is current at once and again the previous one if the
    // switch fails.
    virtual bool updateCurrentShareModel(const QString& id, ShareSuccessCallBack success,
                                         ShareFailCallBack fail) = 0;
    // Tells the share's creator that this member opened it; unanswered.
    virtual void updateCoursewareOpenCount(TShareModelSharedPointer model) = 0;
    // The new state comes back with the share-status notification. A
    // share's writes go one at a time, in the order asked (see
    // SharePlayStateWrites); false when it was to go now and was not sent.
    virtual bool syncMediaPlayState(TShareModelSharedPointer model,
                                    TShareModel::VideoPlayState state) = 0;

  protected:
    ~ITShareService() = default;
};

Q_DECLARE_INTERFACE(ITShareService, "Sorvel.ITShareService")
